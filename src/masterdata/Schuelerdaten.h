#pragma once
#include "masterdata/SchuelerTabelle.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

#include <QMap>

class AutoButton;
class BildMulde;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// The pupil data window "Schüler": the class's pupils, one pupil's names,
// class, sex and inclusion mark, new pupils, deleting, and the pupil's picture.
// The table's rules live in SchuelerTabelle, the picture's in SchuelerBild.
// Typed input that was not saved is asked about before another pupil or a
// new one replaces it and before the window closes. One instance; closing
// destroys it.
class Schuelerdaten : public ui::SingleWindow<Schuelerdaten>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    ~Schuelerdaten() override;

    // ---- Controls
    QTabWidget* TabPanel1() const { return m_TabPanel1; }
    QLabel* st(int i) const;
    QCheckBox* Status() const { return m_Status; }
    QLineEdit* SchName() const { return m_SchName; }
    QLineEdit* SchVorname() const { return m_SchVorname; }
    QLineEdit* SchKlasse() const { return m_SchKlasse; }
    QLineEdit* SchGeschl() const { return m_SchGeschl; }
    BildMulde* SchBild() const { return m_SchBild; }
    QToolButton* BevelButton11() const { return m_BevelButton11; }
    QLabel* StaticText11() const { return m_StaticText11; }
    QLabel* SchNummer() const { return m_SchNummer; }
    QLabel* StaticText3() const { return m_StaticText3; }
    AutoButton* SchSpeichern() const { return m_SchSpeichern; }
    AutoButton* SchLoesch() const { return m_SchLoesch; }
    AutoButton* SchNeu() const { return m_SchNeu; }
    QTreeWidget* SchuelerList() const { return m_SchuelerList; }
    AutoButton* Ausgang11() const { return m_Ausgang11; }

    // The pupil number of the pupil last chosen or loaded.
    int SchNumber = 0;

    // ---- Handlers
    void SchuelerList_Change();
    void SchNeu_Action();
    void SchSpeichern_Action();
    void SchLoesch_Action();
    void BevelButton11_Action();
    void TabPanel1_Change();
    void Ausgang11_Action();
    // Whether the form may be replaced or the window close: while a shown or
    // new pupil's fields hold unsaved input, asks ("Zurück" keeps them).
    bool eingabenAbschliessen(bool programmEnde) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Schuelerdaten();
    void CreateControls();
    void Event_Open();
    void SchClearData();
    // No pupil chosen ("ID"), as after a delete: the form is empty, and
    // saving, deleting and the photo wait for a pupil from the list.
    void keinSchueler();
    // Loads the selected pupil; false (after the message, the form closed to
    // input) when his row cannot be read.
    bool SchDaten();
    void formBearbeitbar(bool ja);
    // Whether the fields and the picture well take input: not while no pupil
    // is chosen ("ID"), where nothing typed could be saved.
    void formFrei(bool ja);
    // Typed input or a dropped picture not saved yet.
    bool ungesichert() const { return m_form.geaendert() || m_bildNeu; }
    void SchSpeichere();
    void FuelleSchListbox();
    // The list row whose pupil the selection stands for, its first selected
    // row (as in the other pupil windows); -1 when none.
    int aktuelleZeile() const;
    // A save that gives the shown pupil a name that is not his corrected
    // (another child's) asks first, naming both; true on "Umbenennen".
    bool beideNamenAendern(const SchuelerTabelle::Schueler& alt, const SchuelerTabelle::Schueler& neu);
    // Whether the pupil is to be saved in another class than this one's.
    bool andereKlasse(const SchuelerTabelle::Schueler& s);

    QTabWidget* m_TabPanel1 = nullptr;
    QMap<int, QLabel*> m_st; // indices 0, 1, 3, 8, 38, 39
    QCheckBox* m_Status = nullptr;
    QLineEdit* m_SchName = nullptr;
    QLineEdit* m_SchVorname = nullptr;
    QLineEdit* m_SchKlasse = nullptr;
    QLineEdit* m_SchGeschl = nullptr;
    BildMulde* m_SchBild = nullptr;
    QToolButton* m_BevelButton11 = nullptr;
    QLabel* m_StaticText11 = nullptr;
    QLabel* m_SchNummer = nullptr;
    QLabel* m_StaticText3 = nullptr;
    AutoButton* m_SchSpeichern = nullptr;
    AutoButton* m_SchLoesch = nullptr;
    AutoButton* m_SchNeu = nullptr;
    QTreeWidget* m_SchuelerList = nullptr;
    AutoButton* m_Ausgang11 = nullptr;
    // The shown pupil's row as loaded or last saved: a save checks it is still stored.
    std::optional<SchuelerTabelle::Schueler> m_geladen;
    ui::Formstand m_form;      // the pupil's fields as loaded or saved
    bool m_lesefehler = false; // the chosen pupil's row could not be read
    bool m_bildNeu = false;    // the well holds a dropped picture not saved yet
};
