/*
 * Checks how a competence grid file becomes a KompetenzRaster, from parsing its text to finding it
 * on disk. The first tests pass text to lese(), mostly through lies(); the RasterDateiTest ones
 * write files and call RasterDatei::KompetenzenLesen(), which searches folders and may ask by
 * dialog; the last one parses the shipped grids. Entries sit in one flat list, where competence l
 * of area k has the index 8 * (k - 1) + l; titles and level labels are also read from index 1. The
 * folder tests share the global DateiverwaltungUa::OrdnKompetenzen and set it before reading.
 */
#include "support/Fixtures.h"
#include "support/Kodierungen.h"

#include "competence/KompetenzRaster.h"
#include "competence/RasterDatei.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/TextCodec.h"

#include <QDir>
#include <QFile>

using namespace KompetenzRasterLeser;

namespace {
// Parses into a fresh grid on each call. This matters because lese() keeps some values of the grid
// it is given, so a reused one could show results of an earlier text. The default file name gives
// the grid kind "zTest".
KompetenzRaster lies(const QString& text, const QString& name = QStringLiteral("KompetenzTest.txt"))
{
    KompetenzRaster r;
    lese(name, text, r);
    return r;
}

// Areas 1 to 3 are present and area 4 is left out, so both filled and empty slots can be checked.
// Only area 2 names a salutation, which leaves area 1 with the default one. The hyphen, the
// semicolon and "z.B." in 1.1 have to survive, as the entry ends at "--" and not at other
// punctuation.
const char* kBeispiel = "Mein Raster\n"
                        "Raster: 5\n"
                        "Texte: a, b, c, d, e\n"
                        "Schule: Lindenhof\n"
                        "Überschrift: Stufen\n"
                        "1.0 Erster Bereich\n"
                        "1.1 - eins; z.B. hier --\n"
                        "1.2 zwei --\n"
                        "2.0 Zweiter Bereich (Anrede für: Du)\n"
                        "2.1 drei --\n"
                        "3.0 Dritter\n"
                        "3.1 vier --\n"
                        "3.2 fünf --\n";
} // namespace

// The kind is what follows "Kompeten" up to the first dot: "KompetenzIVK.txt" gives "zIVK" and
// "KompetenzX.alt.txt" gives "zX". Names holding "KompetenzenFueb", in capital or small letters
// and with other text around it, give the fixed kind "Fueb" instead of "zenFueb". Without
// "Kompeten", or with nothing after it, the kind is empty.
TEST(KompetenzRasterLeser, GridKindFromFileName)
{
    const std::pair<const char*, const char*> faelle[] = {
        {"KompetenzIVK.txt", "zIVK"},
        {"KompetenzenFueb.txt", "Fueb"},
        {"Kompetenzen7.txt", "zen7"},
        {"alte kompetenzenfueb 2019.txt", "Fueb"},
        {"Komp.txt", ""},
        {"Kompeten", ""},
        {"KompetenzX.alt.txt", "zX"},
        {"Kompetenzen7", "zen7"},
    };
    for (const auto& [name, art] : faelle)
        EXPECT_EQ(kompArt(QString::fromUtf8(name)), QString::fromUtf8(art)) << name;
}

TEST(KompetenzRasterLeser, ReadsEveryElement)
{
    const KompetenzRaster r = lies(QString::fromUtf8(kBeispiel));
    EXPECT_EQ(r.KompArt, "zTest");
    EXPECT_EQ(r.Kompetenzname, "Mein Raster");
    EXPECT_EQ(r.SkalaAnz, 5);
    // Labels count from 1, so a level is its own index; mid(1, 5) skips the unused slot 0.
    EXPECT_EQ(r.KompetenzSkala.mid(1, 5), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(r.Schule, "Lindenhof");
    EXPECT_EQ(r.Kompueberschrift, "Stufen");
    EXPECT_EQ(r.KompetenzTitel[1], "Erster Bereich");
    EXPECT_EQ(r.KompetenzAnrede[1], QString::fromUtf8("Der Schüler/die Schülerin"));
    // The title keeps the blank before "(Anrede"; the salutation skips "(Anrede" and five characters.
    EXPECT_EQ(r.KompetenzTitel[2], "Zweiter Bereich ");
    EXPECT_EQ(r.KompetenzAnrede[2], "Du");
    // An entry keeps its marker and the blank before "--".
    EXPECT_EQ(r.kompetenz[1], "1.1 - eins; z.B. hier ");
    EXPECT_EQ(r.kompetenz[2], "1.2 zwei ");
    // 2.1 is 8 * 1 + 1 = 9, and 3.2 below is 8 * 2 + 2 = 18.
    EXPECT_EQ(r.kompetenz[9], "2.1 drei ");
    EXPECT_EQ(r.kompetenz[18], QString::fromUtf8("3.2 fünf "));
    EXPECT_TRUE(r.KompetenzTitel[4].isEmpty());
    // 8 * 3 + 1 = 25 is the first entry of area 4, which the sample does not have.
    EXPECT_TRUE(r.kompetenz[25].isEmpty());
}

TEST(KompetenzRasterLeser, LineEndsGiveTheSameGrid)
{
    const QString lf = QString::fromUtf8(kBeispiel);
    const KompetenzRaster a = lies(lf);
    for (const QString& ende : {QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        // Each round changes its own copy of the "\n" text, so the second line end is not applied
        // to text that was already converted.
        QString t = lf;
        t.replace(QLatin1Char('\n'), ende);
        const KompetenzRaster b = lies(t);
        EXPECT_EQ(b.Kompetenzname, a.Kompetenzname);
        EXPECT_EQ(b.KompetenzSkala, a.KompetenzSkala);
        EXPECT_EQ(b.Schule, a.Schule);
        EXPECT_EQ(b.KompetenzTitel, a.KompetenzTitel);
        EXPECT_EQ(b.kompetenz, a.kompetenz);
    }
}

// The labels after "Texte:" set the number of levels: "Raster: 4" with "p, q, r" gives 3. Empty
// labels at the end do not count, and from the seventh on they are dropped. If "Raster:" is
// missing or no label is left, the five standard levels starting with "sehr schwach" apply. A
// missing "Überschrift:" gives the standard heading, a missing "Schule:" an empty school.
TEST(KompetenzRasterLeser, LevelsAndHeaderVariants)
{
    struct Fall {
        const char* name;
        const char* text;
        int skalaAnz;
        const char* ersteStufe;
        const char* gridName;
        const char* schule;
        const char* ueberschrift;
    };
    const Fall faelle[] = {
        {"without Raster: standard levels, name before the character ahead of 1.0",
         "Deutsch 7\nTexte: x, y\n1.0 A\n1.1 t --", 5, "sehr schwach", "Deutsch 7\nTexte: x, y", "",
         "Ausprägung der Kompetenz"},
        {"the number of labels decides, not the digit", "N\nRaster: 4\nTexte: p, q, r\nSchule: S\n1.0 A", 3, "p", "N",
         "S", "Ausprägung der Kompetenz"},
        {"one trailing comma", "N\nRaster:\nTexte: p, q, r, s,\nSchule: S\n1.0 A", 4, "p", "N", "S",
         "Ausprägung der Kompetenz"},
        {"two trailing empty labels", "N\nRaster:\nTexte: p, q, r, s, , \nSchule: S\n1.0 A", 4, "p", "N", "S",
         "Ausprägung der Kompetenz"},
        {"labels on the line after the key", "N\nRaster:\nTexte:\np, q\nSchule: S\n1.0 A", 2, "p", "N", "S",
         "Ausprägung der Kompetenz"},
        {"markers in small letters", "N\nraster: 5\ntexte: p, q\nschule: S\nüberschrift: U\n1.0 A", 2, "p", "N", "S",
         "U"},
        {"a second Schule: is ignored", "N\nRaster:\nTexte: p\nSchule: S\nÜberschrift: U\n1.0 A Schule: X", 1, "p", "N",
         "S", "U"},
        {"more than six labels: the first six", "N\nRaster:\nTexte: 1,2,3,4,5,6,7,8\nSchule: S\n1.0 A", 6, "1", "N",
         "S", "Ausprägung der Kompetenz"},
        {"no label at all: standard levels", "N\nRaster:\nTexte:\nSchule: S\n1.0 A", 5, "sehr schwach", "N", "S",
         "Ausprägung der Kompetenz"},
        {"Raster: without Texte:", "N\nRaster: 5\n1.0 A", 5, "sehr schwach", "N", "", "Ausprägung der Kompetenz"},
        {"school line up to 1.0 without Überschrift:", "N\nRaster:\nTexte: p\nSchule:  Haus am See \n1.0 A", 1, "p",
         "N", "Haus am See", "Ausprägung der Kompetenz"},
    };
    for (const Fall& f : faelle) {
        const KompetenzRaster r = lies(QString::fromUtf8(f.text));
        QString name = QString::fromUtf8(f.gridName);
        // The parsed name holds its inner line breaks as "\r", so the expected one is converted to
        // match. This affects only the first case, whose name spans two lines.
        name.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        EXPECT_EQ(r.SkalaAnz, f.skalaAnz) << f.name;
        EXPECT_EQ(r.KompetenzSkala[1], QString::fromUtf8(f.ersteStufe)) << f.name;
        EXPECT_EQ(r.Kompetenzname, name) << f.name;
        EXPECT_EQ(r.Schule, QString::fromUtf8(f.schule)) << f.name;
        EXPECT_EQ(r.Kompueberschrift, QString::fromUtf8(f.ueberschrift)) << f.name;
    }
}

// A gap or a surplus marker must not shift the other entries, because each one is stored by its
// number and not by its place in the text.
TEST(KompetenzRasterLeser, MissingAndExtraMarkers)
{
    QString t = QStringLiteral("N\n1.0 A\n");
    for (int k = 1; k <= 2; ++k) {
        if (k == 2)
            t += QStringLiteral("2.0 B\n");
        // The loop goes to 9 although an area has eight slots: 2.9 would land on 8 * 1 + 9 = 17,
        // the slot of 3.1, which has to stay empty. 2.5 is left out, so slot 8 + 5 = 13 is empty
        // while 12 and 14 keep their own texts.
        for (int l = 1; l <= 9; ++l)
            if (!(k == 2 && l == 5))
                t += QStringLiteral("%1.%2 Text %1 %2 --\n").arg(k).arg(l);
    }
    t += QStringLiteral("5.0 Fünfter\n5.1 nie --\n");
    const KompetenzRaster r = lies(t);
    EXPECT_TRUE(r.kompetenz[13].isEmpty());
    EXPECT_EQ(r.kompetenz[12], "2.4 Text 2 4 ");
    EXPECT_EQ(r.kompetenz[14], "2.6 Text 2 6 ");
    // 1.8 ends at its own "--", so the surplus 1.9 line does not run into it.
    EXPECT_EQ(r.kompetenz[8], "1.8 Text 1 8 ");
    EXPECT_TRUE(r.kompetenz[17].isEmpty()); // "1.9" is no marker of area 3
    EXPECT_EQ(r.KompetenzTitel[2], "B");
    EXPECT_TRUE(r.KompetenzTitel[3].isEmpty());

    // No "--" after a competence: the entry runs to the end; no k.1: the title is its line.
    const KompetenzRaster o = lies(QStringLiteral("N\n1.0 Nur Titel\n2.0 B\n2.1 offen"));
    EXPECT_EQ(o.KompetenzTitel[1], "Nur Titel");
    EXPECT_EQ(o.kompetenz[9], "2.1 offen");
}

// An empty text still renews the grid kind, which comes from the file name, and clears heading,
// titles, salutations and entries. Name, levels and school stay from the file read before, so a
// reused grid can hold values of two files.
TEST(KompetenzRasterLeser, EmptyFileKeepsNameLevelsAndSchool)
{
    KompetenzRaster r;
    lese(QStringLiteral("KompetenzTest.txt"), QString::fromUtf8(kBeispiel), r);
    lese(QStringLiteral("KompetenzLeer.txt"), QString(), r);
    EXPECT_EQ(r.KompArt, "zLeer");
    EXPECT_EQ(r.Kompetenzname, "Mein Raster");
    EXPECT_EQ(r.SkalaAnz, 5);
    EXPECT_EQ(r.Schule, "Lindenhof");
    EXPECT_TRUE(r.Kompueberschrift.isEmpty());
    EXPECT_TRUE(r.KompetenzTitel[1].isEmpty());
    EXPECT_TRUE(r.KompetenzAnrede[2].isEmpty());
    EXPECT_TRUE(r.kompetenz[1].isEmpty());
}

class RasterDateiTest : public KalvTest {
protected:
    // WriteOnly truncates an existing file, so the same name can be written again. The file is
    // closed when the helper returns, and a test can read it at once. A failed ASSERT_TRUE leaves
    // only this helper; the calling test goes on.
    void schreibe(const QString& ordner, const QString& name, const QByteArray& inhalt)
    {
        QDir().mkpath(ordner);
        QFile f(QDir(ordner).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
};

TEST_F(RasterDateiTest, LooksInReadingFolderThenConfiguredFolderThenAsks)
{
    const QByteArray inhalt = "Aus dem Ordner\nRaster:\nTexte: p\nSchule: S\n1.0 A\n1.1 x --";
    const QString gitter = tempPath("Gitter");
    schreibe(gitter, "Kompetenzen7.txt", inhalt);

    // Not in the reading folder: the configured grid folder is tried first.
    DateiverwaltungUa::OrdnKompetenzen = gitter;
    KompetenzRaster r;
    ASSERT_TRUE(RasterDatei::KompetenzenLesen("Kompetenzen7.txt", r));
    EXPECT_EQ(r.Kompetenzname, "Aus dem Ordner");
    // An empty log proves that the file was found without asking the user.
    EXPECT_TRUE(dialogs.log.isEmpty());

    // Nowhere known: the folder dialog; the picked folder is read.
    DateiverwaltungUa::OrdnKompetenzen.clear();
    // The answer has to be queued before the call, since the chooser opens inside
    // KompetenzenLesen().
    dialogs.answer(gitter);
    KompetenzRaster r2;
    ASSERT_TRUE(RasterDatei::KompetenzenLesen("Kompetenzen7.txt", r2));
    EXPECT_EQ(r2.KompArt, "zen7");
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].kind, "folder");
    EXPECT_EQ(dialogs.log[0].text, "Ordner 'Kompetenzraster'");
    EXPECT_EQ(dialogs.log[0].buttons, QStringList{"Ordner 'Kompetenzraster'"}) << "the chooser's action button";

    // Cancelled: the message, and the grid stays as it was.
    KompetenzRaster r3 = r2;
    EXPECT_FALSE(RasterDatei::KompetenzenLesen("KompetenzFehlt.txt", r3));
    EXPECT_TRUE(dialogs.asked("Ordner 'Kompetenzraster' nicht gefunden."));
    EXPECT_EQ(r3.KompArt, "zen7");
    EXPECT_EQ(r3.kompetenz[1], "1.1 x ");

    // The reading folder wins over the configured one.
    schreibe(RasterDatei::leseOrdner(), "Kompetenzen7.txt", "Im Programm\nRaster:\nTexte: p\n1.0 A");
    DateiverwaltungUa::OrdnKompetenzen = gitter;
    ASSERT_TRUE(RasterDatei::KompetenzenLesen("Kompetenzen7.txt", r));
    // Both folders now hold a "Kompetenzen7.txt"; the differing first lines tell which one was
    // read.
    EXPECT_EQ(r.Kompetenzname, "Im Programm");
}

// The same lines must give the same grid in every byte version that fassungen() supplies. Reading
// goes through KompetenzenLesen(), so the decoding of the file is tested along with the parser;
// the umlauts would show a wrong character set.
TEST_F(RasterDateiTest, GridFilesFromWindowsAndMac)
{
    const QString gitter = tempPath("Gitter");
    DateiverwaltungUa::OrdnKompetenzen = gitter;
    for (const Fassung& f :
         fassungen({kSatz, "Raster: 5", "Texte: a, b, c, d, e", "Schule: Lindenhof", "1.0 Größe", "1.1 Äpfel --"})) {
        SCOPED_TRACE(f.name);
        schreibe(gitter, "Kompetenzen7.txt", f.bytes);
        KompetenzRaster r;
        ASSERT_TRUE(RasterDatei::KompetenzenLesen("Kompetenzen7.txt", r));
        EXPECT_EQ(r.Kompetenzname, kSatz);
        EXPECT_EQ(r.KompetenzTitel[1], QStringLiteral("Größe"));
        EXPECT_EQ(r.kompetenz[1], QStringLiteral("1.1 Äpfel "));
    }
}

// The shipped grids read completely and fit the demo database's grid kinds.
TEST(KompetenzRasterDemo, ShippedGridsAreComplete)
{
    // KALV_PROGRAM_DIR must expand to a string literal, because it is joined with the folder name
    // at compile time.
    const QDir ordner(QStringLiteral(KALV_PROGRAM_DIR "/Kompetenzraster"));
    struct Erwartet {
        const char* datei;
        const char* art;
        int bereiche;
    };
    for (const Erwartet& e : {Erwartet{"KompetenzenFueb.txt", "Fueb", 4}, Erwartet{"Kompetenzen7.txt", "zen7", 4},
                              Erwartet{"KompetenzenMathe7.txt", "zenMathe7", 4}}) {
        QFile f(ordner.filePath(QString::fromUtf8(e.datei)));
        // A missing file ends the whole test, so the grids after it are not checked in that run.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.datei;
        const QByteArray bytes = f.readAll();
        KompetenzRaster r;
        lese(QString::fromUtf8(e.datei), TextCodec::decodeImport(bytes), r);
        EXPECT_EQ(r.KompArt, QString::fromUtf8(e.art));
        EXPECT_FALSE(r.Kompetenzname.isEmpty()) << e.datei;
        EXPECT_EQ(r.SkalaAnz, 5) << e.datei;
        for (int k = 1; k <= e.bereiche; ++k) {
            EXPECT_FALSE(r.KompetenzTitel[k].isEmpty()) << e.datei << " " << k;
            // Slots 1, 9, 17 and 25 must be filled, each with its own marker. Later slots may be
            // empty, as an area can have fewer than eight competences.
            EXPECT_TRUE(r.kompetenz[8 * (k - 1) + 1].startsWith(QStringLiteral("%1.1 ").arg(k))) << e.datei << k;
            for (int l = 1; l <= 8; ++l) {
                const QString t = r.kompetenz[8 * (k - 1) + l];
                // Each entry is its own competence: no other marker ran into it.
                EXPECT_TRUE(t.isEmpty() || t.startsWith(QStringLiteral("%1.%2 ").arg(k).arg(l)))
                    << e.datei << t.toStdString();
                // startsWith() sees only the beginning of an entry. This check finds one that ran
                // on into the next area, such as an entry of area 1 containing "2.0".
                EXPECT_FALSE(t.contains(QStringLiteral("%1.0").arg(k + 1))) << e.datei << t.toStdString();
            }
        }
    }
}
