// Building-block category files: the blocks of a file, which folder items are
// categories, and the places of the category buttons.
#include "remarks/Bausteine.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"

#include "shared/TextCodec.h"

#include <QDir>
#include <QFile>

namespace {
// Decodes each literal as UTF-8 so that umlauts compare correctly. L({""}) is a list with one
// empty string, not an empty list; the tests below rely on that difference.
QStringList L(std::initializer_list<const char*> s)
{
    QStringList r;
    for (const char* t : s)
        r << QString::fromUtf8(t);
    return r;
}
} // namespace

TEST(BausteineLesen, BlocksOverEveryLineEnd)
{
    for (const char* ende : {"\r", "\n", "\r\n"}) {
        const QString e = QString::fromLatin1(ende);
        // A bare line end would be invisible in a failure message, so the trace shows it as hex,
        // such as 0d0a for "\r\n".
        SCOPED_TRACE(e.toUtf8().toHex().toStdString());
        // The blank after the marker's colon belongs to the block, the line end in front of the
        // next marker or at the end of the text does not.
        EXPECT_EQ(Bausteine::bloecke(QStringLiteral("B1: Eins.") + e + QStringLiteral("B2: Zwei.") + e),
                  L({" Eins.", " Zwei."}));
        // A block over several lines keeps its inner line ends as "\n".
        EXPECT_EQ(Bausteine::bloecke(QStringLiteral("B1: XYZ arbeitet sorgfältig.") + e +
                                     QStringLiteral("Die Hefte sind ordentlich.") + e + e +
                                     QStringLiteral("B2: Zwei.")),
                  L({" XYZ arbeitet sorgfältig.\nDie Hefte sind ordentlich.", " Zwei."}));
    }
}

TEST(BausteineLesen, MarkersAndEdges)
{
    // Markers count in any case and with blanks before the digit or the colon. A block starts
    // right behind the colon, so "B1 :a" gives "a" without a blank. The search goes for the next
    // number only: after B1 it looks for B2 and passes over "B12:", which stays in block 1.
    // Without a B1 there are no blocks at all, while a bare "B1:" gives one empty block.
    struct Fall {
        const char* text;
        QStringList bloecke;
    } faelle[] = {
        {"B1: Eins. B2: Zwei.", L({" Eins.", " Zwei."})},
        {"B1: a B2: b b3: c", L({" a", " b", " c"})},
        {"B1: a B2: b B 3 : c", L({" a", " b", " c"})},
        {"B1 :a B 2: b B3 : c", L({"a", " b", " c"})},
        // Numbering stops at a gap: block 2 runs on to the end.
        {"B1: a B2: b B4: d", L({" a", " b B4: d"})},
        // A heading colon before the first marker is no block start.
        {"Arbeitsverhalten:\nB1: Eins.\nB2: Zwei.", L({" Eins.", " Zwei."})},
        // Only a marker with its colon ends a block.
        {"B1: Niveau B2 erreicht. B2: Zwei.", L({" Niveau B2 erreicht.", " Zwei."})},
        {"B1: a B12: b B2: c", L({" a B12: b", " c"})},
        {"Text ohne Marke: nichts.", {}},
        {"", {}},
        {"B2: nur zwei", {}},
        {"B1:", L({""})},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(Bausteine::bloecke(QString::fromUtf8(f.text)), f.bloecke);
    }
}

TEST(BausteineLesen, EncodingFollowsTheCodeElseTheBytes)
{
    // The literal is split after \xfc and \xdf because a hex escape takes in every hex digit that
    // follows: the b of "ber" and the last e would become part of the escape.
    const QByteArray latin1("B1: \xc4rger \xfc"
                            "ber Gr\xf6\xdf"
                            "e.");
    EXPECT_EQ(Bausteine::bloecke(latin1, QStringLiteral("Windows")), L({" Ärger über Größe."}));
    EXPECT_EQ(Bausteine::bloecke(latin1, QStringLiteral("win")), L({" Ärger über Größe."}));
    const QStringList erwartet{" " + kSatz, QStringLiteral(" Übung")};
    // Every encoded version of the same two lines must give the same blocks, whether the code is
    // empty or names UTF-8.
    for (const Fassung& f : fassungen({"B1: " + kSatz, QStringLiteral("B2: Übung")})) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Bausteine::bloecke(f.bytes, QString()), erwartet);
        EXPECT_EQ(Bausteine::bloecke(f.bytes, QStringLiteral("UTF-8")), erwartet);
    }
}

// A category file's text goes into a report text as a paste would.
TEST(BausteineLesen, ControlCharactersAsPasted)
{
    // The tab becomes a blank, while the other control characters vanish without leaving one: "b",
    // two of them and " c" give "b c". The splits before e and f keep these letters out of the hex
    // escapes.
    const QByteArray bytes("B1: a\tb\x0c\x0b c\x1b d \xe2\x80\xae"
                           "e\xe2\x81\xa6"
                           "f\r\nB2: g");
    EXPECT_EQ(Bausteine::bloecke(bytes, QString()), L({" a b c d ef", " g"}));
}

// Composing: one blank between blocks, none in front of the first.
TEST(BausteineZusammensetzen, OneBlankBetweenBlocks)
{
    // White space at the start of a block is dropped, line ends included, and one blank is put in
    // unless the text is empty or already ends in a blank or line end. So "Eins." and " \n
    // Zwei.\nDrei." give "Eins. Zwei.\nDrei.", with the inner line end kept. A block of blanks
    // adds nothing, not even the joining blank.
    const struct {
        const char *text, *block, *erwartet;
    } faelle[] = {
        {"", " Eins.", "Eins."},
        {"Eins.", " Zwei.", "Eins. Zwei."},
        {"Eins.", "Zwei.", "Eins. Zwei."},
        {"Eins. ", " Zwei.", "Eins. Zwei."},
        {"Eins.\n", " Zwei.", "Eins.\nZwei."},
        {"Eins.", " \n Zwei.\nDrei.", "Eins. Zwei.\nDrei."},
        {"Eins.", "  ", "Eins."},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Bausteine::angefuegt(QString::fromUtf8(f.text), QString::fromUtf8(f.block)),
                  QString::fromUtf8(f.erwartet))
            << f.text << "|" << f.block;
}

TEST(BausteineKategorien, CaptionsWithoutTheEnding)
{
    // Only ".txt" at the very end goes, in any case; other endings such as ".1" or ".bak" stay. A
    // name that is nothing but ".txt" is kept, as its caption would otherwise be empty.
    const struct {
        const char *name, *beschriftung;
    } faelle[] = {
        {"Arbeitsverhalten.txt", "Arbeitsverhalten"},
        {"Lob.TXT", "Lob"},
        {"Projekte", "Projekte"},
        {"Noten 5.1", "Noten 5.1"},
        {"Alt.txt.bak", "Alt.txt.bak"},
        {".txt", ".txt"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Bausteine::beschriftung(QString::fromUtf8(f.name)), QString::fromUtf8(f.beschriftung)) << f.name;
}

TEST(BausteineKategorien, NameRuleAndOrder)
{
    // Five of the nine names remain. The order ignores case and files Ü under U: by plain
    // character codes "ordnung.txt" would come after "Verhalten.txt", and "Übungen.txt" last.
    const QStringList namen =
        L({"Verhalten.txt", "Sozial-Texte.txt", "Übungen.txt", ".DS_Store", "Alt_Arbeitsverhalten.txt",
           "Arbeitsverhalten.txt", "STORE.txt", "ordnung.txt", "Projekte"});
    EXPECT_EQ(Bausteine::kategorien(namen),
              L({"Arbeitsverhalten.txt", "ordnung.txt", "Projekte", "Übungen.txt", "Verhalten.txt"}));
}

class BausteineOrdner : public KalvTest {};

TEST_F(BausteineOrdner, FolderItemsAndReading)
{
    const QString ordner = tempPath(QStringLiteral("Verhalten"));
    // mkpath also creates the missing parent, so this one call makes the folder that the files
    // below are written into.
    QDir().mkpath(ordner + QStringLiteral("/Projekte"));
    ASSERT_TRUE(
        TextCodec::writeFile(ordner + QStringLiteral("/Verhalten.txt"), QStringLiteral("B1: Eins.\r\n")).erledigt());
    ASSERT_TRUE(
        TextCodec::writeFile(ordner + QStringLiteral("/Alt_Verhalten.txt"), QStringLiteral("B1: Alt")).erledigt());
    ASSERT_TRUE(TextCodec::writeFile(ordner + QStringLiteral("/.versteckt"), QStringLiteral("B1: x")).erledigt());
    // A subfolder is listed like a file, so callers must expect a category that cannot be read as
    // blocks.
    EXPECT_EQ(Bausteine::kategorienIn(ordner), L({"Projekte", "Verhalten.txt"}));
    // A folder that does not exist gives an empty list, the same as one without categories.
    EXPECT_TRUE(Bausteine::kategorienIn(tempPath(QStringLiteral("fehlt"))).isEmpty());

    // One list serves all the reads below, so that the blocks of the successful read are still in
    // it when the later ones fail.
    QStringList bloecke;
    EXPECT_TRUE(Bausteine::lesen(ordner, QStringLiteral("Verhalten.txt"), QString(), bloecke).erledigt());
    EXPECT_EQ(bloecke, L({" Eins."}));

    // A folder or a missing file: the blocks stay.
    const Ergebnis ordnerKnopf = Bausteine::lesen(ordner, QStringLiteral("Projekte"), QString(), bloecke);
    EXPECT_TRUE(ordnerKnopf.fehlgeschlagen());
    EXPECT_EQ(ordnerKnopf.grund(), QStringLiteral("\"Projekte\" ist ein Ordner, keine Bausteindatei."));
    // A missing file is reported as nichtsGefunden() and a folder as fehlgeschlagen() with its
    // reason, which lets a caller word the two messages differently.
    EXPECT_TRUE(Bausteine::lesen(ordner, QStringLiteral("Weg.txt"), QString(), bloecke).nichtsGefunden());
    EXPECT_EQ(bloecke, L({" Eins."}));
}

TEST(BausteineKnoepfe, ThreeRowsThenTwoColumnsFromTheBottom)
{
    // Indices 0 to 23 fill three rows of eight, 96 apart across and 25 down: 15 is column 7 of row
    // 1, so x = 18 + 7 * 96 = 690 and y = 12 + 25 = 37. From 24 on, columns of three run upwards,
    // at x = 787 and then 883: 24 sits at y = 62, 26 at y = 12.
    struct Fall {
        int i, x, y;
    } faelle[] = {{0, 18, 12},   {7, 690, 12},  {8, 18, 37},   {15, 690, 37}, {16, 18, 62},
                  {23, 690, 62}, {24, 787, 62}, {26, 787, 12}, {27, 883, 62}, {29, 883, 12}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.i);
        EXPECT_EQ(Bausteine::knopfPlatz(f.i), QRect(f.x, f.y, 95, 22));
    }
    // Places exist for 0 to 29; the first index beyond them gives a null rectangle.
    EXPECT_TRUE(Bausteine::knopfPlatz(30).isNull());
}

TEST(BausteineDemo, ShippedCategoriesRead)
{
    // The macro is a string literal joined to the path at compile time, so the test reads the
    // program's own folder, and adding or renaming a category there means changing the list below.
    const QString ordner = QStringLiteral(KALV_PROGRAM_DIR "/Bausteine/Verhalten");
    EXPECT_EQ(Bausteine::kategorienIn(ordner),
              L({"Arbeitsverhalten.txt", "Lernentwicklung.txt", "Sozialverhalten.txt", "Verhalten.txt"}));
    for (const QString& name : Bausteine::kategorienIn(ordner)) {
        SCOPED_TRACE(name.toStdString());
        QStringList bloecke;
        // A failed read ends the test here, since the checks below need the blocks it delivers.
        ASSERT_TRUE(Bausteine::lesen(ordner, name, QString(), bloecke).erledigt());
        EXPECT_GE(bloecke.size(), 4);
        // The first character shows that the cut came right behind the colon, the last that no
        // line end or blank was left on the block.
        for (const QString& b : bloecke)
            EXPECT_TRUE(b.startsWith(QLatin1Char(' ')) && b.endsWith(QLatin1Char('.'))) << b.toStdString();
    }
}

TEST(BausteineKnoepfe, StripedRows)
{
    // Even rows are tinted and odd ones white; with the flag set, row 0 turns white too.
    EXPECT_EQ(Bausteine::zeilenFarbe(0, false), QColor(0xFF, 0xEB, 0xE8));
    EXPECT_EQ(Bausteine::zeilenFarbe(2, false), QColor(0xFF, 0xEB, 0xE8));
    EXPECT_EQ(Bausteine::zeilenFarbe(1, false), QColor(Qt::white));
    EXPECT_EQ(Bausteine::zeilenFarbe(0, true), QColor(Qt::white));
}
