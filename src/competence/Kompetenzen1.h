#pragma once
#include "competence/Kompetenzen1Zustand.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

class AutoButton;
class BildFeld;
class KompetenzListe;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class SelectCellLB;
class imSplitter;
namespace ui {
class Placement;
}

// The window "Kompetenzen der Schüler in den Fächern": the course teachers'
// assessments of one pupil in one subject on a competence grid, four areas
// with one mark per competence, stored per pupil, stage code, grid kind and
// subject; the course files' import and the sheets with the subjects as
// columns. Its logic is Kompetenzen1Zustand, FachImport and FachBogen.
// get() builds and shows a new one when none is open.
class Kompetenzen1 : public ui::SingleWindow<Kompetenzen1>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    ~Kompetenzen1() override;

    const Kompetenzen1Zustand& zustand() const { return m_z; }
    int KompFachAnz() const { return int(m_faecher.size()); }

    // Controls, named as in the layout.
    QPushButton* Auswaehlen() const { return m_Auswaehlen; }
    QTreeWidget* SchuelerList() const { return m_SchuelerList; }
    QLabel* Kom(int index) const { return index == 3 ? m_Kom3 : nullptr; }
    KompetenzListe* Libo(int index) const { return (index >= 1 && index <= 4) ? m_Libo[index] : nullptr; }
    QLabel* SchName() const { return m_SchName; }
    SelectCellLB* Alpha() const { return m_Alpha; }
    imSplitter* Splitter(int nummer) const { return (nummer >= 1 && nummer <= 4) ? m_Splitter[nummer] : nullptr; }
    QCheckBox* fett1() const { return m_fett1; }
    QLineEdit* Ausgabe() const { return m_Ausgabe; }
    QLabel* Label2() const { return m_Label2; }
    QTextEdit* TextArea1() const { return m_TextArea1; }
    QLineEdit* titel() const { return m_titel; }
    BildFeld* InfoKomp1() const { return m_InfoKomp1; }
    QComboBox* PopupMenu1() const { return m_PopupMenu1; }
    AutoButton* AutoButton1() const { return m_AutoButton1; }
    AutoButton* AutoButton2() const { return m_AutoButton2; }
    QLineEdit* RaLinks2() const { return m_RaLinks2; }
    QLineEdit* RaOben2() const { return m_RaOben2; }
    QLineEdit* Klasse1() const { return m_Klasse1; }
    QLineEdit* Hj1() const { return m_Hj1; }
    AutoButton* Import() const { return m_Import; }
    AutoButton* SchSpeichern() const { return m_SchSpeichern; }
    AutoButton* Import1() const { return m_Import1; }
    AutoButton* Ausgang11() const { return m_Ausgang11; }
    QComboBox* FachPopup() const { return m_FachPopup; }

    // Handlers.
    void Auswaehlen_Action();
    void SchuelerList_Change();
    void Libo_CellClick(int bereich, int row, int column);
    void Alpha_CellClick(int row, int column);
    void fett1_Action();
    void TextArea1_TextChange();
    void InfoKomp1_MouseDown();
    void PopupMenu1_Change();
    void AutoButton1_Action();
    void AutoButton2_Action();
    void RaLinks2_TextChange();
    void Import_Action();
    void SchSpeichern_Action();
    void Import1_Action();
    void Ausgang11_Action();
    // Whether a close may go on: asks about unsaved marks ("Sichern" saves; a
    // failed save keeps the window), at the program's end as well.
    bool eingabenAbschliessen(bool programmEnde) override;
    void FachPopup_Change();

    // The sheets of the selected pupils: previewed one by one (vorschau) or printed.
    void Druck(bool vorschau);
    // The six lines of the help text.
    static QString hilfeText();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Kompetenzen1();
    void opened();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void SchuelerList_Open();
    void Alpha_Open();
    void PopupMenu1_Open();
    void FachPopup_Open();
    void splitterOpen(int nummer);
    void Event_Open();
    void fachPopupFuellen();
    void zeigeSchueler();
    void neuZeichnen();
    QString fachAnzeige() const;

    Kompetenzen1Zustand m_z;
    QStringList m_faecher;         // the subject list's entries
    int m_fachIndex = 0;           // the subject popup's row before a change
    bool m_fachGewechselt = false; // the popup's row changed with this choice: it was read then
    bool m_auswahlLaeuft = false;
    QWidget* m_inhalt = nullptr; // the area below the menu bar
    ui::Placement* m_place = nullptr;

    QPushButton* m_Auswaehlen = nullptr;
    QTreeWidget* m_SchuelerList = nullptr;
    QLabel* m_Kom3 = nullptr;
    KompetenzListe* m_Libo[5] = {};
    QLabel* m_SchName = nullptr;
    QFrame* m_Rectangle1 = nullptr;
    SelectCellLB* m_Alpha = nullptr;
    imSplitter* m_Splitter[5] = {};
    QCheckBox* m_fett1 = nullptr;
    QLineEdit* m_Ausgabe = nullptr;
    QLabel* m_Label2 = nullptr;
    QTextEdit* m_TextArea1 = nullptr;
    QLineEdit* m_titel = nullptr;
    BildFeld* m_InfoKomp1 = nullptr;
    QComboBox* m_PopupMenu1 = nullptr;
    AutoButton* m_AutoButton2 = nullptr;
    AutoButton* m_AutoButton1 = nullptr;
    QLineEdit* m_RaLinks2 = nullptr;
    QLineEdit* m_RaOben2 = nullptr;
    QLineEdit* m_Klasse1 = nullptr;
    QLineEdit* m_Hj1 = nullptr;
    AutoButton* m_Import = nullptr;
    AutoButton* m_SchSpeichern = nullptr;
    AutoButton* m_Import1 = nullptr;
    AutoButton* m_Ausgang11 = nullptr;
    QComboBox* m_FachPopup = nullptr;
};
