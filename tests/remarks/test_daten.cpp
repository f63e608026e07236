// Loading and saving a pupil's remarks on a keyed class database.
#include "remarks/Bausteinliste.h"
#include "remarks/BemerkungenDaten.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Ueberschreiben.h"

#include "shared/ClassDatabase.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>

using BemText::Abschnitte;

namespace {
constexpr int kDAngelo = 4; // no row in 071
constexpr int kBecker = 2;  // a row with three empty sections in 071
constexpr int kAlbers = 1;

// Counts the rows by plain SQL, past BemDaten, so that a duplicate row would show. A failed query
// gives -1 and cannot pass for "no row".
int zeilen(int n, const QString& stufe)
{
    auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT rowid FROM ZBemerkung WHERE SchNummer = ? AND Stufe = ?"), {n, stufe});
    return rs ? rs->size() : -1;
}
} // namespace

class BemDatenTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        // The row states noted at the pupil constants hold for stage 071 only, so another current
        // stage would make the tests meaningless.
        ASSERT_EQ(globalsModule::stufe, QStringLiteral("071"));
    }
};

TEST_F(BemDatenTest, OneRowPerPupilAndStageTextSurvivesUnchanged)
{
    ASSERT_EQ(zeilen(kDAngelo, "071"), 0);
    // Without a value it stands for "no row when loaded", which is true for this pupil.
    BemDaten::Zeile geladen;
    // Quotes, a semicolon with SQL behind it and a blank line must all come back as plain text.
    const Abschnitte a{QStringLiteral("Marco spielt \"Schach\" – und 'Go'."),
                       QStringLiteral("Förderkurs; DROP TABLE x;--"),
                       QStringLiteral("Erste Zeile\n\nÄußerst fleißig.\nLetzte Zeile")};
    ASSERT_TRUE(BemDaten::speichern(kDAngelo, "071", a, geladen));
    EXPECT_EQ(zeilen(kDAngelo, "071"), 1);
    EXPECT_EQ(BemDaten::lesen(kDAngelo, "071").zeile, a);

    Abschnitte b = a;
    b.s1 = QStringLiteral("  neu \n");
    // The same geladen is passed again without reloading. No question appears, so the first save
    // must have brought it up to date with the row it wrote.
    ASSERT_TRUE(BemDaten::speichern(kDAngelo, "071", b, geladen));
    EXPECT_EQ(zeilen(kDAngelo, "071"), 1);
    // Blanks and line ends around a section are cut off on saving.
    EXPECT_EQ(BemDaten::lesen(kDAngelo, "071").zeile->s1, QStringLiteral("neu"));
    // Other stage codes and pupils are not touched.
    EXPECT_EQ(zeilen(kDAngelo, "072"), 1);
    // No row is an empty optional, not a set of three empty sections.
    EXPECT_FALSE(BemDaten::lesen(kDAngelo, "062").zeile.has_value());
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(BemDatenTest, LegacyFileOnlyWithoutARow)
{
    const QString ordner = tempPath(QStringLiteral("Bem 7a-1"));
    QDir().mkpath(ordner);
    globalsModule::BemOrdner = ordner;
    const QString text =
        QStringLiteral("Bemerkungen (z.B. Neigungskurse):\r\nSchach-AG\r\n\r\nBemerkungen zu den "
                       "Noten:\r\n\r\nBericht zur individuellen Lernentwicklung:\r\nZeile 1\r\nZeile 2\r\n");
    // The file name is the last name followed directly by the first name, with the apostrophe
    // kept.
    ASSERT_TRUE(TextCodec::writeFile(QDir(ordner).filePath(QStringLiteral("D'AngeloMarco.txt")), text).erledigt());
    ASSERT_TRUE(TextCodec::writeFile(QDir(ordner).filePath(QStringLiteral("BeckerLea.txt")), text).erledigt());

    const auto a = BemDaten::ladeSchueler(kDAngelo, "071").abschnitte;
    ASSERT_TRUE(a.has_value());
    // The headings split the file into sections and are not part of them. The middle section has
    // nothing under its heading and comes back empty, and CRLF inside the third becomes \n.
    EXPECT_EQ(*a, (Abschnitte{QStringLiteral("Schach-AG"), QString(), QStringLiteral("Zeile 1\nZeile 2")}));
    EXPECT_EQ(zeilen(kDAngelo, "071"), 0); // nothing written by loading

    // A pupil with a row never reaches the file, even with three empty sections.
    EXPECT_EQ(BemDaten::ladeSchueler(kBecker, "071").abschnitte, Abschnitte{});

    // Without the folder no file is looked for and nothing is reported.
    globalsModule::BemOrdner = tempPath(QStringLiteral("fehlt"));
    EXPECT_FALSE(BemDaten::ladeSchueler(kDAngelo, "071").abschnitte.has_value());
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(BemDatenTest, DatabaseErrorRollsBackWithMessage)
{
    // Dropping the table makes both the save and the later read fail for real.
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DROP TABLE ZBemerkung")));
    BemDaten::Zeile geladen;
    EXPECT_FALSE(BemDaten::speichern(kDAngelo, "071", Abschnitte{QStringLiteral("a"), {}, {}}, geladen));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Datenbankfehler: ")));
    // The table gone is no "no row".
    EXPECT_TRUE(BemDaten::lesen(kDAngelo, "071").ergebnis.fehlgeschlagen());
}

// Another program (a second connection to the file) saves the remarks of the
// pupil this window loaded, before this window saves them.
TEST_F(BemDatenTest, ChangedSinceLoadingIsOverwrittenOnlyWhenTheTeacherSaysSo)
{
    // A second connection to the same database file plays the other program; its changes bypass
    // everything this window remembers.
    Database b;
    ASSERT_EQ(b.open(globalsModule::SekIDB.path(), ClassDatabase::key()), Database::OpenResult::Ok);
    const Abschnitte hier{QString(), QString(), QStringLiteral("Text von A")};
    for (const auto& f : kUeberschreibAntworten) {
        SCOPED_TRACE(f.antwort);
        dialogs.log.clear();
        // Loaded anew in each round, since the round before may have left a different text in the
        // row.
        BemDaten::Zeile geladen = BemDaten::ladeSchueler(kBecker, "071").zeile;
        // The answer is part of the text so that each round writes something new. An unchanged
        // text would count as no change and bring no question.
        const QString vonB = QStringLiteral("Text von B vor ") + QString::fromUtf8(f.antwort);
        ASSERT_TRUE(b.exec(QStringLiteral("UPDATE ZBemerkung SET BemEntw = ? WHERE SchNummer = ? AND Stufe = '071'"),
                           {vonB, kBecker}));
        dialogs.answer(QString::fromUtf8(f.antwort));
        EXPECT_EQ(BemDaten::speichern(kBecker, "071", hier, geladen), f.gespeichert);
        // After cancelling, the text of the other program must still be there; after overwriting,
        // this window's text.
        EXPECT_EQ(BemDaten::lesen(kBecker, "071").zeile->s3, f.gespeichert ? hier.s3 : vonB);
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Die Bemerkungen von Becker, Lea wurden geändert, seit sie hier "
                                                      "geladen wurden (in einem anderen Programm oder Fenster)."));
        EXPECT_EQ(dialogs.log[0].buttons, (QStringList{QStringLiteral("Überschreiben"), QStringLiteral("Abbrechen")}));
        EXPECT_EQ(zeilen(kBecker, "071"), 1);

        // Cancelled, the next save asks again; overwritten, it asks no more.
        dialogs.answer(QStringLiteral("Abbrechen"));
        // After a cancel geladen still holds the old state, so the question comes again and is
        // cancelled again: false, two log entries. After overwriting, geladen matches the row and
        // the save passes without a question: true, one entry.
        EXPECT_EQ(BemDaten::speichern(kBecker, "071", hier, geladen), f.gespeichert);
        EXPECT_EQ(dialogs.log.size(), f.gespeichert ? 1 : 2);
    }
}

TEST_F(BemDatenTest, OtherRowsOrTheSameTextAskNothing)
{
    Database b;
    ASSERT_EQ(b.open(globalsModule::SekIDB.path(), ClassDatabase::key()), Database::OpenResult::Ok);
    // Both pupils are loaded before the other connection writes, so their remembered states are
    // older than its changes.
    BemDaten::Zeile becker = BemDaten::ladeSchueler(kBecker, "071").zeile;
    BemDaten::Zeile dangelo = BemDaten::ladeSchueler(kDAngelo, "071").zeile;
    ASSERT_FALSE(dangelo.has_value());
    // Another pupil, and another half-year of the same pupil.
    ASSERT_TRUE(
        b.exec(QStringLiteral("INSERT INTO ZBemerkung (SchNummer, Stufe, BemNeig) VALUES (?, '071', 'B')"), {kAlbers}));
    ASSERT_TRUE(
        b.exec(QStringLiteral("UPDATE ZBemerkung SET BemNeig = 'B' WHERE SchNummer = ? AND Stufe = '072'"), {kBecker}));
    // The same text as the one saved here.
    ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO ZBemerkung (SchNummer, Stufe, BemNeig, BemNoten, BemEntw) VALUES "
                                      "(?, '071', 'gleich', '', '')"),
                       {kDAngelo}));
    // The changes for Albers and for Becker's stage 072 do not matter: only the row of this pupil
    // and this stage is compared.
    EXPECT_TRUE(BemDaten::speichern(kBecker, "071", Abschnitte{QStringLiteral("A"), {}, {}}, becker));
    // There was no row when this pupil was loaded, but there is one now. As it already holds the
    // text to be saved, nothing would be lost and no question is needed.
    EXPECT_TRUE(BemDaten::speichern(kDAngelo, "071", Abschnitte{QStringLiteral("gleich"), {}, {}}, dangelo));
    EXPECT_TRUE(dialogs.log.isEmpty()) << qPrintable(dialogs.texts().join('\n'));
    // The save must not add a second row next to the one from the other connection.
    EXPECT_EQ(zeilen(kDAngelo, "071"), 1);
}

TEST_F(BemDatenTest, ShippedDemoContentReads)
{
    const QString programm = QStringLiteral(KALV_PROGRAM_DIR);
    for (const char* name : {"Neigung.txt", "Leistung.txt"}) {
        SCOPED_TRACE(name);
        Bausteinliste l;
        ASSERT_TRUE(BemBibliothek::lesen(programm + QStringLiteral("/Textvorlagen"), QLatin1String(name), l));
        // Reading adds three free slots behind the blocks of the file; without them n is the
        // number of blocks.
        const int n = l.box.size() - 3;
        EXPECT_GE(n, 5);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(Bausteinliste::nummer(l.box[i]), i + 1);
            // Only the first five blocks must hold XYZ, the mark that is replaced by the first
            // name on inserting; later ones may go without it.
            EXPECT_TRUE(l.zeilen[i].text.contains(QStringLiteral("XYZ")) || i > 4) << l.box[i].toStdString();
        }
    }
    globalsModule::BemOrdner = programm + QStringLiteral("/DemoKlasse/Bem 7a-1");
    // The remark file is read only for a pupil without a row, as D'Angelo is in 071.
    for (int n : {kDAngelo, 6, 10}) {
        SCOPED_TRACE(n);
        const auto a = BemDaten::ladeSchueler(n, "071").abschnitte;
        // Stops here if nothing was loaded, as the lines below dereference the optional.
        ASSERT_TRUE(a.has_value());
        EXPECT_FALSE(a->s1.isEmpty());
        EXPECT_FALSE(a->s3.isEmpty());
        EXPECT_FALSE(a->s3.contains(QStringLiteral("Vermerke")));
    }
    EXPECT_TRUE(dialogs.log.isEmpty());
}
