// The absence files: one class into the list, all classes into FehlzSch.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"
#include "support/Namensfaelle.h"
#include "support/Unlesbar.h"

#include "absences/FehlzeitenImport.h"
#include "shared/Systemgrund.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

using namespace FehlzeitenImport;
using Fehlzeiten::Summen;

namespace {
// Pupil numbers (SchNummer) in the class database. The file names and name fields written out
// below belong to these numbers, so a change here needs both changed too.
constexpr int kAlbers = 1, kBecker = 2, kBrandt = 3, kDAngelo = 4, kBuelow = 24, kFischer = 6, kGross = 7,
              kMuellerLena = 14, kPeters = 18;

Database& db()
{
    return globalsModule::SekIDB;
}

// A file whose name is spelled in the given encoding.
void datei(const QString& ordner, const QString& name, const QByteArray& inhalt, TextEncoding enc = TextEncoding::Utf8)
{
    // ASSERT leaves only this helper, not the test that called it. The failure is recorded, but
    // the test goes on without the file.
    ASSERT_TRUE(QDir().mkpath(ordner));
    // Only the file name is spelled in enc; the folder keeps the system's spelling, as mkpath
    // created it. The bytes go to fopen as they are, because QFile would encode the name itself.
    // Mode "wb" replaces an earlier file of the same name and leaves "\r\n" untouched.
    const QByteArray pfad = QFile::encodeName(ordner) + '/' + TextCodec::encode(name, enc);
    std::FILE* f = std::fopen(pfad.constData(), "wb");
    ASSERT_NE(f, nullptr) << pfad.constData();
    std::fwrite(inhalt.constData(), 1, size_t(inhalt.size()), f);
    std::fclose(f);
}

// Line 1 as the absence program writes it: the pupil's name and class, then
// the fields from 3 on.
QByteArray zeile(int nr, const char* ab3, const char* klasse = "7a")
{
    // The name comes from the database, so the class must be open before this is called. For
    // example, zeile(kBecker, "1;1;1;1") gives "Becker, Lea;7a;1;1;1;1". No line end is added; a
    // test that needs one puts it into ab3.
    return (globalsModule::SchuelerName3(nr) + QLatin1Char(';') + QLatin1String(klasse) + QLatin1Char(';')).toUtf8() +
           ab3;
}

// Gives the stored totals as "Tage/TageU/Stunden/StundenU", or "keine" when the query fails or
// finds no row. With several rows the one with the lowest rowid counts.
QString summen(int nr, const QString& stufe = QStringLiteral("071"))
{
    const auto rs = db().query(
        QStringLiteral("SELECT rowid, * FROM FehlzSch WHERE SchNummer = ? AND Stufe = ? ORDER BY rowid"), {nr, stufe});
    if (!rs || rs->isEmpty())
        return QStringLiteral("keine");
    QStringList w;
    for (const char* c : {"Tage", "TageU", "Stunden", "StundenU"})
        w << rs->first().text(QLatin1String(c));
    // A fifth part "-" is added only when Versp is null. A row inserted without Versp therefore
    // reads "1/0/2/0/-", and tests that do not care about Versp compare just the left part of the
    // text.
    if (rs->first().isNull(QStringLiteral("Versp")))
        w << QStringLiteral("-");
    return w.join(QLatin1Char('/'));
}
} // namespace

// Base of the tests that read files or table rows. The plain TESTs in between work on values in
// memory and open no class database.
class ImportTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
    }
};

TEST(FehlzeitenDatei, FieldsThreeToSixOfLineOne)
{
    // felder only cuts the line up: blanks around a field go, a field that is not there becomes
    // "", and fields 1 and 2 are not judged ("x" and "y" pass). Whether the line fits the pupil
    // and holds proper counts is decided by the imports.
    const struct {
        const char* zeile;
        Summen summen;
    } faelle[] = {
        {"Fischer;7a;3;1;12;0", {"3", "1", "12", "0"}},
        {"x;y; 2 ;1", {"2", "1", "", ""}},
        {"x;y;2", {"2", "", "", ""}},
        {"x;y;;;;", {"", "", "", ""}},
        {"1;2;3;4;5;6;7;8;9;10;11;12", {"3", "4", "5", "6"}}, // more fields than ever read
        {"", {"", "", "", ""}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(felder(QString::fromUtf8(f.zeile)), f.summen) << f.zeile;
    // Blanks inside both names are dropped, the hyphen stays, and name and first name follow each
    // other without a separator.
    EXPECT_EQ(dateiname(QStringLiteral("von der Heide"), QStringLiteral("Anna-Lena")),
              QStringLiteral("Vers vonderHeideAnna-Lena.txt"));
}

// Which rows of the list a one-class run replaces, and how the question names
// them: only a row holding totals (a cell, or a stored row behind it) whose
// values the file changes; an empty cell counts as 0.
TEST(FehlzeitenDatei, TheRowsAOneClassRunReplaces)
{
    using Fehlzeiten::Werte;
    // The file is compared with what the list shows, not with what is stored. In the first case 4
    // is shown, 3 stored and 2 in the file, so the text says 4 → 2 and adds "nicht gesichert"
    // because 4 was not saved. The hours are 12 on both sides and are left out.
    const struct {
        const char* fall;
        Summen gezeigt;
        // nullopt means no row in the table, which differs from a row of zeros: with empty cells
        // the zeros are named as replaced ("Tage 0 → 2"), while without a row nothing is.
        std::optional<Werte> gespeichert;
        // nullopt stands for a pupil whose file gave no totals; his row keeps its values, so there
        // is nothing to name.
        std::optional<Summen> datei;
        const char* genannt; // "" = not named
    } faelle[] = {
        {"typed over a stored row",
         {"4", "1", "12", ""},
         Werte{3, 1, 12, 0},
         Summen{"2", "0", "12", "0"},
         "A: Tage 4 → 2 (unentsch. 1 → 0); nicht gesichert"},
        {"stored, shown as stored",
         {"3", "", "12", ""},
         Werte{3, 0, 12, 0},
         Summen{"3", "", "6", "1"},
         "A: Stunden 12 → 6 (unentsch. 0 → 1)"},
        {"a stored row of zeros", {"", "", "", ""}, Werte{0, 0, 0, 0}, Summen{"2", "", "", ""}, "A: Tage 0 → 2"},
        {"a cell that is no count", {"x", "", "", ""}, Werte{0, 0, 0, 0}, Summen{"0", "", "", ""}, "A: Tage „x“ → 0"},
        {"empty, no stored row", {"", "", "", ""}, std::nullopt, Summen{"2", "1", "3", "0"}, ""},
        {"the same values", {"2", "", "6", ""}, Werte{2, 0, 6, 0}, Summen{"2", "0", "6", "0"}, ""},
        {"no file", {"2", "", "6", ""}, Werte{2, 0, 6, 0}, std::nullopt, ""},
    };
    for (const auto& f : faelle) {
        EinKlasse e;
        // ersetzt gets along with zeilen alone here. The shown totals, the stored totals and the
        // names run parallel to it, one entry for each row, so all four lists must have the same
        // length and order.
        e.zeilen = {f.datei};
        const auto r = ersetzt(e, {f.gezeigt}, {f.gespeichert}, {QStringLiteral("A")});
        // With one row there is at most one entry. No entry becomes "", which is how the table
        // writes "not named". Days and hours are separate parts of was, joined here by "; ".
        const QString genannt = r.isEmpty() ? QString() : r[0].schueler + QStringLiteral(": ") + r[0].was.join("; ");
        EXPECT_EQ(genannt, QString::fromUtf8(f.genannt)) << f.fall;
    }
}

TEST_F(ImportTest, OneClassIntoTheList)
{
    const QString o = tempPath("Fehlzeiten 7a");
    // The line has more fields than the four totals. Only 5, 4, 7 and 6 may be taken, and nothing
    // of the rest may reach the next pupil's row.
    datei(o, "Vers AlbersJonas.txt", zeile(kAlbers, "5;4;7;6;7;8;9;10;11;12;13\n"));
    datei(o, "Vers D'AngeloMarco.txt", zeile(kDAngelo, "5\r\n1;2;3;4;5;6")); // short line after a long one
    datei(o, "Vers BeckerLea.txt", "\n" + zeile(kBecker, "3;4;5;6"));        // line 1 empty: named, row unchanged
    datei(o, "Vers BrandtTim.txt", "");                                      // no line: row unchanged
    datei(o, "Vers FischerAnnaLena.txt", zeile(kFischer, "2;1;10;0\nweiter"));
    // Both the name of the file and its content are Latin-1 here, so the import has to find the
    // umlaut in a file name that is not UTF-8 and then recognise the pupil in the line.
    datei(o, "Vers MüllerLena.txt", TextCodec::encode("Müller, Lena;7a;1;0;4;1", TextEncoding::WindowsLatin1),
          TextEncoding::WindowsLatin1);
    // The name is there but cannot be read as a file. That must be reported, unlike a pupil who
    // simply has no file.
    ASSERT_TRUE(QDir().mkpath(o + "/Vers GroßPaul.txt")); // a folder in the file's place

    const QList<int> schnu{kAlbers, kBecker, kBrandt, kDAngelo, kFischer, kGross, kMuellerLena, kPeters};
    // Taken before the import, to compare with afterwards.
    const QString fischer = summen(kFischer);
    const EinKlasse e = einKlasse(db(), o, "7a", schnu);
    ASSERT_TRUE(e.ergebnis.erledigt());
    // Checked with ASSERT because the lines below index into the list.
    ASSERT_EQ(e.zeilen.size(), schnu.size());
    EXPECT_EQ(e.zeilen[0], (Summen{"5", "4", "7", "6"}));
    // No value means that the row stays as it is. That is not the same as four empty fields, which
    // would be a value.
    EXPECT_FALSE(e.zeilen[1]);
    EXPECT_FALSE(e.zeilen[2]);
    // The "\r" of the line end must not stick to the 5, and the second line with its six numbers
    // is not read for totals.
    EXPECT_EQ(e.zeilen[3], (Summen{"5", "", "", ""})) << "nothing left over from the line before";
    EXPECT_EQ(e.zeilen[4], (Summen{"2", "1", "10", "0"}));
    EXPECT_FALSE(e.zeilen[5]);
    EXPECT_EQ(e.zeilen[6], (Summen{"1", "0", "4", "1"}));
    EXPECT_FALSE(e.zeilen[7]) << "no file";
    // Only Becker and Groß are reported, in the order of schnu. Brandt's file without any content
    // and Peters without a file leave their rows alone silently.
    ASSERT_EQ(e.unlesbar.size(), 2);
    EXPECT_TRUE(e.unlesbar[0].endsWith("/Vers BeckerLea.txt\" (Becker, Lea) nennt keine Fehlzeiten: Ihre erste "
                                       "Zeile ist leer."))
        << e.unlesbar[0].toStdString();
    EXPECT_TRUE(e.unlesbar[1].contains("/Vers GroßPaul.txt\" ")) << e.unlesbar[1].toStdString();
    EXPECT_TRUE(unlesbarMeldung(e.unlesbar).contains("Vers GroßPaul.txt"));
    // With nothing to report the message is empty, so a caller can tell from the text whether
    // there is something to show.
    EXPECT_EQ(unlesbarMeldung({}), QString());
    EXPECT_EQ(summen(kFischer), fischer) << "nothing is written";
}

// The name field in every spelling other programs save it in.
TEST_F(ImportTest, FilesFromWindowsAndMac)
{
    const QString o = tempPath("Fehlzeiten 7a");
    const struct {
        int nr;
        const char* datei;
        const char* zeile;
    } faelle[] = {{kGross, "Vers GroßPaul.txt", "Groß, Paul;7a;2;1;10;0"},
                  {17, "Vers ÖzdemirZeynep.txt", "Özdemir, Zeynep;7a;2;1;10;0"}};
    // Each spelling overwrites the same file, so every round reads exactly the bytes it has just
    // written.
    for (const auto& p : faelle)
        for (const Fassung& f : fassungen({QString::fromUtf8(p.zeile), "weiter"})) {
            SCOPED_TRACE(f.name + " " + p.datei);
            datei(o, QString::fromUtf8(p.datei), f.bytes);
            const EinKlasse e = einKlasse(db(), o, "7a", {p.nr});
            ASSERT_EQ(e.zeilen.size(), 1);
            EXPECT_EQ(e.zeilen[0], (Summen{"2", "1", "10", "0"}));
            EXPECT_TRUE(e.unlesbar.isEmpty()) << e.unlesbar.join('\n').toStdString();
        }
}

// Runs the import of all classes in its two steps: alleKlassenLesen only reads, so that the user
// can be asked about the rows to be replaced, and alleKlassen reads and writes. The checks go from
// the reading alone to the writing and then to a second reading that finds no difference any more.
TEST_F(ImportTest, AllClassesIntoTheTable)
{
    const QString w = tempPath("Zeugnisse");
    const QString k = w + "/a/b/vers 7A-1"; // two levels down, other letter case
    datei(k, "Vers FischerAnnaLena.txt", zeile(kFischer, "2;1;10;4\n9;9;9;9;9;9"));
    // One field only: the three that are not there are stored as 0, so the row becomes 2/0/0/0.
    datei(k, "Vers D'AngeloMarco.txt", zeile(kDAngelo, "2"));
    datei(k, "Vers AlbersJonas.txt", zeile(kAlbers, "5;4;7;6;7;8;9;10;11;12"));
    datei(k, "Vers BeckerLea.txt", "\n" + zeile(kBecker, "1;1;1;1"));  // line 1 empty: named
    datei(k, "Vers PetersBen.txt", zeile(kPeters, "1;0;2;0"));         // no row yet
    datei(k, "Vers vonBülowCharlotte.txt", zeile(kBuelow, "9;0;0;0")); // stored last, listed under B
    ASSERT_TRUE(QDir().mkpath(k + "/Vers GroßPaul.txt"));
    // Folder names end with the half-year. If the run for half-year 1 took this one, Fischer would
    // end up with 7/7/7/7 instead of 2/1/10/4.
    datei(w + "/Vers 7a-2", "Vers FischerAnnaLena.txt", zeile(kFischer, "7;7;7;7")); // the other half-year
    // Without a row the import has to insert one for Peters instead of changing one.
    ASSERT_TRUE(db().exec("DELETE FROM FehlzSch WHERE SchNummer = ? AND Stufe = '071'", {kPeters}));
    // A pupil of the class in another year group is imported too.
    ASSERT_TRUE(db().exec("UPDATE Schueler SET Jahrgang = '1999' WHERE SchNummer = ?", {kAlbers}));
    // Becker and Groß must keep these values to the end, Fischer only until the writing step.
    const QString becker = summen(kBecker), gross = summen(kGross), fischer = summen(kFischer);

    // Read first, nothing written: the pupils whose stored totals change are
    // named, Peters (no row yet) is not.
    const AlleKlassen gelesen = alleKlassenLesen(db(), w, globalsModule::Jhrg, 1, QStringLiteral("071"));
    ASSERT_TRUE(gelesen.ergebnis.erledigt());
    // Compared between the two steps: reading alone must leave the table as it was.
    EXPECT_EQ(summen(kFischer), fischer);
    QStringList genannt;
    for (const Ersetzfrage::Ersetzt& e : ersetzt(gelesen))
        genannt << e.schueler;
    // In the order of the class's pupil list.
    EXPECT_EQ(genannt, (QStringList{"Albers, Jonas", "v.Bülow, Charlotte", "D'Angelo, Marco", "Fischer, Anna Lena"}));

    const AlleKlassen a = alleKlassen(db(), w, globalsModule::Jhrg, 1, QStringLiteral("071"));
    ASSERT_TRUE(a.ergebnis.erledigt());
    // After the writing, file and table agree for each pupil taken, so the same reading names
    // nobody.
    EXPECT_TRUE(ersetzt(alleKlassenLesen(db(), w, globalsModule::Jhrg, 1, QStringLiteral("071"))).isEmpty())
        << "nothing left to replace";
    EXPECT_EQ(a.klassen, 1) << "7b has no folder and is skipped";
    // Fischer, D'Angelo, Albers, Peters and v.Bülow. Becker and Groß have an entry in the folder
    // but gave no totals and do not count.
    EXPECT_EQ(a.schueler, 5);
    // "2/1/10/4" is eight characters long, the totals with one digit each are seven; the cut
    // leaves out what summen may add for Versp.
    EXPECT_EQ(summen(kFischer).left(8), QStringLiteral("2/1/10/4"));
    EXPECT_EQ(summen(kDAngelo).left(7), QStringLiteral("2/0/0/0"));
    EXPECT_EQ(summen(kAlbers).left(7), QStringLiteral("5/4/7/6"));
    // The whole text is compared here: the inserted row has no Versp, hence the "-" at the end.
    EXPECT_EQ(summen(kPeters), QStringLiteral("1/0/2/0/-"));
    EXPECT_EQ(summen(kBecker), becker);
    EXPECT_EQ(summen(kGross), gross);
    ASSERT_EQ(a.unlesbar.size(), 2);
    // This import names the class after the pupil, since its messages can come from several
    // classes; the import of one class writes "(Becker, Lea)" only.
    EXPECT_TRUE(a.unlesbar[0].endsWith("vers 7A-1/Vers BeckerLea.txt\" (Becker, Lea, Klasse 7a) nennt keine "
                                       "Fehlzeiten: Ihre erste Zeile ist leer."))
        << a.unlesbar[0].toStdString();
    EXPECT_TRUE(a.unlesbar[1].contains("vers 7A-1/Vers GroßPaul.txt")) << a.unlesbar[1].toStdString();
    // The import opens no dialog of its own. What went wrong is in the result, and showing it is
    // left to the caller.
    EXPECT_EQ(dialogs.log.size(), 0);
}

// One table of lines through both imports, which answer each alike. A file
// that gives no totals fails its row: a line 1 without ";" (commas, tabs,
// empty), one that names another pupil or class (a file under his name
// holding another child's line), one without a single count, a field that
// is neither empty nor a count a half-year can hold (184 days, 4416 hours),
// more unexcused than absent. It is named with its pupil, who keeps the
// totals stored (all classes) or shown (one class). A line that names the
// pupil as the lists compare names (letter case, blanks, a decomposed
// umlaut, the particle as the lists show it) is his, and a line at the
// bounds is taken.
TEST_F(ImportTest, OneTableOfLinesAnsweredAlikeByBothImports)
{
    // One folder serves both imports: einKlasse gets it directly, alleKlassen finds it under
    // "Zeugnisse".
    const QString k = tempPath("Zeugnisse") + "/Vers 7a-1";
    // Pupils stored with the particle as the lists show it.
    ASSERT_TRUE(db().exec("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang) VALUES "
                          "(46, 'v.d. Heide', 'Jonas', 'M', '7a', ?), (47, 'v.d.Heide', 'Ole', 'M', '7a', ?)",
                          {globalsModule::Jhrg, globalsModule::Jhrg}));
    const struct {
        int nr;
        const char* datei;
        const char* zeile;
        // A part of the expected message is enough, as it is searched for within the text. Where
        // several fields are bad, the message lists them all, as the line with "inf", "nan" and
        // "x" shows.
        const char* grund; // nullptr: taken
    } faelle[] = {
        {kFischer, "Vers FischerAnnaLena.txt", "Fischer, Anna Lena;7a;184;184;4416;4416", nullptr},
        {8, "Vers vonderHeideAnna-Lena.txt", "von der Heide, Anna-Lena;7a;1;0;2;0", nullptr},
        {24, "Vers vonBülowCharlotte.txt", "v.Bülow, Charlotte;7A;3;0;2;0", nullptr},
        {46, "Vers vdHeideJonas.txt", "v.d.Heide, Jonas;7a;2;0;1;0", nullptr},
        {47, "Vers vdHeideOle.txt", "von der Heide, Ole;7a;1;1;1;1", nullptr},
        {27, "Vers WeißJan.txt", " WEISS ,  jan ;7a;4;0;2;0", nullptr},
        {kMuellerLena, "Vers MüllerLena.txt", "Mu\xCC\x88ller, Lena;7a;5;0;2;0", nullptr},
        {kAlbers, "Vers AlbersJonas.txt", "Albers, Jonas;7a;1e300;0;1;0", "Tage „1e300“ (möglich: 0 bis 184)."},
        {kBecker, "Vers BeckerLea.txt", "Becker, Lea;7a;12abc;0;1;0", "Tage „12abc“"},
        {kBrandt, "Vers BrandtTim.txt", "Brandt, Tim;7a;2;3.5;1;0", "unentschuldigte Tage „3.5“"},
        {kDAngelo, "Vers D'AngeloMarco.txt", "D'Angelo, Marco;7a;-5;0;1;0", "Tage „-5“"},
        {kGross, "Vers GroßPaul.txt", "Groß, Paul;7a;2;0;99999999999;0",
         "Stunden „99999999999“ (möglich: 0 bis 4416)."},
        {11, "Vers KrämerJörg.txt", "Krämer, Jörg;7a;inf;nan;x",
         "Tage „inf“ (möglich: 0 bis 184), unentschuldigte Tage „nan“ (möglich: 0 bis 184), Stunden „x“ (möglich: "
         "0 bis 4416)."},
        {kPeters, "Vers PetersBen.txt", "Peters, Ben;7a;185;0;4417;0",
         "Tage „185“ (möglich: 0 bis 184), Stunden „4417“"},
        {5, "Vers DemirElif.txt", "Demir, Elif,7a,4,1,1,0",
         "nennt keine Fehlzeiten: In ihrer ersten Zeile steht kein „;“ zwischen den Feldern."},
        {9, "Vers HoffmannLuca.txt", "Hoffmann, Luca\t7a\t4\t1\t1\t0", "steht kein „;“"},
        {10, "Vers KayaEmre.txt", "\r\nKaya, Emre;7a;4;1;1;0", "nennt keine Fehlzeiten: Ihre erste Zeile ist leer."},
        {12, "Vers LangeMia.txt", "Lange, Mia;7a;2;5;1;0",
         "nennt mehr unentschuldigte Fehlzeiten als Fehlzeiten: Tage 2, davon unentschuldigt 5."},
        {16, "Vers NeumannFinn.txt", "Neumann, Finn;7a;2;1;3;7", ": Stunden 3, davon unentschuldigt 7."},
        {19, "Vers RichterClara.txt", "Richter, Clara;7a;;1", ": Tage 0, davon unentschuldigt 1."},
        // Another child's line under the pupil's name.
        {20, "Vers SchäferNoah.txt", "Becker, Lea;7b;9;0;9;0",
         "nennt einen anderen Schüler: „Becker, Lea“, Klasse „7b“."},
        {15, "Vers MüllerFelix.txt", "Müller, Lena;7a;9;0;9;0",
         "nennt einen anderen Schüler: „Müller, Lena“, Klasse „7a“."},
        {23, "Vers VogelLeon.txt", "Vogel Leon;7a;9;0;9;0", "nennt einen anderen Schüler: „Vogel Leon“"},
        {21, "Vers SchulzEmma.txt", "Schulz, Emma;7b;9;0;9;0", "nennt eine andere Klasse: „7b“ statt „7a“."},
        {22, "Vers ÜckertOle.txt", ";;9;0;9;0", "nennt keinen Schüler: Das erste Feld ihrer ersten Zeile ist leer."},
        {25, "Vers VonderauMax.txt", "Vonderau, Max;;9;0;9;0",
         "nennt keine Klasse: Das zweite Feld ihrer ersten Zeile ist leer."},
        // No count at all: no absence line.
        {26, "Vers WagnerHannah.txt", "Wagner, Hannah;7a;;;;",
         "nennt keine Fehlzeiten: Die Felder 3 bis 6 ihrer ersten Zeile sind leer."},
        {28, "Vers ZimmermannMarie.txt", "Zimmermann, Marie;7a",
         "nennt keine Fehlzeiten: Die Felder 3 bis 6 ihrer ersten Zeile sind leer."},
    };
    // Filled in the order of the table, so that zeilen[i] belongs to faelle[i] further down.
    QList<int> nummern;
    // What each pupil has before the import. No accepted line of the table holds 5, 1, 7, 2, so
    // totals that were kept and totals that were taken cannot be confused.
    const QString gespeichert = QStringLiteral("5/1/7/2/-");
    qsizetype abgelehnt = 0;
    for (const auto& f : faelle) {
        datei(k, QString::fromUtf8(f.datei), f.zeile);
        nummern << f.nr;
        abgelehnt += f.grund ? 1 : 0;
        // Deleting first leaves exactly one row for each pupil, whether or not the class database
        // had one.
        ASSERT_TRUE(db().exec("DELETE FROM FehlzSch WHERE SchNummer = ? AND Stufe = '071'", {f.nr}));
        ASSERT_TRUE(db().exec("INSERT INTO FehlzSch (SchNummer, Stufe, Tage, Tageu, Stunden, StundenU) "
                              "VALUES (?, '071', 5, 1, 7, 2)",
                              {f.nr}));
    }
    // Serves the results of both imports. The number of messages must equal the number of refused
    // lines, so a file reported twice or a message about anything else fails as well.
    const auto genannt = [&](const QStringList& unlesbar) {
        EXPECT_EQ(unlesbar.size(), abgelehnt);
        for (const auto& f : faelle) {
            // The text stops after the name without a closing bracket, because one import goes on
            // with ")" and the other with ", Klasse 7a)".
            const QString anfang =
                "Die Datei \"" + k + "/" + QString::fromUtf8(f.datei) + "\" (" + globalsModule::SchuelerName3(f.nr);
            const bool da =
                std::any_of(unlesbar.begin(), unlesbar.end(), [&](const QString& u) { return u.startsWith(anfang); });
            // Works in both directions: a refused file must be named, and an accepted one must not
            // be.
            EXPECT_EQ(da, f.grund != nullptr) << f.datei << "\n" << unlesbar.join('\n').toStdString();
            if (f.grund) {
                // Pupil and reason are looked for in the same message. Searched separately, a
                // reason given for another pupil would pass too.
                EXPECT_TRUE(std::any_of(unlesbar.begin(), unlesbar.end(), [&](const QString& u) {
                    return u.startsWith(anfang) && u.contains(QString::fromUtf8(f.grund));
                })) << f.datei;
            }
        }
    };

    // One class: the refused rows stay as the list showed them.
    const EinKlasse e = einKlasse(db(), k, "7a", nummern);
    ASSERT_TRUE(e.ergebnis.erledigt());
    ASSERT_EQ(e.zeilen.size(), nummern.size());
    for (int i = 0; i < nummern.size(); ++i) {
        const auto& f = faelle[i];
        if (f.grund) {
            EXPECT_FALSE(e.zeilen[i]) << f.zeile;
        } else {
            // An accepted line is handed over as felder cuts it, as text. For Fischer that is 184,
            // 184, 4416 and 4416, the upper bounds themselves.
            EXPECT_EQ(e.zeilen[i], felder(QString::fromUtf8(f.zeile))) << f.zeile;
        }
    }
    genannt(e.unlesbar);

    // All classes: the stored totals stay.
    const AlleKlassen a = alleKlassen(db(), tempPath("Zeugnisse"), globalsModule::Jhrg, 1, QStringLiteral("071"));
    ASSERT_TRUE(a.ergebnis.erledigt());
    // 28 lines, of which 21 are refused, leave 7 pupils.
    EXPECT_EQ(a.schueler, std::size(faelle) - abgelehnt);
    for (const auto& f : faelle) {
        const Summen s = felder(QString::fromUtf8(f.zeile));
        // Comparing with the joined fields works because each accepted line has all four counts.
        // An accepted line with an empty field would be stored as 0 but read "" here, so it would
        // need its own expected value.
        EXPECT_EQ(summen(f.nr), f.grund ? gespeichert : QStringList(s.begin(), s.end()).join('/') + "/-") << f.zeile;
    }
    genannt(a.unlesbar);
    // The 7 is written out in the text, so another accepted line in the table changes this
    // sentence too.
    EXPECT_TRUE(abschluss(a).startsWith("Für 7 Schüler aus 1 Klasse wurden Fehlzeiten übernommen.\n\n"
                                        "Übergangen wurden:\nDie Datei \""))
        << abschluss(a).toStdString();
}

// Two pupils whose names give one file name (a class from before such names
// were refused): the file is taken for neither, by either import, and named
// once.
TEST_F(ImportTest, AFileTwoPupilsNamesGiveIsTakenForNeither)
{
    // The particle "v." becomes "von" in the file name and blanks are dropped, so "v.Bülow" and
    // "vonBülow" both lead to "Vers vonBülowCharlotte.txt".
    ASSERT_TRUE(db().exec("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang) VALUES "
                          "(48, 'vonBülow', 'Charlotte', 'W', '7a', ?)",
                          {globalsModule::Jhrg}));
    const QString k = tempPath("Zeugnisse") + "/Vers 7a-1";
    // The line names pupil 24 just as the lists show her. Even so it is not used to decide between
    // the two.
    datei(k, QStringLiteral("Vers vonBülowCharlotte.txt"), "v.Bülow, Charlotte;7a;3;0;2;0");
    // A pupil with a file of his own in the same folder shows that the rest of the class is still
    // imported.
    datei(k, QStringLiteral("Vers AlbersJonas.txt"), zeile(kAlbers, "4;1;6;2"));
    const QString vorher24 = summen(24), vorher48 = summen(48);
    const QString genannt = QStringLiteral("„") + k +
                            QStringLiteral("/Vers vonBülowCharlotte.txt“ kann zu v.Bülow, Charlotte oder vonBülow, "
                                           "Charlotte gehören");

    const EinKlasse e = einKlasse(db(), k, "7a", {kAlbers, 24, 48});
    ASSERT_TRUE(e.ergebnis.erledigt());
    EXPECT_TRUE(e.zeilen[0]);
    EXPECT_FALSE(e.zeilen[1]);
    EXPECT_FALSE(e.zeilen[2]);
    // Two rows without totals but one message: unlesbar goes by file here and does not run
    // parallel to zeilen.
    ASSERT_EQ(e.unlesbar.size(), 1) << e.unlesbar.join('\n').toStdString();
    EXPECT_TRUE(e.unlesbar[0].startsWith(genannt)) << e.unlesbar[0].toStdString();

    const AlleKlassen a = alleKlassen(db(), tempPath("Zeugnisse"), globalsModule::Jhrg, 1, QStringLiteral("071"));
    ASSERT_TRUE(a.ergebnis.erledigt());
    EXPECT_EQ(a.schueler, 1);
    // Neither pupil's stored state may change, whether she had totals before or no row at all.
    EXPECT_EQ(summen(24), vorher24);
    EXPECT_EQ(summen(48), vorher48);
    ASSERT_EQ(a.unlesbar.size(), 1) << a.unlesbar.join('\n').toStdString();
    EXPECT_TRUE(a.unlesbar[0].startsWith(genannt)) << a.unlesbar[0].toStdString();
}

// The one message at the end of "alle Klassen", in plain German.
TEST(FehlzeitenAbschluss, SaysHowManyPupilsOfHowManyClassesAndWhatWasPassedOver)
{
    // Puts a result together by hand, so that the wording can be checked without files. ordner
    // holds the folder names that were looked for; the message needs them when not one was found.
    const auto lauf = [](int klassen, int mit, int schueler, QStringList unlesbar = {}, QStringList abgelehnt = {}) {
        AlleKlassen a;
        a.ordner = QStringList{"Vers 7a-1", "Vers 7b-1"};
        a.klassen = klassen;
        a.klassenMitSchuelern = mit;
        a.schueler = schueler;
        a.unlesbar = unlesbar;
        a.abgelehnt = abgelehnt;
        return a;
    };
    AlleKlassen fehler = lauf(2, 2, 30);
    // The counts say 30 pupils, yet the message must say that nothing was taken: after a failure
    // the counts do not matter.
    fehler.ergebnis = Ergebnis::fehler("Datenbankfehler: kaputt");
    // klassen counts folders found and klassenMitSchuelern the classes that gave totals. Two
    // folders without totals give the short sentence; no folder at all adds the names that were
    // looked for.
    const struct {
        const char* name;
        AlleKlassen a;
        const char* meldung;
    } faelle[] = {
        {"eine", lauf(1, 1, 1), "Für 1 Schüler aus 1 Klasse wurden Fehlzeiten übernommen."},
        {"mehrere", lauf(2, 2, 27), "Für 27 Schüler aus 2 Klassen wurden Fehlzeiten übernommen."},
        {"keiner", lauf(2, 0, 0), "Es wurden keine Fehlzeiten übernommen."},
        {"kein Ordner", lauf(0, 0, 0),
         "Es wurden keine Fehlzeiten übernommen: Im gewählten Verzeichnis fand sich keiner der Ordner „Vers 7a-1“, "
         "„Vers 7b-1“."},
        {"übergangen", lauf(1, 1, 3, {"Die Datei \"a\" …", "Die Datei \"b\" …"}, {"x, Eva (7a)"}),
         "Für 3 Schüler aus 1 Klasse wurden Fehlzeiten übernommen.\n\nÜbergangen wurden:\nDie Datei \"a\" …\n"
         "Die Datei \"b\" …"},
        {"Datenbankfehler", fehler, "Datenbankfehler: kaputt\n\nEs wurden keine Fehlzeiten übernommen."},
    };
    for (const auto& f : faelle) {
        // The names refused for their file names end with the shared message.
        const QString m = abschluss(f.a);
        // The parts of the message are separated by an empty line. With refused names the first
        // two parts, the count and the skipped files, are compared here and the rest below. This
        // fits a case that has both; one with refused names but no skipped files would need
        // another cut.
        EXPECT_EQ(f.a.abgelehnt.isEmpty() ? m : m.section("\n\n", 0, 1), QString::fromUtf8(f.meldung)) << f.name;
        if (!f.a.abgelehnt.isEmpty()) {
            EXPECT_EQ(m.section("\n\n", 2), globalsModule::DateinamenAbgelehnt(f.a.abgelehnt));
        }
    }
    // With a single folder name the sentence changes from "keiner der Ordner" to "kein Ordner".
    AlleKlassen einer = lauf(0, 0, 0);
    einer.ordner = QStringList{"Vers 7a-1"};
    EXPECT_EQ(abschluss(einer),
              "Es wurden keine Fehlzeiten übernommen: Im gewählten Verzeichnis fand sich kein Ordner „Vers 7a-1“.");
}

// One walk finds 7b's folder inside this year's 7a folder. 7a's folder is
// there twice (last year's beside this year's; a link is not walked): which
// holds the totals only the teacher knows, so 7a is passed over and both
// folders are named.
TEST_F(ImportTest, AClassWhoseFolderIsThereTwiceIsPassedOverAndBothNamed)
{
    const QString w = tempPath("Zeugnisse");
    datei(w + "/2025-26 alt/Vers 7a-1", "Vers FischerAnnaLena.txt", zeile(kFischer, "1;1;1;1"));
    datei(w + "/2026-27/Vers 7a-1", "Vers FischerAnnaLena.txt", zeile(kFischer, "9;0;9;0"));
    // Lies inside a class's folder, so the walk must go on below a folder it has already
    // recognised.
    datei(w + "/2026-27/Vers 7a-1/Vers 7b-1", "Vers BeckerLea.txt", zeile(kBecker, "5;0;6;0", "7b"));
    // If the walk followed the link, it would meet everything below "2026-27" a second time. 7b
    // would then be there twice as well and be passed over, and 7a would be listed with a third
    // path.
    ASSERT_TRUE(QFile::link(w + "/2026-27", w + "/0 Verweis"));
    // Puts Becker into 7b, since the class in the second field of the line has to match the
    // pupil's class.
    ASSERT_TRUE(db().exec("UPDATE Schueler SET Klasse = '7b' WHERE SchNummer = ?", {kBecker}));
    const QString fischer = summen(kFischer);

    const AlleKlassen a = alleKlassen(db(), w, globalsModule::Jhrg, 1, QStringLiteral("071"));
    // A folder found twice is no failure of the run; the other classes are still written.
    ASSERT_TRUE(a.ergebnis.erledigt());
    // Neither 1/1/1/1 nor 9/0/9/0 may arrive, so no folder wins by its place or by its name.
    EXPECT_EQ(summen(kFischer), fischer);
    EXPECT_EQ(summen(kBecker).left(7), QStringLiteral("5/0/6/0"));
    EXPECT_EQ(abschluss(a), "Für 1 Schüler aus 1 Klasse wurden Fehlzeiten übernommen.\n\n"
                            "Den Ordner dieser Klassen gibt es im gewählten Verzeichnis mehrmals; welcher gilt, ist "
                            "nicht zu erkennen, daher wurden sie übergangen:\n7a: \"" +
                                w + "/2025-26 alt/Vers 7a-1\", \"" + w + "/2026-27/Vers 7a-1\"");

    // With no other class taken, the summary does not say no folder was found.
    ASSERT_TRUE(QDir(w + "/2026-27/Vers 7a-1/Vers 7b-1").removeRecursively());
    EXPECT_TRUE(abschluss(alleKlassen(db(), w, globalsModule::Jhrg, 1, QStringLiteral("071")))
                    .startsWith("Es wurden keine Fehlzeiten übernommen.\n\nDen Ordner dieser Klassen gibt es"));
}

// The summary counts the classes that gave totals, not the folders found.
TEST_F(ImportTest, TheSummaryCountsOnlyClassesThatGaveTotals)
{
    const QString w = tempPath("Zeugnisse");
    // The folder of 7a is found, but its only file names class 7b and is refused, so 7a gives no
    // totals.
    datei(w + "/Vers 7a-1", "Vers FischerAnnaLena.txt", zeile(kFischer, "9;0;9;0", "7b")); // not 7a's
    datei(w + "/Vers 7b-1", "Vers BeckerLea.txt", zeile(kBecker, "5;0;6;0", "7b"));
    ASSERT_TRUE(db().exec("UPDATE Schueler SET Klasse = '7b' WHERE SchNummer = ?", {kBecker}));
    const AlleKlassen a = alleKlassen(db(), w, globalsModule::Jhrg, 1, QStringLiteral("071"));
    ASSERT_TRUE(a.ergebnis.erledigt());
    // Two folders were found and one class is counted. The part after the empty line, which names
    // the refused file, is left out of the comparison.
    EXPECT_EQ(abschluss(a).section("\n\n", 0, 0), "Für 1 Schüler aus 1 Klasse wurden Fehlzeiten übernommen.");
}

// A folder that cannot be listed is no folder without files: the class's
// folder in the one-class import, any folder the walk of "alle Klassen" meets
// (a class's folder may lie in it). Named with why; nothing is taken.
TEST_F(ImportTest, AFolderThatCannotBeListedIsNamedAndNothingTaken)
{
    const QString w = tempPath("Zeugnisse");
    const QString k = w + "/2026-27/Vers 7a-1";
    datei(k, "Vers FischerAnnaLena.txt", zeile(kFischer, "9;0;9;0"));
    // This folder can be read and its file fits, so it shows below whether one folder that cannot
    // be listed holds back the whole run.
    datei(w + "/Vers 7b-1", "Vers BeckerLea.txt", zeile(kBecker, "5;0;6;0", "7b"));
    ASSERT_TRUE(db().exec("UPDATE Schueler SET Klasse = '7b' WHERE SchNummer = ?", {kBecker}));
    const QString fischer = summen(kFischer), becker = summen(kBecker);
    for (int fehler : kListenfehler) {
        SCOPED_TRACE(fehler);
        const QString grund = Systemgrund::text(fehler);
        {
            // Lives to the end of the block, so this disturbance is over before the cases for all
            // classes begin.
            const UnlesbarerOrdner g("Vers 7a-1", fehler);
            const EinKlasse e = einKlasse(db(), k, "7a", {kFischer});
            EXPECT_EQ(e.ergebnis.grund(), "Der Ordner \"" + k + "\" kann nicht gelesen werden: " + grund +
                                              "\n\nEs wurden keine Fehlzeiten geladen.");
            // After a failure the list is empty and not one empty entry for each pupil, so a
            // caller must look at ergebnis before using an index.
            EXPECT_TRUE(e.zeilen.isEmpty());
        }
        // The class's folder, a folder above it, the chosen one itself.
        const struct {
            const char* gestoert;
            // The full path expected in the message. The folder disturbed is given by its name
            // alone, which occurs once in this tree.
            QString pfad;
        } wege[] = {{"Vers 7a-1", k}, {"2026-27", w + "/2026-27"}, {"Zeugnisse", w}};
        for (const auto& [ordner, pfad] : wege) {
            const UnlesbarerOrdner g(ordner, fehler);
            const AlleKlassen a = alleKlassen(db(), w, globalsModule::Jhrg, 1, QStringLiteral("071"));
            // A folder that cannot be searched may hide a class's folder, or a second one of the
            // same class, so the run fails as a whole instead of just skipping it.
            EXPECT_TRUE(a.ergebnis.fehlgeschlagen());
            EXPECT_EQ(abschluss(a), "Nicht alle Ordner im gewählten Verzeichnis konnten durchsucht werden; in ihnen "
                                    "kann ein Ordner einer Klasse liegen:\nDer Ordner \"" +
                                        pfad + "\" kann nicht gelesen werden: " + grund +
                                        "\n\nEs wurden keine Fehlzeiten übernommen.");
            EXPECT_EQ(summen(kFischer), fischer);
            // Becker's file could be read in the first two cases, yet nothing of it is stored: it
            // is all classes or none.
            EXPECT_EQ(summen(kBecker), becker);
        }
    }
}

TEST_F(ImportTest, EachPupilByTheStoredNameAndAPathIsSkippedAndNamed)
{
    // The pupils of namensFaelle() must be in the table before either import can look them up by
    // number.
    ASSERT_TRUE(namensSchuelerEinfuegen());
    const QString w = tempPath("Zeugnisse");
    const QString k = w + "/Vers 7a-1";
    QList<int> nummern;
    // Each accepted pupil gets his own number as his days, so number 50 would have "50;0;1;0".
    // Totals that land on the wrong pupil are noticed at once; the numbers must stay within the
    // 184 days the import accepts.
    for (const NamensFall& f : namensFaelle()) {
        nummern << f.nummer;
        if (f.abgelehnt())
            koeder(k + "/Vers " + globalsModule::NameFuerSchDat(f.name, f.vorname)); // "Vers /geheim/xEva.txt"
        else
            datei(k, "Vers " + f.datei,
                  (f.name + ", " + f.vorname + ";7a;").toUtf8() + QByteArray::number(f.nummer) + ";0;1;0");
    }
    const EinKlasse e = einKlasse(db(), k, "7a", nummern);
    ASSERT_EQ(e.zeilen.size(), nummern.size());
    for (int i = 0; i < nummern.size(); ++i) {
        if (namensFaelle()[i].abgelehnt())
            EXPECT_FALSE(e.zeilen[i]);
        else
            EXPECT_EQ(e.zeilen[i], (Summen{QString::number(nummern[i]), "0", "1", "0"}));
    }
    // A name that cannot serve as a file name goes into abgelehnt, not into unlesbar, since no
    // file was read for it. For all classes the same name is followed by the class in brackets.
    EXPECT_EQ(e.abgelehnt, QStringList{"../../../geheim/x, Eva"});
    EXPECT_TRUE(e.unlesbar.isEmpty());

    const AlleKlassen a = alleKlassen(db(), w, globalsModule::Jhrg, 1, QStringLiteral("071"));
    ASSERT_TRUE(a.ergebnis.erledigt());
    EXPECT_EQ(a.schueler, 4);
    // For the refused pupil no row is created either, not even one of zeros.
    for (const NamensFall& f : namensFaelle())
        EXPECT_TRUE(summen(f.nummer).startsWith(f.abgelehnt() ? "keine" : QString::number(f.nummer) + "/0/1/0"))
            << f.name.toStdString();
    EXPECT_EQ(a.abgelehnt, QStringList{"../../../geheim/x, Eva (7a)"});
}

TEST_F(ImportTest, AllClassesRollBackAtTheFirstFailure)
{
    const QString w = tempPath("Zeugnisse");
    datei(w + "/Vers 7a-1", "Vers FischerAnnaLena.txt", zeile(kFischer, "2;1;10;4"));
    datei(w + "/Vers 7a-1", "Vers PetersBen.txt", zeile(kPeters, "1;0;2;0"));
    // Peters has no row, so storing his totals takes an INSERT, which the trigger below aborts. An
    // UPDATE does not set it off.
    ASSERT_TRUE(db().exec("DELETE FROM FehlzSch WHERE SchNummer = ? AND Stufe = '071'", {kPeters}));
    ASSERT_TRUE(db().exec("CREATE TRIGGER kaputt BEFORE INSERT ON FehlzSch BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    const QString fischer = summen(kFischer);
    const AlleKlassen a = alleKlassen(db(), w, globalsModule::Jhrg, 1, QStringLiteral("071"));
    ASSERT_TRUE(a.ergebnis.fehlgeschlagen());
    // Only the beginning is fixed by the import; what follows comes from the database.
    EXPECT_TRUE(a.ergebnis.grund().startsWith("Datenbankfehler: "));
    // Fischer's file was in order. That his old totals are still there shows that one failure
    // undoes the whole run.
    EXPECT_EQ(summen(kFischer), fischer);
    EXPECT_EQ(summen(kPeters), QStringLiteral("keine"));
}

TEST_F(ImportTest, TheDemoClassFilesFitTheDemoClass)
{
    const QString demo = QStringLiteral(KALV_PROGRAM_DIR "/DemoKlasse");
    // The half-year chooses the folder ("Vers 7a-1" or "Vers 7a-2") and, through stufe, the row:
    // "071" or "072".
    for (int hj : {1, 2}) {
        const QString stufe = QStringLiteral("07%1").arg(hj);
        const AlleKlassen a = alleKlassen(db(), demo, globalsModule::Jhrg, hj, stufe);
        ASSERT_TRUE(a.ergebnis.erledigt());
        EXPECT_EQ(a.klassen, 1);
        EXPECT_GE(a.schueler, 18) << "most pupils have a file";
        // Each demo file that is found must name its pupil and hold proper counts. A pupil without
        // a file is not reported.
        EXPECT_TRUE(a.unlesbar.isEmpty());
    }
    // summen reads "071" unless told otherwise, so these are the totals of the first round; the
    // second wrote its own under "072".
    EXPECT_EQ(summen(kFischer).left(8), QStringLiteral("3/1/12/0"));
    const EinKlasse e = einKlasse(db(), demo + "/Vers 7a-1", "7a", {kDAngelo, kGross, kMuellerLena});
    // The same files through the import of one class, in the order of the numbers given and as
    // text instead of stored values.
    EXPECT_EQ(e.zeilen, (QList<std::optional<Summen>>{Summen{"1", "0", "4", "0"}, Summen{"4", "1", "7", "0"},
                                                      Summen{"5", "0", "9", "1"}}));
}
