#include "shell/Pfaddaten.h"

#include "controls/AutoButton.h"
#include "shared/Bilder.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/FileTypes.h"
#include "shared/ProgramFolder.h"
#include "shared/Settings.h"
#include "shared/ui/Preview1.h"
#include "shell/MenuBar1.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<Pfaddaten>& offen()
{
    static QPointer<Pfaddaten> w;
    return w;
}

struct Zeile {
    QString* pfad;
    QString* ordner; // the folder the work windows use; none for the database
    const char* standard;
};

Zeile zeile(int row)
{
    using namespace DateiverwaltungUa;
    switch (row) {
    case 1:
        return {&OrdnKompPfad, &OrdnKompetenzen, "Kompetenzraster"};
    case 2:
        return {&OrdnBausteinePfad, &OrdnBausteine, "Bausteine"};
    case 3:
        return {&OrdnVorlagenPfad, &OrdnVorlagen, "Textvorlagen"};
    default:
        return {&DBPfad, nullptr, nullptr};
    }
}

QPlainTextEdit* textArea(QWidget* parent, const char* name, const QRect& r)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setGeometry(r);
    t->setReadOnly(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = t->font();
    f.setPixelSize(11);
    t->setFont(f);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    t->setPalette(p);
    return t;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text, const QRect& r, const QColor& color)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = l->font();
    f.setPixelSize(11);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setAutoFillBackground(true);
    // A wider system font needs more lines than the layout has room for.
    const int hoehe = l->heightForWidth(r.width());
    if (hoehe > r.height())
        l->resize(r.width(), hoehe);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}
} // namespace

Pfaddaten* Pfaddaten::get()
{
    if (!offen())
        offen() = new Pfaddaten();
    return offen();
}

bool Pfaddaten::isOpen()
{
    return !offen().isNull();
}

Pfaddaten::Pfaddaten()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Pfaddaten"));
    setWindowTitle(QStringLiteral("Wo ist was?"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* c = new QWidget(this);
    c->setObjectName(QStringLiteral("inhalt"));
    c->setFixedSize(755, 440);
    layout->addWidget(c);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    MenuBar1::instance().installIn(this);

    const QColor dunkelrot(145, 4, 1);
    AuswKomp = button(c, "AuswKomp", QStringLiteral("Auswahl"), QRect(154, 162, 80, 20));
    Pfadkomp1 = textArea(c, "Pfadkomp1", QRect(154, 94, 529, 62));
    StaticText15111 = caption(c, "StaticText15111", QStringLiteral("Pfad zum Ordner mit den \nKompetenzrastern"),
                              QRect(16, 103, 117, 59), dunkelrot);
    AuswBau = button(c, "AuswBau", QStringLiteral("Auswahl"), QRect(154, 261, 80, 20));
    PfadBau = textArea(c, "PfadBau", QRect(151, 194, 529, 62));
    StaticText151111 = caption(c, "StaticText151111", QStringLiteral("Pfad zum Ordner mit den Bausteinen"),
                               QRect(16, 202, 116, 33), dunkelrot);
    PfadStandard1 = textArea(c, "PfadStandard1", QRect(151, 7, 528, 52));
    AuswahlDBPfad = button(c, "AuswahlDBPfad", QStringLiteral("Auswahl"), QRect(151, 64, 73, 20));
    StaticText1512 = caption(c, "StaticText1512", QStringLiteral("Pfad zur Datenbank der Klasse"),
                             QRect(16, 14, 122, 43), QColor(255, 0, 0));
    AuswahlkompPfad1 = button(c, "AuswahlkompPfad1", QStringLiteral("Standardpfad"), QRect(558, 162, 125, 20));
    AuswBau1 = button(c, "AuswBau1", QStringLiteral("Standardpfad"), QRect(558, 261, 125, 20));
    auto info = [&](const char* name, const QRect& r) {
        auto* l = new QLabel(c);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        l->setFocusPolicy(Qt::NoFocus);
        if (const QPixmap* bild = Bilder::InfominiRot2())
            l->setPixmap(*bild);
        l->installEventFilter(this);
        return l;
    };
    InfoKomp11 = info("InfoKomp11", QRect(526, 261, 20, 20));
    InfoKomp111 = info("InfoKomp111", QRect(526, 162, 20, 20));
    AuswBeme1 = button(c, "AuswBeme1", QStringLiteral("Auswahl"), QRect(154, 360, 80, 20));
    PfadBeme1 = textArea(c, "PfadBeme1", QRect(151, 293, 529, 62));
    StaticText1511111 = caption(c, "StaticText1511111", QStringLiteral("Pfad zu den Textvorlagen für Bemerkungen"),
                                QRect(16, 301, 116, 47), dunkelrot);
    AuswBeme11 = button(c, "AuswBeme11", QStringLiteral("Standardpfad"), QRect(558, 360, 125, 20));
    InfoKomp112 = info("InfoKomp112", QRect(526, 360, 20, 20));
    Ausgang11 = new AutoButton(c);
    Ausgang11->setObjectName(QStringLiteral("Ausgang11"));
    Ausgang11->setGeometry(695, 398, 29, 22);
    if (const QPixmap* bild = Bilder::Exit1())
        Ausgang11->setBackdrop(*bild);

    connect(AuswKomp, &QPushButton::clicked, this, &Pfaddaten::AuswKomp_Action);
    connect(AuswBau, &QPushButton::clicked, this, &Pfaddaten::AuswBau_Action);
    connect(AuswahlDBPfad, &QPushButton::clicked, this, &Pfaddaten::AuswahlDBPfad_Action);
    connect(AuswahlkompPfad1, &QPushButton::clicked, this, &Pfaddaten::AuswahlkompPfad1_Action);
    connect(AuswBau1, &QPushButton::clicked, this, &Pfaddaten::AuswBau1_Action);
    connect(AuswBeme1, &QPushButton::clicked, this, &Pfaddaten::AuswBeme1_Action);
    connect(AuswBeme11, &QPushButton::clicked, this, &Pfaddaten::AuswBeme11_Action);
    connect(Ausgang11, &AutoButton::Action, this, &Pfaddaten::Ausgang11_Action);
    adjustSize(); // with the menu bar, before it is centred
    Event_Open();
}

void Pfaddaten::Event_Open()
{
    PfadStandard1->setPlainText(DateiverwaltungUa::DBPfad);
    Pfadkomp1->setPlainText(DateiverwaltungUa::OrdnKompPfad);
    PfadBau->setPlainText(DateiverwaltungUa::OrdnBausteinePfad);
    PfadBeme1->setPlainText(DateiverwaltungUa::OrdnVorlagenPfad);
    DateiverwaltungUa::WindowToCenter(this);
}

QString Pfaddaten::OrdnerSuchen(int row)
{
    const Zeile z = zeile(row);
    QString gewaehlt;
    if (row == 0) {
        // The class database is a file: the login opens it, the backup copies it.
        const QString start = z.pfad->isEmpty() ? QString() : QFileInfo(*z.pfad).absolutePath();
        gewaehlt = Dialogs::service().openFile(QStringLiteral("Datenbank der Klasse wählen"),
                                               fileTypeFilter(QStringLiteral("rbd")), start);
    } else {
        gewaehlt = Dialogs::service().chooseFolder(QStringLiteral("Auswählen"), QString());
    }
    if (gewaehlt.isEmpty())
        return {};
    *z.pfad = QFileInfo(gewaehlt).absoluteFilePath();
    DateiverwaltungUa::prefspeichern();
    return *z.pfad;
}

void Pfaddaten::standardPfad(int row)
{
    const Zeile z = zeile(row);
    if (!z.standard)
        return;
    const QString pfad = ProgramFolder::child(QLatin1String(z.standard));
    *z.pfad = pfad;
    *z.ordner = pfad;
    if (row == 3 && !QFileInfo::exists(pfad) && !QDir().mkpath(pfad))
        Dialogs::message(QStringLiteral("Der Ordner konnte nicht angelegt werden."), pfad);
    QPlainTextEdit* feld = row == 1 ? Pfadkomp1 : row == 2 ? PfadBau : PfadBeme1;
    feld->setPlainText(*z.pfad);
    DateiverwaltungUa::prefspeichern();
}

void Pfaddaten::AuswahlDBPfad_Action()
{
    if (!OrdnerSuchen(0).isEmpty())
        PfadStandard1->setPlainText(DateiverwaltungUa::DBPfad);
}
void Pfaddaten::AuswKomp_Action()
{
    if (!OrdnerSuchen(1).isEmpty())
        Pfadkomp1->setPlainText(DateiverwaltungUa::OrdnKompPfad);
}
void Pfaddaten::AuswBau_Action()
{
    if (!OrdnerSuchen(2).isEmpty())
        PfadBau->setPlainText(DateiverwaltungUa::OrdnBausteinePfad);
}
void Pfaddaten::AuswBeme1_Action()
{
    if (!OrdnerSuchen(3).isEmpty())
        PfadBeme1->setPlainText(DateiverwaltungUa::OrdnVorlagenPfad);
}
void Pfaddaten::AuswahlkompPfad1_Action()
{
    standardPfad(1);
}
void Pfaddaten::AuswBau1_Action()
{
    standardPfad(2);
}
void Pfaddaten::AuswBeme11_Action()
{
    standardPfad(3);
}

bool Pfaddaten::infoZeigen()
{
    DateiverwaltungUa::textfenster1(
        QStringLiteral("Info Standardpfad"),
        QStringLiteral("\n'Standardpfad' bedeutet: Der betreffende Ordner liegt in einer Ebene mit dem Programm.  "),
        655, 450, false);
    return false;
}
bool Pfaddaten::InfoKomp11_MouseDown()
{
    return infoZeigen();
}
bool Pfaddaten::InfoKomp111_MouseDown()
{
    return infoZeigen();
}
bool Pfaddaten::InfoKomp112_MouseDown()
{
    return infoZeigen();
}

bool Pfaddaten::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == InfoKomp11)
            return InfoKomp11_MouseDown();
        if (watched == InfoKomp111)
            return InfoKomp111_MouseDown();
        if (watched == InfoKomp112)
            return InfoKomp112_MouseDown();
    }
    return QWidget::eventFilter(watched, event);
}

void Pfaddaten::Ausgang11_Action()
{
    close();
}

void Pfaddaten::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // Closed is gone: the next use of the getter builds a new window.
    if (offen() == this)
        offen() = nullptr;
}
