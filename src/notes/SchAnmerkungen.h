#pragma once
#include "notes/AnmZustand.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

#include <QList>
#include <QString>

class AutoButton;
class BildFeld;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;

// "Anmerkungen zu den Schülern": the class notes of one pupil at a time, with
// replace-all, deletion, file insertion, the import of the course teachers'
// notes files and the printed notes report. One instance; closing destroys
// it. The work itself is done by the plain classes of this folder.
class SchAnmerkungen : public ui::SingleWindow<SchAnmerkungen>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    ~SchAnmerkungen() override;

    // The help texts of the two info icons.
    static QString infoAnmerkungen();
    static QString infoImport();

    QTextEdit* EditField1() const { return m_EditField1; }
    QTreeWidget* SchuelerList() const { return m_SchuelerList; }
    QComboBox* PopCode() const { return m_PopCode; }
    QLabel* Name() const { return m_Name; }
    QTextEdit* PfadBem1() const { return m_PfadBem1; }
    QLineEdit* AnmOrdnerName() const { return m_AnmOrdnerName; }
    QLineEdit* SearchText() const { return m_SearchText; }
    QLineEdit* ReplaceText() const { return m_ReplaceText; }
    QPushButton* ReplaceButton() const { return m_ReplaceButton; }
    QCheckBox* steuerz() const { return m_steuerz; }
    const AnmZustand& zustand() const { return m_zustand; }
    int size() const { return m_size; }

    // Handlers, named after their controls.
    void Canvas1_MouseDown();
    void Canvas2_MouseDown();
    void ReplaceButton_Action();
    void SearchText_TextChange();
    void SchuelerList_Change();
    void BevelButton1_Action();
    void BevelButton2_Action();
    void InfoKomp1121_MouseDown();
    void InfoKomp112_MouseDown();
    void alleListen_Action();
    void AutoButton2_Action();
    void AutoButton3_Action();
    void PushButton1_Action();
    void Loesch2_Action();
    void export_Action();
    void StyledTextLaden_Action();
    void steuerz_Action();
    void Ausgang11_Action();
    // Whether a close may go on: asks about an unsaved note ("Sichern" saves;
    // a failed save keeps the window), at the program's end as well.
    bool eingabenAbschliessen(bool programmEnde) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    SchAnmerkungen();
    void CreateControls();
    void SchuelerList_Open();
    void Event_Open();

    // Saves the shown note; false when nothing was stored.
    bool Speichern();
    void Groesse(bool groesser);
    void zeigeOrdner(const QString& pfad);
    // The list row of the first selected pupil in list order, -1 = none.
    int ersteGewaehlte() const;
    int nummer(int row) const;
    // The selected pupils in list order.
    QList<int> ausgewaehlt() const;
    void zeigeSchueler(int row);
    // A note was typed while the window's folder is missing: it could not be saved.
    bool getipptOhneOrdner() const;
    // After a folder button: the window works in its half-year's folder now;
    // a note typed without a folder goes there, else the note is read there.
    void ordnerGewechselt(bool getippt);
    void getipptAnnehmen();
    // The print buttons: asks first about a typed note.
    void drucke(bool vorschau);
    void markiereGezeigten();
    // The shown pupil's note read again (after the import or a folder change).
    void neuLaden();
    // Loads the pupil's note (name as the list shows it) and says when it
    // cannot be read.
    void ladeNotiz(int nr, const QString& name);
    QString code() const;

    AnmZustand m_zustand;
    int m_size = 12;

    QTextEdit* m_EditField1 = nullptr;
    QComboBox* m_PopCode = nullptr;
    QLabel* m_StaticText9 = nullptr;
    QLabel* m_StaticText15 = nullptr;
    QLabel* m_StaticText91 = nullptr;
    QLabel* m_Label1 = nullptr;
    QLabel* m_Name = nullptr;
    BildFeld* m_Canvas1 = nullptr;
    BildFeld* m_Canvas2 = nullptr;
    QLabel* m_StaticText71 = nullptr;
    QPushButton* m_ReplaceButton = nullptr;
    QLabel* m_StaticText20 = nullptr;
    QLineEdit* m_SearchText = nullptr;
    QLabel* m_StaticText21 = nullptr;
    QLineEdit* m_ReplaceText = nullptr;
    QTreeWidget* m_SchuelerList = nullptr;
    QFrame* m_Rectangle2 = nullptr;
    QTextEdit* m_PfadBem1 = nullptr;
    QPushButton* m_BevelButton1 = nullptr;
    QLineEdit* m_AnmOrdnerName = nullptr;
    QLabel* m_StaticText912 = nullptr;
    QPushButton* m_BevelButton2 = nullptr;
    QLabel* m_StaticText13 = nullptr;
    BildFeld* m_InfoKomp1121 = nullptr;
    QFrame* m_Rectangle1 = nullptr;
    BildFeld* m_InfoKomp112 = nullptr;
    QLabel* m_StaticText913 = nullptr;
    AutoButton* m_alleListen = nullptr;
    AutoButton* m_AutoButton2 = nullptr;
    AutoButton* m_AutoButton3 = nullptr;
    QLabel* m_StaticText9131 = nullptr;
    QPushButton* m_PushButton1 = nullptr;
    AutoButton* m_Loesch2 = nullptr;
    AutoButton* m_export = nullptr;
    AutoButton* m_StyledTextLaden = nullptr;
    QCheckBox* m_steuerz = nullptr;
    AutoButton* m_Ausgang11 = nullptr;
};
