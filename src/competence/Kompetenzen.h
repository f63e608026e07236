#pragma once
#include "competence/KompetenzRaster.h"
#include "competence/KompetenzStand.h"
#include "competence/KompetenzZeilen.h"
#include "shared/SchuelerIdentitaet.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QPointer>

#include <array>
#include <optional>

class AutoButton;
class BildFeld;
class KompetenzListe;
using BereichListe = KompetenzListe;
class KugelFeld;
class Preview1;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class SelectCellLB;
class imSplitter;
namespace ui {
class Placement;
}

// The competence window "Kompetenzen der Schüler": one pupil at a time on a
// competence grid, four areas with one mark per competence, on the
// cross-subject grid an overall level per area, an additional text, and one
// row of table Kompetenzen per pupil, stage code and grid kind.
// The window works on its own pupil (schNummer()), never on a pupil another
// window chose meanwhile. Before unsaved marks or an unsaved additional text
// are replaced (another pupil, another grid) or the window closes, it asks
// "Sollen die Kompetenzen gesichert werden?"; "Zurück" or a save that fails
// keeps the pupil, the grid and the window. Closing the text window with its
// additional text changed asks the same.
// get() builds and shows a new one when none is open.
class Kompetenzen : public ui::SingleWindow<Kompetenzen>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    ~Kompetenzen() override;

    // Grid properties and screen state.
    const KompetenzRaster& raster() const { return m_raster; }
    const KompetenzStand& stand() const { return m_stand; }
    QString KompetenzListe() const { return m_kompetenzListe; }
    bool Fachueb() const { return m_fachueb; }
    int schNummer() const { return m_schNummer; }
    QString zusatztext() const { return m_zusatztext; }

    // Controls, named as in the layout.
    QLabel* st(int index) const { return m_st.value(index); }
    QTreeWidget* SchuelerList() const { return m_schuelerList; }
    QPushButton* Auswaehlen() const { return m_auswaehlen; }
    SelectCellLB* Alpha() const { return m_alpha; }
    QComboBox* PopupMenu1() const { return m_popupMenu1; }
    BereichListe* Libo(int index) const { return (index >= 1 && index <= 4) ? m_libo[index] : nullptr; }
    KugelFeld* Gesmt(int bereich, int index) const;
    imSplitter* Splitter(int nummer) const { return (nummer >= 1 && nummer <= 4) ? m_splitter[nummer] : nullptr; }
    QLabel* SchName() const { return m_schName; }
    QLabel* gesamt() const { return m_gesamt; }
    QPushButton* Mittelwert1() const { return m_mittelwert1; }
    QPushButton* MittelwDaten() const { return m_mittelwDaten; }
    QPushButton* Zusatz() const { return m_zusatz; }
    AutoButton* Import() const { return m_import; }
    AutoButton* SchSpeichern() const { return m_schSpeichern; }
    AutoButton* Ausgang11() const { return m_ausgang11; }
    AutoButton* AutoButton2() const { return m_autoButton2; }
    AutoButton* AutoButton3() const { return m_autoButton3; }
    BildFeld* InfoKomp() const { return m_infoKomp; }
    BildFeld* InfoKomp1() const { return m_infoKomp1; }
    QLineEdit* titel() const { return m_titel; }
    QLineEdit* RaOben2() const { return m_raOben2; }
    QLineEdit* RaLinks2() const { return m_raLinks2; }
    QLineEdit* Ausgabe() const { return m_ausgabe; }
    QCheckBox* zeugnis1() const { return m_zeugnis1; }
    QCheckBox* fett() const { return m_fett; }
    QCheckBox* kurz() const { return m_kurz; }
    QFrame* Rectangle1() const { return m_rectangle1; }

    // Handlers.
    void SchuelerList_Change();
    void Auswaehlen_Action();
    void Alpha_CellClick(int row, int column);
    void LocateSchueler(QTreeWidget* list, const QString& letter);
    void Ausgang11_Action();
    void PopupMenu1_Change();
    void Libo_CellClick(int bereich, int row, int column);
    void Gesmt_MouseDown(int bereich, int index);
    void Mittelwert1_Action();
    void SchSpeichern_Action();
    void Zusatz_Action();
    void InfoKomp_MouseDown();
    void InfoKomp1_MouseDown();
    void zeugnis1_Action();
    void RaLinks2_TextChange();
    void AutoButton2_Action();
    void AutoButton3_Action();
    void Import_Action();
    void MittelwDaten_Action();

    // The assessment sheets of the selected pupils: previewed one by one, then
    // printed in one run (vorschau), or printed at once.
    void Druck(bool vorschau);
    // Selected rows in list order: pupil number, surname, first name.
    struct Auswahl {
        int nummer;
        QString name, vorname;
    };
    QList<Auswahl> ausgewaehlt() const;

    // Loads the own pupil's row for the current stage code and grid kind.
    void KompDaten();
    // Before a run that writes the selected pupils' rows: the shown pupil's
    // unsaved input is answered for when he is among them. False: "Zurück".
    bool vorDemSchreiben();
    // After it: the shown pupil, when among them, is loaded again, so that the
    // window shows what was stored and a later save compares with that row.
    void nachDemSchreiben();
    bool gezeigterAusgewaehlt() const;
    // Writes the own pupil's row under the stage code it was loaded for
    // (nothing without pupil or grid kind); asks first when the start window
    // has another half-year chosen since. True when nothing needed writing or
    // the row was written.
    bool sichern();
    // Marks, overall levels or the additional text differ from the pupil's
    // row as loaded or last saved (only with a pupil and a grid kind, which
    // a save needs).
    bool ungesichert() const;
    // The additional text in this window's own text window differs from the
    // one loaded or last saved.
    bool zusatzUngesichert() const;
    // Whether the input may be replaced or the window close: while it is
    // unsaved, asks; "Sichern" saves, and a failed save gives false.
    bool eingabenAbschliessen(bool programmEnde) override;

    static QString hilfeTextA();
    static QString hilfeTextB();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Closing closes the window's additional-text window too and ends its
    // use for the additional text.
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Kompetenzen();
    void opened();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void SchuelerList_Open();
    void Alpha_Open();
    void PopupMenu1_Open();
    void splitterOpen(int nummer);
    void Event_Open();
    void KompetenzEintrag();
    void setzeFachuebSichtbar();
    void setzeTitel();
    bool KompSpeichern();
    // The additional text as the save takes it: from the text window while it
    // shows this window's text.
    void zusatzUebernehmen();
    // The row as loaded or saved is what the screen shows now.
    void alsGesichertMerken();
    void neuZeichnen();
    bool zeigtEigenenZusatz() const;
    // "Zusatztext: " and the shown pupil's name.
    QString zusatzTitel() const;
    // mitFokus: the text window takes the keyboard (asked for by the button);
    // else it shows in front while the keyboard stays in the grid.
    void zeigeZusatz(const QString& title, bool zeigen, bool mitFokus = false);
    // Raises this window's own text window when it is shown.
    void zusatzNachVorn();
    // The grid active again with the focus on fokus, when showing the text
    // window took it away.
    void fokusBehalten(QWidget* fokus);

    KompetenzRaster m_raster;
    KompetenzStand m_stand;
    QString m_kompetenzListe;
    bool m_fachueb = false;
    int m_schNummer = 0;
    QString m_zusatztext;
    // The shown pupil's row as loaded or last saved, and its key (pupil,
    // stage code, grid kind): a save checks it is still stored.
    std::optional<KompetenzZeilen::Zeile> m_geladen;
    QString m_geladenFuer;
    // The shown pupil as his marks were loaded (number and stored name): a
    // save writes only while the number still names him.
    SchuelerIdentitaet::Schueler m_schueler;
    QString geladenFuer() const;
    // The shown pupil's row could not be read: nothing is marked or saved for him.
    bool m_lesefehler = false;
    QPointer<Preview1> m_textfenster;
    // The grid's focus while the text window shown without it may still be
    // activated by the window manager: it is given back then.
    QPointer<QWidget> m_fokusZurueck;
    QDeadlineTimer m_fokusFrist;
    QString m_textfensterTitel;
    // The text window shown at opening goes in front once the grid is active.
    bool m_zusatzNachVorn = false;
    // What loading or saving left: the four strings of the screen and the
    // additional text as the text window showed it.
    std::optional<std::array<QString, 4>> m_gesichertKomp;
    QString m_gesichertZusatz;
    bool m_auswahlLaeuft = false;

    QMap<int, QLabel*> m_st;
    QTreeWidget* m_schuelerList = nullptr;
    QPushButton* m_auswaehlen = nullptr;
    SelectCellLB* m_alpha = nullptr;
    QComboBox* m_popupMenu1 = nullptr;
    BereichListe* m_libo[5] = {};
    KugelFeld* m_gesmt[5][6] = {};
    imSplitter* m_splitter[5] = {};
    QLabel* m_schName = nullptr;
    QLabel* m_gesamt = nullptr;
    QPushButton* m_mittelwert1 = nullptr;
    QPushButton* m_mittelwDaten = nullptr;
    QPushButton* m_zusatz = nullptr;
    AutoButton* m_import = nullptr;
    AutoButton* m_schSpeichern = nullptr;
    AutoButton* m_ausgang11 = nullptr;
    AutoButton* m_autoButton2 = nullptr;
    AutoButton* m_autoButton3 = nullptr;
    BildFeld* m_infoKomp = nullptr;
    BildFeld* m_infoKomp1 = nullptr;
    QLineEdit* m_titel = nullptr;
    QLineEdit* m_raOben2 = nullptr;
    QLineEdit* m_raLinks2 = nullptr;
    QLineEdit* m_ausgabe = nullptr;
    QCheckBox* m_zeugnis1 = nullptr;
    QCheckBox* m_fett = nullptr;
    QCheckBox* m_kurz = nullptr;
    QFrame* m_rectangle1 = nullptr;

    ui::Placement* m_place = nullptr;

    QWidget* m_inhalt = nullptr; // the area below the menu bar, which holds the controls
};
