/*
 * Builds the start window, whose large buttons run menu bar commands and whose popup switches the
 * half-year for the whole program. The Startwahl functions translate between popup rows, entries
 * such as "7/1" and stage codes such as "071", and anwenden writes the result into globalsModule.
 * A switch goes through KlasseStufe_Change, which first has the windows of the old half-year
 * closed. Which buttons can be used depends on the commands bound in MenuBar1 and on its work
 * lock, read again by each call of knoepfeAktualisieren.
 */
#include "shell/Startfenster.h"

#include "controls/Tastknopf.h"
#include "shared/Backup.h"
#include "shared/Bilder.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"
#include "shell/ShellPictures.h"
#include "ui/Eingabefenster.h"
#include "ui/Factories.h"
#include "ui/Placement.h"
#include "ui/ShowMSG.h"
#include "ui/WindowHelpers.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace Startwahl {
// Row n of the popup is element n + 1 of Kls; vorauswahl and zeileVon count rows in this order.
QStringList eintraege()
{
    QStringList out;
    for (int i = 1; i <= 4; ++i)
        out << globalsModule::StufeHj(globalsModule::Kls.value(i));
    return out;
}

// Rows 0 and 1 serve grades up to 5, rows 2 and 3 the higher ones. Grade 6 in half-year 2 gives
// row 3; any half-year other than 1 counts as the second.
int vorauswahl(int klStufe, int hj)
{
    if (klStufe <= 5)
        return hj == 1 ? 0 : 1;
    return hj == 1 ? 2 : 3;
}

// Takes the part before the slash as the grade and the last character as the half-year. "7/1"
// becomes "71", padded to "071", with grade 7; "10/2" becomes "102" with grade 10. An empty entry
// gives the code "0" and zeros for both numbers.
Wahl ausEintrag(const QString& eintrag)
{
    Wahl w;
    const qsizetype p = eintrag.indexOf(QLatin1Char('/')) + 1; // counted from 1; 0 = none
    const QChar last = eintrag.isEmpty() ? QChar() : eintrag.back();
    w.Hj = last.isDigit() ? last.digitValue() : 0;
    QString s = (p > 0 ? eintrag.left(p - 1) : QString()) + QString::number(w.Hj);
    // Padding keeps the grade in the first two characters, which the grade parsing below and
    // anwenden both rely on.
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

// Compares codes rather than display texts, so each entry goes through ausEintrag first. With
// equal codes the first row wins.
int zeileVon(const QString& stufe)
{
    const QStringList e = eintraege();
    for (int i = 0; i < e.size(); ++i)
        if (ausEintrag(e[i]).stufe == stufe)
            return i;
    return -1;
}

// The globals are set before the folder and the menu title are brought up to date, so that both
// belong to the new half-year.
void anwenden(const QString& eintrag)
{
    const Wahl w = ausEintrag(eintrag);
    globalsModule::Hj = w.Hj;
    globalsModule::stufe = w.stufe;
    // stu keeps the leading zero as text, "07", while KlStufe holds the number 7.
    globalsModule::stu = w.stufe.left(2);
    globalsModule::KlStufe = w.KlStufe;
    // Each half-year has its own notes folder.
    DateiverwaltungUa::anmOrdnerAbgleichen();
    MenuBar1::instance().setItemText(QStringLiteral("FileMenu"),
                                     QStringLiteral("Klasse ") + globalsModule::Klasse + QLatin1Char('/') + w.stufe);
}

bool bewertungSichtbar(int klStufe)
{
    return klStufe < 9;
}
} // namespace Startwahl

// Stores the command twice: the click handler keeps its own copy to run, and the property lets
// knoepfeAktualisieren ask whether that command is bound.
QPushButton* Startfenster::bevel(QWidget* c, const char* name, const QString& text, bool bold, const QColor& color,
                                 const QString& command)
{
    auto* b = ui::button(c, QLatin1String(name), text, 16, bold);
    Tastknopf::tastbar(b);
    // The colour applies only to the enabled state, so a disabled button does not look ready for
    // use.
    b->setStyleSheet(QStringLiteral("QPushButton:enabled { color: %1; }").arg(color.name()));
    b->setProperty("kalvBefehl", command);
    connect(b, &QPushButton::clicked, this, [command] { MenuBar1::instance().run(command); });
    return b;
}

Startfenster::Startfenster() : SingleWindow(QStringLiteral("Startfenster"), QStringLiteral("Wählen Sie"))
{
    QWidget* c = ui::content(this, QSize(508, 407), true);
    MenuBar1::instance().installIn(this);
    auto* plan = new ui::Placement(c, c->size());

    KlasseStufe = plan->place(new QComboBox(c), 45, 367, 106, 20);
    KlasseStufe->setObjectName(QStringLiteral("KlasseStufe"));
    Label17 =
        plan->place(ui::label(c, QStringLiteral("Label17"), QStringLiteral("In Arbeit: Klassenstufe"),
                              {.pixels = 12, .colour = QColor(255, 0, 0), .align = Qt::AlignLeft | Qt::AlignVCenter}),
                    20, 345, 155, 17);
    ende1 = plan->place(ui::button(c, QStringLiteral("ende1"), QStringLiteral("Ende")), 400, 367, 67, 20);

    const QColor hell(210, 6, 11), dunkel(185, 6, 11);
    BevelButton1 = plan->place(
        bevel(c, "BevelButton1", QStringLiteral("Versäumnisse"), true, hell, QStringLiteral("Fehlz")), 45, 92, 410, 35);
    BevelButton2 = plan->place(
        bevel(c, "BevelButton2", QStringLiteral("Kompetenzraster"), true, dunkel, QStringLiteral("DateienKompetenzen")),
        45, 233, 410, 35);
    BevelButton3 = plan->place(bevel(c, "BevelButton3", QStringLiteral("fachübergr. Kompetenzen im Zeugnis"), true,
                                     dunkel, QStringLiteral("komp")),
                               45, 144, 410, 35);
    BevelButton4 = plan->place(bevel(c, "BevelButton4", QStringLiteral("Zeugnisbemerkungen"), true, hell,
                                     QStringLiteral("Zeugnisbemerkungen")),
                               45, 41, 410, 35);
    BevelButton5 = plan->place(bevel(c, "BevelButton5", QStringLiteral(" fachübergr. Kompetenzen in den Fächern"),
                                     false, dunkel, QStringLiteral("Kompetenzen1")),
                               45, 280, 377, 35);

    InfoKomp1 = plan->place(ui::button(c, QStringLiteral("InfoKomp1"), QString()), 434, 289, 20, 22);
    InfoKomp1->setFlat(true);
    Tastknopf::tastbar(InfoKomp1);
    InfoKomp1->setIcon(shellIcon(Bilder::InfominiRot2()));
    InfoKomp1->setIconSize(QSize(20, 22));
    connect(InfoKomp1, &QPushButton::pressed, this, [this] {
        globalsModule::ShowMessage(
            QStringLiteral("\nKompetenzeinschätzungen der Kurslehrer für ihre Schüler können für "
                           "fachübergreifende Kompetenzen im Programm 'Morvanta' eingegeben werden.\n"
                           "Die Daten der Schüler können gelesen und für die Fächer eine Übersicht mit "
                           "den Einschätzungen der Lehrer gedruckt werden. "),
            this);
    });

    BerProgn11 = plan->place(ui::button(c, QStringLiteral("BerProgn11"), QStringLiteral("Pfadeinstellungen")), 206, 367,
                             139, 24);
    QFont bf = BerProgn11->font();
    bf.setItalic(true);
    bf.setPointSizeF(bf.pointSizeF() * 0.85);
    BerProgn11->setFont(bf);
    BerProgn11->setProperty("kalvBefehl", QStringLiteral("Pfade"));
    connect(BerProgn11, &QPushButton::clicked, this, [] { MenuBar1::instance().run(QStringLiteral("Pfade")); });

    Rectangle1 = plan->place(ui::filled(c, QStringLiteral("Rectangle1"), Qt::black), 35, 205, 432, 4);

    // Without an App instance the button does nothing.
    connect(ende1, &QPushButton::clicked, this, [] {
        if (App::instance())
            App::instance()->beenden();
    });
    // The half-year popup first, then the large buttons from the top and the
    // rest of the bottom row from left to right.
    ui::tabFolge({KlasseStufe, BevelButton4, BevelButton1, BevelButton3, BevelButton2, BevelButton5, InfoKomp1,
                  BerProgn11, ende1});

    // Must come before the connect below: adding items to an empty combo box selects row 0 and
    // would signal a half-year nobody chose. It must also follow BevelButton3, whose visibility is
    // set on this path.
    KlasseStufe_Open();
    connect(KlasseStufe, &QComboBox::currentIndexChanged, this, &Startfenster::KlasseStufe_Change);
    // Reads every large button and BerProgn11, so all of them must exist by now.
    knoepfeAktualisieren();
    // The keyboard starts on the first button, not on the popup, where an
    // arrow key meant for the window would switch the half-year.
    BevelButton4->setFocus(Qt::OtherFocusReason);
    Event_Open();
}

// Selects the row from the grade and half-year already in the globals, not from the stage code.
void Startfenster::KlasseStufe_Open()
{
    KlasseStufe->addItems(Startwahl::eintraege());
    const int row = Startwahl::vorauswahl(globalsModule::KlStufe, globalsModule::Hj);
    KlasseStufe->setCurrentIndex(row);
    // The signal is not connected yet, so the row is applied by hand.
    KlasseStufe_Change(row);
}

void Startfenster::KlasseStufe_Change(int row)
{
    // Without stage codes a choice would only write an invalid one.
    if (row < 0 || MenuBar1::instance().arbeitGesperrt())
        return;
    const QString eintrag = KlasseStufe->itemText(row);
    // One half-year at a time: the windows holding rows of the one chosen
    // until now ask about their input (a save still goes there) and close
    // first. One that keeps its input keeps the half-year as it was.
    if (Startwahl::ausEintrag(eintrag).stufe != globalsModule::stufe && !ui::halbjahrfensterSchliessen()) {
        // If the old code is not among the four entries there is no row to return to, and the
        // popup stays on the new one although the half-year has not changed.
        if (const int vorher = Startwahl::zeileVon(globalsModule::stufe); vorher >= 0) {
            // Without the blocker, putting the old row back would call this method again from
            // within itself.
            const QSignalBlocker still(KlasseStufe);
            KlasseStufe->setCurrentIndex(vorher);
        }
        return;
    }
    // Also reached when the stage is the current one; then no window is asked to close and the
    // same values are applied again.
    Startwahl::anwenden(eintrag);
    // Needs the grade that anwenden has just set.
    BevelButton3->setVisible(Startwahl::bewertungSichtbar(globalsModule::KlStufe));
}

// A large button needs both an unlocked class and a bound command. Call this again whenever either
// changes, as nothing here watches them.
void Startfenster::knoepfeAktualisieren()
{
    const bool gesperrt = MenuBar1::instance().arbeitGesperrt();
    for (QPushButton* b : {BevelButton1, BevelButton2, BevelButton3, BevelButton4, BevelButton5})
        b->setEnabled(!gesperrt && MenuBar1::instance().hasBinding(b->property("kalvBefehl").toString()));
    // Left out of the lock, so the path settings stay within reach while the work buttons are
    // disabled.
    BerProgn11->setEnabled(MenuBar1::instance().hasBinding(QStringLiteral("Pfade")));
    // The half-year can only be chosen when the class has stage codes.
    KlasseStufe->setEnabled(!gesperrt);
}

void Startfenster::Event_Open()
{
    DateiverwaltungUa::WindowToCenter(this);
}
