// The update check and the change log against a server on 127.0.0.1.
#include "Aufraeumen.h"
#include "LocalHttpServer.h"
#include "support/Fixtures.h"
#include "support/Riesenbild.h"

#include "richtext/PagedTextView.h"
#include "shared/globalsModule.h"
#include "shell/AboutWindow.h"
#include "shell/Dokumente.h"
#include "shell/MenuBar1.h"
#include "shell/Startfenster.h"
#include "shell/Textwindow1.h"
#include "shell/UpdateCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>

namespace {
// These paths are the keys under which a test stores its answer in server.antworten.
const QByteArray kIndex = UpdateServer::kIndexPfad;
const QByteArray kLog = UpdateServer::kAenderungenPfad;

// Builds the index page for a given version. The version tags are in upper case and the others in
// lower case, so the tests using this page also rely on tag case not counting. url41 holds a
// dummy, so a check that took the address from there instead of url42 would fail the comparison of
// UpdateURL.
QByteArray index(const QByteArray& version)
{
    return "<name41>Kalvestra 2017</name41>\n<VERSION41>" + version +
           "</VERSION41>\n<description41>Neue Druckansicht</description41>\n"
           "<url41>x</url41><url42>http://127.0.0.1/kalvestra.zip</url42>";
}
} // namespace

// Each test gets its own fixture object, so the server's answers and the list of opened addresses
// start out empty every time.
class UpdateTest : public KalvTest {
protected:
    LocalHttpServer server;
    // Addresses handed to the opener set in SetUp. They are only recorded, so an empty list means
    // that nothing was opened.
    QList<QUrl> geoeffnet;

    void SetUp() override
    {
        KalvTest::SetUp();
        UpdateServer::setAdresse(server.adresse());
        // The lambda captures this, so it must not outlive the fixture; TearDown takes it out
        // again. Returning true reports the address as opened.
        Dokumente::setOeffner([this](const QUrl& u) {
            geoeffnet << u;
            return true;
        });
    }
    // Undoes SetUp from the inside out: the opener and the server address are reset and the
    // windows closed while the base fixture is still set up, and KalvTest::TearDown comes last.
    void TearDown() override
    {
        Dokumente::setOeffner(nullptr);
        UpdateServer::setAdresse({});
        alleFensterWeg();
        MenuBar1::release();
        KalvTest::TearDown();
    }
};

TEST_F(UpdateTest, ParseKeyTakesTheTextBetweenTheFirstTags)
{
    // The key is in lower case and the opening tag is not, yet the text is found.
    EXPECT_EQ(cAutoUpdate::ParseKey("version41", "a<Version41>07.12.2016</version41>b"), "07.12.2016");
    EXPECT_EQ(cAutoUpdate::ParseKey("version41", "<version41></version41>"), "");
    // Without a closing tag after the opening one the result is empty, not the rest of the page;
    // the next line has both tags in the wrong order.
    EXPECT_EQ(cAutoUpdate::ParseKey("version41", "<version41>07.12.2016"), "");
    EXPECT_EQ(cAutoUpdate::ParseKey("version41", "</version41>x<version41>"), "");
    EXPECT_EQ(cAutoUpdate::ParseKey("name41", "<name41>A</name41><name41>B</name41>"), "A");
}

// Each case from the menu: the message, then the About window closed and the
// start window shown.
TEST_F(UpdateTest, DecisionTableFromTheMenu)
{
    struct Fall {
        const char* name;
        HttpFall antwort;
        const char* meldung; // message, or "" when the offer is asked
    };
    // The program's own date is 07.12.2016, so the rows lie one day before, on and one day after
    // it. Compared as text, "7.12.2016" would sort after "07.12.2016" and be offered as an update.
    const Fall faelle[] = {
        {"gleich", {200, index("07.12.2016")}, "Sie benutzen die aktuelle Version."},
        // Dates are compared as dates: an older server version is no update,
        // and the same day without leading zero is the same version.
        {"aelter", {200, index("06.12.2016")}, "Sie benutzen die aktuelle Version."},
        {"ohneNull", {200, index("7.12.2016")}, "Sie benutzen die aktuelle Version."},
        {"ohneVersion", {200, "<name41>x</name41>"}, "Kein Zugriff auf Information über Updates."},
        {"keinDatum", {200, index("bald")}, "Kein Zugriff auf Information über Updates."},
        {"leer", {200, ""}, "Kein Zugriff auf Information über Updates."},
        // An error page is never read, even when it carries a version.
        {"404", {404, index("08.12.2016")}, "Kein Zugriff auf Information über Updates."},
        {"500", {500, index("08.12.2016")}, "Kein Zugriff auf Information über Updates."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        server.antworten[kIndex] = f.antwort;
        dialogs.log.clear();
        // Opened anew for each row, so that finding it closed below shows that CheckVersion closed
        // it.
        AboutWindow::get()->show();
        cAutoUpdate u;
        u.CheckVersion();
        // Comparing with a list of one also rules out a second message or an offer.
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(f.meldung)});
        EXPECT_FALSE(AboutWindow::isOpen());
        ASSERT_TRUE(Startfenster::isOpen());
        EXPECT_TRUE(Startfenster::get()->isVisible());
        EXPECT_TRUE(geoeffnet.isEmpty());
    }
}

TEST_F(UpdateTest, NewerVersionIsOfferedAndLadenOnlyOpensTheDownloadPage)
{
    server.antworten[kIndex] = {200, index("08.12.2016")};
    // The answer has to be scripted before the call, because the question is put while
    // CheckVersion runs.
    dialogs.answer(QStringLiteral("Abbruch"));
    cAutoUpdate u;
    u.CheckVersion();
    ASSERT_EQ(dialogs.log.size(), 1);
    // The text is put together from name41, the version and description41 of the index page.
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Kalvestra 2017\nNeue Version vom 08.12.2016:\n\nNeue Druckansicht"));
    EXPECT_EQ(dialogs.log[0].buttons, (QStringList{"Laden", "Abbruch"}));
    EXPECT_FALSE(AboutWindow::isOpen());
    EXPECT_TRUE(Startfenster::isOpen());
    EXPECT_TRUE(geoeffnet.isEmpty());

    dialogs.answer(QStringLiteral("Laden"));
    cAutoUpdate v;
    v.CheckVersion();
    EXPECT_EQ(v.UpdateURL, QStringLiteral("http://127.0.0.1/kalvestra.zip"));
    EXPECT_EQ(geoeffnet, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1/kalvestra.zip"))});

    // Only web addresses are handed on: nothing is run.
    geoeffnet.clear();
    server.antworten[kIndex] = {200, "<version41>08.12.2016</version41><url42>file:///bin/sh</url42>"};
    // The offer is accepted again, so the list stays empty because of the file: address and not
    // because of a refusal.
    dialogs.answer(QStringLiteral("Laden"));
    cAutoUpdate w;
    w.CheckVersion();
    EXPECT_TRUE(geoeffnet.isEmpty());
}

TEST_F(UpdateTest, StartUpCheckWithTheSameVersionIsSilent)
{
    server.antworten[kIndex] = {200, index("07.12.2016")};
    globalsModule::start = true;
    DateiverwaltungUa::SucheUpdate();
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_FALSE(globalsModule::start);
    EXPECT_FALSE(AboutWindow::isOpen());
    EXPECT_TRUE(Startfenster::get()->isVisible());

    // The marker is cleared in every branch, so a later menu check reports.
    server.antworten.remove(kIndex);
    globalsModule::start = true;
    DateiverwaltungUa::SucheUpdate();
    EXPECT_FALSE(globalsModule::start);
    server.antworten[kIndex] = {200, index("07.12.2016")};
    // Drops whatever the check before it reported, so the message looked for below can only come
    // from the last call.
    dialogs.log.clear();
    DateiverwaltungUa::SucheUpdate();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Sie benutzen die aktuelle Version.")));
}

TEST_F(UpdateTest, ServerAnsweringAfterSixSecondsCountsAsNoAnswer)
{
    // The third value delays the answer, in milliseconds. The date is a newer one, so an answer
    // that was waited for would show up as an offer.
    server.antworten[kIndex] = {200, index("08.12.2016"), 6000};
    QElapsedTimer uhr;
    uhr.start();
    cAutoUpdate u;
    u.CheckVersion();
    // The answer would arrive after 6 s: had the check waited for it, it would
    // report the version instead of no answer. It must not give up early either.
    EXPECT_GE(uhr.elapsed(), 4900);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kein Zugriff auf Information über Updates.")});
    EXPECT_FALSE(AboutWindow::isOpen());
}

TEST_F(UpdateTest, NoServerAtAll)
{
    // A second server lends its address and is then deleted. The fixture's own server keeps
    // running but is no longer the one asked.
    LocalHttpServer* weg = new LocalHttpServer;
    const QString adresse = weg->adresse();
    delete weg; // the port is closed now
    UpdateServer::setAdresse(adresse);
    cAutoUpdate u;
    u.CheckVersion();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kein Zugriff auf Information über Updates.")});
    u.CheckVersion1(nullptr);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Kein Zugriff auf das Internet")));
    EXPECT_FALSE(Textwindow1::isOpen());
}

TEST_F(UpdateTest, ChangeLogIsShownOnlyFromAnRtfAnswer)
{
    // Three ways to fail: valid RTF under an error status, an empty body, and a good status with
    // something other than RTF.
    const HttpFall faelle[] = {{404, "{\\rtf1 Nicht gefunden\\par}"}, {200, ""}, {200, "<html>Fehler</html>"}};
    for (const HttpFall& f : faelle) {
        server.antworten[kLog] = f;
        dialogs.log.clear();
        cAutoUpdate u;
        u.CheckVersion1(nullptr);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Kein Zugriff auf das Internet")});
        EXPECT_FALSE(Textwindow1::isOpen());
    }

    // \'fc is the ü of code page 1252. Of the two spaces after \b0 the first only ends the control
    // word and the second is text, which gives "Zeugnisdruck für alle".
    server.antworten[kLog] = {200, "{\\rtf1\\ansi\\ansicpg1252 Neu: \\b Zeugnisdruck\\b0  f\\'fcr alle\\par}"};
    dialogs.log.clear();
    AboutWindow::get()->BevelButton3_Action();
    EXPECT_TRUE(dialogs.log.isEmpty());
    ASSERT_TRUE(Textwindow1::isOpen());
    // Kept to show further down that later requests use this same window.
    Textwindow1* w = Textwindow1::get();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Letzte Änderungen"));
    EXPECT_TRUE(w->TestDisplay->document()->toPlainText().contains(QStringLiteral("Zeugnisdruck für alle")));
    EXPECT_TRUE(AboutWindow::isOpen()) << "the About window stays open";

    // A second request replaces the whole document in the same window.
    server.antworten[kLog] = {200, "{\\rtf1 Zweite Fassung\\par}"};
    cAutoUpdate v;
    v.CheckVersion1(nullptr);
    EXPECT_EQ(Textwindow1::get(), w);
    // Equality, where the first answer was checked with contains, proves that none of the earlier
    // text is left; trimmed() allows for a closing paragraph break.
    EXPECT_EQ(w->TestDisplay->document()->toPlainText().trimmed(), QStringLiteral("Zweite Fassung"));

    // A picture the picture rule refuses is not shown, and said so by the
    // change log, not by the window in front before it.
    server.antworten[kLog] = {200, "{\\rtf1 Mit Bild {\\pict\\pngblip " + pngNurKopf(20000, 20000).toHex() + "}\\par}"};
    dialogs.log.clear();
    Startfenster* start = Startfenster::get();
    start->show();
    // Puts another window in front and lets the activation take effect, so that the window name
    // checked at the end tells the two apart.
    start->activateWindow();
    QApplication::processEvents();
    v.CheckVersion1(start);
    EXPECT_TRUE(w->TestDisplay->document()->toPlainText().startsWith(QStringLiteral("Mit Bild")));
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Nicht alle Bilder des Dokuments können gezeigt werden. Sie bleiben "
                                                  "im Text und werden mit ihm gespeichert."));
    EXPECT_TRUE(
        dialogs.log[0].explanation.startsWith(QStringLiteral("Das Bild „Nr. 1“ ist mit 20000 × 20000 Bildpunkten")))
        << dialogs.log[0].explanation.toStdString();
    EXPECT_EQ(dialogs.log[0].window, QStringLiteral("Letzte Änderungen"));
}

// The change log opens at the top-left corner of its first page, at a zoom at
// which the page fits the view's width, from the About window and from the menu.
TEST_F(UpdateTest, ChangeLogOpensAtTheTopOfItsFirstPageFittingTheWidth)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\paperw11906\\paperh16838\\margl1134\\margr1134"
                     "\\pard\\qc\\b\\fs32 Letzte \\'c4nderungen an Kalvestra\\b0\\par\\pard\\fs24\n";
    // 60 lines of 12 pt need at least 720 pt. A4 is about 842 pt high, and RTF's default margins
    // of one inch above and below leave about 698, so the log runs past its first page and there
    // is something to scroll.
    for (int i = 1; i <= 60; ++i)
        rtf += "Version " + QByteArray::number(i) + ": Fehler behoben\\par\n";
    // The brace closing the RTF group is added only here, after the last line.
    server.antworten[kLog] = {200, rtf + "}"};
    for (const bool ausAbout : {true, false}) {
        if (ausAbout) {
            AboutWindow::get()->BevelButton3_Action();
        } else {
            cAutoUpdate u;
            u.CheckVersion1(nullptr);
        }
        ASSERT_TRUE(Textwindow1::isOpen());
        richtext::PagedTextView* v = Textwindow1::get()->TestDisplay;
        EXPECT_EQ(v->verticalScrollBar()->value(), 0) << ausAbout;
        EXPECT_EQ(v->horizontalScrollBar()->value(), 0) << ausAbout;
        const QRect seite = v->pageRect(0);
        // A top edge below 0 means that the gap above the page is in view too, not just the page's
        // first line.
        EXPECT_GT(seite.top(), 0) << ausAbout;
        EXPECT_GE(seite.left(), 0) << ausAbout;
        EXPECT_LE(seite.right(), v->viewport()->width()) << ausAbout;
        EXPECT_LT(v->zoom(), 1.0) << "the A4 page is wider than the view";
        Textwindow1::get()->close();
        // Carries out a deletion that closing left pending. No event loop runs between the passes
        // to do it, and the second pass should not meet the first one's window with its scroll
        // position and zoom.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UpdateTest, AboutWindowIsOneCentredWindowWithTheVersionDate)
{
    AboutWindow* a = AboutWindow::get();
    EXPECT_EQ(AboutWindow::get(), a);
    EXPECT_EQ(a->size(), QSize(406, 421));
    // The sentence is spread over two labels; its date is the one the index pages above are
    // measured against.
    EXPECT_EQ(a->StaticText4->text() + a->StaticText5->text(), QStringLiteral("Version vom 07.12.2016"));
    // The mail address goes through the same opener as the download page, so the test records it
    // and starts no mail program.
    a->StaticText12_MouseDown();
    ASSERT_EQ(geoeffnet.size(), 1);
    EXPECT_EQ(geoeffnet[0].scheme(), QStringLiteral("mailto"));
    a->close();
    EXPECT_FALSE(AboutWindow::isOpen());
    EXPECT_TRUE(Startfenster::get()->isVisible());
}
