#pragma once
#include "masterdata/KlassenDaten.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

#include <QList>
#include <QMap>

class AutoButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The class and subject window "Fächer - Kurse - Lehrer": the class's row of
// table Klassen on the tab "Klasse", the subject list of table Faecher with
// its form and import on the tab "Fächer". Opening it takes the class's year
// group from the first Klassen row. Typed input that was not saved is asked
// about before another subject or a new one replaces it and before the
// window closes. One instance; closing destroys it.
class LeFaKlaKu : public ui::SingleWindow<LeFaKlaKu>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    ~LeFaKlaKu() override;

    // ---- Controls
    QTabWidget* TabPanel1() const { return m_TabPanel1; }
    QLabel* st(int i) const { return m_st.value(i); }
    QTreeWidget* FaecherList() const { return m_FaecherList; }
    QLineEdit* FachName() const { return m_FachName; }
    QLineEdit* FachKuerzel() const { return m_FachKuerzel; }
    QPushButton* FachNeu() const { return m_FachNeu; }
    QLabel* FachNummer() const { return m_FachNummer; }
    QPushButton* Fachimport() const { return m_Fachimport; }
    QLineEdit* KlasNam() const { return m_KlasNam; }
    QLineEdit* KlasNamLang() const { return m_KlasNamLang; }
    QLineEdit* Tut1() const { return m_Tut1; }
    QLineEdit* Tut2() const { return m_Tut2; }
    QLineEdit* Tut1Lang() const { return m_Tut1Lang; }
    QLineEdit* Tut2Lang() const { return m_Tut2Lang; }
    QLabel* Jga() const { return m_Jga; }
    AutoButton* FachSpeichern() const { return m_FachSpeichern; }
    AutoButton* KlasSpeichern() const { return m_KlasSpeichern; }
    AutoButton* Ausgang11() const { return m_Ausgang11; }

    // ---- Handlers
    void TabPanel1_Change();
    void KlasSpeichern_Action();
    void FaecherList_Change();
    void FachNeu_Action();
    void FachSpeichern_Action();
    void Fachimport_Action();
    void Ausgang11_Action();
    // Whether the window may close: while the class's or the subject's
    // fields hold unsaved input, asks ("Zurück" keeps them).
    bool eingabenAbschliessen(bool programmEnde) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    LeFaKlaKu();
    void CreateControls();
    void Event_Open();
    void zeigeKlasse(const KlassenDaten::Klasse& k);
    // Reads the class row; says so when it cannot be read (saving is then off).
    bool klasseLesen(KlassenDaten::Klasse& k);
    void ClearFach();
    void FachlistUpdate();
    // Shows the controls of the tab in front.
    void seiteZeigen();

    QTabWidget* m_TabPanel1 = nullptr;
    QMap<int, QLabel*> m_st;
    QTreeWidget* m_FaecherList = nullptr;
    QLineEdit* m_FachName = nullptr;
    QLineEdit* m_FachKuerzel = nullptr;
    QPushButton* m_FachNeu = nullptr;
    QLabel* m_FachNummer = nullptr;
    QPushButton* m_Fachimport = nullptr;
    QLineEdit* m_KlasNam = nullptr;
    QLineEdit* m_KlasNamLang = nullptr;
    QLineEdit* m_Tut1 = nullptr;
    QLineEdit* m_Tut2 = nullptr;
    QLineEdit* m_Tut1Lang = nullptr;
    QLineEdit* m_Tut2Lang = nullptr;
    QLabel* m_Jga = nullptr;
    AutoButton* m_FachSpeichern = nullptr;
    AutoButton* m_KlasSpeichern = nullptr;
    AutoButton* m_Ausgang11 = nullptr;
    QList<QWidget*> m_seiteKlasse, m_seiteFaecher;
    // The subject in the form: its row, 0 for a new one, and its name as stored.
    qint64 m_fachRowid = 0;
    QString m_fachName;
    // The class's row as loaded or saved: a save writes back whole what the
    // fields show of it unchanged.
    KlassenDaten::Klasse m_klasse;
    // The class row, or the subject chosen (its name), could not be read:
    // nothing is saved over it.
    bool m_klasseLesefehler = false;
    QString m_fachLesefehler;
    // The fields of the two tabs as loaded or saved.
    ui::Formstand m_klasseStand, m_fachStand;
};
