#pragma once
#include "ui/SingleWindow.h"

class AutoButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The path settings "Wo ist was?": where the class database and the three work
// folders lie. Every change goes into the settings globals and is written to
// the class's settings file at once; the text areas only show the globals.
class Pfaddaten : public ui::SingleWindow<Pfaddaten> {
    Q_OBJECT
    friend SingleWindow;

public:
    QPushButton* AuswKomp;
    QPlainTextEdit* Pfadkomp1;
    QLabel* StaticText15111;
    QPushButton* AuswBau;
    QPlainTextEdit* PfadBau;
    QLabel* StaticText151111;
    QPlainTextEdit* PfadStandard1;
    QPushButton* AuswahlDBPfad;
    QLabel* StaticText1512;
    QPushButton* AuswahlkompPfad1;
    QPushButton* AuswBau1;
    QLabel* InfoKomp11;
    QLabel* InfoKomp111;
    QPushButton* AuswBeme1;
    QPlainTextEdit* PfadBeme1;
    QLabel* StaticText1511111;
    QPushButton* AuswBeme11;
    QLabel* InfoKomp112;
    AutoButton* Ausgang11;

    void AuswKomp_Action();
    void AuswBau_Action();
    void AuswahlDBPfad_Action();
    void AuswahlkompPfad1_Action();
    void AuswBau1_Action();
    bool InfoKomp11_MouseDown();
    bool InfoKomp111_MouseDown();
    void AuswBeme1_Action();
    void AuswBeme11_Action();
    bool InfoKomp112_MouseDown();
    void Ausgang11_Action();

    // Rows: 0 class database file, 1 grids, 2 building blocks, 3 remark templates.
    // Row 0 chooses the ".rbd" file itself, the others a folder. The stored
    // path, or "" when cancelled.
    QString OrdnerSuchen(int row);
    // "Standardpfad" for rows 1 to 3.
    void standardPfad(int row);

private:
    Pfaddaten();
    void Event_Open();
    bool infoZeigen();
};
