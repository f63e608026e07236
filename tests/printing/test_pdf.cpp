// The same report in preview pictures and on a PDF printer.
#include "PrintFixture.h"

#include "support/ClassFixture.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sys/stat.h>

using namespace Druck;

namespace {
// Long enough to need several lines at the 200 units testbericht gives it, so the wrapping really
// happens; its umlauts go through the same path.
const QString kLang =
    QStringLiteral("Die Schülerin arbeitet im Unterricht aufmerksam mit, bringt eigene Ideen ein und hilft anderen. "
                   "Ihre schriftlichen Arbeiten sind sorgfältig, vollständig und gut gegliedert.");

// A two-page test report in logical units.
void testbericht(Surface& g, int w, int h)
{
    // Must come first: vorschau() passes an empty Surface, and *g is valid only after this call
    // has put the first page into it. On the printer g is already set.
    SeiteEinrichten(g, w, h);
    Texteigenschaft(*g);
    drawstring1(*g, QStringLiteral("Kalvestra"), 72, 100);
    CntrPrinting1(*g, 0, w, 200, QStringLiteral("Mitte"));
    RightPrinting1(*g, 500, 260, QStringLiteral("Rechtsbuendig"));
    drawline1(*g, 72, 300, 300, 300);
    // Wraptext1 moves y on past the wrapped block, and "Danach" is placed relative to the new
    // value. If y stayed at 400, "Danach" would stand at 420, inside the block.
    int y = 400;
    Wraptext1(*g, kLang, 72, y, 200);
    drawstring1(*g, QStringLiteral("Danach"), 72, y + 20);
    // No Texteigenschaft follows: a new preview page arrives with the base settings, and the
    // printer surface keeps those it has.
    neueSeite(g, w, h);
    g->setBold(true);
    drawstring1(*g, QStringLiteral("Zweite"), 100, 150);
    // The text is wider than its 60 units, so the comparison of preview and paper also covers how
    // SpacePrinting1 deals with text that is too long.
    SpacePrinting1(*g, 100, 250, 60, QStringLiteral("Ein viel zu langer Text fuer die Spalte"));
}

// Runs a command line tool and returns what it wrote to standard output. It waits at most 30
// seconds; a tool that cannot be started yields an empty string, which then shows up in the
// caller's expectations.
QString run(const QString& prog, const QStringList& args)
{
    QProcess pr;
    pr.start(prog, args);
    pr.waitForFinished(30000);
    return QString::fromUtf8(pr.readAllStandardOutput());
}

// One word as pdftotext reports it; the box has its origin at the top left of the page, and seite
// counts from 0.
struct Wort {
    QString text;
    QRectF box;
    int seite;
};

// Words with their boxes in points, from pdftotext -bbox.
QList<Wort> woerter(const QString& pdf)
{
    // The last argument "-" sends the result to standard output, where run() picks it up, instead
    // of into a file.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<Wort> r;
    // Each page element raises this before its words follow, so the first page gets 0.
    int seite = -1;
    // Matches either the start of a page or a complete word. Both alternatives sit in one
    // expression because the matches then come in document order, and a word belongs to the page
    // start last seen.
    static const QRegularExpression re(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++seite;
            continue;
        }
        r << Wort{m.captured(5),
                  QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                  seite};
    }
    return r;
}

// Ink boxes of the horizontal bands of a page: rows with ink, separated by
// blank rows, each with its left and right ink edge.
QList<QRect> tintenBaender(const QImage& img)
{
    // One byte per pixel from here on, so line[x] is directly the brightness of column x.
    const QImage g = img.convertToFormat(QImage::Format_Grayscale8);
    QList<QRect> r;
    QRect band;
    for (int y = 0; y < g.height(); ++y) {
        const uchar* line = g.constScanLine(y);
        // l stays at -1 for a blank row; otherwise l keeps the first ink column and rr ends on the
        // last one.
        int l = -1, rr = -1;
        for (int x = 0; x < g.width(); ++x)
            if (line[x] < 160) {
                if (l < 0)
                    l = x;
                rr = x;
            }
        if (l >= 0) {
            // Both edges count: ink from column 10 to 14 gives a width of 5, and QRect::right() is
            // 14 again.
            const QRect row(l, y, rr - l + 1, 1);
            // A null band means the previous row was blank, so this row opens a new band;
            // otherwise the band grows to hold both. Texts side by side at the same height
            // therefore share one band.
            band = band.isNull() ? row : band.united(row);
        } else if (!band.isNull()) {
            r << band;
            band = QRect();
        }
    }
    // A band that reaches the last row has no blank row after it to close it.
    if (!band.isNull())
        r << band;
    return r;
}

class PdfPrint : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // With a stored format DruckerSetup opens no page setup dialog.
        gThePrintSettings = a4Text();
    }
    // The two helpers return void because gtest's ASSERT macros leave the enclosing function with
    // a plain return.
    void vorschau()
    {
        // At scale 2 an A4 page of 595 x 842 units becomes 1190 x 1684 pixels, which is 144 dpi,
        // the resolution the printed page is rastered at later.
        factor = 2;
        PrinterSetup setup;
        ASSERT_TRUE(DruckerSetup(setup));
        Surface g;
        testbericht(g, PageWidth(*setup), PageHeight(*setup));
    }
    void drucken()
    {
        Druckauftrag a;
        a.vorschau = false;
        a.zeichne = [](Surface& g, int, int w, int h) { testbericht(g, w, h); };
        // The scripted print dialog takes one queued answer per printout, so a second call of
        // drucke() needs another one.
        dialogs.printAnswers << true;
        dialogs.printOutputFile = pdf();
        ASSERT_TRUE(drucke(a));
    }
    QString pdf() const { return tempPath(QStringLiteral("bericht.pdf")); }
};
} // namespace

TEST_F(PdfPrint, PrintedPageIsA4WithTextsInPlace)
{
    drucken();
    const QString info = run(QStringLiteral("pdfinfo"), {pdf()});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(R"(Pages:\s+2\n)")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(R"(Page size:\s+595 x 842 pts)"))))
        << info.toStdString();

    const auto ws = woerter(pdf());
    // Returns the first word with this text on whichever page, so the words looked up must be
    // unique in testbericht. pdftotext splits at blanks, hence single words. A missing word is
    // recorded as a failure and an empty Wort is returned, as ASSERT cannot be used in a function
    // with a result.
    auto finde = [&](const QString& t) {
        for (const auto& w : ws)
            if (w.text == t)
                return w;
        ADD_FAILURE() << "missing " << t.toStdString();
        return Wort{};
    };
    const Wort k = finde(QStringLiteral("Kalvestra"));
    EXPECT_EQ(k.seite, 0);
    // On paper one logical unit is one point, so the coordinates in testbericht can be compared
    // directly with the boxes.
    EXPECT_NEAR(k.box.left(), 72, 1);
    // The base line at 100 lies inside the word's box, near its bottom.
    EXPECT_LT(k.box.top(), 100);
    EXPECT_GT(k.box.bottom(), 100);
    EXPECT_NEAR(k.box.bottom(), 100, 4);
    const Wort m = finde(QStringLiteral("Mitte"));
    // Centred between 0 and the page width of 595, so the middle lies at 297.5.
    EXPECT_NEAR(m.box.center().x(), 595 / 2.0, 1);
    // RightPrinting1 takes 500 as the right edge of the text, not as its start.
    EXPECT_NEAR(finde(QStringLiteral("Rechtsbuendig")).box.right(), 500, 1);
    const Wort z = finde(QStringLiteral("Zweite"));
    EXPECT_EQ(z.seite, 1);
    EXPECT_NEAR(z.box.left(), 100, 1);
    // The wrapped block stays in its width; the next line follows below it.
    for (const auto& w : ws) {
        // The band from 380 to 480 catches the lines of the block that starts at 400. Its right
        // limit is 72 + 200 = 272, with one point of tolerance.
        if (w.seite == 0 && w.box.top() > 380 && w.box.top() < 480) {
            EXPECT_LE(w.box.right(), 272 + 1) << w.text.toStdString();
        }
    }
    // Holds only if Wraptext1 has moved y: with y still 400 the base line would be 420 and the top
    // of the word higher still.
    EXPECT_GT(finde(QStringLiteral("Danach")).box.top(), 440);
}

TEST_F(PdfPrint, PreviewPicturesMatchThePrintedPages)
{
    vorschau();
    ASSERT_EQ(Seitenzahl, 2);
    // Rastered into plain images before the printout, so the comparison does not depend on the
    // global page list afterwards.
    const QList<QImage> seiten{p[0].raster(), p[1].raster()};
    drucken();
    const QString stamm = tempPath(QStringLiteral("seite"));
    // 595 points at 144 dpi give 1190 pixels, the width of the preview picture. With two pages
    // pdftoppm names its files with the endings -1.png and -2.png; from ten pages on it would pad
    // the numbers.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"), pdf(), stamm});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QImage gedruckt(stamm + QStringLiteral("-%1.png").arg(i + 1));
        ASSERT_FALSE(gedruckt.isNull());
        EXPECT_EQ(gedruckt.size(), seiten[i].size());
        const auto a = tintenBaender(seiten[i]);
        const auto b = tintenBaender(gedruckt);
        // Must be an ASSERT, because the loop below indexes both lists with the same k.
        ASSERT_EQ(a.size(), b.size());
        for (int k = 0; k < a.size(); ++k) {
            // Three pixels at 144 dpi are one and a half points, room for the different
            // rasterizers but not for a misplaced text.
            EXPECT_NEAR(a[k].left(), b[k].left(), 3) << k;
            EXPECT_NEAR(a[k].right(), b[k].right(), 3) << k;
            EXPECT_NEAR(a[k].top(), b[k].top(), 3) << k;
            EXPECT_NEAR(a[k].bottom(), b[k].bottom(), 3) << k;
        }
    }
}

// A printout to a file is written as every file of the program: a link at
// the chosen name is refused and named, and the file it points to stays; a
// new file is no more readable than the class file, whatever the printer
// would have made.
TEST_F(PdfPrint, APrintoutToAFileFollowsNoLinkAndIsAsPrivateAsTheClass)
{
    const QString klasse = tempPath(QStringLiteral("7a.rbd"));
    QFile k(klasse);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    k.close();
    // The mode the finished printout is expected to take over.
    ASSERT_EQ(::chmod(QFile::encodeName(klasse).constData(), 0600), 0);
    DateiverwaltungUa::DBPfad = klasse;
    // With this mask a new file would normally become 0644, so the 0600 expected below can come
    // only from the class file. The variable hides the function of the same name, hence ::umask.
    const mode_t umask = ::umask(022);
    // Mask and path are global to the process. The guard restores them even when an ASSERT leaves
    // the test early.
    const auto zurueck = qScopeGuard([&] {
        ::umask(umask);
        DateiverwaltungUa::DBPfad.clear();
    });
    const QString wichtig = tempPath(QStringLiteral("Wichtig.odt"));
    QFile w(wichtig);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write("Liebe Eltern, ...");
    w.close();
    // The link stands under the very name the printout is to get, and its target has contents, so
    // writing through it would be noticed.
    ASSERT_EQ(::symlink(QFile::encodeName(wichtig).constData(), QFile::encodeName(pdf()).constData()), 0);

    // The messages shown, not the dialogs asked.
    const auto meldungen = [this] {
        // Dialogs without a text leave empty strings in the list; what remains are the messages.
        QStringList texte = dialogs.texts();
        texte.removeAll(QString());
        return texte;
    };
    Druckauftrag a;
    a.vorschau = false;
    a.zeichne = [](Surface& g, int, int w, int h) { testbericht(g, w, h); };
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf();
    EXPECT_FALSE(drucke(a));
    EXPECT_EQ(meldungen(), QStringList{"Die Datei \"bericht.pdf\" konnte nicht geschrieben werden: An ihrer Stelle "
                                       "steht eine Verknüpfung. Durch eine Verknüpfung schreibt das Programm nicht; "
                                       "sie und die Datei, auf die sie zeigt, bleiben unverändert."});
    QFile gelesen(wichtig);
    ASSERT_TRUE(gelesen.open(QIODevice::ReadOnly));
    EXPECT_EQ(gelesen.readAll(), QByteArray("Liebe Eltern, ..."));
    EXPECT_EQ(QFileInfo(pdf()).symLinkTarget(), wichtig);

    // Removes the link itself, not the file it points to, and so frees the name for the second
    // printout.
    ASSERT_TRUE(QFile::remove(pdf()));
    dialogs.log.clear();
    dialogs.printAnswers << true;
    ASSERT_TRUE(drucke(a));
    EXPECT_EQ(meldungen(), QStringList());
    struct stat st;
    // lstat does not follow links, so S_ISREG proves that a real file now stands at the name.
    ASSERT_EQ(::lstat(QFile::encodeName(pdf()).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask 07777 includes the setuid, setgid and sticky bits, so these must be unset as well.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    QFile neu(pdf());
    ASSERT_TRUE(neu.open(QIODevice::ReadOnly));
    EXPECT_TRUE(neu.readAll().startsWith("%PDF"));
    EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral(".kalv*")}, QDir::AllEntries | QDir::Hidden).isEmpty())
        << "no temporary file left beside it";
}

// A printout to a file is drawn into a temporary file of its own, and that
// file is gone afterwards, whether the printout took its name or not (a
// printout holds pupils' data). The open class file is never printed over:
// refused and named before a page is drawn, and it stays byte for byte.
TEST_F(PdfPrint, APrintoutLeavesNoTemporaryFileAndNeverReplacesTheClassFile)
{
    // A folder used by nothing else: whatever lies in it after a printout was left behind by it.
    const QString temporaer = tempPath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temporaer));
    const QByteArray altesTmp = qgetenv("TMPDIR");
    // Qt reads TMPDIR whenever QDir::tempPath is called, so the change takes effect at once; the
    // ASSERT below makes sure of it.
    qputenv("TMPDIR", QFile::encodeName(temporaer));
    const auto zurueck = qScopeGuard([&] { qputenv("TMPDIR", altesTmp); });
    ASSERT_EQ(QDir::tempPath(), temporaer);
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("Klasse 7a"))));
    const QString db = makeClassDb(tempPath(QStringLiteral("Klasse 7a")));
    ASSERT_TRUE(openClassDb(db));
    QFile k(db);
    // Read after openClassDb, so that changes made by opening the database do not count as changes
    // made by printing.
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    const QByteArray klasse = k.readAll();
    k.close();

    // Counts the calls of zeichne, which shows whether a refusal came before the first page was
    // drawn.
    int gezeichnet = 0;
    Druckauftrag a;
    a.vorschau = false;
    a.zeichne = [&gezeichnet](Surface& g, int, int w, int h) {
        ++gezeichnet;
        testbericht(g, w, h);
    };
    // The same job runs against the open class file and then against an ordinary name. The
    // expected results are exact opposites: false with nothing drawn, then true with pages drawn.
    for (const QString& ziel : {db, pdf()}) {
        SCOPED_TRACE(ziel.toStdString());
        dialogs.log.clear();
        gezeichnet = 0;
        dialogs.printAnswers << true;
        dialogs.printOutputFile = ziel;
        const bool klassendatei = ziel == db;
        EXPECT_EQ(drucke(a), !klassendatei);
        EXPECT_EQ(gezeichnet > 0, !klassendatei);
        // Hidden entries are included because temporary names may begin with a dot; without
        // NoDotAndDotDot the list would never be empty.
        EXPECT_EQ(QDir(temporaer).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList())
            << "no temporary file left";
        QStringList meldungen = dialogs.texts();
        meldungen.removeAll(QString());
        if (klassendatei) {
            EXPECT_EQ(meldungen.join('\n'),
                      "Die Datei \"7a.rbd\" wird nicht geschrieben: Sie ist die geöffnete Klassen-Datenbank "
                      "\"7a.rbd\". Über die Klassen-Datenbank, die Dateien neben ihr und ihre Sicherungskopien "
                      "schreibt das Programm nie. Bitte einen anderen Namen wählen.");
        }
    }
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(k.readAll(), klasse);
    // The connection opened before the printouts must still be able to read its tables.
    EXPECT_TRUE(globalsModule::SekIDB.query(QStringLiteral("SELECT * FROM Schueler")).has_value());
}
