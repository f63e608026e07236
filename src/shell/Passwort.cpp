/*
 * Shows the window for class and password, passes the input to logik and turns its answer into
 * what the window does next. The constructor builds and places the controls and ends with
 * Event_Open; then fuerAnmeldung or fuerAenderung hides what its mode does not need. The two
 * buttons hand the field texts to logik, which decides, while this class only closes, stays open
 * or shows the fields for a new password. Each way of closing ends in Event_Close, which does its
 * work once.
 */
#include "shell/Passwort.h"

#include "controls/Bildschirm.h"
#include "richtext/Rechtschreibpruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shell/MenuBar1.h"
#include "ui/Factories.h"
#include "ui/Placement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Password field that shows no plain text and takes at most 12 characters; Qt cuts off longer
// input.
QLineEdit* maskiert(QWidget* parent, const char* name)
{
    auto* e = ui::lineEdit(parent, QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(12);
    return e;
}
} // namespace

Passwort::Passwort() : SingleWindow(QStringLiteral("Passwort"), QStringLiteral("Passwort"))
{
    QWidget* c = ui::content(this, QSize(499, 423), true);
    MenuBar1::instance().installIn(this);
    auto* plan = new ui::Placement(c, c->size());

    const QColor rot(0xFF, 0x00, 0x00), blau(0x00, 0x00, 0xFF);
    // Centred only vertically; the text starts at the left edge.
    const Qt::Alignment mitte = Qt::AlignLeft | Qt::AlignVCenter;
    auto label = [&](const char* name, const QString& text, const ui::Look& look, const QRect& r) {
        return plan->place(ui::label(c, QLatin1String(name), text, look), r);
    };
    Klass = plan->place(ui::lineEdit(c, QStringLiteral("Klass")), 335, 69, 69, 22);
    // Needed for the Down key, which eventFilter handles for this field.
    Klass->installEventFilter(this);
    EditField1 = plan->place(maskiert(c, "EditField1"), 335, 96, 115, 22);
    StaticText1 = label("StaticText1", QStringLiteral("Passwort:"), {.bold = true, .colour = rot, .align = mitte},
                        {236, 97, 85, 20});
    // p and t run in parallel: index 0 is the new password with its label, 1 the confirmation.
    // t[2] belongs to Pfad.
    p[0] = plan->place(maskiert(c, "p0"), 342, 322, 115, 22);
    t[1] = label("t1", QStringLiteral("Bestätigung:"), {.align = mitte}, {228, 351, 100, 20});
    StaticText3 = label("StaticText3", QStringLiteral("Bitte geben Sie die Klasse und Ihr Passwort ein"),
                        {.bold = true, .colour = blau, .align = Qt::AlignHCenter | Qt::AlignTop, .wrap = true},
                        {231, 24, 234, 37});
    p[1] = plan->place(maskiert(c, "p1"), 342, 349, 115, 22);
    t[0] = label("t0", QStringLiteral("neues Passwort:"), {.align = mitte}, {228, 323, 109, 20});
    PushButton1 = plan->place(ui::button(c, QStringLiteral("PushButton1"), QStringLiteral("Start")), 279, 235, 148, 20);
    PushButton2 = plan->place(ui::button(c, QStringLiteral("PushButton2"), QStringLiteral("neues Passwort speichern")),
                              251, 383, 194, 20);
    StaticText5 = label("StaticText5", QStringLiteral("Klasse:"), {.bold = true, .colour = rot, .align = mitte},
                        {236, 71, 85, 20});
    StaticText4 = label("StaticText4", QStringLiteral("Änderung des Passwortes:"),
                        {.bold = true, .colour = blau, .align = Qt::AlignHCenter | Qt::AlignTop}, {228, 297, 234, 20});
    Pfad = plan->place(new QPlainTextEdit(c), 228, 172, 240, 45);
    Pfad->setObjectName(QStringLiteral("Pfad"));
    richtext::pruefeRechtschreibung(Pfad);
    t[2] = label("t2", QStringLiteral("Pfad der Datenbank"), {.pixels = 11, .align = mitte}, {230, 153, 109, 14});
    Pfadneu = plan->place(ui::checkBox(c, QStringLiteral("Pfadneu"), QStringLiteral("neuer Pfad zur Datenbank"), 11),
                          266, 127, 174, 20);
    StaticText31 = label("StaticText31", QStringLiteral("Kalve-\nstra"), {.pixels = 46, .bold = true, .colour = blau},
                         {20, 14, 188, 179});

    // Pfad is created directly and not by a ui factory, so its object name and font are set by
    // hand.
    QFont pf = Pfad->font();
    pf.setPixelSize(11);
    pf.setBold(false);
    Pfad->setFont(pf);
    Pfad->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Pfad->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PushButton1->setDefault(true);
    // In a QDialog an auto-default button becomes the default when it gets the focus; this one
    // must not take that from "Start".
    PushButton2->setAutoDefault(false);

    // Top to bottom: class, password, the path, "Start", then the new password.
    ui::tabFolge({Klass, EditField1, Pfadneu, Pfad, PushButton1, p[0], p[1], PushButton2});

    // Enter in the new password's fields is meant for the button beside them,
    // not for "Start", the window's default.
    for (QLineEdit* e : p)
        e->installEventFilter(this);

    connect(PushButton1, &QPushButton::clicked, this, &Passwort::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &Passwort::PushButton2_Action);
    // A QDialog can finish without a close event, for example on Escape, so this signal leads to
    // Event_Close as well as closeEvent.
    connect(this, &QDialog::finished, this, &Passwort::Event_Close);
    Event_Open();
}

// Pfad is filled once, with the path as it stands after eventOpen; a later change of DBPfad does
// not show by itself.
void Passwort::Event_Open()
{
    logik.eventOpen();
    Pfad->setPlainText(DateiverwaltungUa::DBPfad);
    // In the middle of the screen without the desktop's panel.
    Bildschirm::zentrieren(this);
}

// Class, password, Pfadneu and "Start" remain. PushButton1_Action brings the fields for a new
// password back when logik asks for one.
void Passwort::fuerAnmeldung()
{
    m_aenderung = false;
    for (QWidget* w : std::initializer_list<QWidget*>{p[0], p[1], t[0], t[1], t[2], Pfad, PushButton2, StaticText4})
        w->hide();
}

// Expects a newly built window: after fuerAnmeldung it would bring back only Pfad and its label,
// not the fields for the new password.
void Passwort::fuerAenderung()
{
    m_aenderung = true;
    PushButton1->hide();
    Pfad->show();
    t[2]->show();
}

void Passwort::PushButton1_Action()
{
    using E = PasswortLogik::Ergebnis;
    switch (logik.Pruefe(Klass->text(), EditField1->text(), Pfadneu->isChecked())) {
    case E::Angenommen:
        // Only acceptance hides "Start" before closing; Beenden closes and leaves the button as it
        // was.
        PushButton1->hide();
        close();
        break;
    case E::NeuesPasswort:
        for (QWidget* w : std::initializer_list<QWidget*>{p[0], t[0], p[1], t[1], PushButton2})
            w->show();
        // The new password is what is typed next.
        p[0]->setFocus(Qt::OtherFocusReason);
        break;
    case E::Beenden:
        close();
        break;
    // Other answers leave the window open with its input, ready for another try.
    default:
        break;
    }
}

// m_aenderung tells logik which mode the window is in. The window closes only on Schliessen;
// otherwise the typed texts stay.
void Passwort::PushButton2_Action()
{
    using E = PasswortLogik::Ergebnis;
    const E e = logik.neuesPasswort(Klass->text(), EditField1->text(), p[0]->text(), p[1]->text(), m_aenderung);
    if (e == E::Schliessen)
        close();
}

// Closing can arrive here through both finished and closeEvent. m_zu lets only the first through,
// so eventClose runs and geschlossen is emitted once per window object.
void Passwort::Event_Close()
{
    if (m_zu)
        return;
    m_zu = true;
    PasswortLogik::eventClose();
    emit geschlossen();
}

bool Passwort::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == p[0] || watched == p[1]) && event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            // In "neues Passwort" Enter goes on to "Bestätigung", there it saves.
            if (watched == p[0] && p[1]->isVisible())
                p[1]->setFocus(Qt::TabFocusReason);
            else if (PushButton2->isVisible())
                PushButton2->click();
            // Swallowed even when neither branch applied; passed on, the key would reach the
            // dialog and press "Start".
            return true;
        }
    }
    // Down arrow in the class field moves on to the password; the key still
    // reaches the field.
    if (watched == Klass && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down)
        EditField1->setFocus();
    return QDialog::eventFilter(watched, event);
}

// The base class decides first, as it may refuse to close; Event_Close must not run for a window
// that stays open.
void Passwort::closeEvent(QCloseEvent* event)
{
    SingleWindow::closeEvent(event);
    if (event->isAccepted())
        Event_Close();
}
