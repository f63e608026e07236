#pragma once
#include "shell/PasswortLogik.h"
#include "ui/SingleWindow.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The login window "Passwort": login at start-up (modal) and the password
// change from the menu (modeless). Its logic is PasswortLogik.
// get() builds it from its layout with every control visible.
class Passwort : public ui::SingleWindow<Passwort, QDialog> {
    Q_OBJECT
    friend SingleWindow;

public:
    // Login mode: hides the password-change controls and the path display.
    void fuerAnmeldung();
    // Password-change mode: hides "Start", shows the path and its label.
    void fuerAenderung();

    QLineEdit* Klass;
    QLineEdit* EditField1;
    QLabel* StaticText1;
    QLineEdit* p[2];
    QLabel* t[3];
    QLabel* StaticText3;
    QPushButton* PushButton1;
    QPushButton* PushButton2;
    QLabel* StaticText5;
    QLabel* StaticText4;
    QPlainTextEdit* Pfad;
    QCheckBox* Pfadneu;
    QLabel* StaticText31;

    PasswortLogik logik;

    void PushButton1_Action();
    void PushButton2_Action();

signals:
    // The window has closed (after Event_Close ran).
    void geschlossen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Passwort();
    void Event_Open();
    void Event_Close();
    bool m_aenderung = false;
    bool m_zu = false;
};
