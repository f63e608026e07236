#include "shell/Startfenster.h"

#include "shared/Backup.h"
#include "shared/Bilder.h"
#include "shared/DialogHelpers.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "shared/ui/ShowMSG.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"
#include "shell/ShellPictures.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace Startwahl {
QStringList eintraege()
{
    QStringList out;
    for (int i = 1; i <= 4; ++i)
        out << globalsModule::StufeHj(globalsModule::Kls.value(i));
    return out;
}

int vorauswahl(int klStufe, int hj)
{
    if (klStufe <= 5)
        return hj == 1 ? 0 : 1;
    return hj == 1 ? 2 : 3;
}

Wahl ausEintrag(const QString& eintrag)
{
    Wahl w;
    const qsizetype p = eintrag.indexOf(QLatin1Char('/')) + 1; // counted from 1; 0 = none
    const QChar last = eintrag.isEmpty() ? QChar() : eintrag.back();
    w.Hj = last.isDigit() ? last.digitValue() : 0;
    QString s = (p > 0 ? eintrag.left(p - 1) : QString()) + QString::number(w.Hj);
    if (s.size() == 2)
        s.prepend(QLatin1Char('0'));
    w.stufe = s;
    int i = 0;
    const QString zwei = s.left(2);
    while (i < zwei.size() && zwei[i].isDigit())
        ++i;
    w.KlStufe = zwei.left(i).toInt();
    return w;
}

void anwenden(const QString& eintrag)
{
    const Wahl w = ausEintrag(eintrag);
    globalsModule::Hj = w.Hj;
    globalsModule::stufe = w.stufe;
    globalsModule::stu = w.stufe.left(2);
    globalsModule::KlStufe = w.KlStufe;
    MenuBar1::instance().setItemText(QStringLiteral("FileMenu"),
                                     QStringLiteral("Klasse ") + globalsModule::Klasse + QLatin1Char('/') + w.stufe);
}

bool bewertungSichtbar(int klStufe)
{
    return klStufe < 9;
}
} // namespace Startwahl

namespace {
QPointer<Startfenster>& offen()
{
    static QPointer<Startfenster> w;
    return w;
}
} // namespace

Startfenster* Startfenster::get()
{
    if (!offen())
        offen() = new Startfenster();
    return offen();
}

bool Startfenster::isOpen()
{
    return !offen().isNull();
}

QPushButton* Startfenster::bevel(const char* name, const QString& text, int y, int width, bool bold,
                                 const QColor& color, const QString& command)
{
    auto* b = new QPushButton(text, findChild<QWidget*>(QStringLiteral("inhalt")));
    b->setObjectName(QLatin1String(name));
    b->setGeometry(45, y, width, 35);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setPixelSize(16);
    f.setBold(bold);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QPushButton:enabled { color: %1; }").arg(color.name()));
    b->setProperty("kalvBefehl", command);
    connect(b, &QPushButton::clicked, this, [command] { MenuBar1::instance().run(command); });
    return b;
}

Startfenster::Startfenster()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Startfenster"));
    setWindowTitle(QStringLiteral("Wählen Sie"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* c = new QWidget(this);
    c->setObjectName(QStringLiteral("inhalt"));
    c->setFixedSize(508, 407);
    layout->addWidget(c);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    MenuBar1::instance().installIn(this);

    KlasseStufe = new QComboBox(c);
    KlasseStufe->setObjectName(QStringLiteral("KlasseStufe"));
    KlasseStufe->setGeometry(45, 367, 106, 20);
    Label17 = new QLabel(QStringLiteral("In Arbeit: Klassenstufe"), c);
    Label17->setObjectName(QStringLiteral("Label17"));
    Label17->setGeometry(20, 345, 155, 17);
    QFont lf = Label17->font();
    lf.setPixelSize(12);
    Label17->setFont(lf);
    Label17->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    ende1 = new QPushButton(QStringLiteral("Ende"), c);
    ende1->setObjectName(QStringLiteral("ende1"));
    ende1->setGeometry(400, 367, 67, 20);
    ende1->setAutoDefault(false);

    const QColor hell(210, 6, 11), dunkel(185, 6, 11);
    BevelButton1 = bevel("BevelButton1", QStringLiteral("Versäumnisse"), 92, 410, true, hell, QStringLiteral("Fehlz"));
    BevelButton2 = bevel("BevelButton2", QStringLiteral("Kompetenzraster"), 233, 410, true, dunkel,
                         QStringLiteral("DateienKompetenzen"));
    BevelButton3 = bevel("BevelButton3", QStringLiteral("fachübergr. Kompetenzen im Zeugnis"), 144, 410, true, dunkel,
                         QStringLiteral("komp"));
    BevelButton4 = bevel("BevelButton4", QStringLiteral("Zeugnisbemerkungen"), 41, 410, true, hell,
                         QStringLiteral("Zeugnisbemerkungen"));
    BevelButton5 = bevel("BevelButton5", QStringLiteral(" fachübergr. Kompetenzen in den Fächern"), 280, 377, false,
                         dunkel, QStringLiteral("Kompetenzen1"));

    InfoKomp1 = new QPushButton(c);
    InfoKomp1->setObjectName(QStringLiteral("InfoKomp1"));
    InfoKomp1->setGeometry(434, 289, 20, 22);
    InfoKomp1->setFlat(true);
    InfoKomp1->setFocusPolicy(Qt::NoFocus);
    InfoKomp1->setIcon(shellIcon(Bilder::InfominiRot2()));
    InfoKomp1->setIconSize(QSize(20, 22));
    connect(InfoKomp1, &QPushButton::pressed, this, [] {
        globalsModule::ShowMessage(
            QStringLiteral("\nKompetenzeinschätzungen der Kurslehrer für ihre Schüler können für "
                           "fachübergreifende Kompetenzen im Programm 'Morvanta' eingegeben werden.\n"
                           "Die Daten der Schüler können gelesen und für die Fächer eine Übersicht mit "
                           "den Einschätzungen der Lehrer gedruckt werden. "));
    });

    BerProgn11 = new QPushButton(QStringLiteral("Pfadeinstellungen"), c);
    BerProgn11->setObjectName(QStringLiteral("BerProgn11"));
    BerProgn11->setGeometry(206, 367, 139, 24);
    BerProgn11->setAutoDefault(false);
    QFont bf = BerProgn11->font();
    bf.setItalic(true);
    bf.setPointSizeF(bf.pointSizeF() * 0.85);
    BerProgn11->setFont(bf);
    BerProgn11->setProperty("kalvBefehl", QStringLiteral("Pfade"));
    connect(BerProgn11, &QPushButton::clicked, this, [] { MenuBar1::instance().run(QStringLiteral("Pfade")); });

    Rectangle1 = new QFrame(c);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setGeometry(35, 205, 432, 4);
    Rectangle1->setStyleSheet(QStringLiteral("background: black; border: 0px;"));

    connect(ende1, &QPushButton::clicked, this, [] {
        if (App::instance())
            App::instance()->beenden();
    });

    KlasseStufe_Open();
    connect(KlasseStufe, &QComboBox::currentIndexChanged, this, &Startfenster::KlasseStufe_Change);
    knoepfeAktualisieren();
    Event_Open();
}

void Startfenster::KlasseStufe_Open()
{
    KlasseStufe->addItems(Startwahl::eintraege());
    const int row = Startwahl::vorauswahl(globalsModule::KlStufe, globalsModule::Hj);
    KlasseStufe->setCurrentIndex(row);
    KlasseStufe_Change(row);
}

void Startfenster::KlasseStufe_Change(int row)
{
    // Without stage codes a choice would only write an invalid one.
    if (row < 0 || MenuBar1::instance().arbeitGesperrt())
        return;
    Startwahl::anwenden(KlasseStufe->itemText(row));
    BevelButton3->setVisible(Startwahl::bewertungSichtbar(globalsModule::KlStufe));
}

void Startfenster::knoepfeAktualisieren()
{
    const bool gesperrt = MenuBar1::instance().arbeitGesperrt();
    for (QPushButton* b : {BevelButton1, BevelButton2, BevelButton3, BevelButton4, BevelButton5})
        b->setEnabled(!gesperrt && MenuBar1::instance().hasBinding(b->property("kalvBefehl").toString()));
    BerProgn11->setEnabled(MenuBar1::instance().hasBinding(QStringLiteral("Pfade")));
    // The half-year can only be chosen when the class has stage codes.
    KlasseStufe->setEnabled(!gesperrt);
}

void Startfenster::Event_Open()
{
    DateiverwaltungUa::WindowToCenter(this);
}
