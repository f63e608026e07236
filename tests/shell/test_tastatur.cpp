// Every window by keyboard: Tab from the focus a window opens with reaches
// each of its controls in reading order and comes back, Shift+Tab the other
// way round; no table or report text keeps Tab. Each control that acts on a
// click (icon buttons, bevel buttons, info pictures) is a stop, and Space or
// Enter press it.
#include "ProgrammFixture.h"
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"
#include "support/Tabgang.h"

#include "absences/Fehlzeite.h"
#include "absences/FehlzeitenListe.h"
#include "competence/KompetenzStand.h"
#include "competence/Kompetenzen.h"
#include "competence/Kompetenzen1.h"
#include "competence/Kompetnz.h"
#include "competence/KompetnzDaten.h"
#include "controls/AutoButton.h"
#include "controls/Bildschirm.h"
#include "controls/Calendar.h"
#include "controls/SelectCellLB.h"
#include "masterdata/ImExport.h"
#include "masterdata/LeFaKlaKu.h"
#include "masterdata/Schuelerdaten.h"
#include "notes/SchAnmerkungen.h"
#include "printing/Druck.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "remarks/BemerkungenText.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/RemarkReader.h"
#include "shared/globalsModule.h"
#include "shell/AboutWindow.h"
#include "shell/App.h"
#include "shell/Arbeitsfenster.h"
#include "shell/Passwort.h"
#include "shell/Pfaddaten.h"
#include "shell/Startfenster.h"
#include "shell/Textwindow1.h"
#include "texteditor/DocumentMarginsWindow.h"
#include "texteditor/ParagraphWindow.h"
#include "texteditor/TestWindow.h"
#include "ui/Preview1.h"
#include "ui/PrintPreview.h"
#include "ui/ShowMSG.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {
// A window as a menu or button opens it, and its controls in the order Tab
// reaches them from the focus it opens with.
struct Fenster {
    // Printed through SCOPED_TRACE, so a failure in the shared loop says which window it belongs
    // to.
    const char* name;
    // Runs only when the loop reaches the row, so windows open one after the other. The pointer it
    // returns is the one activated and walked; null ends the test.
    std::function<QWidget*()> oeffnen;
    // Object names. The first entry is the control that has the focus when the window opens;
    // rueckwaerts() relies on that, because it keeps this entry in front.
    QStringList reihe;
    // Passed on to tabgang() as its exceptions. The default keeps it empty for rows that do not
    // mention it, so there no control may keep Tab.
    QStringList zeichen{}; // take Tab as a character
    // Used only to filter the list taub after the walk. The one button of the grid that Tab does
    // stop at must still be named in reihe.
    QStringList raster{};  // the buttons of a grid (name prefix): one stop, the arrows move within it
};

// Returns the plain QWidget* whatever the window's class, so a row can open its window in one
// expression; checks that need the class again cast it back with static_cast.
template <class T> QWidget* gezeigt(T* w)
{
    w->show();
    return w;
}

// Shift+Tab: the same stops from the same start the other way round.
QStringList rueckwaerts(const QStringList& reihe)
{
    // The start stays in front and only the rest is turned round: A, B, C, D becomes A, D, C, B,
    // since Shift+Tab from A goes to the last stop first. An empty list stays empty, because
    // mid(0, 1) then gives nothing and the loop does not run.
    QStringList r = reihe.mid(0, 1);
    // Stops before index 0, as the start is already in the result.
    for (qsizetype i = reihe.size() - 1; i > 0; --i)
        r << reihe[i];
    return r;
}

// The held-key steps are a member function returning void, which the ASSERT macros need. A failed
// ASSERT in there leaves only that function, so the calling loop still closes the windows and goes
// on with the other kind of repeat.
class TastaturTest : public ProgrammTest {
protected:
    void gehaltenInKompetenzen(Wiederholung art);
};
} // namespace

TEST_F(TastaturTest, TabGoesThroughEveryWindowAndBack)
{
    // The overall level balls over the competence lists, area by area, the
    // button that replaces them after them, then the lists.
    QStringList kopfzeile;
    // Area outside, level inside, so the names come as Gesmt1_1 to Gesmt1_5, then Gesmt2_1 and so
    // on: 20 balls. With Mittelwert1 and the four lists the shared tail has 25 stops, and both
    // rows for Kompetenzen append it.
    for (int b = 1; b <= 4; ++b)
        for (int i = 1; i <= 5; ++i)
            kopfzeile << QStringLiteral("Gesmt%1_%2").arg(b).arg(i);
    kopfzeile << "Mittelwert1";
    const QStringList listen{"Libo1", "Libo2", "Libo3", "Libo4"};
    kopfzeile << listen;
    // One row for each window or state of a window. A new control must be added at its place in
    // the reading order, in every row whose state shows it, or the comparison with the walk fails.
    const QList<Fenster> fenster = {
        {"Zeugnisbemerkungen, Eingaben",
         [] { return gezeigt(Bemerkungen::get()); },
         {"SchuelerList",   "TabPanel1",         "outputfield0", "loesch0",        "outputfield1",
          "Loesch1",        "outputfield2",      "Loesch2",      "ComboNeig",      "InfoKomp113",
          "Import",         "TexteSichernNeig",  "AutoButton4",  "ComboLeist",     "InfoKomp114",
          "Import1",        "TexteSichernLeist", "AutoButton5",  "TextEinfueg1",   "TextEinfueg11",
          "stundpla",       "TextSpeichern",     "PushButton6",  "Neigungskurse1", "Neigungskurse",
          "Neigungskurse2", "InfoKomp112",       "feld1",        "feld2",          "feld3",
          "PopCode",        "vierminus1",        "OpenTXT1",     "Speichern",      "AutoButton3",
          "AutoButton1",    "AutoButton2",       "Ausgang111"}},
        {"Zeugnisbemerkungen, Textfenster",
         [] {
             // The second page is picked before the window is shown. The page's controls follow
             // TabPanel1 directly, while the pupil list before it and the buttons after it belong
             // to the window and stay reachable on both pages.
             Bemerkungen* w = Bemerkungen::get();
             w->TabPanel1()->setCurrentIndex(1);
             return gezeigt(w);
         },
         {"SchuelerList", "TabPanel1", "EditField1", "SearchText", "ReplaceText", "ReplaceButton", "steuerz",
          "Neigungskurse1", "Neigungskurse", "Neigungskurse2", "Speichern", "AutoButton1", "AutoButton2",
          "Ausgang111"}},
        {"Bericht zur Lernentwicklung",
         [] { return gezeigt(BemerkungBausteine::get()); },
         {"Ersetz", "Canvas2", "Canvas1", "PushButton2", "Loesch2", "PushButton1", "KurseList", "Gesamttext",
          "Platzh"}},
        {"Kompetenzen", [] { return gezeigt(Kompetenzen::get()); },
         QStringList{"SchuelerList", "Auswaehlen", "Alpha", "InfoKomp", "PopupMenu1", "titel", "RaOben2", "RaLinks2",
                     "zeugnis1", "kurz", "fett", "AutoButton2", "AutoButton3", "Zusatz", "Import", "InfoKomp1",
                     "MittelwDaten", "SchSpeichern", "Ausgang11"} +
             kopfzeile},
        {"Kompetenzen, Anlage Zeugnis",
         [] {
             // Ticked after showing, as a teacher would do it. The only difference to the row
             // before is the stop Ausgabe, which appears right behind zeugnis1.
             Kompetenzen* w = Kompetenzen::get();
             w->show();
             w->zeugnis1()->setChecked(true);
             return w;
         },
         QStringList{"SchuelerList", "Auswaehlen", "Alpha",        "InfoKomp",     "PopupMenu1",
                     "titel",        "RaOben2",    "RaLinks2",     "zeugnis1",     "Ausgabe",
                     "kurz",         "fett",       "AutoButton2",  "AutoButton3",  "Zusatz",
                     "Import",       "InfoKomp1",  "MittelwDaten", "SchSpeichern", "Ausgang11"} +
             kopfzeile},
        {"Kompetenzen in den Fächern",
         [] { return gezeigt(Kompetenzen1::get()); },
         {"Auswaehlen", "Alpha",        "PopupMenu1", "Klasse1", "Hj1",     "Import",   "InfoKomp1",   "FachPopup",
          "TextArea1",  "SchSpeichern", "Import1",    "titel",   "RaOben2", "RaLinks2", "AutoButton1", "AutoButton2",
          "fett1",      "Ausgang11",    "Libo1",      "Libo2",   "Libo3",   "Libo4",    "SchuelerList"}},
        {"Kompetenzen in den Fächern, Anlage Zeugnis",
         [] {
             // The same idea as in Kompetenzen, with fett1 as the box that brings Ausgabe: the new
             // stop comes between fett1 and Ausgang11, and the rest of the order is unchanged.
             Kompetenzen1* w = Kompetenzen1::get();
             w->show();
             w->fett1()->setChecked(true);
             return w;
         },
         {"Auswaehlen", "Alpha",        "PopupMenu1", "Klasse1", "Hj1",     "Import",   "InfoKomp1",   "FachPopup",
          "TextArea1",  "SchSpeichern", "Import1",    "titel",   "RaOben2", "RaLinks2", "AutoButton1", "AutoButton2",
          "fett1",      "Ausgabe",      "Ausgang11",  "Libo1",   "Libo2",   "Libo3",    "Libo4",       "SchuelerList"}},
        {"Kompetenzen (Zeugnis)",
         [] { return gezeigt(Kompetnz::get()); },
         {"Listb", "AutoButton3", "AutoButton2", "RandLinks2", "RandOben2", "Import", "Speichern", "Ausgang1"}},
        {"Fehlzeiten",
         [] {
             // A class is chosen once the window is up, so the walk meets the absence table Listb
             // with a class selected.
             Fehlzeite* w = Fehlzeite::get();
             w->show();
             w->KlassList()->setCurrentItem(w->KlassList()->topLevelItem(0));
             return w;
         },
         {"KlassList", "Listb", "RandOben2", "RandLinks2", "AutoButton3", "AutoButton2", "Import", "InfoKomp",
          "PushButton1", "Speichern", "Ausgang1"}},
        {"Anmerkungen",
         [] { return gezeigt(SchAnmerkungen::get()); },
         {"EditField1",   "Loesch2",      "steuerz",       "AutoButton3", "AutoButton2",     "export",
          "SearchText",   "ReplaceText",  "ReplaceButton", "PushButton1", "StyledTextLaden", "PopCode",
          "alleListen",   "InfoKomp112",  "Canvas2",       "Canvas1",     "Ausgang11",       "SchuelerList",
          "BevelButton1", "BevelButton2", "AnmOrdnerName", "PfadBem1",    "InfoKomp1121"}},
        {"Schülerdaten",
         [] { return gezeigt(Schuelerdaten::get()); },
         {"SchuelerList", "TabPanel1", "SchName", "SchVorname", "SchGeschl", "SchKlasse", "Status", "SchNeu",
          "BevelButton11", "SchLoesch", "Ausgang11"}},
        {"Klasse",
         [] { return gezeigt(LeFaKlaKu::get()); },
         {"TabPanel1", "KlasNam", "KlasNamLang", "Tut1", "Tut1Lang", "Tut2", "Tut2Lang", "KlasSpeichern", "Ausgang11"}},
        {"Fächer",
         [] {
             // Index 1 is the page of the subjects. TabPanel1 remains the first stop as in the row
             // for the class, but the fields between it and Ausgang11 are those of the other page.
             LeFaKlaKu* w = LeFaKlaKu::get();
             w->TabPanel1()->setCurrentIndex(1);
             return gezeigt(w);
         },
         {"TabPanel1", "FaecherList", "FachName", "FachKuerzel", "FachNeu", "Fachimport", "FachSpeichern",
          "Ausgang11"}},
        {"Datenimport",
         [] { return gezeigt(ImExport::get()); },
         {"TabPanel1", "Kursexport112", "KlasseStufe11", "ImpCheck0", "ImpCheck1", "ImpCheck2", "ImpCheck3",
          "Ausgang11"}},
        // The free text keeps Tab as a character; Ctrl+Tab leaves it.
        {"Textbearbeitung",
         [] { return gezeigt(TestWindow::get()); },
         {"TestDisplay",    "SearchText",      "ReplaceText",      "FindButton",
          "ReplaceButton",  "Schrift",         "SizeMenu",         "ColorButton",
          "BoldButton",     "UnderlineButton", "UnderlineButton1", "SuperscriptButton11",
          "SubsriptButton", "AlignLeft",       "AlignCenter",      "Kleinschrift",
          "Grussschrift",   "raender",         "SizeMenu1",        "SizeMenu11",
          "steuerz",        "FindButton111",   "raender1",         "ColorButton1",
          "ColorButton11",  "FindButton11",    "FindButton1",      "Undo1",
          "Redo1",          "TextLoesch",      "StyledTextLaden",  "PopCode",
          "export",         "FindButton1111",  "PushButton1",      "export1",
          "AutoButton1",    "InfoKomp1211",    "Ausgang1"},
         {"TestDisplay"}},
        {"Wo ist was?",
         [] { return gezeigt(Pfaddaten::get()); },
         {"AuswKomp", "InfoKomp111", "AuswahlkompPfad1", "PfadBau", "AuswBau", "InfoKomp11", "AuswBau1", "PfadBeme1",
          "AuswBeme1", "InfoKomp112", "AuswBeme11", "Ausgang11", "PfadStandard1", "AuswahlDBPfad", "Pfadkomp1"}},
        {"Startfenster",
         [] { return gezeigt(Startfenster::get()); },
         {"BevelButton4", "BevelButton1", "BevelButton3", "BevelButton2", "BevelButton5", "InfoKomp1", "BerProgn11",
          "ende1", "KlasseStufe"}},
        {"Anmeldung",
         [] {
             // One window serves two purposes, and the call before showing decides which controls
             // it offers. For the login the walk ends at PushButton1; for the change it goes on
             // over Pfad, p0 and p1 to PushButton2 instead.
             Passwort* w = Passwort::get();
             w->fuerAnmeldung();
             return gezeigt(w);
         },
         {"Klass", "EditField1", "Pfadneu", "PushButton1"}},
        {"Passwortänderung",
         [] {
             Passwort* w = Passwort::get();
             w->fuerAenderung();
             return gezeigt(w);
         },
         {"Klass", "EditField1", "Pfadneu", "Pfad", "p0", "p1", "PushButton2"}},
        {"Info", [] { return gezeigt(AboutWindow::get()); }, {"StaticText7", "StaticText12", "BevelButton3"}},
        {"Letzte Änderungen", [] { return gezeigt(Textwindow1::get()); }, {"TestDisplay", "AutoButton1", "Ausgang1"}},
        {"Voransicht",
         [] {
             // The preview draws on the pages kept in Druck::p, so a page is put there before the
             // window is fetched.
             Druck::p = {Druck::Vorschauseite(QSize(1190, 1684))};
             return gezeigt(PrintPreview::get());
         },
         {"PrintPreview", "AutoButton2", "AutoButton1", "plus1", "minus1", "PrintButton", "Ausgang1"}},
        {"Textfeld",
         []() -> QWidget* {
             // The call opens the window itself and the row fetches it afterwards through
             // existing(). Had no window come up, the null pointer would stop the test at the
             // check in the loop.
             DateiverwaltungUa::textfenster1(QStringLiteral("Info"), QStringLiteral("Text"), 600, 400, false);
             return Preview1::existing();
         },
         {"TextArea1", "AutoButton1", "AutoButton2"}},
        {"Meldung",
         []() -> QWidget* {
             globalsModule::ShowMessage(Kompetenzen1::hilfeText());
             return ShowMSG::existing();
         },
         {"PushClose"}},
        {"Kalender",
         [] {
             // A fixed date keeps the expected names independent of the day the test runs. Both
             // grids count from 0: March gives Mon_2 and the 10th gives BevelButton1_9.
             Calendar* c = Calendar::get();
             c->begin(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
             return gezeigt(c);
         },
         // The months and the days are a stop each: the shown month, the day
         // the calendar opened with; the arrows move within them.
         {"PopupYear", "Mon_2", "BevelButton1_9", "BevelButton2"},
         {},
         {"Mon_", "BevelButton1_"}},
        {"Absatzformat",
         [] { return gezeigt(new ParagraphWindow(1, 8.5, 1, 0, 0, 0, 0, 0)); },
         {"FirstField", "LeftField", "RightField", "BeforeField", "AfterField", "CancelButton", "ApplyButton"}},
        {"Seitenränder",
         [] { return gezeigt(new DocumentMarginsWindow(1, 1, 1, 1, 1)); },
         {"LeftField", "RightField", "TopField", "BottomField", "CancelButton", "ApplyButton", "PageMarginMenu"}},
    };
    // The same checks for each row: open, activate, walk, compare, close. A failed EXPECT lets the
    // remaining windows be checked too, while a failed ASSERT ends the whole test.
    for (const Fenster& f : fenster) {
        SCOPED_TRACE(f.name);
        QWidget* w = f.oeffnen();
        // True for a name that starts with one of the row's grid prefixes. For a row without grids
        // the search runs over an empty list and gives false, so nothing is filtered out.
        const auto imRaster = [&f](const QString& name) {
            return std::any_of(f.raster.begin(), f.raster.end(), [&](const QString& r) { return name.startsWith(r); });
        };
        ASSERT_TRUE(w);
        // Keyboard focus takes effect only in the active window. The walk starts from the focused
        // control, so it must not begin before the activation has arrived.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // One walk yields all the findings compared below, forwards and backwards; the second
        // argument names the controls allowed to keep Tab.
        const Tabgang g = tabgang(w, f.zeichen);
        // Compared with an empty list instead of asking isEmpty(), so that a failure prints the
        // entries found.
        EXPECT_EQ(g.fallen, QStringList());
        EXPECT_EQ(g.vor, f.reihe);
        // The backward order is derived from the expected forward one, not from the one found, so
        // a wrong forward walk cannot make a wrong backward one pass. With a single stop, as in
        // the message window, both lists are the same.
        EXPECT_EQ(g.zurueck, rueckwaerts(f.reihe));
        EXPECT_EQ(g.fehlend, QStringList());
        // A copy, as g is const. In a grid Tab stops at one button and the arrows reach the
        // others, so those others would show up here: in the calendar every name starting with
        // Mon_ or BevelButton1_ is dropped before the list has to be empty.
        QStringList taub = g.taub;
        taub.removeIf(imRaster);
        EXPECT_EQ(taub, QStringList());
        EXPECT_EQ(g.strgTab, QStringList());
        // Several rows share a window class, for example the two for Bemerkungen, and set it up
        // differently. Closing here keeps the state and the focus of one row out of the next.
        schliesseAlleFenster();
    }
}

// On a screen too low for them the competence windows scroll: Tab scrolls
// to each control it reaches, the bottom band's as well.
TEST_F(TastaturTest, TabShowsEachControlOfAScrollingWindow)
{
    // Set before the first window is opened, so that both are laid out for a screen only 600 high.
    Bildschirm::setVerfuegbar(QRect(0, 0, 1366, 600));
    const std::function<QWidget*()> fenster[] = {[] { return gezeigt(Kompetenzen::get()); },
                                                 [] { return gezeigt(Kompetenzen1::get()); }};
    for (const auto& oeffnen : fenster) {
        QWidget* w = oeffnen();
        // The rows here carry no label, so the window's object name marks the failures.
        SCOPED_TRACE(w->objectName().toStdString());
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Without a scroll area the test would prove nothing: no control would need scrolling to,
        // and the check below would hold by itself.
        ASSERT_TRUE(Bildschirm::rollbereich(w));
        const Tabgang g = tabgang(w);
        EXPECT_EQ(g.fallen, QStringList());
        EXPECT_EQ(g.verdeckt, QStringList());
        // Guards against a walk that hardly got anywhere, for which the two empty lists above
        // would hold trivially. The exact order is the business of the test of all windows.
        EXPECT_GT(g.vor.size(), 10);
        schliesseAlleFenster();
    }
}

// The arrow keys still move inside a table; the current cell passes over the
// spacer columns (and the hidden number column) and stops at the ends.
TEST_F(TastaturTest, ArrowsMoveInsideTables)
{
    struct Fall {
        const char* name;
        std::function<QTableWidget*()> oeffnen;
        QPoint start; // column, row
        // Runs in step with danach: after key i the current cell must be danach[i]. Both lists
        // need the same length, because the loop counts by tasten and indexes danach with it.
        QList<Qt::Key> tasten;
        QList<QPoint> danach;
    };
    const QList<Fall> faelle = {
        {"Kompetenzen (Zeugnis)",
         [] {
             // Column 1 is a spacer: the first Right goes from 0 to 2, the second to 3. After
             // Down, Left goes back over 2 to 0, and the third Left stays at 0, the left end.
             Kompetnz* w = Kompetnz::get();
             w->show();
             return w->Listb();
         },
         {0, 0},
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left},
         {{2, 0}, {3, 0}, {3, 1}, {2, 1}, {0, 1}, {0, 1}}},
        {"Kompetenzen (Zeugnis), zwischen den Bereichen",
         [] {
             // Starts next to the gap between two areas: Right goes from 6 to 8 and Left back to
             // 6, never resting on 7. End and Home jump to the outermost cells of the same row, 18
             // and 0.
             Kompetnz* w = Kompetnz::get();
             w->show();
             return w->Listb();
         },
         {6, 2},
         {Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Home},
         {{8, 2}, {6, 2}, {18, 2}, {0, 2}}},
        {"Fehlzeiten",
         [] {
             // The class is chosen first, so that the table has rows to move in. Column 2 is
             // passed over on the way from 1 to 3, and the last Left stays at 1, since column 0 is
             // not to be entered.
             Fehlzeite* w = Fehlzeite::get();
             w->show();
             w->KlassList()->setCurrentItem(w->KlassList()->topLevelItem(0));
             return static_cast<QTableWidget*>(w->Listb());
         },
         {1, 0},
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down},
         {{3, 0}, {4, 0}, {3, 0}, {1, 0}, {1, 0}, {1, 1}}},
        {"Kompetenzen, Buchstaben",
         [] {
             // A grid without spacers: the four keys go round a square of cells and end where they
             // began.
             Kompetenzen* w = Kompetenzen::get();
             w->show();
             return static_cast<QTableWidget*>(w->Alpha());
         },
         {0, 0},
         {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up},
         {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTableWidget* t = f.oeffnen();
        ASSERT_TRUE(t);
        // The table is only a child, so its top-level window is what gets activated. The focus is
        // then set directly, as the way to the table by Tab is tested elsewhere.
        QApplication::setActiveWindow(t->window());
        t->setFocus();
        // The row comes first in setCurrentCell(), whereas the points hold the column in x and the
        // row in y; the comparison below builds its point in the same order as the table of cases.
        t->setCurrentCell(f.start.y(), f.start.x());
        for (qsizetype i = 0; i < f.tasten.size(); ++i) {
            QTest::keyClick(t, f.tasten[i]);
            EXPECT_EQ(QPoint(t->currentColumn(), t->currentRow()), f.danach[i]) << "key " << i;
            // Checked after every key, as a key that cannot move any further, like the third Left
            // at column 0, must not carry the focus to a neighbouring control.
            EXPECT_EQ(t->window()->focusWidget(), t);
        }
        schliesseAlleFenster();
    }
}

// Tab reaches a button; Space and Enter then do what a click does, for each
// kind of control that acts on a click.
TEST_F(TastaturTest, SpaceAndEnterPressEachKindOfButton)
{
    struct Fall {
        const char* name;
        std::function<QWidget*()> oeffnen;
        // The object name by which the control is looked up in the opened window.
        const char* knopf;
        std::function<void(QWidget*)> vorher; // the state the window needs for the action
        std::function<bool(QWidget*)> getan;  // whether the click's action happened
    };
    // A message counts only while it can be seen. The null check comes first, because there may be
    // no message window yet.
    const auto meldung = [](QWidget*) { return ShowMSG::existing() && ShowMSG::existing()->isVisible(); };
    const QList<Fall> faelle = {
        {"icon button: the remarks are saved", [] { return gezeigt(Bemerkungen::get()); }, "Speichern",
         [](QWidget* w) {
             // Writing into a field of a chosen pupil makes change() true, and saving must make it
             // false again. Without the unsaved text the action would count as done before the key
             // was pressed, and the loop would report it.
             auto* b = static_cast<Bemerkungen*>(w);
             b->SchuelerList()->setCurrentItem(b->SchuelerList()->topLevelItem(0));
             b->outputfield(0)->setPlainText(QStringLiteral("Mit der Tastatur gesichert."));
             ASSERT_TRUE(b->change());
         },
         [](QWidget* w) { return !static_cast<Bemerkungen*>(w)->change(); }},
        {"info picture: its text is shown", [] { return gezeigt(Bemerkungen::get()); }, "InfoKomp113", {}, meldung},
        {"info picture with a press handler: the text window opens",
         [] { return gezeigt(Pfaddaten::get()); },
         "InfoKomp11",
         {},
         [](QWidget*) { return Preview1::existing() && Preview1::existing()->isVisible(); }},
        {"text size canvas: the note's text grows", [] { return gezeigt(SchAnmerkungen::get()); }, "Canvas2",
         [](QWidget* w) {
             // The setup and the check are separate functions that share only the window, so the
             // old size travels as a property on it.
             w->setProperty("vorher", static_cast<SchAnmerkungen*>(w)->EditField1()->font().pointSize());
         },
         [](QWidget* w) {
             // Strictly greater, so that the check is false before the press, when both sizes are
             // equal.
             return static_cast<SchAnmerkungen*>(w)->EditField1()->font().pointSize() > w->property("vorher").toInt();
         }},
        {"bevel button: bold is switched on",
         [] { return gezeigt(TestWindow::get()); },
         "BoldButton",
         {},
         [](QWidget* w) { return static_cast<TestWindow*>(w)->BoldButton()->isChecked(); }},
        {"large button of the start window: its info is shown",
         [] { return gezeigt(Startfenster::get()); },
         "InfoKomp1",
         {},
         meldung},
    };
    for (const Fall& f : faelle) {
        // The window is opened anew for each key, so the three keys do not build on each other:
        // six cases give 18 runs.
        for (const Qt::Key taste : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(f.name) + ", key " + QKeySequence(taste).toString().toStdString());
            QWidget* w = f.oeffnen();
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            // Some rows need no setup and leave this empty; calling an empty std::function would
            // throw.
            if (f.vorher)
                f.vorher(w);
            auto* knopf = w->findChild<QWidget*>(QLatin1String(f.knopf));
            ASSERT_TRUE(knopf);
            // The two conditions belong together: Tab must reach the control, but a click must not
            // give it the focus. Qt::StrongFocus, which contains both flags, would pass the first
            // and fail the second.
            ASSERT_TRUE(knopf->focusPolicy() & Qt::TabFocus);
            ASSERT_FALSE(knopf->focusPolicy() & Qt::ClickFocus);
            knopf->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(knopf->hasFocus());
            // The action must not have happened yet, otherwise the check after the key would say
            // nothing. This also catches a state left over from the key before, such as bold still
            // switched on.
            EXPECT_FALSE(f.getan(w));
            QTest::keyClick(knopf, taste);
            EXPECT_TRUE(f.getan(w));
            // A message or text window still open would make the next key's action look done
            // before it was pressed.
            schliesseAlleFenster();
        }
    }
}

// A click on a button leaves the focus where the teacher writes.
TEST_F(TastaturTest, AClickLeavesTheFocusInTheText)
{
    Bemerkungen* w = Bemerkungen::get();
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The field a teacher would be writing in; the three buttons are then clicked one after the
    // other without setting the focus again.
    w->outputfield(0)->setFocus(Qt::MouseFocusReason);
    for (const char* name : {"AutoButton1", "InfoKomp113", "stundpla"}) {
        SCOPED_TRACE(name);
        auto* knopf = w->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(knopf);
        QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(5, 5));
        // Asks the window, not the application. InfoKomp113 brings up a message, which may become
        // the active window, and w still remembers which of its own controls has the focus.
        EXPECT_EQ(w->focusWidget(), w->outputfield(0));
    }
}

// The tables whose cells act on a click: Tab reaches them, the arrows move a
// ringed current cell, and Space or Enter on it do what a click does.
TEST_F(TastaturTest, SpaceAndEnterOnTheCurrentCellDoWhatAClickDoes)
{
    struct Fall {
        const char* name;
        std::function<QWidget*()> oeffnen;
        const char* tabelle;
        // Counted from the cell that is current when Tab arrives, so these keys depend on where
        // each table starts.
        QList<Qt::Key> weg;                  // from the cell Tab reaches to the one pressed
        std::function<bool(QWidget*)> getan; // whether the click's action happened
    };
    // A picked letter shows as bold type in column 1 of the pupil list. One bold row is enough,
    // and an empty list gives false.
    const auto fett = [](QTreeWidget* schueler) {
        for (int i = 0; i < schueler->topLevelItemCount(); ++i)
            if (schueler->topLevelItem(i)->font(1).bold())
                return true;
        return false;
    };
    const QList<Fall> faelle = {
        {"Kompetenzen (Zeugnis): the rating is set",
         [] { return gezeigt(Kompetnz::get()); },
         "Listb",
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down},
         [](QWidget* w) {
             // The way there is Right, Right, Down from the first cell: columns 0, 2, 3, as column
             // 1 is passed over, then row 1. So row 1 must hold in its first area the rating that
             // belongs to column 3, and sicher() must be false because the change is not saved
             // yet.
             auto* k = static_cast<Kompetnz*>(w);
             return !k->sicher() && k->noten(1)[0] == KompetnzDaten::noteDerSpalte(3);
         }},
        {"Kompetenzen: the letter is picked",
         [] { return gezeigt(Kompetenzen::get()); },
         "Alpha",
         {Qt::Key_Right},
         [fett](QWidget* w) { return fett(static_cast<Kompetenzen*>(w)->SchuelerList()); }},
        {"Kompetenzen in den Fächern: the letter is picked",
         [] { return gezeigt(Kompetenzen1::get()); },
         "Alpha",
         {Qt::Key_Right},
         [fett](QWidget* w) { return fett(static_cast<Kompetenzen1*>(w)->SchuelerList()); }},
        {"Bericht zur Lernentwicklung: the block is appended",
         [] {
             // Written before the window is fetched, so that it finds the two blocks. EXPECT
             // instead of ASSERT, because this function returns a value. WriteOnly empties the
             // file first, so repeating it for each key leaves the same two lines.
             QFile f(DateiverwaltungUa::OrdnBausteine + QStringLiteral("/Verhalten/Verhalten.txt"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write("B1: Eins.\nB2: Zwei.\n") > 0);
             f.close();
             return gezeigt(BemerkungBausteine::get());
         },
         "KurseList",
         {Qt::Key_Down},
         [](QWidget* w) {
             // One Down leads from the first block to the second, so the text must be "Zwei."
             // alone: without its mark B2 and without the first block. The count shows that the
             // list was filled at all.
             auto* b = static_cast<BemerkungBausteine*>(w);
             return b->KurseList()->count() > 1 && b->Gesamttext()->toPlainText() == QStringLiteral("Zwei.");
         }},
    };
    for (const Fall& f : faelle) {
        for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(f.name) + ", key " + QKeySequence(k).toString().toStdString());
            QWidget* w = f.oeffnen();
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            ASSERT_TRUE(tabBis(QLatin1String(f.tabelle)));
            // The common base class fits the tables and the block list alike; the cast gives null
            // if the focus is on something else.
            auto* t = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
            ASSERT_TRUE(t);
            // Sent without naming a widget, so these keys go the way of real ones, to whatever has
            // the focus.
            for (const Qt::Key schritt : f.weg)
                taste(schritt);
            EXPECT_TRUE(zelleUmrandet(t, t->currentIndex()));
            // Moving the current cell must not act by itself; only Space or Enter may.
            EXPECT_FALSE(f.getan(w));
            taste(k);
            EXPECT_TRUE(f.getan(w));
            // The teacher can go on with the arrows from the same table after the press.
            EXPECT_EQ(QApplication::focusWidget(), t);
            schliesseAlleFenster();
        }
    }
}

// Space and Enter on the row with the focus ring of a window's list pick it
// as a click does: the window shows that pupil, class or subject.
TEST_F(TastaturTest, SpaceAndEnterPickTheFocusedRowOfEveryList)
{
    using Gewaehlt = std::function<bool(QWidget*, const QTreeWidgetItem*)>;
    struct Fall {
        const char* name;
        std::function<QWidget*()> oeffnen;
        const char* liste;
        // Whether the window shows the given row. It is asked for rows before and after the key,
        // so it must only read and not change the choice.
        Gewaehlt gewaehlt;
    };
    // The pupil's number stands as text in column 0.
    const auto nummer = [](const QTreeWidgetItem* it) { return it->text(0).toInt(); };
    const QList<Fall> faelle = {
        {"Zeugnisbemerkungen", [] { return gezeigt(Bemerkungen::get()); }, "SchuelerList",
         [nummer](QWidget* w, const QTreeWidgetItem* it) {
             return static_cast<Bemerkungen*>(w)->SchNumber() == nummer(it);
         }},
        {"Schülerdaten", [] { return gezeigt(Schuelerdaten::get()); }, "SchuelerList",
         [](QWidget* w, const QTreeWidgetItem* it) {
             return static_cast<Schuelerdaten*>(w)->SchNummer()->text() == it->text(0);
         }},
        {"Kompetenzen", [] { return gezeigt(Kompetenzen::get()); }, "SchuelerList",
         [nummer](QWidget* w, const QTreeWidgetItem* it) {
             return static_cast<Kompetenzen*>(w)->schNummer() == nummer(it);
         }},
        {"Kompetenzen in den Fächern", [] { return gezeigt(Kompetenzen1::get()); }, "SchuelerList",
         [nummer](QWidget* w, const QTreeWidgetItem* it) {
             return static_cast<Kompetenzen1*>(w)->zustand().SchNumber == nummer(it);
         }},
        {"Anmerkungen", [] { return gezeigt(SchAnmerkungen::get()); }, "SchuelerList",
         [nummer](QWidget* w, const QTreeWidgetItem* it) {
             return static_cast<SchAnmerkungen*>(w)->zustand().SchNumber == nummer(it);
         }},
        {"Fehlzeiten", [] { return gezeigt(Fehlzeite::get()); }, "KlassList",
         [](QWidget* w, const QTreeWidgetItem* it) {
             // The name of the class alone is not enough: its absences must have been loaded into
             // the table as well.
             auto* f = static_cast<Fehlzeite*>(w);
             return f->klass() == it->text(0) && f->Listb()->rowCount() > 0;
         }},
        {"Fächer",
         [] {
             LeFaKlaKu* l = LeFaKlaKu::get();
             l->TabPanel1()->setCurrentIndex(1);
             return gezeigt(l);
         },
         "FaecherList",
         [](QWidget* w, const QTreeWidgetItem* it) {
             // The subject's name is in column 1 of the list, not in column 0 as the keys of the
             // other lists are.
             return static_cast<LeFaKlaKu*>(w)->FachName()->text() == it->text(1);
         }},
    };
    for (const Fall& f : faelle) {
        for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(f.name) + ", key " + QKeySequence(k).toString().toStdString());
            QWidget* w = f.oeffnen();
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            ASSERT_TRUE(tabBis(QLatin1String(f.liste)));
            auto* liste = qobject_cast<QTreeWidget*>(QApplication::focusWidget());
            ASSERT_TRUE(liste);
            // Another row chosen first, as a click chooses it (in a list of
            // many choices, where Ctrl and an arrow leave the choice alone).
            if (liste->selectionMode() == QAbstractItemView::ExtendedSelection && liste->topLevelItemCount() > 1) {
                liste->setCurrentItem(liste->topLevelItem(0));
                // A single chosen row is the starting point; the last check of the loop then shows
                // that the key replaced this choice instead of adding to it.
                ASSERT_EQ(liste->selectedItems().size(), 1);
                // What the choice shows (an additional text's window) comes first.
                QCoreApplication::processEvents();
                // A window that came up with the choice may have taken activation and focus, and
                // the keys below go to the focused control.
                QApplication::setActiveWindow(w);
                liste->setFocus(Qt::TabFocusReason);
            }
            // The ring on a row not chosen (Ctrl and an arrow move it alone).
            while (liste->currentItem() &&
                   (liste->currentItem()->isSelected() || f.gewaehlt(w, liste->currentItem()))) {
                // Kept to notice the end of the list: on the last row the key leaves the current
                // item as it is, and the ASSERT then ends the search instead of letting it run for
                // ever.
                const QTreeWidgetItem* vorher = liste->currentItem();
                taste(Qt::Key_Down, Qt::ControlModifier);
                ASSERT_NE(liste->currentItem(), vorher) << "no row left that is not chosen";
            }
            const QTreeWidgetItem* zeile = liste->currentItem();
            // The search also ends when the list has no current row, so this must be ruled out
            // before the row is used.
            ASSERT_TRUE(zeile);
            EXPECT_FALSE(f.gewaehlt(w, zeile));
            taste(k);
            EXPECT_TRUE(f.gewaehlt(w, zeile));
            // Exactly this one row, as after a plain click: a row chosen before must have lost its
            // selection. The cast is needed only because selectedItems() holds non-const pointers.
            EXPECT_EQ(liste->selectedItems(), QList<QTreeWidgetItem*>{const_cast<QTreeWidgetItem*>(zeile)});
            schliesseAlleFenster();
        }
    }
}

// A push button that Tab reached: Enter presses it as Space does, in any window.
TEST_F(TastaturTest, EnterPressesAFocusedPushButton)
{
    struct Fall {
        const char* name;
        std::function<QWidget*()> oeffnen;
        const char* knopf;
        // The checks here take the window but do not use it, since the press may close it, as the
        // message's OK does.
        std::function<bool(QWidget*)> getan;
    };
    const QList<Fall> faelle = {
        {"übernehmen: asks for a pupil", [] { return gezeigt(BemerkungBausteine::get()); }, "PushButton1",
         [this](QWidget*) { return dialogs.asked(QStringLiteral("Es ist kein Schüler ausgewählt.")); }},
        {"the message's OK closes it",
         []() -> QWidget* {
             // Shown anew for each key, because the press under test closes it.
             globalsModule::ShowMessage(QStringLiteral("Eine Meldung."));
             return ShowMSG::existing();
         },
         "PushClose", [](QWidget*) { return !ShowMSG::existing() || !ShowMSG::existing()->isVisible(); }},
        {"the start window's path settings open", [] { return gezeigt(Startfenster::get()); }, "BerProgn11",
         [](QWidget*) { return Pfaddaten::existing() && Pfaddaten::existing()->isVisible(); }},
    };
    for (const Fall& f : faelle) {
        for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(f.name) + ", key " + QKeySequence(k).toString().toStdString());
            // The question asked for the key before would still be in the log, and the check
            // before the press would find it.
            dialogs.log.clear();
            QWidget* w = f.oeffnen();
            ASSERT_TRUE(w);
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            ASSERT_TRUE(tabBis(QLatin1String(f.knopf)));
            EXPECT_FALSE(f.getan(w));
            // A press without repeats, sent to the control that Tab reached; held keys have a test
            // of their own.
            halte(k, 0);
            EXPECT_TRUE(f.getan(w));
            schliesseAlleFenster();
        }
    }
}

// A key held down presses once: neither the overall level ball nor a button
// goes on pressing with the keyboard's repeats, marked as repeats or not.
TEST_F(TastaturTest, AHeldKeyPressesOnce)
{
    // The keyboard's repeats are played in both forms, each on a newly opened window.
    for (const Wiederholung art : {Wiederholung::Markiert, Wiederholung::GleicheZeit}) {
        SCOPED_TRACE(art == Wiederholung::Markiert ? "marked repeats" : "unmarked pairs");
        gehaltenInKompetenzen(art);
        schliesseAlleFenster();
    }
}

void TastaturTest::gehaltenInKompetenzen(Wiederholung art)
{
    Kompetenzen* w = Kompetenzen::get();
    w->show();
    // A pupil without an additional text: no text window takes the focus.
    QTreeWidget* schueler = w->SchuelerList();
    schueler->setCurrentItem(schueler->topLevelItem(schueler->topLevelItemCount() - 1));
    // Confirms that the last pupil is one without such a window; otherwise the Tab steps below
    // would not go to w.
    ASSERT_FALSE(Preview1::existing() && Preview1::existing()->isVisible());
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The ball for level 4 of area 2, which is why gesamt(2) is read and switches between 4 and 0.
    ASSERT_TRUE(tabBis(QStringLiteral("Gesmt2_4")));
    // Each press switches the ball on or off.
    int erwartet = w->stand().gesamt(2) == 4 ? 0 : 4;
    // From 0 the three keys must give 4, 0, 4. Each is held for three repeats: if every repeat
    // pressed as well, the ball would switch four times and be back at its old value, and the
    // check would fail.
    for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        halte(k, 3, art);
        EXPECT_EQ(w->stand().gesamt(2), erwartet);
        erwartet = erwartet == 4 ? 0 : 4;
    }

    struct Knopf {
        const char* name;
        // The signal's text form as SIGNAL makes it. The spy looks it up at run time, so it must
        // match a signal of that control's class; otherwise nothing is counted and the expected 1
        // is missed.
        const char* signal;
    };
    const Knopf knoepfe[] = {
        {"Mittelwert1", SIGNAL(clicked(bool))}, // a push button pressed like the icon buttons
        {"Auswaehlen", SIGNAL(clicked(bool))},  // a plain push button
        {"SchSpeichern", SIGNAL(Action())},     // an icon button
    };
    for (const Knopf& b : knoepfe) {
        QWidget* knopf = w->findChild<QWidget*>(QLatin1String(b.name));
        ASSERT_TRUE(knopf) << b.name;
        // One spy serves all three keys, as the window stays open throughout.
        QSignalSpy gedrueckt(knopf, b.signal);
        for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(b.name) + ", key " + QKeySequence(k).toString().toStdString());
            // Reached again for every key, as the action before may have moved the focus.
            ASSERT_TRUE(tabBis(QLatin1String(b.name)));
            // Emptied right before the key, so that only presses from this hold are counted.
            gedrueckt.clear();
            halte(k, 3, art);
            // Exactly one: the first press must get through, and none of the three repeats may.
            EXPECT_EQ(gedrueckt.count(), 1);
        }
    }
}
