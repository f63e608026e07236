// The menu bar, the file-type sets and the page-format choice.
#include "support/Beschriftung.h"
#include "support/Fixtures.h"
#include "support/Tabgang.h"

#include "shared/DruckState.h"
#include "shared/FileTypes.h"
#include "shared/MenuTexts.h"
#include "shared/PageSetupText.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"
#include "ui/Factories.h"
#include "ui/MenuLeiste.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWidget>

// Exercises the shared menu bar from its titles and item lookup to binding, locking and
// installation in several windows, then the file-type filters and the page-format entry. The bar
// is one instance reached through MenuBar1::instance(), so texts, array elements and handlers set
// in a test would still be there in the next one. The fixture therefore releases it after each
// test, and each test body starts from a bar in its initial state. Tests that need a user's answer
// queue it in the fixture's dialogs before calling the App method that asks for it.
class MenuBarTest : public KalvTest {
protected:
    void TearDown() override
    {
        // Handlers bound in the tests capture locals by reference, and those locals are gone once
        // the test body ends. The bar holding such handlers must not be carried into a later test.
        MenuBar1::release();
        KalvTest::TearDown();
    }
};

TEST_F(MenuBarTest, SixMenusWithTheirItems)
{
    MenuBar1& bar = MenuBar1::instance();
    QStringList titel;
    for (QMenu* m : bar.menus())
        titel << m->title();
    EXPECT_EQ(titel, (QStringList{"&Dateien", "Arbeitsfelder", "Datenimport", "Textbearbeitung", "Hilfe, Infos",
                                  "Einstellungen ..."}));
    QStringList datei;
    // Separators are written as "-" so that one list comparison covers the texts, their order and
    // the grouping.
    for (QAction* a : bar.menu(QStringLiteral("FileMenu"))->actions())
        datei << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(datei, (QStringList{"Startfenster", "-", "Schülerdaten", "-", "Fächer", "Lehrer", "Klassendaten", "-",
                                  "Passwort ändern", "Über das Programm", "&Ende"}));
    EXPECT_EQ(bar.item(QStringLiteral("FileSchuelerdatei"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(bar.item(QStringLiteral("Editundo"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(bar.item(QStringLiteral("Editredo"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    // This item exists although its text is empty. An unknown name would give a null pointer here,
    // not an item with an empty string.
    EXPECT_EQ(bar.item(QStringLiteral("UpdateSuche"))->text(), QString());
    // Array items are addressed by name and index. Element 0 is there from the start, before any
    // addArrayElement call.
    EXPECT_EQ(bar.item(QStringLiteral("FSize"), 0)->text(), QStringLiteral("9"));
    EXPECT_EQ(bar.item(QStringLiteral("FontsFont"), 0)->text(), QStringLiteral("Font"));
}

TEST_F(MenuBarTest, LookupIgnoresCaseAndFindsSubmenusAndArrays)
{
    MenuBar1& bar = MenuBar1::instance();
    EXPECT_EQ(bar.item(QStringLiteral("updatesuche")), bar.item(QStringLiteral("UpdateSuche")));
    // For a menu's name the lookup gives the action that opens the menu, so item() can be used for
    // titles as well as for commands.
    EXPECT_EQ(bar.item(QStringLiteral("filemenu")), bar.menu(QStringLiteral("FileMenu"))->menuAction());
    EXPECT_NE(bar.item(QStringLiteral("SchriftFonts")), nullptr);
    // New elements are appended after element 0, so "8" gets index 1, "10" index 3 and "14" index
    // 6. With the initial "9" the submenu then holds seven actions.
    for (const char* s : {"8", "9", "10", "11", "12", "14"})
        bar.addArrayElement(QStringLiteral("FSize"), QLatin1String(s));
    EXPECT_EQ(FSize(3)->text(), QStringLiteral("10"));
    EXPECT_EQ(FSize(6)->text(), QStringLiteral("14"));
    EXPECT_EQ(bar.menu(QStringLiteral("Fontgroesse"))->actions().size(), 7);
    EXPECT_EQ(bar.item(QStringLiteral("KeinSolcher")), nullptr);
}

TEST_F(MenuBarTest, UnboundItemsStayDisabledBindingEnables)
{
    MenuBar1& bar = MenuBar1::instance();
    // An item without a handler is disabled from the start, so the user cannot choose a command
    // that does nothing.
    for (const char* n : {"Zeugnisbemerkungen", "Fehlz", "HilfeKalender", "DruckPageSetup", "Pfade", "FileQuit"})
        EXPECT_FALSE(bar.item(QLatin1String(n))->isEnabled()) << n;
    EXPECT_TRUE(bar.item(QStringLiteral("EditCopy"))->isEnabled());

    // The start value -1 is no valid index, so the later 1 proves both that the handler ran and
    // which element it was told about.
    int gerufen = -1;
    // The binding is made under a lower-case name and before the element exists. The element added
    // afterwards must still come up enabled and pass its own index to this handler.
    bar.bind(QStringLiteral("fsize"), [&](int i) {
        gerufen = i;
        return true;
    });
    bar.addArrayElement(QStringLiteral("FSize"), QStringLiteral("8"));
    EXPECT_TRUE(FSize(1)->isEnabled());
    FSize(1)->trigger();
    EXPECT_EQ(gerufen, 1);

    bar.bind(QStringLiteral("Zeugnisbemerkungen"), [](int) { return true; });
    EXPECT_TRUE(bar.item(QStringLiteral("Zeugnisbemerkungen"))->isEnabled());
    // The lock wins over a binding: the item still has its handler but can no longer be chosen.
    bar.setArbeitGesperrt(true);
    EXPECT_FALSE(bar.item(QStringLiteral("Zeugnisbemerkungen"))->isEnabled());
}

// A command's key held down runs it once by the command's own setting, also
// where no key filter of the program stands before the menu (as here: this
// test installs none).
TEST_F(MenuBarTest, AMenuCommandHeldDownRunsOnceByItself)
{
    MenuBar1& bar = MenuBar1::instance();
    int gerufen = 0;
    bar.bind(QStringLiteral("FileSchuelerdatei"), [&](int) {
        ++gerufen;
        return true;
    });
    QWidget w;
    bar.installIn(&w);
    auto* feld = new QLineEdit(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    // Shortcuts are delivered to the active window, so without activation the key count below
    // would say nothing about the menu.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    feld->setFocus();
    halte(Qt::Key_S, 5, Wiederholung::Markiert, Qt::ControlModifier);
    EXPECT_EQ(gerufen, 1);
    // The field has the focus while the key is held, so text in it would mean that key presses got
    // past the shortcut.
    EXPECT_TRUE(feld->text().isEmpty());
}

TEST_F(MenuBarTest, EveryWindowShowsTheSameItems)
{
    MenuBar1& bar = MenuBar1::instance();
    QWidget a;
    QMainWindow b;
    QMenuBar* ma = bar.installIn(&a);
    QMenuBar* mb = bar.installIn(&b);
    // One call on the shared bar must reach the bars of both windows, whether plain widget or main
    // window.
    bar.setItemText(QStringLiteral("FileMenu"), QStringLiteral("Klasse 7a/071"));
    EXPECT_EQ(ma->actions().first()->text(), QStringLiteral("Klasse 7a/071"));
    EXPECT_EQ(mb->actions().first()->text(), QStringLiteral("Klasse 7a/071"));
    // Texts the settings set arrive through the shared sink.
    MenuTexts::setText(QStringLiteral("SchriftFonts"), QStringLiteral("Helvetica"));
    EXPECT_EQ(bar.itemText(QStringLiteral("SchriftFonts")), QStringLiteral("Helvetica"));
}

// The layouts' sizes assume the bar at the top of the screen: a window narrower
// than its bar is widened so that no title hides behind the overflow arrow,
// also when a title grows later; its content keeps the layout's size.
TEST_F(MenuBarTest, WindowsAreAsWideAsTheirBar)
{
    MenuBar1& bar = MenuBar1::instance();
    for (const QSize inhalt : {QSize(499, 423), QSize(300, 200), QSize(1219, 761)}) {
        QWidget w;
        QWidget* c = ui::content(&w, inhalt, true);
        QMenuBar* leiste = bar.installIn(&w);
        EXPECT_TRUE(menueTitelSichtbar(&w)) << inhalt.width();
        EXPECT_EQ(c->size(), inhalt);
        // The window takes the larger of the two widths. If the bar needed 450, content of 300
        // would give a window of 450, while content of 1219 would leave it at 1219.
        EXPECT_EQ(w.width(), std::max(inhalt.width(), ui::menuBarWidth(leiste)));
        bar.setItemText(QStringLiteral("FileMenu"), QStringLiteral("Klasse 7a/071 mit einem langen Namen"));
        // Changing a text can post layout and resize events, which must be handled before the
        // sizes are compared.
        QCoreApplication::processEvents();
        EXPECT_TRUE(menueTitelSichtbar(&w)) << inhalt.width();
        EXPECT_EQ(c->size(), inhalt);
        // The bar outlives the window of this pass, so the short title is put back. Otherwise the
        // next size would start with the long one.
        bar.setItemText(QStringLiteral("FileMenu"), QStringLiteral("&Dateien"));
    }
    // A resizable window cannot be made narrower than its bar.
    QWidget w;
    ui::content(&w, QSize(64, 64), false);
    QMenuBar* leiste = bar.installIn(&w);
    w.show();
    w.resize(100, 300);
    QCoreApplication::processEvents();
    EXPECT_GE(w.width(), ui::menuBarWidth(leiste));
    EXPECT_TRUE(menueTitelSichtbar(&w));
}

// The program's style draws as the default one: a window with the bar alike,
// and the overflow arrow of a bar too narrow for its titles, whose icon it
// reads only when the arrow shows.
TEST_F(MenuBarTest, ProgramStyleDrawsAsTheDefaultStyle)
{
    // Both runs build identical widgets through this lambda, so a difference between the images
    // can come from the style alone.
    const auto zeichnen = [] {
        QWidget w;
        QWidget* c = ui::content(&w, QSize(300, 120), true);
        MenuBar1::instance().installIn(&w);
        (new QLineEdit(QStringLiteral("7a"), c))->move(10, 10);
        (new QPushButton(QStringLiteral("Start"), c))->move(10, 40);
        (new QCheckBox(QStringLiteral("neuer Pfad zur Datenbank"), c))->move(10, 80);
        QMenuBar schmal;
        for (const char* titel : {"Dateien", "Arbeitsfelder", "Datenimport", "Hilfe"})
            schmal.addMenu(QLatin1String(titel));
        // Four titles do not fit into 90 pixels, which forces the overflow arrow to appear.
        schmal.resize(90, schmal.sizeHint().height());
        w.show();
        schmal.show();
        QCoreApplication::processEvents();
        const auto* pfeil = schmal.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        // Without this check two bars that both lack the arrow would compare equal. EXPECT is
        // needed here because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(pfeil && pfeil->isVisible() && !pfeil->icon().isNull());
        return QList<QImage>{w.grab().toImage(), schmal.grab().toImage()};
    };
    // The name is kept, not the pointer, because setStyle deletes the previous application style.
    const QString standardStil = QApplication::style()->name();
    const QList<QImage> standard = zeichnen();
    QApplication::setStyle(ui::stilMitSpaeterUeberlaufpfeil());
    const QList<QImage> unser = zeichnen();
    // The style belongs to the whole application. It is restored before the ASSERT, whose early
    // return would otherwise leave it set for later tests.
    QApplication::setStyle(standardStil);
    ASSERT_EQ(unser.size(), 2);
    EXPECT_TRUE(unser[0] == standard[0]) << "the window";
    EXPECT_TRUE(unser[1] == standard[1]) << "the narrow bar with its arrow";
}

TEST(FileTypesTest, FiltersOfferTheirEndings)
{
    EXPECT_EQ(fileTypeFilter(QStringLiteral("rbd")), QStringLiteral("rbd (*.rbd)"));
    const FileType* text = fileTypeByName(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    // One type covers several endings, and "a.MEM3" shows that upper and lower case are treated
    // alike.
    for (const char* n : {"a.rtf", "a.mem", "a.mem1", "a.MEM3", "a.txt", "a.ascii"})
        EXPECT_TRUE(text->matches(QLatin1String(n))) << n;
    // This Text() is a different type from the one found under "text" above: it refuses .rtf,
    // which the other accepts.
    EXPECT_FALSE(RTFParserFileTypes::Text().matches(QStringLiteral("a.rtf")));
    EXPECT_TRUE(RTFParserFileTypes::Text().matches(QStringLiteral("a.asc")));
    EXPECT_TRUE(fileTypeByName(QStringLiteral("image/tiff"))->matches(QStringLiteral("bild.jfx")));
    // Several names separated by semicolons become one filter, with the names joined by commas and
    // their patterns by spaces inside a single pair of brackets.
    EXPECT_EQ(fileTypeFilter(QStringLiteral("FTC RTF;FTC TEXT;FTC XML")),
              QStringLiteral("FTC RTF, FTC TEXT, FTC XML (*.rtf *.txt *.xml)"));
    EXPECT_EQ(DemoFiletypes::FTC_RTF().MacType, QStringLiteral("RTF"));
}

TEST_F(MenuBarTest, PageSetupKeepsStoredFormatWhenCancelled)
{
    App app;
    // Nothing stored and cancelled: "Seitenformat".
    dialogs.pageLayouts << std::nullopt;
    app.PageSetup2();
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("DruckPageSetup")), QStringLiteral("Seitenformat"));
    EXPECT_TRUE(Druck::gThePrintSettings.isEmpty());

    dialogs.pageLayouts << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    app.PageSetup2();
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("DruckPageSetup")), QStringLiteral("DIN A4, quer"));
    // The stored text is compared only with itself before and after the cancelled dialog, so the
    // test does not depend on its format.
    const QString gespeichert = Druck::gThePrintSettings;
    EXPECT_FALSE(gespeichert.isEmpty());

    dialogs.pageLayouts << std::nullopt;
    // Cancelling now has a stored format to fall back on, so the entry keeps "DIN A4, quer" and
    // does not return to "Seitenformat".
    app.PageSetup2();
    EXPECT_EQ(Druck::gThePrintSettings, gespeichert);
    EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("DruckPageSetup")), QStringLiteral("DIN A4, quer"));
}

TEST_F(MenuBarTest, UnhandledExceptionIsReportedAndTheProgramGoesOn)
{
    App app;
    EXPECT_TRUE(app.Event_UnhandledException(QStringLiteral("std::runtime_error")));
    // The text handed to the handler appears in the message, followed by the place " in
    // Hauptprogramm".
    EXPECT_TRUE(dialogs.asked(QStringLiteral("std::runtime_error in Hauptprogramm")));
}
