// Loading and saving the absence totals of table FehlzSch.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Ueberschreiben.h"

#include "absences/FehlzeitenDaten.h"
#include "shared/ClassDatabase.h"
#include "shared/globalsModule.h"

#include <QDir>

using namespace Fehlzeiten;

namespace {
constexpr int kBecker = 2, kFischer = 6, kPeters = 18;

Database& db()
{
    return globalsModule::SekIDB;
}

// Every stored row of a pupil under a stage code, in insert order, as
// "Tage/TageU/Stunden/StundenU/Versp" ("-" for NULL).
QStringList zeilen(int nr, const QString& stufe)
{
    const auto rs = db().query(
        QStringLiteral("SELECT rowid, * FROM FehlzSch WHERE SchNummer = ? AND Stufe = ? ORDER BY rowid"), {nr, stufe});
    QStringList r;
    for (int i = 0; rs && i < rs->size(); ++i) {
        QStringList w;
        for (const char* c : {"Tage", "TageU", "Stunden", "StundenU", "Versp"})
            w << (rs->row(i).isNull(QLatin1String(c)) ? QStringLiteral("-") : rs->row(i).text(QLatin1String(c)));
        r << w.join(QLatin1Char('/'));
    }
    return r;
}

// The totals as loaded: what a save compares the stored ones with.
QList<std::optional<Werte>> stand(const QList<Zeile>& z)
{
    QList<std::optional<Werte>> w;
    for (const Zeile& r : z)
        w << r.werte;
    return w;
}

void setze(int nr, const QString& stufe, const char* werte)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM FehlzSch WHERE SchNummer = ? AND Stufe = ?"), {nr, stufe}));
    if (*werte) {
        const QStringList w = QString::fromLatin1(werte).split(QLatin1Char('/'));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) "
                                             "VALUES (?, ?, ?, ?, ?, ?)"),
                              {nr, stufe, w[0].toInt(), w[1].toInt(), w[2].toInt(), w[3].toInt()}));
    }
}

int zeileVon(const QList<Zeile>& z, int nr)
{
    for (int i = 0; i < z.size(); ++i)
        if (z[i].schNummer == nr)
            return i;
    return -1;
}
} // namespace

class DatenTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
    }
};

// A cell or a file's field is a count a half-year can hold, or nothing:
// never the number its text happens to begin with.
TEST(FehlzeitenWerte, CellsAndStoredValues)
{
    const std::optional<int> keine;
    const struct {
        const char* zelle;
        std::optional<int> tage, stunden;
    } faelle[] = {
        {"", 0, 0},
        {"12", 12, 12},
        {"007", 7, 7},
        {"0", 0, 0},
        {"184", 184, 184},
        {"185", keine, 185},
        {"4416", keine, 4416},
        {"4417", keine, keine},
        {"-3", keine, keine},
        {"+3", keine, keine},
        {"3a", keine, keine},
        {"12abc", keine, keine},
        {"3.5", keine, keine},
        {"1e300", keine, keine},
        {"abc", keine, keine},
        {"inf", keine, keine},
        {"nan", keine, keine},
        {" 3", keine, keine},
        {"99999999999", keine, keine},
        {"000000000000000000000000012", 12, 12},
        {"٣", keine, keine},
    };
    for (const auto& f : faelle) {
        const QString z = QString::fromUtf8(f.zelle);
        EXPECT_EQ(wert(z, 0), f.tage) << f.zelle;
        EXPECT_EQ(wert(z, 1), f.tage) << f.zelle;
        EXPECT_EQ(wert(z, 2), f.stunden) << f.zelle;
        EXPECT_EQ(wert(z, 3), f.stunden) << f.zelle;
    }
    EXPECT_EQ(werte({"3", "", "12", "0"}), (Werte{3, 0, 12, 0}));
    EXPECT_EQ(werte({"3", "", "-5", "0"}), std::nullopt);
    EXPECT_EQ(keineAnzahlen({"1e300", "1", "x", ""}),
              QStringLiteral("Tage „1e300“ (möglich: 0 bis 184), Stunden „x“ (möglich: 0 bis 4416)"));
    EXPECT_EQ(keineAnzahlen({"1", "", "2", "3"}), QString());
    EXPECT_EQ(zelle(0), QString());
    EXPECT_EQ(zelle(12), QStringLiteral("12"));
    EXPECT_EQ(zelle(-2), QStringLiteral("-2"));
}

TEST_F(DatenTest, LoadsTheClassInListOrderWithItsStoredTotals)
{
    setze(kFischer, "071", "3/1/12/0");
    setze(kPeters, "071", "");
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) "
                                         "VALUES (?, '071', 9, 9, 9, 9)"),
                          {kBecker}));
    QList<Zeile> geladen;
    ASSERT_TRUE(lade(globalsModule::Jhrg, QStringLiteral("7a"), QStringLiteral("071"), geladen).erledigt());
    const QList<Zeile>& z = geladen;
    ASSERT_EQ(z.size(), 28);
    // The order of the pupil lists, not the query's "ORDER BY Name".
    EXPECT_EQ(z.at(0).name, QStringLiteral("Albers, Jonas"));
    EXPECT_EQ(z.at(3).name, QStringLiteral("v.Bülow, Charlotte"));
    EXPECT_EQ(z.at(4).name, QStringLiteral("D'Angelo, Marco"));
    EXPECT_EQ(z.at(zeileVon(z, kFischer)).summen, (Summen{"3", "1", "12", ""}));
    EXPECT_EQ(z.at(zeileVon(z, kPeters)).summen, Summen{});
    const Summen becker = z.at(zeileVon(z, kBecker)).summen;
    EXPECT_NE(becker, (Summen{"9", "9", "9", "9"})) << "the first row is shown";

    QStringList k;
    ASSERT_TRUE(klassen(db(), globalsModule::Jhrg, k).erledigt());
    EXPECT_EQ(k, (QStringList{"7a", "7b"}));
    ASSERT_TRUE(klassen(db(), QStringLiteral("1999"), k).erledigt());
    EXPECT_EQ(k, QStringList());
}

TEST_F(DatenTest, SavesWhatTheListShowsUnderTheGivenStage)
{
    setze(kFischer, "071", "3/1/12/0");
    setze(kFischer, "072", "5/0/6/0");
    setze(kPeters, "071", "");
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) "
                                         "VALUES (?, '071', 9, 9, 9, 9)"),
                          {kBecker}));
    const QStringList beckerVorher = zeilen(kBecker, "071");
    QList<Zeile> geladen;
    ASSERT_TRUE(lade(globalsModule::Jhrg, QStringLiteral("7a"), QStringLiteral("071"), geladen).erledigt());
    const QList<Zeile>& z = geladen;
    QList<int> schnu;
    QList<Summen> zellen;
    for (const Zeile& r : z) {
        schnu << r.schNummer;
        zellen << r.summen;
    }
    // Days emptied: the zeros are written, the typed "007" as 7.
    zellen[zeileVon(z, kFischer)] = {"", "", "007", "2"};
    zellen[zeileVon(z, kBecker)] = {"4", "", "", ""};
    // The list's last row is saved as well.
    const int letzter = schnu.last();
    ASSERT_TRUE(letzter != kFischer && letzter != kBecker && letzter != kPeters);
    zellen.last() = {"2", "1", "4", "3"};

    // The half-year was switched after loading: the loaded stage is written.
    globalsModule::stufe = QStringLiteral("072");
    auto basis = stand(z);
    ASSERT_TRUE(speichere(db(), QStringLiteral("071"), schnu, zellen, basis).gespeichert());
    EXPECT_EQ(zeilen(kFischer, "071"), QStringList{"0/0/7/2/-"});
    EXPECT_EQ(zeilen(kFischer, "072"), QStringList{"5/0/6/0/-"});
    EXPECT_EQ(zeilen(kPeters, "071"), QStringList()) << "nobody typed for him: no row";
    EXPECT_EQ(zeilen(letzter, "071").value(0).section('/', 0, 3), QStringLiteral("2/1/4/3"));
    ASSERT_EQ(zeilen(kBecker, "071").size(), 2);
    EXPECT_EQ(zeilen(kBecker, "071")[0], QStringLiteral("4/0/0/0/") + beckerVorher[0].section('/', 4));
    EXPECT_EQ(zeilen(kBecker, "071")[1], beckerVorher[1]) << "the second row is left alone";
    EXPECT_EQ(dialogs.log.size(), 0);

    // Loaded again: what was saved, zeros as empty cells.
    QList<Zeile> neu;
    ASSERT_TRUE(lade(globalsModule::Jhrg, QStringLiteral("7a"), QStringLiteral("071"), neu).erledigt());
    const QList<Zeile>& wieder = neu;
    EXPECT_EQ(wieder.at(zeileVon(wieder, kFischer)).summen, (Summen{"", "", "7", "2"}));
    EXPECT_EQ(wieder.at(zeileVon(wieder, kPeters)).summen, Summen{});
}

// Stored totals that are no count (written by another program or an older
// import) show as they stand, and a save that would store them, or any other
// number for them, writes nothing and names each one.
TEST_F(DatenTest, ACellThatIsNoCountIsNeverSaved)
{
    setze(kFischer, "071", "3/1/12/0");
    setze(kBecker, "071", "2/0/5/0");
    setze(kPeters, "071", "1/0/2/0");
    ASSERT_TRUE(db().exec("UPDATE FehlzSch SET Tage = '12abc' WHERE SchNummer = ? AND Stufe = '071'", {kFischer}));
    ASSERT_TRUE(
        db().exec("UPDATE FehlzSch SET Stunden = -5, StundenU = 3.5 WHERE SchNummer = ? AND Stufe = '071'", {kBecker}));
    QList<Zeile> z;
    ASSERT_TRUE(lade(globalsModule::Jhrg, QStringLiteral("7a"), QStringLiteral("071"), z).erledigt());
    EXPECT_EQ(z.at(zeileVon(z, kFischer)).summen, (Summen{"12abc", "1", "12", ""}));
    EXPECT_EQ(z.at(zeileVon(z, kBecker)).summen, (Summen{"2", "", "-5", "3.5"}));
    QList<int> schnu;
    QList<Summen> zellen;
    for (const Zeile& r : z) {
        schnu << r.schNummer;
        zellen << r.summen;
    }
    zellen[zeileVon(z, kPeters)] = {"4", "", "", ""};
    const QStringList vorher = zeilen(kFischer, "071") + zeilen(kBecker, "071") + zeilen(kPeters, "071");
    auto basis = stand(z);

    const Fremdaenderung::Ausgang e = speichere(db(), QStringLiteral("071"), schnu, zellen, basis);
    EXPECT_FALSE(e.gespeichert());
    EXPECT_EQ(e.ergebnis.grund(),
              QStringLiteral("Die Fehlzeiten wurden nicht gespeichert. Diese Einträge können keine Anzahl sein:\n\n"
                             "Becker, Lea: Stunden „-5“ (möglich: 0 bis 4416), unentschuldigte Stunden „3.5“ "
                             "(möglich: 0 bis 4416)\n"
                             "Fischer, Anna Lena: Tage „12abc“ (möglich: 0 bis 184)"));
    EXPECT_EQ(zeilen(kFischer, "071") + zeilen(kBecker, "071") + zeilen(kPeters, "071"), vorher);
    EXPECT_EQ(basis, stand(z));

    // Put right, the list is saved.
    zellen[zeileVon(z, kFischer)][0] = "12";
    zellen[zeileVon(z, kBecker)] = {"2", "", "5", "3"};
    ASSERT_TRUE(speichere(db(), QStringLiteral("071"), schnu, zellen, basis).gespeichert());
    EXPECT_EQ(zeilen(kFischer, "071").value(0).left(9), QStringLiteral("12/1/12/0"));
    EXPECT_EQ(zeilen(kBecker, "071").value(0).left(7), QStringLiteral("2/0/5/3"));
    EXPECT_EQ(zeilen(kPeters, "071").value(0).left(7), QStringLiteral("4/0/0/0"));
}

// Another program (a second connection) saves totals of the loaded class
// before this list is saved: only a stored total that differs from the
// loaded one and from the list's asks, whichever pupil the teacher typed for.
TEST_F(DatenTest, TotalsChangedSinceLoadingAreOverwrittenOnlyWhenTheTeacherSaysSo)
{
    Database b;
    ASSERT_EQ(b.open(db().path(), ClassDatabase::key()), Database::OpenResult::Ok);
    const auto setzeB = [&](int nr, const QString& stufe, int tage) {
        ASSERT_TRUE(b.exec(QStringLiteral("UPDATE FehlzSch SET Tage = ? WHERE SchNummer = ? AND Stufe = ?"),
                           {tage, nr, stufe}));
    };
    for (const auto& f : kUeberschreibAntworten) {
        SCOPED_TRACE(f.antwort);
        dialogs.log.clear();
        setze(kFischer, "071", "3/1/12/0");
        setze(kFischer, "072", "5/0/6/0");
        setze(kPeters, "071", "1/0/0/0");
        const QString beckerVorher = zeilen(kBecker, "071").value(0);
        QList<Zeile> z;
        ASSERT_TRUE(lade(globalsModule::Jhrg, QStringLiteral("7a"), QStringLiteral("071"), z).erledigt());
        auto basis = stand(z);
        QList<int> schnu;
        QList<Summen> zellen;
        for (const Zeile& r : z) {
            schnu << r.schNummer;
            zellen << r.summen;
        }
        zellen[zeileVon(z, kBecker)] = {"4", "", "", ""}; // typed here
        zellen[zeileVon(z, kPeters)] = {"2", "", "", ""}; // typed here, and there the same
        setzeB(kFischer, "071", 8);
        setzeB(kPeters, "071", 2);
        setzeB(kFischer, "072", 9); // another half-year

        dialogs.answer(QString::fromUtf8(f.antwort));
        const Fremdaenderung::Ausgang e = speichere(db(), QStringLiteral("071"), schnu, zellen, basis);
        EXPECT_EQ(e.gespeichert(), f.gespeichert);
        EXPECT_EQ(e.abgebrochen, !f.gespeichert);
        EXPECT_FALSE(e.ergebnis.fehlgeschlagen());
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Die Fehlzeiten von Fischer, Anna Lena wurden geändert, "
                                                              "seit sie hier geladen wurden (in einem anderen "
                                                              "Programm oder Fenster).")});
        EXPECT_EQ(zeilen(kFischer, "071"), QStringList{f.gespeichert ? "3/1/12/0/-" : "8/1/12/0/-"});
        EXPECT_EQ(zeilen(kBecker, "071").value(0),
                  f.gespeichert ? "4/0/0/0/" + beckerVorher.section('/', 4) : beckerVorher);
        EXPECT_EQ(zeilen(kFischer, "072"), QStringList{"9/0/6/0/-"});
        // Overwritten, the list's totals are the loaded ones now.
        EXPECT_EQ(basis == stand(z), !f.gespeichert);
    }
}

TEST_F(DatenTest, AFailingStatementRollsTheWholeSaveBack)
{
    setze(kFischer, "071", "3/1/12/0");
    setze(kPeters, "071", "");
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON FehlzSch WHEN NEW.SchNummer = 18 "
                                         "BEGIN SELECT RAISE(ABORT, 'kaputt'); END")));
    QList<Zeile> geladen;
    ASSERT_TRUE(lade(globalsModule::Jhrg, QStringLiteral("7a"), QStringLiteral("071"), geladen).erledigt());
    const QList<Zeile>& z = geladen;
    QList<int> schnu;
    QList<Summen> zellen;
    for (const Zeile& r : z) {
        schnu << r.schNummer;
        zellen << Summen{"1", "1", "1", "1"};
    }
    auto basis = stand(z);
    const Ergebnis e = speichere(db(), QStringLiteral("071"), schnu, zellen, basis).ergebnis;
    ASSERT_TRUE(e.fehlgeschlagen());
    EXPECT_TRUE(e.grund().startsWith(QStringLiteral("Datenbankfehler: ")));
    EXPECT_TRUE(e.grund().contains(QStringLiteral("kaputt")));
    EXPECT_TRUE(dialogs.log.isEmpty()) << "the caller tells";
    EXPECT_EQ(zeilen(kFischer, "071"), QStringList{"3/1/12/0/-"}) << "the pupils before the failure are rolled back";
    EXPECT_TRUE(zeilen(kPeters, "071").isEmpty());
}

TEST_F(DatenTest, AClassNameWithAnApostrophe)
{
    KlassenDbOptions o;
    o.klasse = QStringLiteral("7'a");
    ASSERT_TRUE(QDir().mkpath(tempPath("apostroph")));
    ASSERT_TRUE(useClassDb(tempPath("apostroph"), o));
    QStringList k;
    ASSERT_TRUE(klassen(db(), globalsModule::Jhrg, k).erledigt());
    EXPECT_EQ(k, (QStringList{"7'a", "7b"}));
    QList<Zeile> geladen;
    ASSERT_TRUE(lade(globalsModule::Jhrg, QStringLiteral("7'a"), QStringLiteral("071"), geladen).erledigt());
    const QList<Zeile>& z = geladen;
    ASSERT_EQ(z.size(), 28);
    QList<int> schnu{z.at(0).schNummer};
    QList<std::optional<Werte>> basis{z.at(0).werte};
    ASSERT_TRUE(speichere(db(), QStringLiteral("071"), schnu, {Summen{"2", "", "", ""}}, basis).gespeichert());
    EXPECT_EQ(zeilen(schnu[0], "071").value(0).left(8), QStringLiteral("2/0/0/0/"));
}

// A pupil without a row whose totals nobody entered gets none on a save, so
// that an empty row always means someone emptied it; a pupil with a row is
// saved as before, emptied as zeros.
TEST_F(DatenTest, APupilWithoutARowGetsOneOnlyWithATotal)
{
    Database b;
    ASSERT_EQ(b.open(db().path(), ClassDatabase::key()), Database::OpenResult::Ok);
    const int kDritter = 3; // no row; another program stores one meanwhile
    const struct {
        int nr;
        const char* vorher; // stored before loading ("": no row)
        Summen zellen;      // what the list holds at the save
        QStringList danach;
    } faelle[] = {
        {kPeters, "", {}, {}},                             // untouched
        {kBecker, "", {"3", "", "", ""}, {"3/0/0/0/-"}},   // typed
        {kFischer, "", {"0", "", "0", ""}, {}},            // only zeros typed
        {kDritter, "", {}, {"5/0/0/0/-"}},                 // the other program's row stays
        {1, "2/1/4/0", {}, {"0/0/0/0/-"}},                 // emptied
        {4, "0/0/0/0", {}, {"0/0/0/0/-"}},                 // an empty row stays one
        {5, "1/0/2/0", {"1", "", "2", ""}, {"1/0/2/0/-"}}, // untouched with a row
    };
    for (const auto& f : faelle)
        setze(f.nr, "071", f.vorher);
    QList<Zeile> z;
    ASSERT_TRUE(lade(globalsModule::Jhrg, QStringLiteral("7a"), QStringLiteral("071"), z).erledigt());
    QList<int> schnu;
    QList<Summen> zellen;
    for (const Zeile& r : z) {
        schnu << r.schNummer;
        zellen << r.summen;
    }
    for (const auto& f : faelle) {
        ASSERT_GE(zeileVon(z, f.nr), 0) << f.nr;
        zellen[zeileVon(z, f.nr)] = f.zellen;
    }
    ASSERT_TRUE(b.exec("INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (?, '071', "
                       "5, 0, 0, 0)",
                       {kDritter}));
    auto basis = stand(z);
    ASSERT_TRUE(speichere(db(), QStringLiteral("071"), schnu, zellen, basis).gespeichert());
    for (const auto& f : faelle)
        EXPECT_EQ(zeilen(f.nr, "071"), f.danach) << f.nr << " " << f.vorher;
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    // What was written is known as stored; the others still have no row.
    EXPECT_EQ(basis.at(zeileVon(z, kBecker)), (Werte{3, 0, 0, 0}));
    EXPECT_EQ(basis.at(zeileVon(z, kPeters)), std::nullopt);

    // The row written by the first save is emptied by the next; still none for the untouched.
    zellen[zeileVon(z, kBecker)] = {};
    ASSERT_TRUE(speichere(db(), QStringLiteral("071"), schnu, zellen, basis).gespeichert());
    EXPECT_EQ(zeilen(kBecker, "071"), QStringList{"0/0/0/0/-"});
    EXPECT_EQ(zeilen(kPeters, "071"), QStringList());
}
