#include "shell/Passwort.h"

#include "shared/DateiverwaltungUa.h"
#include "shell/MenuBar1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<Passwort>& offen()
{
    static QPointer<Passwort> w;
    return w;
}

template <class W> W* platziere(QWidget* parent, W* w, const char* name, int x, int y, int width, int height)
{
    w->setParent(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(x, y, width, height);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    return platziere(parent, new QLabel(text), name, x, y, w, h);
}

QLineEdit* maskiert(QWidget* parent, const char* name, int x, int y)
{
    auto* e = platziere(parent, new QLineEdit, name, x, y, 115, 22);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(12);
    return e;
}

void schrift(QWidget* w, int pt, bool bold = false)
{
    QFont f = w->font();
    if (pt > 0)
        f.setPixelSize(pt); // the layout's sizes are screen points of 1 pixel
    f.setBold(bold);
    w->setFont(f);
}
} // namespace

Passwort* Passwort::get()
{
    if (!offen())
        offen() = new Passwort();
    return offen();
}

bool Passwort::isOpen()
{
    return !offen().isNull();
}

Passwort::Passwort()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Passwort"));
    setWindowTitle(QStringLiteral("Passwort"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* c = new QWidget(this);
    c->setFixedSize(499, 423);
    layout->addWidget(c);
    MenuBar1::instance().installIn(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Klass = platziere(c, new QLineEdit, "Klass", 335, 69, 69, 22);
    Klass->installEventFilter(this);
    EditField1 = maskiert(c, "EditField1", 335, 96);
    StaticText1 = label(c, "StaticText1", QStringLiteral("Passwort:"), 236, 97, 85, 20);
    p[0] = maskiert(c, "p0", 342, 322);
    t[1] = label(c, "t1", QStringLiteral("Bestätigung:"), 228, 351, 100, 20);
    StaticText3 =
        label(c, "StaticText3", QStringLiteral("Bitte geben Sie die Klasse und Ihr Passwort ein"), 231, 24, 234, 37);
    p[1] = maskiert(c, "p1", 342, 349);
    t[0] = label(c, "t0", QStringLiteral("neues Passwort:"), 228, 323, 109, 20);
    PushButton1 = platziere(c, new QPushButton(QStringLiteral("Start")), "PushButton1", 279, 235, 148, 20);
    PushButton2 =
        platziere(c, new QPushButton(QStringLiteral("neues Passwort speichern")), "PushButton2", 251, 383, 194, 20);
    StaticText5 = label(c, "StaticText5", QStringLiteral("Klasse:"), 236, 71, 85, 20);
    StaticText4 = label(c, "StaticText4", QStringLiteral("Änderung des Passwortes:"), 228, 297, 234, 20);
    Pfad = platziere(c, new QPlainTextEdit, "Pfad", 228, 172, 240, 45);
    t[2] = label(c, "t2", QStringLiteral("Pfad der Datenbank"), 230, 153, 109, 14);
    Pfadneu = platziere(c, new QCheckBox(QStringLiteral("neuer Pfad zur Datenbank")), "Pfadneu", 266, 127, 174, 20);
    StaticText31 =
        label(c, "StaticText31", QStringLiteral("Kalve-\rstra").replace(QLatin1Char('\r'), QLatin1Char('\n')), 20, 14,
              188, 179);

    for (QLabel* rot : {StaticText1, StaticText5}) {
        schrift(rot, 0, true);
        rot->setStyleSheet(QStringLiteral("color: #FF0000;"));
    }
    for (QLabel* blau : {StaticText3, StaticText4}) {
        schrift(blau, 0, true);
        blau->setStyleSheet(QStringLiteral("color: #0000FF;"));
        blau->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    StaticText3->setWordWrap(true);
    schrift(StaticText31, 46, true);
    StaticText31->setStyleSheet(QStringLiteral("color: #0000FF;"));
    StaticText31->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    schrift(Pfad, 11);
    schrift(t[2], 11);
    schrift(Pfadneu, 11);
    Pfad->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Pfad->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PushButton1->setDefault(true);
    PushButton2->setAutoDefault(false);

    // Tab order follows the creation order of the layout.
    QWidget* tabs[] = {Klass, EditField1, p[0], p[1], PushButton1, PushButton2, Pfad, Pfadneu};
    for (size_t i = 0; i + 1 < std::size(tabs); ++i)
        setTabOrder(tabs[i], tabs[i + 1]);

    connect(PushButton1, &QPushButton::clicked, this, &Passwort::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &Passwort::PushButton2_Action);
    connect(this, &QDialog::finished, this, &Passwort::Event_Close);
    Event_Open();
}

void Passwort::Event_Open()
{
    logik.eventOpen();
    Pfad->setPlainText(DateiverwaltungUa::DBPfad);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QSize sz = sizeHint();
        const double left = s->geometry().width() / 2.0 - sz.width() / 2.0;
        const double top = (s->geometry().height() - 40) / 2.0 - sz.height() / 2.0;
        move(static_cast<int>(left), static_cast<int>(top));
    }
}

void Passwort::fuerAnmeldung()
{
    aenderung_ = false;
    for (QWidget* w : std::initializer_list<QWidget*>{p[0], p[1], t[0], t[1], t[2], Pfad, PushButton2, StaticText4})
        w->hide();
}

void Passwort::fuerAenderung()
{
    aenderung_ = true;
    PushButton1->hide();
    Pfad->show();
    t[2]->show();
}

void Passwort::PushButton1_Action()
{
    using E = PasswortLogik::Ergebnis;
    switch (logik.Pruefe(Klass->text(), EditField1->text(), Pfadneu->isChecked())) {
    case E::Angenommen:
        PushButton1->hide();
        close();
        break;
    case E::NeuesPasswort:
        for (QWidget* w : std::initializer_list<QWidget*>{p[0], t[0], p[1], t[1], PushButton2})
            w->show();
        break;
    case E::Beenden:
        close();
        break;
    default:
        break;
    }
}

void Passwort::PushButton2_Action()
{
    using E = PasswortLogik::Ergebnis;
    const E e = logik.neuesPasswort(Klass->text(), EditField1->text(), p[0]->text(), p[1]->text(), aenderung_);
    if (e == E::Schliessen)
        close();
}

void Passwort::Event_Close()
{
    if (zu_)
        return;
    zu_ = true;
    PasswortLogik::eventClose();
    emit geschlossen();
}

bool Passwort::eventFilter(QObject* watched, QEvent* event)
{
    // Down arrow in the class field moves on to the password; the key still
    // reaches the field.
    if (watched == Klass && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down)
        EditField1->setFocus();
    return QDialog::eventFilter(watched, event);
}

void Passwort::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    if (event->isAccepted())
        Event_Close();
}
