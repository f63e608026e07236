#pragma once
#include "ui/SingleWindow.h"

class QLabel;
class QPushButton;

// "Über das Programm": the program's name, purpose and version date, and a
// button for the latest change log. Whenever it closes it shows the start
// window, which is how the start-up's update check ends.
// get() builds it centred, not yet shown.
class AboutWindow : public ui::SingleWindow<AboutWindow> {
    Q_OBJECT
    friend SingleWindow;

public:
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QLabel* StaticText4;
    QLabel* StaticText5;
    QLabel* StaticText6;
    QLabel* StaticText7;
    QLabel* StaticText10;
    QLabel* StaticText11;
    QLabel* StaticText13;
    QLabel* StaticText12;
    QLabel* StaticText14;
    QPushButton* BevelButton3;

    void BevelButton3_Action();
    bool StaticText7_MouseDown();
    bool StaticText12_MouseDown();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    AboutWindow();
    void Event_Open();
    void Event_Close();
};
