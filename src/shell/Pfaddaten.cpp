/*
 * Lets the user see and change four stored paths: one database file and three folders. A button's
 * slot passes a row number to OrdnerSuchen, which asks for a path, or to standardPfad, which takes
 * a fixed folder name under the program folder. Both look the row up with zeile and write through
 * its pointers into the DateiverwaltungUa globals, then call prefspeichern. The text areas are
 * read-only copies of these globals, so a changed global shows only after its field is filled
 * again.
 */
#include "shell/Pfaddaten.h"

#include "controls/AutoButton.h"
#include "controls/BildFeld.h"
#include "richtext/Rechtschreibpruefung.h"
#include "shared/Bilder.h"
#include "shared/Dateianlage.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/FileTypes.h"
#include "shared/ProgramFolder.h"
#include "shared/Programmtexte.h"
#include "shared/Settings.h"
#include "shell/MenuBar1.h"
#include "ui/Factories.h"
#include "ui/Placement.h"
#include "ui/Preview1.h"
#include "ui/WindowHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Ties a row number to the globals it edits. The pointers lead to the globals themselves, so
// writing through a row changes the setting for the whole program; a copy of a Zeile still points
// at the same strings.
struct Zeile {
    // Set in every row, so it is used without a null check; ordner and standard are null for the
    // database.
    QString* pfad;
    QString* ordner; // the folder the work windows use; none for the database
    // Folder name below the program folder. Null means the row has no default, and standardPfad
    // then leaves before it touches ordner.
    const char* standard;
};

// The default branch serves row 0 and also any number outside 1 to 3, so a new row needs its own
// case here or it would edit the database path.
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

// Builds one path display. The parent owns it, and the object name is the same as the member's
// name.
QPlainTextEdit* textArea(QWidget* parent, const char* name)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setReadOnly(true);
    // With both bars off the whole box is left for text; a long path wraps onto the next line, as
    // QPlainTextEdit does by default.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = t->font();
    f.setPixelSize(11);
    t->setFont(f);
    QPalette p = t->palette();
    // Base and text colour are set as a pair: under a dark system palette, changing just one could
    // leave light text on white or dark text on black.
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    t->setPalette(p);
    richtext::pruefeRechtschreibung(t);
    return t;
}
} // namespace

// Builds the controls first, then the tab order and connections, and calls Event_Open last,
// because that writes into all four text areas.
Pfaddaten::Pfaddaten() : SingleWindow(QStringLiteral("Pfaddaten"), QStringLiteral("Wo ist was?"))
{
    QWidget* c = ui::content(this, QSize(755, 440), true);
    MenuBar1::instance().installIn(this);
    // The placement takes the content's size as its layout size, so the content must already
    // measure 755 x 440 here.
    auto* plan = new ui::Placement(c, c->size());

    const QColor dunkelrot(145, 4, 1);
    // Captions wrap; a wider system font needs more lines than the layout has room for.
    auto caption = [&](const char* name, const QString& text, const QRect& r, const QColor& farbe) {
        QLabel* l = plan->place(
            ui::label(c, QLatin1String(name), text, {.pixels = 11, .bold = true, .colour = farbe, .wrap = true}), r);
        l->setAutoFillBackground(true);
        // Only grows a caption, never shrinks it. A label planned at 117 x 59 whose text needs 70
        // pixels becomes 117 x 70 with the same top-left corner; one that needs 40 stays at 59.
        if (const int hoehe = l->heightForWidth(r.width()); hoehe > r.height())
            plan->move(l, QRect(r.topLeft(), QSize(r.width(), hoehe)));
        return l;
    };
    auto button = [&](const char* name, const QString& text, const QRect& r) {
        return plan->place(ui::button(c, QLatin1String(name), text), r);
    };
    // The handler comes as a member pointer, so one helper serves the three info pictures; its
    // bool result is handed on to ui::onMouseDown.
    auto info = [&](const char* name, const QRect& r, bool (Pfaddaten::*gedrueckt)()) {
        BildFeld* l = plan->place(ui::picture(c, QLatin1String(name), Bilder::InfominiRot2()), r);
        ui::onMouseDown(l, [this, gedrueckt] { return (this->*gedrueckt)(); });
        return l;
    };
    const QString auswahl = QStringLiteral("Auswahl"), standard = QStringLiteral("Standardpfad");
    AuswKomp = button("AuswKomp", auswahl, {154, 162, 80, 20});
    Pfadkomp1 = plan->place(textArea(c, "Pfadkomp1"), 154, 94, 529, 62);
    StaticText15111 = caption("StaticText15111", QStringLiteral("Pfad zum Ordner mit den \nKompetenzrastern"),
                              {16, 103, 117, 59}, dunkelrot);
    AuswBau = button("AuswBau", auswahl, {154, 261, 80, 20});
    PfadBau = plan->place(textArea(c, "PfadBau"), 151, 194, 529, 62);
    StaticText151111 = caption("StaticText151111", QStringLiteral("Pfad zum Ordner mit den Bausteinen"),
                               {16, 202, 116, 33}, dunkelrot);
    PfadStandard1 = plan->place(textArea(c, "PfadStandard1"), 151, 7, 528, 52);
    AuswahlDBPfad = button("AuswahlDBPfad", auswahl, {151, 64, 73, 20});
    StaticText1512 = caption("StaticText1512", QStringLiteral("Pfad zur Datenbank der Klasse"), {16, 14, 122, 43},
                             QColor(255, 0, 0));
    AuswahlkompPfad1 = button("AuswahlkompPfad1", standard, {558, 162, 125, 20});
    AuswBau1 = button("AuswBau1", standard, {558, 261, 125, 20});
    // The names do not follow the rows: InfoKomp11 sits beside the building blocks at y 261,
    // InfoKomp111 beside the grids at y 162.
    InfoKomp11 = info("InfoKomp11", {526, 261, 20, 20}, &Pfaddaten::InfoKomp11_MouseDown);
    InfoKomp111 = info("InfoKomp111", {526, 162, 20, 20}, &Pfaddaten::InfoKomp111_MouseDown);
    AuswBeme1 = button("AuswBeme1", auswahl, {154, 360, 80, 20});
    PfadBeme1 = plan->place(textArea(c, "PfadBeme1"), 151, 293, 529, 62);
    StaticText1511111 = caption("StaticText1511111", QStringLiteral("Pfad zu den Textvorlagen für Bemerkungen"),
                                {16, 301, 116, 47}, dunkelrot);
    AuswBeme11 = button("AuswBeme11", standard, {558, 360, 125, 20});
    InfoKomp112 = info("InfoKomp112", {526, 360, 20, 20}, &Pfaddaten::InfoKomp112_MouseDown);
    Ausgang11 = plan->place(ui::iconButton(c, QStringLiteral("Ausgang11"), Bilder::Exit1()), 695, 398, 29, 22);

    // Path by path from the top, each with its buttons from left to right.
    ui::tabFolge({PfadStandard1, AuswahlDBPfad, Pfadkomp1, AuswKomp, InfoKomp111, AuswahlkompPfad1, PfadBau, AuswBau,
                  InfoKomp11, AuswBau1, PfadBeme1, AuswBeme1, InfoKomp112, AuswBeme11, Ausgang11});
    connect(AuswKomp, &QPushButton::clicked, this, &Pfaddaten::AuswKomp_Action);
    connect(AuswBau, &QPushButton::clicked, this, &Pfaddaten::AuswBau_Action);
    connect(AuswahlDBPfad, &QPushButton::clicked, this, &Pfaddaten::AuswahlDBPfad_Action);
    connect(AuswahlkompPfad1, &QPushButton::clicked, this, &Pfaddaten::AuswahlkompPfad1_Action);
    connect(AuswBau1, &QPushButton::clicked, this, &Pfaddaten::AuswBau1_Action);
    // Mind the endings: AuswBau1 sets a default path, but AuswBeme1 opens the folder choice, and
    // the default for the templates is on AuswBeme11.
    connect(AuswBeme1, &QPushButton::clicked, this, &Pfaddaten::AuswBeme1_Action);
    connect(AuswBeme11, &QPushButton::clicked, this, &Pfaddaten::AuswBeme11_Action);
    connect(Ausgang11, &AutoButton::Action, this, &Pfaddaten::Ausgang11_Action);
    adjustSize(); // with the menu bar, before it is centred
    Event_Open();
}

// Fills the fields from the globals and centres the window. Later changes do not pass through
// here; each action refreshes its own field.
void Pfaddaten::Event_Open()
{
    PfadStandard1->setPlainText(DateiverwaltungUa::DBPfad);
    Pfadkomp1->setPlainText(DateiverwaltungUa::OrdnKompPfad);
    PfadBau->setPlainText(DateiverwaltungUa::OrdnBausteinePfad);
    PfadBeme1->setPlainText(DateiverwaltungUa::OrdnVorlagenPfad);
    DateiverwaltungUa::WindowToCenter(this);
}

// Asks, checks, stores, saves, in that order. Until the check has passed no global is touched, so
// a cancelled or refused choice leaves the old path in force, and both cases return an empty
// string.
QString Pfaddaten::OrdnerSuchen(int row)
{
    const Zeile z = zeile(row);
    QString gewaehlt;
    // The file dialog starts in the folder of the current database: with "/k/a.rbd" stored it
    // opens in "/k". Without a stored path, and for the folder rows, the start is empty.
    if (row == 0) {
        // The class database is a file: the login opens it, the backup copies it.
        const QString start = z.pfad->isEmpty() ? QString() : QFileInfo(*z.pfad).absolutePath();
        gewaehlt = Dialogs::service().openFile(QStringLiteral("Datenbank der Klasse wählen"),
                                               fileTypeFilter(QStringLiteral("rbd")), start);
    } else {
        gewaehlt = Dialogs::service().chooseFolder(QStringLiteral("Auswählen"), QString(), QStringLiteral("Auswählen"));
    }
    if (gewaehlt.isEmpty())
        return {};
    // The class database needs room for its journal's name beside it.
    if (row == 0 ? !DateiverwaltungUa::datenbankWaehlbar(gewaehlt) : !DateiverwaltungUa::pfadWaehlbar(gewaehlt))
        return {};
    *z.pfad = QFileInfo(gewaehlt).absoluteFilePath();
    DateiverwaltungUa::prefspeichern();
    return *z.pfad;
}

// Puts a row back to its folder under the program folder, for row 2 the child "Bausteine". Path
// and work folder change together, and the field is refreshed here, so the calling slots have
// nothing left to do.
void Pfaddaten::standardPfad(int row)
{
    const Zeile z = zeile(row);
    if (!z.standard)
        return;
    const QString pfad = ProgramFolder::child(QLatin1String(z.standard));
    // A folder the teacher chose is not replaced unasked; Enter keeps it.
    if (!DateiverwaltungUa::StandardpfadErsetzen(*z.pfad, pfad, windowTitle()))
        return;
    *z.pfad = pfad;
    *z.ordner = pfad;
    // Only the templates folder is created here. If that fails the reason is shown, but the path
    // is still set, displayed and saved.
    if (row == 3)
        if (const Ergebnis r = Dateianlage::ordnerAnlegen(pfad); r.fehlgeschlagen())
            Dialogs::message(r.grund());
    // Row 0 has already returned above for want of a default, so the last branch can only mean row
    // 3.
    QPlainTextEdit* feld = row == 1 ? Pfadkomp1 : row == 2 ? PfadBau : PfadBeme1;
    feld->setPlainText(*z.pfad);
    DateiverwaltungUa::prefspeichern();
}

// An empty result means nothing was stored, so the field keeps its text. Otherwise the text is
// read from the global that OrdnerSuchen has just written, not from the result; the three folder
// slots below work the same way.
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

// One text explains the default path for all three folders, so the info pictures share this
// method.
bool Pfaddaten::infoZeigen()
{
    DateiverwaltungUa::textfenster1(QStringLiteral("Info Standardpfad"), Programmtexte::infoStandardpfad(), 655, 450,
                                    false);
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

// Closing has nothing to save, since each accepted change was written when it was made.
void Pfaddaten::Ausgang11_Action()
{
    close();
}
