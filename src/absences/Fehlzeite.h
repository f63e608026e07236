#pragma once
#include "absences/FehlzeitenDaten.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

#include <QList>
#include <QString>

class AutoButton;
class BildFeld;
class FehlzeitenListe;
class ListBoxHeader;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class RandFelder;

namespace ui {
class Placement;
}

// The absence window "Fehlzeiten (Summen)": the classes of the year group on
// the left, the chosen class's pupils with their four absence totals of the
// half-year in the list, typed or read from the absence files, saved into
// FehlzSch and printed as an overview. One instance; closing destroys it.
class Fehlzeite : public ui::SingleWindow<Fehlzeite>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    ~Fehlzeite() override;

    // ---- Controls
    QTreeWidget* KlassList() const { return m_KlassList; }
    QToolButton* Speichern() const { return m_Speichern; }
    QToolButton* Ausgang1() const { return m_Ausgang1; }
    QLabel* St(int i) const { return i >= 7 && i <= 16 ? m_St[i] : nullptr; }
    QLineEdit* RandLinks2() const;
    QLineEdit* RandOben2() const;
    AutoButton* AutoButton2() const { return m_AutoButton2; }
    AutoButton* AutoButton3() const { return m_AutoButton3; }
    QFrame* Rectangle1() const { return m_Rectangle1; }
    QToolButton* Import() const { return m_Import; }
    BildFeld* InfoKomp() const { return m_InfoKomp; }
    QToolButton* PushButton1() const { return m_PushButton1; }
    ListBoxHeader* ListBoxHeader1() const { return m_ListBoxHeader1; }
    FehlzeitenListe* Listb() const { return m_Listb; }

    // ---- State
    const QList<int>& schnu() const { return m_schnu; }
    QString klass() const { return m_klass; }
    int KGroesse() const { return m_KGroesse; }
    // Typed or imported totals that are not saved yet.
    bool geaendert() const { return m_geaendert; }
    // Cells 3 to 6 of every row, in list order.
    QList<Fehlzeiten::Summen> zellen() const;

    // ---- Event handlers
    void KlassList_Open();
    void KlassList_Change();
    void Speichern_Action();
    void Ausgang1_Action();
    void AutoButton2_Action() { Druck(false); }
    void AutoButton3_Action() { Druck(true); }
    void Import_Action();
    void InfoKomp_MouseDown();
    void PushButton1_Action();
    void FehlzImp(const QString& wurzel);
    void Listb_CellLostFocus(int row, int column);
    // Whether a close may go on: asks while totals are unsaved, at the
    // program's end as well; "Zurück" keeps the window with its input.
    bool eingabenAbschliessen(bool programmEnde) override;

    // The text of the info picture.
    static QString infoText();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Fehlzeite();
    void opened();
    void CreateControls();
    void Listb_Open();
    void Event_Open();
    void SchEintrag();
    void Druck(bool vorschau);
    // Saves the list's totals; false when nothing was stored (said why).
    bool sichern();
    // Before a printout of the stored totals: asks while typed ones are
    // unsaved; "Sichern" saves them first. False: "Zurück" or a failed save.
    bool vorDemDruck();
    void druckKnoepfe();

    ui::Placement* m_place = nullptr;
    QTreeWidget* m_KlassList = nullptr;
    QToolButton* m_Speichern = nullptr;
    QToolButton* m_Ausgang1 = nullptr;
    QLabel* m_St[17] = {};
    RandFelder* m_rand = nullptr;
    AutoButton* m_AutoButton2 = nullptr;
    AutoButton* m_AutoButton3 = nullptr;
    QFrame* m_Rectangle1 = nullptr;
    QToolButton* m_Import = nullptr;
    BildFeld* m_InfoKomp = nullptr;
    QToolButton* m_PushButton1 = nullptr;
    ListBoxHeader* m_ListBoxHeader1 = nullptr;
    FehlzeitenListe* m_Listb = nullptr;

    QList<int> m_schnu;
    // per row, the totals stored as far as this window knows (nullopt: no row)
    QList<std::optional<Fehlzeiten::Werte>> m_geladen;
    QList<SchuelerIdentitaet::Schueler>
        m_schueler; // per row, the pupil as loaded: saved for only while his number names him
    QString m_klass;
    bool m_lesefehler = false; // the class's list could not be read: it is empty, and nothing is saved
    int m_KGroesse = 0;
    bool m_geaendert = false;
    bool m_laedt = false;
};
