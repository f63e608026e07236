// Every reader that fills a window tells "could not read" from "nothing
// stored": with the class database locked by another program, and with a
// damaged page under the reader's table, it gives Fehler with the database's
// reason, never an empty row or list. So does every reader of a pupil's file
// whose file exists but cannot be read.
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/Fixtures.h"
#include "support/Sonderdateien.h"
#include "support/Unlesbar.h"

#include "absences/FehlzeitenDaten.h"
#include "absences/FehlzeitenImport.h"
#include "competence/FachZeilen.h"
#include "competence/KompetenzImport.h"
#include "competence/KompetenzZeilen.h"
#include "competence/KompetnzDaten.h"
#include "masterdata/FachDaten.h"
#include "masterdata/KlassenDaten.h"
#include "masterdata/SchuelerTabelle.h"
#include "notes/AnmImport.h"
#include "notes/AnmerkungDatei.h"
#include "remarks/BemEinfuegen.h"
#include "remarks/BemerkungenDaten.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Lesefehler.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <functional>

namespace {
constexpr int kAlbers = 1; // has a row in every table the demo class fills

// A row of the table behind the first suite: a reader, the table whose damage it must notice, and
// a call that reduces its outcome to an Ergebnis.
struct Leser {
    const char* name;
    const char* tabelle; // the table it reads, whose page gets damaged
    // Runs twice in a test, before and during the disturbance, so an entry keeps its output in
    // locals and leaves the database as it found it.
    std::function<Ergebnis()> lies;
};

// The lambdas capture nothing: stufe, Jhrg, Klasse and SekIDB are globals, read when lies() runs.
// That matters because the list is built while the tests are registered, before SetUp has opened a
// database.
QList<Leser> leser()
{
    using namespace globalsModule;
    return {
        {"bemerkungen", "ZBemerkung", [] { return BemDaten::lesen(kAlbers, stufe).ergebnis; }},
        {"bemerkungen_geladen", "ZBemerkung", [] { return BemDaten::ladeSchueler(kAlbers, stufe).ergebnis; }},
        {"kompetenzzeile", "Kompetenzen",
         [] {
             // This reader returns no Ergebnis. An empty return could mean no row or a failed
             // read, so the database is asked which of the two it was.
             const auto z = KompetenzZeilen::lesen(SekIDB, kAlbers, stufe, QStringLiteral("Fueb"));
             return z ? Ergebnis(Ergebnis::Erledigt) : ::Lesefehler::ausDatenbank(SekIDB);
         }},
        {"fachzeile", "KompetenzenFach",
         [] {
             std::array<QString, 4> komp;
             return FachZeilen::lesen(SekIDB, {kAlbers, stufe, QStringLiteral("Fueb"), QStringLiteral("Deu")}, komp);
         }},
        {"bewertungen", "Kompetenzen",
         [] {
             QList<std::optional<KompetnzDaten::Noten>> werte;
             return KompetnzDaten::noten(SekIDB, {kAlbers}, stufe, werte);
         }},
        {"bewertungsschueler", "Schueler",
         [] {
             QList<int> nummern;
             return KompetnzDaten::schueler(SekIDB, Jhrg, Klasse, nummern);
         }},
        {"fehlzeiten", "FehlzSch",
         [] {
             QList<Fehlzeiten::Zeile> zeilen;
             return Fehlzeiten::lade(Jhrg, Klasse, stufe, zeilen);
         }},
        {"fehlzeitenschueler", "Schueler",
         [] {
             // The same call as in the entry before, but with the damage in Schueler: the reader
             // needs both tables, and a failure in either must reach its result.
             QList<Fehlzeiten::Zeile> zeilen;
             return Fehlzeiten::lade(Jhrg, Klasse, stufe, zeilen);
         }},
        {"anmerkung", "Schueler",
         [] {
             QString text;
             return Anmerkungen::lade(kAlbers, QString(), text);
         }},
        {"anmerkungsliste", "Schueler",
         [] {
             QList<Anmerkungen::Zeile> zeilen;
             return Anmerkungen::schuelerListe(zeilen);
         }},
        {"schueler", "Schueler",
         [] {
             SchuelerTabelle::Schueler s;
             return SchuelerTabelle::lade(kAlbers, s);
         }},
        {"faecherliste", "Faecher",
         [] {
             QList<FachDaten::Fach> f;
             return FachDaten::liste(f);
         }},
        {"fach", "Faecher",
         [] {
             FachDaten::Fach f;
             return FachDaten::lade(1, f);
         }},
        {"klasse", "Klassen",
         [] {
             KlassenDaten::Klasse k;
             return KlassenDaten::lade(k);
         }},
    };
}

// A lock goes away when the other program lets go, damage stays in the file. The advice checked in
// the test differs for that reason.
enum class Stoerung { Gesperrt, Beschaedigt };
struct Fall {
    Leser leser;
    Stoerung stoerung;
};
// GoogleTest finds this by argument-dependent lookup and prints the reader's name for a failing
// parameter instead of a dump of the object's bytes.
void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.leser.name;
}

// Pairs the readers with both disturbances: 14 readers give 28 cases. An entry added to leser() is
// tested locked and damaged without further work.
QList<Fall> faelle()
{
    QList<Fall> f;
    for (const Leser& l : leser())
        for (Stoerung s : {Stoerung::Gesperrt, Stoerung::Beschaedigt})
            f << Fall{l, s};
    return f;
}
} // namespace

class LeserFehler : public KalvTest, public ::testing::WithParamInterface<Fall> {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // A read of a locked database gives up after the busy timeout, and the locked cases have
        // to wait it out; a short one keeps them quick.
        Database::setBusyTimeout(150);
        // A fatal failure here leaves SetUp, and GoogleTest then skips the test body, so no reader
        // runs without its database.
        ASSERT_TRUE(useClassDb(tmp.path()));
        // A new, empty folder: no note file in it can supply a text, so the outcome of the note
        // reader hangs on the database.
        const QString anm = tempPath(QStringLiteral("Anm"));
        QDir().mkpath(anm);
        DateiverwaltungUa::AnmOrdner = anm;
    }
    void TearDown() override
    {
        // SekIDB is a global and outlives the fixture. Closing it before the base class tears down
        // keeps the next case from inheriting this one's connection.
        globalsModule::SekIDB.close();
        KalvTest::TearDown();
    }
};

// Reads once undisturbed, then brings in the disturbance and repeats the same call. The first read
// shows that a later Fehler comes from the disturbance and not from a set-up that never worked.
TEST_P(LeserFehler, IsNoEmptyRow)
{
    const Fall& fall = GetParam();
    // Readable, the reader finds the row or nothing: no Fehler.
    ASSERT_FALSE(fall.leser.lies().fehlgeschlagen());
    Ergebnis r;
    if (fall.stoerung == Stoerung::Gesperrt) {
        // The object lives to the end of this branch, so the read below meets the lock. gesperrt()
        // is asserted first, since without a lock the reader would rightly succeed.
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        r = fall.leser.lies();
        ASSERT_TRUE(r.fehlgeschlagen());
        EXPECT_TRUE(r.grund().contains(QStringLiteral("von einem anderen Programm benutzt")))
            << r.grund().toStdString();
        // folge() takes no argument: its advice depends on what the failed read left behind, so it
        // is asked after lies().
        EXPECT_TRUE(Lesefehler::folge().contains(QStringLiteral("später noch einmal")));
    } else {
        // The page is damaged in the file, behind the back of the open connection. Reopening
        // follows so that the next read goes to the file and not to pages kept from the first
        // read.
        ASSERT_TRUE(beschaedigeTabelle(globalsModule::SekIDB.path(), QLatin1String(fall.leser.tabelle)));
        ASSERT_TRUE(wiederOeffnen());
        r = fall.leser.lies();
        ASSERT_TRUE(r.fehlgeschlagen());
        // The read has to notice the damage itself; a Fehler for some other reason would leave
        // this flag unset.
        EXPECT_TRUE(globalsModule::SekIDB.schadenGesehen());
        EXPECT_TRUE(r.grund().contains(QStringLiteral("beschädigt"))) << r.grund().toStdString();
        // Waiting does not mend a damaged file.
        EXPECT_FALSE(Lesefehler::folge().contains(QStringLiteral("später")));
    }
    // The reader itself shows nothing: its window says what could not be read.
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores,
// which binds the names in leser(). "fehlzeiten" with Gesperrt becomes "fehlzeiten_gesperrt".
INSTANTIATE_TEST_SUITE_P(Leser, LeserFehler, ::testing::ValuesIn(faelle()), [](const auto& info) {
    return std::string(info.param.leser.name) +
           (info.param.stoerung == Stoerung::Gesperrt ? "_gesperrt" : "_beschaedigt");
});

namespace {
constexpr int kDAngelo = 4; // no remark row in the half-year

// Where the readers look: the old remark folder, the class notes folder and
// the folder chosen for an import.
struct Orte {
    // SetUp also puts bem and anm into the globals BemOrdner and AnmOrdner; import has no global
    // and reaches the readers as an argument.
    QString bem, anm, import;
};

// A row of the table behind the second suite. Both members are functions of Orte because the
// folders are not known until SetUp has run, long after the table was built.
struct DateiLeser {
    const char* name;
    std::function<QString(const Orte&)> datei; // the pupil's file the reader finds
    // Runs the reader: true when it told the file as unreadable and took nothing from it.
    std::function<bool(const Orte&)> meldetUnlesbar;
};

QList<DateiLeser> dateiLeser()
{
    using namespace globalsModule;
    // Captured by copy in the lambdas below, since this local is gone by the time they run.
    const QString bemDatei = QStringLiteral("D'AngeloMarco.txt");
    return {
        {"bemerkungsdatei", [=](const Orte& o) { return QDir(o.bem).filePath(bemDatei); },
         [=](const Orte&) {
             const BemDaten::Geladen g = BemDaten::ladeSchueler(kDAngelo, stufe);
             return g.ergebnis.fehlgeschlagen() && g.ergebnis.grund().contains(bemDatei) && !g.abschnitte;
         }},
        {"bemerkungsdatei_beim_einfuegen", [=](const Orte& o) { return QDir(o.bem).filePath(bemDatei); },
         [=](const Orte&) {
             // One pupil's unreadable file does not fail the whole run: ergebnis stays erledigt
             // and the file is listed. D'Angelo starts without a row, so a row afterwards would
             // mean "neu" was stored without the file's text.
             const BemEinfuegen::Lauf l = BemEinfuegen::textDatei(QStringLiteral("neu"), 2, {kDAngelo}, stufe);
             return l.unlesbar == QStringList{bemDatei} && l.geschrieben == 0 && l.ergebnis.erledigt() &&
                    !BemDaten::lesen(kDAngelo, stufe).zeile;
         }},
        {"kursbemerkung", [](const Orte& o) { return QDir(o.import).filePath("Neig AlbersJonas.txt"); },
         [](const Orte& o) {
             // Albers already has a row, so a missing row cannot be the proof here; the row before
             // and after the run is compared instead.
             const auto vorher = BemDaten::lesen(kAlbers, stufe).zeile;
             const BemEinfuegen::Lauf l =
                 BemEinfuegen::kursDateien(o.import, BemEinfuegen::Kurs::Neigung, {kAlbers}, stufe);
             return l.unlesbar == QStringList{"Neig AlbersJonas.txt"} && l.geschrieben == 0 &&
                    BemDaten::lesen(kAlbers, stufe).zeile == vorher;
         }},
        {"anmerkung", [](const Orte& o) { return QDir(o.anm).filePath("AlbersJonas.txt"); },
         [](const Orte&) {
             QString text;
             const Ergebnis r = Anmerkungen::lade(kAlbers, QString(), text);
             return r.fehlgeschlagen() && r.grund().contains("AlbersJonas.txt") && text.isEmpty();
         }},
        {"kursanmerkung",
         [](const Orte& o) { return QDir(o.import).filePath("Anm-071 Deu (KES)/AnmDeu AlbersJonas.txt"); },
         [](const Orte& o) {
             // The file lies in a course folder below the import folder. It counts as skipped,
             // nothing is entered, and fehler stays unset because a skipped file is no failed run.
             const AnmImport::Bilanz b = AnmImport().importiere(o.import);
             return b.uebersprungen.size() == 1 && b.uebersprungen[0].endsWith("AnmDeu AlbersJonas.txt") &&
                    b.eintraege == 0 && !b.fehler.fehlgeschlagen();
         }},
        {"kompetenzdatei_kurs",
         [](const Orte& o) { return QDir(o.import).filePath("Kurs Deu/KompFueb AlbersJonas.txt"); },
         [](const Orte& o) {
             // The file is listed by its path relative to the import folder, and its course must
             // not turn up in kurse as if it had been read.
             const KompetenzImport::Funde f = KompetenzImport::lies(o.import, "KompFueb AlbersJonas.txt");
             return f.unlesbar == QStringList{"Kurs Deu/KompFueb AlbersJonas.txt"} && f.kurse.isEmpty() &&
                    f.dateien == 0;
         }},
        {"kompetenzdatei_gemeinsam", [](const Orte& o) { return QDir(o.import).filePath("KompFueb AlbersJonas.txt"); },
         [](const Orte& o) {
             // The same call as above, but the file lies directly in the import folder: a flag
             // reports it, not the list.
             const KompetenzImport::Funde f = KompetenzImport::lies(o.import, "KompFueb AlbersJonas.txt");
             return f.gemeinsamUnlesbar && f.dateien == 0 && f.zaehlung.leer();
         }},
        {"fehlzeiten", [](const Orte& o) { return QDir(o.import).filePath("Vers AlbersJonas.txt"); },
         [](const Orte& o) {
             // One pupil goes in and one place comes out, without a value, so an unreadable file
             // cannot pass for a pupil with no absences.
             const FehlzeitenImport::EinKlasse e = FehlzeitenImport::einKlasse(SekIDB, o.import, "7a", {kAlbers});
             return e.unlesbar.size() == 1 && e.unlesbar[0].contains("Vers AlbersJonas.txt") && e.zeilen.size() == 1 &&
                    !e.zeilen[0];
         }},
    };
}

struct DateiFall {
    DateiLeser leser;
    Unlesbar art;
};
void PrintTo(const DateiFall& f, std::ostream* os)
{
    *os << f.leser.name << "_" << name(f.art);
}

// Pairs the eight readers with the kinds in kUnlesbarArten, so a new kind of unreadable item
// reaches them without a change here.
QList<DateiFall> dateiFaelle()
{
    QList<DateiFall> f;
    for (const DateiLeser& l : dateiLeser())
        for (Unlesbar art : kUnlesbarArten)
            f << DateiFall{l, art};
    return f;
}
} // namespace

class DateiLeserFehler : public KalvTest, public ::testing::WithParamInterface<DateiFall> {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        orte = {tempPath(QStringLiteral("Bem 7a-1")), tempPath(QStringLiteral("Anm 7a-1")),
                tempPath(QStringLiteral("Import"))};
        for (const QString& o : {orte.bem, orte.anm, orte.import})
            ASSERT_TRUE(QDir().mkpath(o));
        globalsModule::BemOrdner = orte.bem;
        DateiverwaltungUa::AnmOrdner = orte.anm;
    }
    void TearDown() override
    {
        globalsModule::SekIDB.close();
        KalvTest::TearDown();
    }
    // Filled in SetUp and handed to both functions of the DateiLeser, so the file is spoiled
    // exactly where the reader will look.
    Orte orte;
};

TEST_P(DateiLeserFehler, IsNoMissingFile)
{
    const DateiFall& fall = GetParam();
    // Some paths lie in sub-folders that SetUp does not create, such as "Kurs Deu", so the helper
    // has to provide these too.
    ASSERT_TRUE(unlesbarMachen(fall.leser.datei(orte), fall.art));
    {
        // A pipe in the file's place must not hold the reader until a writer comes.
        const PipenWaechter waechter(fall.leser.datei(orte));
        // EXPECT, not ASSERT: the check for a hanging read below should still run when the answer
        // is wrong.
        EXPECT_TRUE(fall.leser.meldetUnlesbar(orte));
        // A reader that hung until the guard let it go may still give the right answer, so the
        // waiting is checked on its own.
        EXPECT_FALSE(waechter.losgelassen()) << "the read waited for a writer";
    }
    // The reader itself shows nothing: its caller says what could not be read.
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Leser, DateiLeserFehler, ::testing::ValuesIn(dateiFaelle()), [](const auto& info) {
    return std::string(info.param.leser.name) + "_" + name(info.param.art);
});
