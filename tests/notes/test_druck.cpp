// The printed notes report: layout on the recording surface, then printed to PDF.
#include "notes/AnmDruck.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Namensfaelle.h"
#include "support/PdfLesen.h"
#include "support/Sonderdateien.h"
#include "support/Unlesbar.h"

#include "printing/RecordingGraphics.h"
#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/PageSetupText.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

using Druck::RecordingGraphics;

namespace {
// The first preview page played into a PDF, its text read back.
QString vorschauText(const QString& pdf)
{
    if (Druck::p.isEmpty() || Druck::p.first().isNull())
        return {};
    const Druck::Vorschauseite& seite = Druck::p.first();
    {
        // The block ends the painter first and then the writer. Only then is the file complete,
        // and only then may it be read back.
        QPdfWriter w(pdf);
        // 72 points an inch times two gives 144, so one painter unit is one preview pixel. A page
        // 1190 pixels wide becomes 595 points.
        w.setResolution(144); // two preview pixels a point
        w.setPageSize(QPageSize(QSizeF(seite.width() / 2.0, seite.height() / 2.0), QPageSize::Point));
        // Without margins the painter's origin is the corner of the sheet, as in the preview. This
        // must be set before the painter starts on the writer.
        w.setPageMargins(QMarginsF());
        QPainter maler(&w);
        seite.abspielen(maler);
    }
    return PdfLesen::text(pdf);
}
} // namespace

// An entry begins at a "*" that begins a line, as the import writes each
// contribution's heading, also after blanks; a gender star inside a line is
// text.
TEST(AnmZerlege, EntriesBeginAtAStarThatBeginsALine)
{
    const struct {
        const char* was;
        QString text;
        QStringList eintraege;
    } faelle[] = {
        {"no star", "ohne Stern", {"ohne Stern"}},
        {"stars inside lines only",
         "Lea hilft den Mitschüler*innen gern.\nLehrer*innen loben sie.",
         {"Lea hilft den Mitschüler*innen gern.\nLehrer*innen loben sie."}},
        {"headings, text in front left out",
         "frei\n* A (x) :\neins\n* B (y) :\nzwei*drei",
         {"* A (x) :\neins\n", "* B (y) :\nzwei*drei"}},
        {"star at the very start, CR and CR LF line ends",
         "* A (x) :\rden Mitschüler*innen\r* B (y) :\r\n*C*\r\n* C (z) :",
         {"* A (x) :\rden Mitschüler*innen\r", "* B (y) :\r\n", "*C*\r\n", "* C (z) :"}},
        {"headings after blanks",
         "  * A (x) :\neins\n * Mathematik (Herr X) :\nzwei\n\t*drei\nvier * fünf",
         {"* A (x) :\neins\n", "* Mathematik (Herr X) :\nzwei\n", "*drei\nvier * fünf"}},
    };
    // Without any heading the whole text is one entry; with one, the text before the first is
    // dropped. Blanks before a star belong to neither entry, and line ends stay as they were. The
    // star needs no blank after it: "*C*" makes an entry of its own.
    for (const auto& f : faelle)
        EXPECT_EQ(Ausdrucke::AnmZerlege(f.text), f.eintraege) << f.was;
    const auto eintraege = [](int n) {
        QString t;
        for (int i = 1; i <= n; ++i)
            t += QStringLiteral("* E%1\n").arg(i);
        return Ausdrucke::AnmZerlege(t);
    };
    // Twenty entries are the most that come back in full.
    const QStringList zwanzig = eintraege(20);
    ASSERT_EQ(zwanzig.size(), 20);
    EXPECT_EQ(zwanzig.last(), "* E20\n");
    // 21 is the first number over the limit and must give the same shape as 25: nineteen entries
    // and then "usw.", twenty strings in all. With 21, entries 20 and 21 are both left out.
    for (int n : {21, 25}) {
        const QStringList mehr = eintraege(n);
        ASSERT_EQ(mehr.size(), 20);
        EXPECT_EQ(mehr[18], "* E19\n");
        EXPECT_EQ(mehr.last(), "usw.");
    }
}

// Sets up the class database, a notes folder and fixed print settings for each test. Printing
// works through globals in Druck, so these are reset before and after; the positions expected
// below hold for exactly this font, size and pair of margins.
class AnmDruckTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        anm = tempPath(QStringLiteral("Anm 7a-1"));
        QDir().mkpath(anm);
        DateiverwaltungUa::AnmOrdner = anm;
        // The reset has to come before the values below, which it could otherwise undo.
        Druck::resetPrinting();
        Druck::FontName = QStringLiteral("DejaVu Sans");
        Druck::FontSize = 10;
        Druck::RaLi = 30;
        Druck::RaOb = 0;
        // The report prints the current day, so the clock is fixed to make "Stand: 11.12.2026"
        // predictable.
        Clock::set(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The callbacks set by the tests refer to their local variables, which are gone by now.
        // Taking the callback away keeps a later preview from calling it.
        Druck::setVorschauAnzeige({});
        Druck::resetPrinting();
        globalsModule::SekIDB.close();
        KalvTest::TearDown();
    }
    void notiz(const QString& datei, const QString& text)
    {
        // The ASSERT leaves only this helper. A test goes on after a failed write, but is marked
        // as failed.
        ASSERT_TRUE(TextCodec::writeFile(QDir(anm).filePath(datei), text).erledigt());
    }
    // One pupil drawn on the recording surface as the printer run draws it.
    QList<RecordingGraphics::Aufruf> aufgezeichnet(int nr, bool* printed = nullptr)
    {
        // The same two values that the tests below set when they play the preview's print button.
        Druck::factor = 1;
        Druck::gPrintOkay = true;
        auto* r = new RecordingGraphics;
        Druck::Surface g(r);
        bool p = false;
        // 595 by 842 is an A4 page in points. The flag starts as false and is set by the call if
        // the pupil had something to print.
        Ausdrucke::DruckAnmerkungen(g, 595, 842, nr, p, Clock::today());
        if (printed)
            *printed = p;
        // The calls are copied into the result before g is destroyed, so the returned list does
        // not depend on the surface.
        return r->aufrufe;
    }
    QString anm;
};

TEST_F(AnmDruckTest, HeadingAndFirstEntryWhereTheLayoutPutsThem)
{
    // The empty lines in front of the first star are not part of an entry and must not push the
    // heading down.
    notiz("AlbersJonas.txt", "\n\n* Deutsch (KES) :\nArbeitet gut mit.");
    bool printed = false;
    const auto a = aufgezeichnet(1, &printed);
    EXPECT_TRUE(printed);
    ASSERT_GE(a.size(), 6);
    EXPECT_EQ(a[0].text, QStringLiteral("Bericht zu den Fächern"));
    EXPECT_EQ(a[0].x, 50);
    EXPECT_EQ(a[0].y, 25);
    EXPECT_TRUE(a[0].bold);
    EXPECT_EQ(a[0].textSize, 12);
    const QString stand = QStringLiteral("Stand: 11.12.2026");
    EXPECT_EQ(a[1].text, stand);
    // The recording surface takes 6 units for a character: 17 characters are 102 wide, so the text
    // begins at 448.
    EXPECT_EQ(a[1].x, 550 - stand.size() * 6); // ends at 550
    const QString name = QStringLiteral("für  Jonas Albers  (Klasse: 7a, Halbjahr 7/1)");
    EXPECT_EQ(a[2].text, name);
    EXPECT_EQ(a[2].y, 53);
    // Centred between 50 and 570. The text has 45 characters and is 270 wide: (621 - 270) / 2.0 is
    // 175.5, and the cast cuts it to 175.
    EXPECT_EQ(a[2].x, int((50 + 570 + 1 - name.size() * 6) / 2.0));
    EXPECT_EQ(a[3].art, QStringLiteral("DrawLine"));
    EXPECT_EQ(a[3].y, 67);
    EXPECT_EQ(a[3].x, 50);
    EXPECT_EQ(a[3].x2, 580);
    EXPECT_EQ(a[4].text, QStringLiteral("* Deutsch (KES) :"));
    EXPECT_EQ(a[4].x, 60);
    EXPECT_EQ(a[4].y, 95);
    EXPECT_FALSE(a[4].bold);
    EXPECT_EQ(a[4].textSize, 10);
    EXPECT_EQ(a[5].text, QStringLiteral("Arbeitet gut mit."));
    EXPECT_EQ(a[6].art, QStringLiteral("DrawLine")); // the entry's rule
    EXPECT_EQ(a[6].y, 115);

    // A pupil without notes gets nothing.
    EXPECT_TRUE(aufgezeichnet(2, &printed).isEmpty());
    // The flag was true after pupil 1, so false here shows that it is set anew for each pupil.
    EXPECT_FALSE(printed);
}

TEST_F(AnmDruckTest, TwentyFiveEntriesPrintNineteenAndUsw)
{
    QString t;
    for (int i = 1; i <= 25; ++i)
        t += QStringLiteral("* Fach %1 (X) :\nkurz\n").arg(i);
    notiz("AlbersJonas.txt", t);
    QStringList texte;
    // The rule under the heading lies at 67, so the condition on y leaves only the text of the
    // entries.
    for (const auto& a : aufgezeichnet(1))
        if (a.art == QLatin1String("DrawString") && a.y > 67)
            texte << a.text;
    EXPECT_TRUE(texte.contains(QStringLiteral("* Fach 19 (X) :")));
    EXPECT_FALSE(texte.contains(QStringLiteral("* Fach 20 (X) :")));
    EXPECT_EQ(texte.count(QStringLiteral("usw.")), 1);
}

TEST_F(AnmDruckTest, LongEntryGoesOnUnderTheHeadingOfTheNextPage)
{
    // Ninety lines are too many for one page but fit on two, which makes exactly one page change.
    QString lang = QStringLiteral("* Deutsch (KES) :\n");
    for (int i = 1; i <= 90; ++i)
        lang += QStringLiteral("Zeile %1\n").arg(i);
    notiz("AlbersJonas.txt", lang + QStringLiteral("* Mathematik (HUB) :\nkurz"));
    const auto a = aufgezeichnet(1);
    int seite = 0;
    int tiefste = 0;
    // Keeps the last page on which a text was drawn, since a repeated text overwrites its earlier
    // entry. The check of the repeated heading depends on this.
    QMap<QString, int> seiteVon;
    for (const auto& c : a) {
        if (c.art == QLatin1String("NextPage")) {
            ++seite;
            continue;
        }
        if (c.art == QLatin1String("DrawString")) {
            seiteVon[c.text] = seite;
            tiefste = std::max(tiefste, c.y);
        }
    }
    EXPECT_EQ(seite, 1);
    // y grows downwards, so the largest value is the lowest line. It must keep clear of the bottom
    // margin on both pages.
    EXPECT_LE(tiefste, 842 - Ausdrucke::kUnten);
    EXPECT_EQ(seiteVon.value(QStringLiteral("Zeile 1")), 0);
    EXPECT_EQ(seiteVon.value(QStringLiteral("Zeile 90")), 1);
    // The next entry follows on the same page as the end of the long one and does not start a page
    // of its own.
    EXPECT_EQ(seiteVon.value(QStringLiteral("* Mathematik (HUB) :")), 1);
    EXPECT_EQ(seiteVon.value(QStringLiteral("Bericht zu den Fächern")), 1); // heading repeated
}

TEST_F(AnmDruckTest, PrintedPagesOnlyForPupilsWithNotes)
{
    // drucke needs a stored page format; with none it only shows a message, as the preview test
    // checks.
    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const QString pdf = tempPath(QStringLiteral("anm.pdf"));
    // One accepted printer dialog is queued, and the pages go to the file named next.
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf;
    notiz("AlbersJonas.txt", "* Deutsch (KES) :\nA schreibt.");
    notiz("BrandtTim.txt", "* Englisch (MAR) :\nC spricht.");
    // A Albers, B Becker (none), C Brandt, D Demir (none).
    ASSERT_TRUE(AnmDruck::drucke({1, 2, 3, 5}, false));
    // Four pupils are selected and two have notes. The others get no page at all, not one with a
    // heading alone.
    ASSERT_EQ(PdfLesen::seiten(pdf), 2);
    const QString s1 = PdfLesen::text(pdf, 1, 1);
    EXPECT_TRUE(s1.contains(QStringLiteral("Bericht zu den Fächern")));
    EXPECT_TRUE(s1.contains(QStringLiteral("Stand: 11.12.2026")));
    // The number of blanks may change when text is read back from a PDF, so the pattern takes one
    // or more where the report draws two.
    EXPECT_TRUE(s1.contains(QRegularExpression(QStringLiteral("für +Jonas Albers +\\(Klasse: 7a, Halbjahr 7/1\\)"))))
        << s1.toStdString();
    EXPECT_TRUE(s1.contains(QStringLiteral("A schreibt.")));
    EXPECT_TRUE(PdfLesen::text(pdf, 2, 2).contains(QStringLiteral("C spricht.")));
    // Left at the last pupil who was printed, not at 5, the last one selected.
    EXPECT_EQ(globalsModule::SchNumber, 3);
}

TEST_F(AnmDruckTest, PreviewShowsTheFirstSelectedPupilAndAsksForAPageFormatFirst)
{
    // SetUp has just reset printing, so no page format is stored yet. The call asks for one and
    // ends without a preview.
    EXPECT_FALSE(AnmDruck::drucke({1}, true));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bitte Seitenformat und Zeichensatz wählen.")});

    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    notiz("AlbersJonas.txt", "* Deutsch (KES) :\nA");
    notiz("BeckerLea.txt", "* Deutsch (KES) :\nB");
    int vorschauen = 0;
    // This callback only counts and does not press the print button, so the call below ends after
    // the preview and returns false.
    Druck::setVorschauAnzeige([&] { ++vorschauen; });
    EXPECT_FALSE(AnmDruck::drucke({2, 1}, true));
    EXPECT_EQ(vorschauen, 1);
    // The order of the selection decides, not the number: 2 was named first.
    EXPECT_EQ(globalsModule::SchNumber, 2);
    EXPECT_EQ(Druck::Seitenzahl, 1);
    // Nothing selected: no preview.
    EXPECT_FALSE(AnmDruck::drucke({}, true));
    EXPECT_EQ(vorschauen, 1);
}

// Pupils whose names make no file name are passed over and named in one
// message at the end: the preview shows the first selected of the others, and
// its print button prints the others' pages.
TEST_F(AnmDruckTest, RefusedPupilsAreNamedOnceAtTheEndAndTheOthersShown)
{
    ASSERT_TRUE(namensSchuelerEinfuegen());
    // 0 stands for "not found". The check after the loop stops the test if the cases hold no
    // refused name.
    int abgelehnt = 0;
    QStringList namen;
    for (const NamensFall& f : namensFaelle())
        if (f.abgelehnt()) {
            abgelehnt = f.nummer;
            namen << f.anzeige();
        }
    ASSERT_NE(abgelehnt, 0);
    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    notiz("AlbersJonas.txt", "* Deutsch (KES) :\nA schreibt.");
    notiz("BrandtTim.txt", "* Englisch (MAR) :\nC spricht.");
    const QString meldung = globalsModule::DateinamenAbgelehnt(namen);
    const QString pdf = tempPath(QStringLiteral("anm.pdf"));
    dialogs.printOutputFile = pdf;

    QString vorschau;
    int vorschauen = 0;
    Druck::setVorschauAnzeige([&] {
        ++vorschauen;
        // Read inside the callback, while the preview is on show; the print run that follows draws
        // other pages.
        vorschau = vorschauText(tempPath(QStringLiteral("vorschau.pdf")));
        EXPECT_FALSE(dialogs.asked(meldung)) << "named only at the end";
        // Setting this in the callback makes drucke go on to print, so one call tests the preview
        // and the printed pages.
        Druck::gPrintOkay = true; // the preview's print button
        Druck::factor = 1;
    });
    dialogs.printAnswers << true;
    // The refused pupil comes first, so the preview has to pass him over to reach Albers. The
    // result is true because pages were printed.
    EXPECT_TRUE(AnmDruck::drucke({abgelehnt, 1, 3}, true));
    EXPECT_EQ(vorschauen, 1);
    EXPECT_TRUE(vorschau.contains(QStringLiteral("A schreibt."))) << vorschau.toStdString();
    EXPECT_TRUE(vorschau.contains(QRegularExpression(QStringLiteral("für +Jonas Albers"))));
    ASSERT_EQ(PdfLesen::seiten(pdf), 2);
    EXPECT_TRUE(PdfLesen::text(pdf, 1, 1).contains(QStringLiteral("A schreibt.")));
    EXPECT_TRUE(PdfLesen::text(pdf, 2, 2).contains(QStringLiteral("C spricht.")));
    // The selection is gone through for the preview and again for printing, yet the pupil must be
    // named just once.
    EXPECT_EQ(dialogs.texts().count(meldung), 1);
    EXPECT_EQ(dialogs.log.last().text, meldung);

    // Printed at once: the same, once.
    dialogs.log.clear();
    dialogs.printAnswers << true;
    EXPECT_TRUE(AnmDruck::drucke({1, abgelehnt, 3}, false));
    // The file is written again under the same path, so the count is that of this second run.
    EXPECT_EQ(PdfLesen::seiten(pdf), 2);
    EXPECT_EQ(dialogs.texts().count(meldung), 1);

    // Only he is selected: no preview, the message.
    dialogs.log.clear();
    vorschauen = 0;
    EXPECT_FALSE(AnmDruck::drucke({abgelehnt}, true));
    EXPECT_EQ(vorschauen, 0);
    // The message is the only dialog: with nobody left to print, the printer's dialog does not
    // appear either.
    EXPECT_EQ(dialogs.texts(), QStringList{meldung});
}

// A pupil whose notes file cannot be read (a pipe in its place, which would
// hold the run, a link whose read fails, or one the system cannot even look
// at, as on a damaged disk) is no pupil without notes: he is
// passed over and named with the reason in the one message at the end, not
// while the pupils are collected; the others print.
TEST_F(AnmDruckTest, PupilsWhoseNotesCannotBeReadAreNamedOnceAtTheEnd)
{
    constexpr int kLange = 12;
    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    notiz("AlbersJonas.txt", "* Deutsch (KES) :\nA schreibt.");
    notiz("BrandtTim.txt", "* Englisch (MAR) :\nC spricht.");
    const QString pdf = tempPath(QStringLiteral("anm.pdf"));
    dialogs.printOutputFile = pdf;
    // Each round puts another kind of unreadable file in the same place and has to end the same
    // way.
    for (Unlesbar art : {Unlesbar::Pipe, Unlesbar::Verweis, Unlesbar::Schleife}) {
        SCOPED_TRACE(name(art));
        const QString datei = QDir(anm).filePath(QStringLiteral("LangeMia.txt"));
        ASSERT_TRUE(unlesbarMachen(datei, art));
        dialogs.log.clear();
        int vorschauen = 0;
        // Set anew in each round because the callback holds a reference to this round's counter,
        // which ends with the loop body.
        Druck::setVorschauAnzeige([&] {
            ++vorschauen;
            EXPECT_TRUE(dialogs.log.isEmpty()) << "named only at the end: " << dialogs.texts().join('\n').toStdString();
            Druck::gPrintOkay = true; // the preview's print button
            Druck::factor = 1;
        });
        dialogs.printAnswers << true;
        {
            // Opening a pipe for reading waits until someone opens it for writing. The guard
            // watches the file during the run, and losgelassen tells whether it had to free a
            // waiting reader. Its block ends before the file is removed.
            const PipenWaechter waechter(datei);
            // The unreadable pupil is first in the selection, so the run has to get past him
            // before it finds a page to show.
            EXPECT_TRUE(AnmDruck::drucke({kLange, 1, 3}, true));
            EXPECT_FALSE(waechter.losgelassen()) << "the run waited for a writer";
        }
        EXPECT_EQ(vorschauen, 1);
        // One page each for Albers and Brandt; the unreadable pupil gets no page, not even an
        // empty one.
        ASSERT_EQ(PdfLesen::seiten(pdf), 2);
        // The printer's dialog, then the one message.
        ASSERT_FALSE(dialogs.log.isEmpty());
        // The text is taken from the last entry. Counting it over the whole log then shows that it
        // did not also appear earlier in the run.
        const QString meldung = dialogs.log.last().text;
        EXPECT_EQ(dialogs.texts().count(meldung), 1);
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Die Anmerkungen dieser Schüler konnten nicht gelesen werden")))
            << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QStringLiteral("Lange, Mia: Die Datei \""))) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QStringLiteral("LangeMia.txt\""))) << meldung.toStdString();
        // The system's reason in German: the link's read fails with an I/O error.
        if (art == Unlesbar::Verweis) {
            EXPECT_TRUE(meldung.contains(QStringLiteral("Lese- oder Schreibfehler"))) << meldung.toStdString();
            EXPECT_FALSE(meldung.contains(QStringLiteral("Input/output"))) << meldung.toStdString();
        }
        // Clears the place for the next kind of file.
        entfernen(datei);
    }
}
