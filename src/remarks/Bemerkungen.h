#pragma once
#include "controls/BildFeld.h"
#include "remarks/Bausteinliste.h"
#include "remarks/BemEinfuegen.h"
#include "remarks/BemerkungenText.h"
#include "remarks/BemerkungenZustand.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

#include <QLabel>
#include <QList>
#include <QRect>
#include <QWidget>

class AutoButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;

// The report remarks window "Zeugnisbemerkungen": one pupil's three remark
// sections, in three fields (page "Eingaben") or in one text (page
// "Textfenster"), with the block libraries, the previous half-year's view,
// printing and the single-file exchange. One instance; closing destroys it.
// get() builds and opens a new one when none exists; callers show it.
class Bemerkungen : public ui::SingleWindow<Bemerkungen>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    ~Bemerkungen() override;

    // ---- Controls
    QTreeWidget* SchuelerList() const { return m_SchuelerList; }
    QComboBox* PopCode() const { return m_PopCode; }
    QLabel* Label1(int i) const { return i >= 1 && i <= 5 ? m_Label1[i] : nullptr; }
    AutoButton* AutoButton1() const { return m_AutoButton1; }
    AutoButton* AutoButton2() const { return m_AutoButton2; }
    QPushButton* Neigungskurse() const { return m_Neigungskurse; }
    AutoButton* AutoButton3() const { return m_AutoButton3; }
    QPushButton* vierminus1() const { return m_vierminus1; }
    BildFeld* InfoKomp112() const { return m_InfoKomp112; }
    QCheckBox* feld(int i) const { return i >= 1 && i <= 3 ? m_feld[i] : nullptr; }
    QFrame* Rectangle2() const { return m_Rectangle2; }
    QLabel* StaticText11() const { return m_StaticText11; }
    AutoButton* Speichern() const { return m_Speichern; }
    QTabWidget* TabPanel1() const { return m_TabPanel1; }
    QTextEdit* outputfield(int i) const { return i >= 0 && i <= 2 ? m_outputfield[i] : nullptr; }
    QLabel* Label2() const { return m_Label2; }
    QLabel* StaticText3() const { return m_StaticText3; }
    QLabel* StaticText5() const { return m_StaticText5; }
    QLabel* StaticText12() const { return m_StaticText12; }
    QToolButton* stundpla() const { return m_stundpla; }
    QPushButton* PushButton6() const { return m_PushButton6; }
    QComboBox* ComboNeig() const { return m_ComboNeig; }
    QLabel* StaticText131() const { return m_StaticText131; }
    BildFeld* InfoKomp113() const { return m_InfoKomp113; }
    QPushButton* TextSpeichern() const { return m_TextSpeichern; }
    QTextEdit* EditField1() const { return m_EditField1; }
    BildFeld* InfoKomp114() const { return m_InfoKomp114; }
    QComboBox* ComboLeist() const { return m_ComboLeist; }
    QLabel* StaticText13() const { return m_StaticText13; }
    QLabel* StaticText4() const { return m_StaticText4; }
    QLabel* StaticText71() const { return m_StaticText71; }
    AutoButton* Import() const { return m_Import; }
    AutoButton* Import1() const { return m_Import1; }
    AutoButton* loesch0() const { return m_loesch0; }
    AutoButton* Loesch1() const { return m_Loesch1; }
    AutoButton* Loesch2() const { return m_Loesch2; }
    AutoButton* AutoButton4() const { return m_AutoButton4; }
    QPushButton* TextEinfueg1() const { return m_TextEinfueg1; }
    AutoButton* AutoButton5() const { return m_AutoButton5; }
    QPushButton* TextEinfueg11() const { return m_TextEinfueg11; }
    AutoButton* TexteSichernNeig() const { return m_TexteSichernNeig; }
    AutoButton* TexteSichernLeist() const { return m_TexteSichernLeist; }
    QCheckBox* steuerz() const { return m_steuerz; }
    QLineEdit* SearchText() const { return m_SearchText; }
    QLineEdit* ReplaceText() const { return m_ReplaceText; }
    QLabel* s1() const { return m_s1; }
    QLabel* s2() const { return m_s2; }
    QPushButton* ReplaceButton() const { return m_ReplaceButton; }
    QPushButton* Neigungskurse1() const { return m_Neigungskurse1; }
    AutoButton* OpenTXT1() const { return m_OpenTXT1; }
    QPushButton* Neigungskurse2() const { return m_Neigungskurse2; }
    AutoButton* Ausgang111() const { return m_Ausgang111; }

    // ---- State
    bool change() const { return m_zustand.change; }
    void setChange(bool c) { m_zustand.change = c; }
    int SchNumber() const { return m_zustand.SchNumber; }
    // The text size the size buttons apply ("size"; 11 when the window opens).
    int textSize() const { return m_size; }
    Bausteinliste bemerkuNeig;  // section 1 library ("Neigung.txt")
    Bausteinliste bemerkuLeist; // section 2 library ("Leistung.txt")
    int BemAnzNeig() const { return bemerkuNeig.anzahl; }
    int BemAnzLeist() const { return bemerkuLeist.anzahl; }

    // The sections as the shown view holds them; false (after a message) when
    // the text view cannot be split into its three sections. zerlegung: the
    // text view's split, where given.
    bool abschnitte(BemText::Abschnitte& a, globalsModule::BemZerlegung* zerlegung = nullptr);
    // Row of a pupil in the list, -1 when it is not there.
    int zeileVon(int schNummer) const;

    // ---- Operations
    void SchBemerkungLesen(int schNummer);
    void Groesse(bool groesser);
    void Bemlesen(const QString& name, QComboBox* box, Bausteinliste& liste);

    // ---- Event handlers
    void SchuelerList_Open();
    void SchuelerList_Change();
    bool SchuelerList_KeyDown(const QString& key);
    void Speichern_Action();
    void TabPanel1_Change();
    void AutoButton1_Action() { Groesse(true); }
    void AutoButton2_Action() { Groesse(false); }
    void AutoButton3_Action();
    void loesch0_Action();
    void Loesch1_Action();
    void Loesch2_Action();
    void steuerz_Action();
    void SearchText_TextChange();
    void ReplaceButton_Action();
    void Import_Action() { Bemlesen(QStringLiteral("Neigung.txt"), m_ComboNeig, bemerkuNeig); }
    void Import1_Action() { Bemlesen(QStringLiteral("Leistung.txt"), m_ComboLeist, bemerkuLeist); }
    void TexteSichernNeig_Action();
    void TexteSichernLeist_Action();
    void AutoButton4_Action();
    void AutoButton5_Action();
    void InfoKomp113_MouseDown();
    void InfoKomp114_MouseDown();
    void PushButton6_Action();
    void OpenTXT1_Action();
    void TextSpeichern_Action() { TextSpeichern_(); }
    void Ausgang111_Action();
    // Insertion into many pupils' remarks at once: the sections shown are
    // offered for saving first and loaded again afterwards.
    void Neigungskurse_Action() { kursBemerkungen(BemEinfuegen::Kurs::Neigung); }
    void Neigungskurse1_Action() { kursBemerkungen(BemEinfuegen::Kurs::Foerder); }
    void Neigungskurse2_Action() { kursBemerkungen(BemEinfuegen::Kurs::Projekt); }
    void vierminus1_Action();
    void InfoKomp112_MouseDown();
    void TextEinfueg1_Action() { bibliothekEinfuegen(bemerkuNeig, m_ComboNeig, 0); }
    void TextEinfueg11_Action() { bibliothekEinfuegen(bemerkuLeist, m_ComboLeist, 1); }
    // Opens the text-block window beside this one.
    void stundpla_Action();

    // Appends text to section 3 of the pupil shown (in whichever view is
    // shown); false, after a message, when no pupil is shown or the text view
    // cannot be split into its sections.
    bool haengeAnBericht(const QString& text);
    // Whether a close may go on (asks about unsaved input, at the program's
    // end as well; "Zurück" keeps the window).
    bool eingabenAbschliessen(bool programmEnde) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Bemerkungen();
    void CreateControls();
    void Event_Open();
    // The class remark folder of the half-year chosen now.
    void bemOrdnerSetzen();
    void sichern();
    void TextSpeichern_();
    void TexteSichern(Bausteinliste& liste, QComboBox* box, const QString& name, int feld);
    void zeigeBox(QComboBox* box, const Bausteinliste& liste);
    // bearbeitung: as an edit Ctrl+Z takes back, else as a text loaded anew.
    void setzeTextansicht(const QString& text, bool bearbeitung = false);
    void faerbeUeberschriften();
    void seitenSichtbarkeit();
    void setzeLabel2(bool sichtbar);
    int ersteGewaehlte() const;
    QString angezeigterName(int schNummer) const;
    void nichtGelesenMelden();
    QList<int> schuelerNummern(bool nurGewaehlte) const;
    void kursBemerkungen(BemEinfuegen::Kurs kurs);
    void bibliothekEinfuegen(const Bausteinliste& liste, QComboBox* box, int feld);
    void nachEinfuegen(const BemEinfuegen::Lauf& lauf);
    // The fields of the view shown.
    QList<QTextEdit*> gezeigteFelder() const;
    // Whether Ctrl+Z (zurueck) or Ctrl+Shift+Z reaches the last insertion:
    // there is one, and the view shown has no edit of its own it would take
    // back (or do again) first.
    bool einfuegungUmstellbar(bool zurueck) const;
    // Ctrl+Z, Ctrl+Shift+Z: takes back the last insertion (or brings it again).
    bool einfuegungTaste(QKeyEvent* k, bool ausfuehren);
    void einfuegungUmstellen(bool zurueck);
    // Whether a save may empty the sections of the pupil that hold text
    // stored; asks, naming them ("Abbruch" on Enter).
    bool leerenErlaubt(int schNummer, const BemText::Abschnitte& a);

    BemerkungenZustand m_zustand;
    // Insertions Ctrl+Z can take back, the last one last; those taken back,
    // which Ctrl+Shift+Z brings again.
    QList<BemEinfuegen::Lauf> m_einfuegungen;
    QList<BemEinfuegen::Lauf> m_zurueckgenommen;
    int m_size = 11;
    bool m_label2Gewuenscht = false;
    bool m_geschlossen = false;
    QList<QWidget*> m_seiteEingaben;
    QList<QWidget*> m_textGruppe;
    QList<QWidget*> m_feldGruppe;

    QWidget* m_inhalt = nullptr; // the area below the menu bar, which holds the controls
    QTreeWidget* m_SchuelerList = nullptr;
    QComboBox* m_PopCode = nullptr;
    QLabel* m_Label1[6] = {};
    AutoButton* m_AutoButton1 = nullptr;
    AutoButton* m_AutoButton2 = nullptr;
    QPushButton* m_Neigungskurse = nullptr;
    AutoButton* m_AutoButton3 = nullptr;
    QPushButton* m_vierminus1 = nullptr;
    BildFeld* m_InfoKomp112 = nullptr;
    QCheckBox* m_feld[4] = {};
    QFrame* m_Rectangle2 = nullptr;
    QLabel* m_StaticText11 = nullptr;
    AutoButton* m_Speichern = nullptr;
    QTabWidget* m_TabPanel1 = nullptr;
    QTextEdit* m_outputfield[3] = {};
    QLabel* m_Label2 = nullptr;
    QLabel* m_StaticText3 = nullptr;
    QLabel* m_StaticText5 = nullptr;
    QLabel* m_StaticText12 = nullptr;
    QToolButton* m_stundpla = nullptr;
    QPushButton* m_PushButton6 = nullptr;
    QComboBox* m_ComboNeig = nullptr;
    QLabel* m_StaticText131 = nullptr;
    BildFeld* m_InfoKomp113 = nullptr;
    QPushButton* m_TextSpeichern = nullptr;
    QTextEdit* m_EditField1 = nullptr;
    BildFeld* m_InfoKomp114 = nullptr;
    QComboBox* m_ComboLeist = nullptr;
    QLabel* m_StaticText13 = nullptr;
    QLabel* m_StaticText4 = nullptr;
    QLabel* m_StaticText71 = nullptr;
    AutoButton* m_Import = nullptr;
    AutoButton* m_Import1 = nullptr;
    AutoButton* m_loesch0 = nullptr;
    AutoButton* m_Loesch1 = nullptr;
    AutoButton* m_Loesch2 = nullptr;
    AutoButton* m_AutoButton4 = nullptr;
    QPushButton* m_TextEinfueg1 = nullptr;
    AutoButton* m_AutoButton5 = nullptr;
    QPushButton* m_TextEinfueg11 = nullptr;
    AutoButton* m_TexteSichernNeig = nullptr;
    AutoButton* m_TexteSichernLeist = nullptr;
    QCheckBox* m_steuerz = nullptr;
    QLineEdit* m_SearchText = nullptr;
    QLineEdit* m_ReplaceText = nullptr;
    QLabel* m_s1 = nullptr;
    QLabel* m_s2 = nullptr;
    QPushButton* m_ReplaceButton = nullptr;
    QPushButton* m_Neigungskurse1 = nullptr;
    AutoButton* m_OpenTXT1 = nullptr;
    QPushButton* m_Neigungskurse2 = nullptr;
    AutoButton* m_Ausgang111 = nullptr;
};
