#pragma once
#include "competence/KompetnzDaten.h"
#include "shared/SchuelerIdentitaet.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

#include <QList>
#include <QString>

class AutoButton;
class ListBoxHeader;
class QLabel;
class QLineEdit;
class QTableWidget;
class RandFelder;
namespace ui {
class Placement;
}

// The report rating window "Kompetenzen (Zeugnis)": the whole class in one
// grid, one rating from "--" to "++" per pupil in each of the three
// cross-subject areas, saved as the overall level of the pupils' "Fueb" rows
// for the half-year the grid was loaded for; the previous half-year's ratings
// can be taken over, and the stored ratings print as a class table.
// get() builds and fills a new one when none is open; callers show it.
class Kompetnz : public ui::SingleWindow<Kompetnz>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    ~Kompetnz() override;

    // ---- Controls
    QLabel* StaticText1() const { return m_StaticText1; }
    QLabel* StaticText3() const { return m_StaticText3; }
    QLabel* StaticText7() const { return m_StaticText7; }
    QLabel* StaticText9() const { return m_StaticText9; }
    QLabel* StaticText11() const { return m_StaticText11; }
    QLineEdit* RandLinks2() const;
    QLineEdit* RandOben2() const;
    AutoButton* AutoButton2() const { return m_AutoButton2; }
    AutoButton* AutoButton3() const { return m_AutoButton3; }
    QTableWidget* Listb() const { return m_Listb; }
    ListBoxHeader* ListBoxHeader1() const { return m_ListBoxHeader1; }
    AutoButton* Speichern() const { return m_Speichern; }
    AutoButton* Ausgang1() const { return m_Ausgang1; }
    AutoButton* Import() const { return m_Import; }
    QLabel* StaticText111() const { return m_StaticText111; }

    // ---- State
    const QList<int>& schnu() const { return m_schnu; }
    QString klass() const { return m_klass; }
    int KGroesse() const { return int(m_schnu.size()); }
    bool sicher() const { return m_sicher; }
    // Ratings of row i, areas 1..3 at 0..2 (0 = none).
    KompetnzDaten::Noten noten(int row) const { return m_noten.value(row); }

    // ---- Handlers
    // A click on a cell (or Space or Enter on the current one): a rating cell
    // moves its area's mark there; every click makes the grid unsaved.
    void Listb_CellClick(int row, int column);
    void Speichern_Action();
    void Import_Action();
    void Ausgang1_Action();
    void AutoButton2_Action(); // print at once
    void AutoButton3_Action(); // preview first
    // Whether the window may close: without unsaved marks at once, else after
    // "Ja, weiter" (at the program's end as well); "Zurück" keeps the window.
    bool eingabenAbschliessen(bool programmEnde) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Kompetnz();
    void opened();
    void CreateControls();
    void Listb_Open();
    void Event_Open();
    // Fills the grid with the class's pupils and their stored ratings.
    void SchEintrag();
    // Shows the previous half-year's stored ratings, without saving: the grid
    // is unsaved then, as after a click.
    void SchEintrag1();
    void Druck(bool vorschau);
    // Saves the grid's marks; false when nothing was stored (said why).
    bool sichern();
    void zeilenFuellen();
    void paintCell(QPainter* p, const QRect& r, int row, int column, bool selected) const;

    QLabel* m_StaticText1 = nullptr;
    QLabel* m_StaticText3 = nullptr;
    QLabel* m_StaticText7 = nullptr;
    QLabel* m_StaticText9 = nullptr;
    QLabel* m_StaticText11 = nullptr;
    RandFelder* m_rand = nullptr;
    AutoButton* m_AutoButton2 = nullptr;
    AutoButton* m_AutoButton3 = nullptr;
    QTableWidget* m_Listb = nullptr;
    ListBoxHeader* m_ListBoxHeader1 = nullptr;
    AutoButton* m_Speichern = nullptr;
    AutoButton* m_Ausgang1 = nullptr;
    AutoButton* m_Import = nullptr;
    QLabel* m_StaticText111 = nullptr;
    ui::Placement* m_place = nullptr;

    QList<int> m_schnu;
    QList<KompetnzDaten::Noten> m_noten; // per row, what the grid shows
    // per row, what is stored as far as this window knows (nullopt: no row)
    QList<std::optional<KompetnzDaten::Noten>> m_geladen;
    QList<SchuelerIdentitaet::Schueler>
        m_schueler; // per row, the pupil as loaded: saved for only while his number names him
    QString m_klass;
    bool m_sicher = true;
    bool m_lesefehler = false; // the grid could not be read: it is empty, and nothing is saved
    QString was() const;       // what could not be read, for the messages
};
