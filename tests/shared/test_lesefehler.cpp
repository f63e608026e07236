// Every reader that fills a window tells "could not read" from "nothing
// stored": with the class database locked by another program, and with a
// damaged page under the reader's table, it gives Fehler with the database's
// reason, never an empty row or list.
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/Fixtures.h"

#include "absences/FehlzeitenDaten.h"
#include "competence/FachZeilen.h"
#include "competence/KompetenzZeilen.h"
#include "competence/KompetnzDaten.h"
#include "masterdata/FachDaten.h"
#include "masterdata/KlassenDaten.h"
#include "masterdata/SchuelerTabelle.h"
#include "notes/AnmerkungDatei.h"
#include "remarks/BemerkungenDaten.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Lesefehler.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <functional>

namespace {
constexpr int kAlbers = 1; // has a row in every table the demo class fills

struct Leser {
    const char* name;
    const char* tabelle; // the table it reads, whose page gets damaged
    std::function<Ergebnis()> lies;
};

QList<Leser> leser()
{
    using namespace globalsModule;
    return {
        {"bemerkungen", "ZBemerkung", [] { return BemDaten::lesen(kAlbers, stufe).ergebnis; }},
        {"bemerkungen_geladen", "ZBemerkung", [] { return BemDaten::ladeSchueler(kAlbers, stufe).ergebnis; }},
        {"kompetenzzeile", "Kompetenzen",
         [] {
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

enum class Stoerung { Gesperrt, Beschaedigt };
struct Fall {
    Leser leser;
    Stoerung stoerung;
};
void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.leser.name;
}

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
        Database::setBusyTimeout(150);
        ASSERT_TRUE(useClassDb(tmp.path()));
        const QString anm = tempPath(QStringLiteral("Anm"));
        QDir().mkpath(anm);
        DateiverwaltungUa::AnmOrdner = anm;
    }
    void TearDown() override
    {
        globalsModule::SekIDB.close();
        KalvTest::TearDown();
    }
};

TEST_P(LeserFehler, IsNoEmptyRow)
{
    const Fall& fall = GetParam();
    // Readable, the reader finds the row or nothing: no Fehler.
    ASSERT_FALSE(fall.leser.lies().fehlgeschlagen());
    Ergebnis r;
    if (fall.stoerung == Stoerung::Gesperrt) {
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        r = fall.leser.lies();
        ASSERT_TRUE(r.fehlgeschlagen());
        EXPECT_TRUE(r.grund().contains(QStringLiteral("von einem anderen Programm benutzt")))
            << r.grund().toStdString();
        EXPECT_TRUE(Lesefehler::folge().contains(QStringLiteral("später noch einmal")));
    } else {
        ASSERT_TRUE(beschaedigeTabelle(globalsModule::SekIDB.path(), QLatin1String(fall.leser.tabelle)));
        ASSERT_TRUE(wiederOeffnen());
        r = fall.leser.lies();
        ASSERT_TRUE(r.fehlgeschlagen());
        EXPECT_TRUE(globalsModule::SekIDB.schadenGesehen());
        EXPECT_TRUE(r.grund().contains(QStringLiteral("beschädigt"))) << r.grund().toStdString();
        // Waiting does not mend a damaged file.
        EXPECT_FALSE(Lesefehler::folge().contains(QStringLiteral("später")));
    }
    // The reader itself shows nothing: its window says what could not be read.
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Leser, LeserFehler, ::testing::ValuesIn(faelle()), [](const auto& info) {
    return std::string(info.param.leser.name) +
           (info.param.stoerung == Stoerung::Gesperrt ? "_gesperrt" : "_beschaedigt");
});
