// Every window of the program on a school laptop's screen: inside the
// available area, every control reachable (scrolled to when the window's
// content area scrolls), and a window that fits keeps its layout.
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"
#include "support/Kleinstgroesse.h"

#include "absences/Fehlzeite.h"
#include "competence/Kompetenzen.h"
#include "competence/Kompetenzen1.h"
#include "competence/KompetenzenWidgets.h"
#include "competence/Kompetnz.h"
#include "controls/AutoButton.h"
#include "controls/Bildschirm.h"
#include "controls/Calendar.h"
#include "masterdata/ImExport.h"
#include "masterdata/LeFaKlaKu.h"
#include "masterdata/Schuelerdaten.h"
#include "notes/SchAnmerkungen.h"
#include "printing/Druck.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "shell/AboutWindow.h"
#include "shell/App.h"
#include "shell/Arbeitsfenster.h"
#include "shell/Passwort.h"
#include "shell/Pfaddaten.h"
#include "shell/Startfenster.h"
#include "shell/Textwindow1.h"
#include "texteditor/TestWindow.h"
#include "ui/Preview1.h"
#include "ui/PrintPreview.h"
#include "ui/ShowMSG.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {
// 1366 x 768 and 1280 x 800 less a 40-pixel panel, at the bottom and at the top.
const QRect kLaptops[] = {{0, 0, 1366, 728}, {0, 0, 1280, 760}, {0, 40, 1280, 760}};

struct Fenster {
    const char* name;
    std::function<QWidget*()> oeffnen;
    bool rollt; // larger than a laptop's screen: the content area scrolls
};

QWidget* gezeigt(QWidget* w)
{
    w->show();
    return w;
}

const Fenster kFenster[] = {
    {"Kompetenzen", [] { return gezeigt(Kompetenzen::get()); }, false},
    {"Kompetenzen1", [] { return gezeigt(Kompetenzen1::get()); }, false},
    {"Kompetnz", [] { return gezeigt(Kompetnz::get()); }, false},
    {"Bemerkungen", [] { return gezeigt(Bemerkungen::get()); }, false},
    {"BemerkungBausteine", [] { return gezeigt(BemerkungBausteine::get()); }, false},
    {"SchAnmerkungen", [] { return gezeigt(SchAnmerkungen::get()); }, false},
    {"Fehlzeite", [] { return gezeigt(Fehlzeite::get()); }, false},
    {"Schuelerdaten", [] { return gezeigt(Schuelerdaten::get()); }, false},
    {"LeFaKlaKu", [] { return gezeigt(LeFaKlaKu::get()); }, false},
    {"ImExport", [] { return gezeigt(ImExport::get()); }, false},
    {"Startfenster", [] { return gezeigt(Startfenster::get()); }, false},
    {"Pfaddaten", [] { return gezeigt(Pfaddaten::get()); }, false},
    {"AboutWindow", [] { return gezeigt(AboutWindow::get()); }, false},
    {"Passwort", [] { return gezeigt(Passwort::get()); }, false},
    {"TestWindow", [] { return gezeigt(TestWindow::get()); }, false},
    {"Textwindow1", [] { return gezeigt(Textwindow1::get()); }, false},
    {"PrintPreview",
     [] {
         Druck::p = {Druck::Vorschauseite(QSize(1190, 1684))}; // A4 as the preview draws it
         return gezeigt(PrintPreview::get());
     },
     false},
    {"Preview1",
     [] {
         // An info text asked for larger than the screen.
         DateiverwaltungUa::textfenster1(QStringLiteral("Info"), QStringLiteral("Text"), 1500, 1000, false);
         return Preview1::existing();
     },
     false},
    {"ShowMSG",
     [] {
         globalsModule::ShowMessage(Kompetenzen1::hilfeText());
         return ShowMSG::existing();
     },
     false},
    {"Calendar",
     [] {
         // Opened from a window at the screen's bottom right corner.
         Startfenster* s = Startfenster::get();
         s->show();
         s->move(Bildschirm::verfuegbar().bottomRight() - QPoint(s->width() / 2, s->height() / 2));
         s->activateWindow();
         Calendar* c = Calendar::get();
         c->begin(QDateTime::currentDateTime());
         return gezeigt(c);
     },
     false},
};

// The controls a teacher works with, not the parts of a list or a combo box.
bool istBedienelement(const QWidget* w, const QWidget* fenster, const QScrollArea* rolle)
{
    if (!qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLineEdit*>(w) &&
        !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QAbstractItemView*>(w) &&
        !qobject_cast<const QTextEdit*>(w) && !w->inherits("AutoButton") && !w->inherits("BildFeld"))
        return false;
    if (!w->isVisibleTo(fenster))
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
        if (p != rolle && (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
                           qobject_cast<const QMenuBar*>(p)))
            return false;
    return !qobject_cast<const QMenuBar*>(w);
}

class BildschirmTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(demoRasterEinrichten());
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
        ASSERT_TRUE(useClassDb(tmp.path()));
        DateiverwaltungUa::OrdnBausteine = tempPath(QStringLiteral("Bausteine"));
        ASSERT_TRUE(QDir().mkpath(DateiverwaltungUa::OrdnBausteine + QStringLiteral("/Verhalten")));
        app = std::make_unique<App>();
        bindeArbeitsfenster();
    }
    void TearDown() override
    {
        schliesseAlleFenster();
        Druck::p.clear();
        app.reset();
        KalvTest::TearDown();
    }
    std::unique_ptr<App> app;
};
} // namespace

TEST(Bildschirm, FrameMovedTheLeastIntoTheArea)
{
    const QRect bereich(0, 40, 1280, 760);
    const struct {
        QRect rahmen;
        QPoint lage;
    } faelle[] = {
        {{100, 100, 400, 300}, {100, 100}},  // inside: stays
        {{1100, 700, 400, 300}, {880, 500}}, // over the right and bottom edges
        {{-20, 10, 400, 300}, {0, 40}},      // over the left edge and the panel
        {{50, 30, 1400, 900}, {0, 40}},      // larger than the area: top-left corner
        {{0, 40, 1280, 760}, {0, 40}},       // exactly the area
        {{900, 100, 400, 300}, {880, 100}},  // against the right edge
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Bildschirm::imBereich(f.rahmen, bereich), f.lage) << f.rahmen.x() << "," << f.rahmen.y();
}

TEST_F(BildschirmTest, EveryWindowFitsALaptopScreenAndEveryControlIsReachable)
{
    for (const QRect& bereich : kLaptops) {
        for (const Fenster& f : kFenster) {
            SCOPED_TRACE(std::string(f.name) + " on " + std::to_string(bereich.width()) + "x" +
                         std::to_string(bereich.height()) + "+" + std::to_string(bereich.y()));
            Bildschirm::setVerfuegbar(bereich);
            QWidget* w = f.oeffnen();
            ASSERT_NE(w, nullptr);
            QCoreApplication::processEvents();
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(bereich.contains(w->frameGeometry()))
                << w->frameGeometry().x() << "," << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
                << w->frameGeometry().height();
            QScrollArea* rolle = Bildschirm::rollbereich(w);
            EXPECT_EQ(rolle != nullptr, f.rollt);
            int anzahl = 0;
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (!istBedienelement(c, w, rolle))
                    continue;
                ++anzahl;
                if (rolle) {
                    // Scrolled to the whole control, as far as the area allows.
                    const QRect r(c->mapTo(rolle->widget(), QPoint(0, 0)), c->size());
                    rolle->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
                }
                const QRect sichtbar =
                    rolle ? QRect(rolle->viewport()->mapTo(w, QPoint(0, 0)), rolle->viewport()->size()) : w->rect();
                const QRect platz(c->mapTo(w, QPoint(0, 0)), c->size());
                EXPECT_TRUE(sichtbar.contains(platz))
                    << c->objectName().toStdString() << " " << platz.x() << "," << platz.y() << " " << platz.width()
                    << "x" << platz.height() << " in " << sichtbar.x() << "," << sichtbar.y() << " " << sichtbar.width()
                    << "x" << sichtbar.height();
            }
            EXPECT_GT(anzahl, 0);
            schliesseAlleFenster();
        }
    }
}

// The competence windows are laid out for 761 pixels. On a laptop's screen
// they fit all the same: the area lists give way (lower rows), the bottom
// band with the pupil list at its full height stays in view. Larger, or
// maximised, the lists stay as laid out and the pupil list takes the room. A
// screen too low even for the lists' least rows scrolls the content at its
// least size.
TEST_F(BildschirmTest, CompetenceWindowsFitALaptopAndGiveTheRoomToThePupilList)
{
    const struct {
        const char* name;
        std::function<QWidget*()> oeffnen;
        QRect liste; // the pupil list as laid out
    } arten[] = {
        {"Kompetenzen", [] { return gezeigt(Kompetenzen::get()); }, {20, 652, 181, 102}},
        {"Kompetenzen1", [] { return gezeigt(Kompetenzen1::get()); }, {20, 640, 181, 112}},
    };
    constexpr int kLayoutHoehe = 761;
    for (const auto& a : arten) {
        SCOPED_TRACE(a.name);
        Bildschirm::setVerfuegbar(kLaptops[0]);
        QWidget* w = a.oeffnen();
        QCoreApplication::processEvents();
        EXPECT_EQ(Bildschirm::rollbereich(w), nullptr);
        EXPECT_TRUE(kLaptops[0].contains(w->frameGeometry()));
        auto* liste = w->findChild<QWidget*>(QStringLiteral("SchuelerList"));
        auto* libo = w->findChild<KompetenzListe*>(QStringLiteral("Libo1"));
        ASSERT_TRUE(liste && libo);
        const int inhalt = liste->parentWidget()->height();
        ASSERT_LT(inhalt, kLayoutHoehe);
        const int weniger = kLayoutHoehe - inhalt;
        EXPECT_EQ(liste->geometry(), a.liste.translated(0, -weniger));
        EXPECT_EQ(libo->height(), 585 - weniger);
        // Every row of the lists shows, none below its least height.
        EXPECT_GE(libo->zeilenHoehe(), KompetenzListe::kMindestZeile);
        EXPECT_LE(9 * libo->zeilenHoehe(), libo->height());

        // Larger than laid out: the lists stay, the pupil list grows.
        w->resize(1600, 1000);
        QCoreApplication::processEvents();
        const int mehr = liste->parentWidget()->height() - kLayoutHoehe;
        ASSERT_GT(mehr, 0);
        EXPECT_EQ(liste->geometry(), a.liste.adjusted(0, 0, 0, mehr));
        EXPECT_EQ(libo->height(), 585);
        EXPECT_EQ(libo->zeilenHoehe(), KompetenzListe::kZeilenHoehe);
        schliesseAlleFenster();

        // A netbook: the content at its least size scrolls.
        Bildschirm::setVerfuegbar(QRect(0, 0, 1024, 600));
        w = a.oeffnen();
        QCoreApplication::processEvents();
        QScrollArea* rolle = Bildschirm::rollbereich(w);
        ASSERT_NE(rolle, nullptr);
        EXPECT_EQ(rolle->widget()->size(), rolle->widget()->minimumSize());
        EXPECT_EQ(rolle->widget()->width(), 1219);
        libo = w->findChild<KompetenzListe*>(QStringLiteral("Libo1"));
        EXPECT_EQ(libo->zeilenHoehe(), KompetenzListe::kMindestZeile);
        QWidget* ende = rolle->widget()->findChild<QWidget*>(QStringLiteral("Ausgang11"));
        ASSERT_NE(ende, nullptr);
        rolle->ensureWidgetVisible(ende);
        EXPECT_GT(rolle->verticalScrollBar()->value(), 0);
        schliesseAlleFenster();
    }
}

namespace {
// The area a window's controls are placed on: its content area below the
// menu bar, or the window itself.
QWidget* flaecheVon(QWidget* w)
{
    auto* inhalt = w->findChild<QWidget*>(QStringLiteral("inhalt"));
    return inhalt ? inhalt : w;
}

// Every window the teacher may resize, opened as the program opens it.
const Fenster kVeraenderbar[] = {
    {"TestWindow", [] { return gezeigt(TestWindow::get()); }, false},
    {"BemerkungBausteine", [] { return gezeigt(BemerkungBausteine::get()); }, false},
    {"Bemerkungen", [] { return gezeigt(Bemerkungen::get()); }, false},
    {"SchAnmerkungen", [] { return gezeigt(SchAnmerkungen::get()); }, false},
    {"Fehlzeite", [] { return gezeigt(Fehlzeite::get()); }, false},
    {"Kompetenzen", [] { return gezeigt(Kompetenzen::get()); }, false},
    {"Kompetenzen1", [] { return gezeigt(Kompetenzen1::get()); }, false},
    {"Kompetnz", [] { return gezeigt(Kompetnz::get()); }, false},
    {"Textwindow1", [] { return gezeigt(Textwindow1::get()); }, false},
    {"PrintPreview",
     [] {
         Druck::p = {Druck::Vorschauseite(QSize(1190, 1684))};
         return gezeigt(PrintPreview::get());
     },
     false},
    {"Preview1",
     [] {
         // As the additional text shows it, with its notice.
         DateiverwaltungUa::textfenster1(QStringLiteral("Zusatztext: "), QStringLiteral("Text"), 655, 450, true);
         return Preview1::existing();
     },
     false},
};
} // namespace

// Made smaller, a little larger in either direction or maximised on a
// laptop, no resizable window lets its controls come to lie on each other,
// leave it, or leave their captions behind. Every window that can be resized
// is in the table.
TEST_F(BildschirmTest, NoResizableWindowOverlapsItsControlsAtAnySize)
{
    // Large enough that each opens at its layout's size.
    Bildschirm::setVerfuegbar(QRect(0, 0, 1920, 1160));
    QStringList veraenderbar;
    for (const Fenster& f : kVeraenderbar) {
        SCOPED_TRACE(f.name);
        veraenderbar << QString::fromLatin1(f.name);
        QWidget* w = f.oeffnen();
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(haeltBeiJederGroesse(flaecheVon(w)));
        schliesseAlleFenster();
    }
    for (const Fenster& f : kFenster) {
        QWidget* w = f.oeffnen();
        ASSERT_NE(w, nullptr);
        if (w->minimumSize() != w->maximumSize()) {
            EXPECT_TRUE(veraenderbar.contains(QString::fromLatin1(f.name))) << f.name << " can be resized";
        }
        schliesseAlleFenster();
    }
}

// The info icons' window is titled with the window whose icon was pressed.
TEST_F(BildschirmTest, EveryInfoWindowNamesItsWindow)
{
    Bildschirm::setVerfuegbar(QRect(0, 0, 1920, 1160));
    const struct {
        const char* fenster;
        std::function<QWidget*()> oeffnen;
        const char* icon;
    } faelle[] = {
        {"Startfenster", [] { return gezeigt(Startfenster::get()); }, "InfoKomp1"},
        {"Kompetenzen", [] { return gezeigt(Kompetenzen::get()); }, "InfoKomp"},
        {"Kompetenzen", [] { return gezeigt(Kompetenzen::get()); }, "InfoKomp1"},
        {"Kompetenzen1", [] { return gezeigt(Kompetenzen1::get()); }, "InfoKomp1"},
        {"SchAnmerkungen", [] { return gezeigt(SchAnmerkungen::get()); }, "InfoKomp1121"},
        {"SchAnmerkungen", [] { return gezeigt(SchAnmerkungen::get()); }, "InfoKomp112"},
        {"Bemerkungen", [] { return gezeigt(Bemerkungen::get()); }, "InfoKomp112"},
        {"Bemerkungen", [] { return gezeigt(Bemerkungen::get()); }, "InfoKomp113"},
        {"Bemerkungen", [] { return gezeigt(Bemerkungen::get()); }, "InfoKomp114"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.fenster) + " " + f.icon);
        QWidget* w = f.oeffnen();
        QCoreApplication::processEvents();
        auto* icon = w->findChild<QWidget*>(QString::fromLatin1(f.icon));
        ASSERT_NE(icon, nullptr);
        // Another window in front meanwhile: the pressed icon's window counts.
        auto* anderes = new QWidget;
        anderes->setWindowTitle(QStringLiteral("Anderes Fenster"));
        anderes->show();
        QApplication::setActiveWindow(anderes);
        QTest::mousePress(icon, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(icon, Qt::LeftButton, {}, QPoint(5, 5));
        ShowMSG* info = ShowMSG::existing();
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(w->windowTitle().isEmpty());
        EXPECT_EQ(info->windowTitle(), w->windowTitle());
        EXPECT_FALSE(info->message()->text().isEmpty());
        schliesseAlleFenster();
    }
}
