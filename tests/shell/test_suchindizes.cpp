// The program's indexes of a class database: every query for a pupil's rows
// of a half-year, and for his name, finds them by index, however many
// half-years and pupils are stored, instead of reading the whole table.
#include "support/Abfragen.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "absences/FehlzeitenDaten.h"
#include "competence/FachImport.h"
#include "competence/FachZeilen.h"
#include "competence/KompetenzImport.h"
#include "competence/KompetenzZeilen.h"
#include "competence/KompetnzDaten.h"
#include "remarks/BemEinfuegen.h"
#include "remarks/BemerkungenDaten.h"
#include "shared/ClassDatabase.h"
#include "shared/PupilLists.h"
#include "shared/globalsModule.h"
#include "ui/ListControls.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

class Suchindizes : public KalvTest {};

// The imports, reads and writes that go from pupil to pupil, on a class
// database the set-up gave its indexes.
TEST_F(Suchindizes, EveryQueryForAPupilsRowsFindsThemByIndex)
{
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("Klasse"))));
    ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("Klasse"))));
    Database& db = globalsModule::SekIDB;
    ASSERT_TRUE(ClassDatabase::indizesAnlegen(db).erledigt());
    const QString stufe = globalsModule::stufe;
    const QString fueb = QStringLiteral("Fueb");
    // Two pupils with a course file in each of two course folders.
    const QString wurzel = tempPath(QStringLiteral("Kurse"));
    QList<FachImport::Schueler> auswahl;
    QList<int> nummern;
    for (int nr : KlassenDb::klassenSchueler().mid(0, 2)) {
        const auto namen = MenueListboxPopup::gespeicherteNamen(db, nr);
        ASSERT_TRUE(namen);
        auswahl << FachImport::Schueler{nr, namen->name, namen->vorname};
        nummern << nr;
        for (const char* kurs : {"Kurs Deu 7", "Kurs Mat 7"}) {
            ASSERT_TRUE(QDir().mkpath(wurzel + QLatin1Char('/') + QLatin1String(kurs)));
            QFile f(wurzel + QLatin1Char('/') + QLatin1String(kurs) + QLatin1Char('/') +
                    FachImport::dateiName(fueb, namen->name, namen->vorname));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("123450000;222220000;333330000;444440000\r\n");
        }
    }

    Abfragen abfragen(db);
    dialogs.answer(wurzel).answer(QStringLiteral("Ersetzen"));
    EXPECT_EQ(FachImport::importiere(db, stufe, fueb, auswahl), 4);
    for (const FachImport::Schueler& s : auswahl) {
        std::array<QString, 4> komp;
        EXPECT_TRUE(FachZeilen::lesen(db, {s.nummer, stufe, fueb, QStringLiteral("Deu")}, komp).erledigt());
        const auto funde = KompetenzImport::lies(wurzel, FachImport::dateiName(fueb, s.name, s.vorname));
        EXPECT_TRUE(KompetenzImport::schreibe(db, s.nummer, stufe, funde).erledigt());
        EXPECT_TRUE(KompetenzZeilen::lesen(db, s.nummer, stufe, fueb));
        Fehlzeiten::Werte werte;
        EXPECT_FALSE(Fehlzeiten::gespeichert(db, s.nummer, stufe, werte).fehlgeschlagen());
        EXPECT_FALSE(BemDaten::lesen(s.nummer, stufe).ergebnis.fehlgeschlagen());
    }
    QList<std::optional<KompetnzDaten::Noten>> noten;
    EXPECT_TRUE(KompetnzDaten::noten(db, nummern, stufe, noten).erledigt());
    // The pupil lists, the absence list and the insertion into the remarks:
    // each pupil's name by his number.
    QTreeWidget liste;
    int gelistet = 0;
    MenueListboxPopup::ListFuellSch(&liste, gelistet);
    EXPECT_GT(gelistet, 0);
    QList<Fehlzeiten::Zeile> fehlzeiten;
    EXPECT_TRUE(Fehlzeiten::lade(globalsModule::Jhrg, globalsModule::Klasse, stufe, fehlzeiten).erledigt());
    EXPECT_EQ(BemEinfuegen::textDatei(QStringLiteral("XYZ war dabei."), 2, nummern, stufe).geschrieben, 2);

    for (const char* tabelle : {"KompetenzenFach", "Kompetenzen", "ZBemerkung", "FehlzSch", "Schueler"}) {
        SCOPED_TRACE(tabelle);
        const Abfragen::Befund b = abfragen.jeSchueler(QLatin1String(tabelle));
        EXPECT_FALSE(b.alle.isEmpty());
        EXPECT_EQ(b.ganzGelesen, QStringList());
    }
}
