// The data update from a plain source database into the keyed class database.
#include "masterdata/DatenUpdate.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using DatenUpdate::Auswahl;

namespace {
// What a group holds, in a comparable order.
const char* const kSchueler = "SELECT SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang, Status, Gebtag, email, "
                              "Gebort, Nation, Telefon, Whl, Prognose, Notiz FROM Schueler ORDER BY SchNummer";
const char* const kBemerkungen =
    "SELECT SchNummer, Stufe, BemNeig, BemNoten, BemEntw FROM ZBemerkung WHERE Stufe = '071' ORDER BY SchNummer";
const char* const kAlleBemerkungen =
    "SELECT SchNummer, Stufe, BemNeig, BemNoten, BemEntw FROM ZBemerkung ORDER BY SchNummer, Stufe";
const char* const kFehlzeiten = "SELECT SchNummer, Stufe, Tage, TageU, Stunden, StundenU, Versp FROM FehlzSch "
                                "WHERE Stufe = '071' ORDER BY SchNummer";
const char* const kAndereFehlzeiten = "SELECT * FROM FehlzSch WHERE Stufe <> '071' ORDER BY rowid";
const char* const kFueb = "SELECT SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz FROM Kompetenzen "
                          "WHERE Stufe = '071' AND KompArt = 'Fueb' ORDER BY SchNummer";
const char* const kAndereKompetenzen =
    "SELECT * FROM Kompetenzen WHERE NOT (Stufe = '071' AND KompArt = 'Fueb') ORDER BY rowid";

QList<QList<QVariant>> lies(Database& db, const char* sql)
{
    auto rs = db.query(QLatin1String(sql));
    EXPECT_TRUE(rs) << db.lastError().toStdString();
    return rs ? rs->m_rows : QList<QList<QVariant>>{};
}

QList<QList<QVariant>> hier(const char* sql)
{
    return lies(globalsModule::SekIDB, sql);
}

QByteArray pruefsumme(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

class UpdateTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        QDir(tmp.path()).mkpath(QStringLiteral("ziel"));
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
    }

    // A plain source database of the class with newer rows.
    QString quelle(bool alt = false)
    {
        QDir(tmp.path()).mkpath(QStringLiteral("quelle"));
        KlassenDbOptions o;
        o.plain = true;
        o.update = true;
        o.alt = alt;
        return makeClassDb(tempPath(QStringLiteral("quelle")), o);
    }

    Ergebnis lauf(const Auswahl& a, const QString& datei, const QString& zeile = QStringLiteral("7/1"))
    {
        dialogs.answer(datei).answer(QStringLiteral("Ende"));
        return DatenUpdate::Notenimport(a, zeile);
    }

    static void oeffne(Database& db, const QString& datei)
    {
        ASSERT_EQ(db.open(datei, ClassDatabase::key()), Database::OpenResult::Ok);
    }
};

TEST(UpdateRegeln, HalfYearRowsAndStageCodes)
{
    const std::pair<const char*, const char*> codes[] = {{"7/1", "071"}, {"10/2", "102"}, {"5/2", "052"}};
    for (const auto& [zeile, code] : codes)
        EXPECT_EQ(DatenUpdate::stufeAusZeile(QLatin1String(zeile)), QLatin1String(code)) << zeile;

    EXPECT_EQ(DatenUpdate::halbjahre({"", "061", "062", "071", "072", ""}), (QStringList{"6/1", "6/2", "7/1", "7/2"}));
    // Grade, half-year -> preselected row.
    const int vorwahl[][3] = {{7, 1, 2}, {7, 2, 3}, {6, 2, 3}, {5, 1, 0}, {5, 2, 1}, {10, 1, 2}};
    for (const auto& v : vorwahl)
        EXPECT_EQ(DatenUpdate::vorwahl(v[0], v[1]), v[2]) << v[0] << "/" << v[1];
}

TEST_F(UpdateTest, EachGroupAloneReplacesOnlyItsRows)
{
    const QString q = quelle();
    Database src;
    oeffne(src, q);
    struct Gruppe {
        const char* name;
        Auswahl auswahl;
        const char* sql;
    };
    const Gruppe gruppen[] = {
        {"Schülerdaten", {true, false, false, false}, kSchueler},
        {"Zeugnisbemerkungen", {false, true, false, false}, kBemerkungen},
        {"Versäumnisse", {false, false, true, false}, kFehlzeiten},
        {"Kompetenzen", {false, false, false, true}, kFueb},
    };
    for (const Gruppe& g : gruppen) {
        SCOPED_TRACE(g.name);
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
        const QList<QList<QVariant>> vorher[] = {hier(kSchueler),   hier(kAlleBemerkungen),   hier(kAndereFehlzeiten),
                                                 hier(kFehlzeiten), hier(kAndereKompetenzen), hier(kFueb)};
        ASSERT_NE(hier(g.sql), lies(src, g.sql));

        EXPECT_TRUE(lauf(g.auswahl, q).erledigt());
        EXPECT_EQ(hier(g.sql), lies(src, g.sql));
        // The groups not ticked and the rows of other half-years and grids stay.
        if (!g.auswahl.schuelerdaten) {
            EXPECT_EQ(hier(kSchueler), vorher[0]);
        }
        if (!g.auswahl.bemerkungen) {
            EXPECT_EQ(hier(kAlleBemerkungen), vorher[1]);
        }
        EXPECT_EQ(hier(kAndereFehlzeiten), vorher[2]);
        if (!g.auswahl.versaeumnisse) {
            EXPECT_EQ(hier(kFehlzeiten), vorher[3]);
        }
        EXPECT_EQ(hier(kAndereKompetenzen), vorher[4]);
        if (!g.auswahl.kompetenzen) {
            EXPECT_EQ(hier(kFueb), vorher[5]);
        }
    }
    // The inclusion mark came along with the pupils.
    src.close();
    EXPECT_EQ(hier("SELECT Status FROM Schueler WHERE SchNummer = 9"), (QList<QList<QVariant>>{{QStringLiteral("I")}}));
}

TEST_F(UpdateTest, RemarksOfOtherHalfYearsAndOfPupilsWithoutSourceRowStay)
{
    const QString q = quelle();
    {
        Database src;
        oeffne(src, q);
        // Pupil 3's source row goes; pupil 1's target row of 072 must stay.
        ASSERT_TRUE(src.exec(QStringLiteral("DELETE FROM ZBemerkung WHERE SchNummer = 3 AND Stufe = '071'")));
    }
    const auto vorher3 = hier("SELECT * FROM ZBemerkung WHERE SchNummer = 3 ORDER BY rowid");
    const auto vorher072 = hier("SELECT * FROM ZBemerkung WHERE Stufe <> '071' ORDER BY rowid");
    ASSERT_FALSE(vorher3.isEmpty());
    EXPECT_TRUE(lauf({false, true, false, false}, q).erledigt());
    EXPECT_EQ(hier("SELECT * FROM ZBemerkung WHERE SchNummer = 3 ORDER BY rowid"), vorher3);
    EXPECT_EQ(hier("SELECT * FROM ZBemerkung WHERE Stufe <> '071' ORDER BY rowid"), vorher072);
    // The new pupil's remark row was inserted with the chosen stage code.
    EXPECT_EQ(hier("SELECT Stufe FROM ZBemerkung WHERE SchNummer = 31"), (QList<QList<QVariant>>{{"071"}}));
}

TEST_F(UpdateTest, ASourceWithoutRowsOrRemarkTableChangesNothing)
{
    const QString alt = quelle(true);
    {
        Database src;
        oeffne(src, alt);
        ASSERT_TRUE(src.execScript(QStringLiteral("DELETE FROM FehlzSch WHERE Stufe = '071'; DELETE FROM "
                                                  "Kompetenzen WHERE Stufe = '071'; DELETE FROM Schueler;")));
    }
    const auto schueler = hier(kSchueler);
    const auto bemerkungen = hier(kAlleBemerkungen);
    const auto fehlzeiten = hier(kFehlzeiten);
    const auto fueb = hier(kFueb);
    EXPECT_TRUE(lauf({true, true, true, true}, alt).erledigt());
    EXPECT_EQ(hier(kSchueler), schueler);
    EXPECT_EQ(hier(kAlleBemerkungen), bemerkungen);
    EXPECT_EQ(hier(kFehlzeiten), fehlzeiten);
    EXPECT_EQ(hier(kFueb), fueb);
    EXPECT_TRUE(dialogs.log.size() == 2); // the chooser and the backup question
}

TEST_F(UpdateTest, AFailingLastGroupCommitsNothing)
{
    const QString q = quelle();
    // The competence table here lacks the columns the last group writes.
    ASSERT_TRUE(globalsModule::SekIDB.execScript(
        QStringLiteral("ALTER TABLE Kompetenzen RENAME TO KompAlt; "
                       "CREATE TABLE Kompetenzen(SchNummer Integer, Stufe VarChar, KompArt VarChar);")));
    const auto schueler = hier(kSchueler);
    const auto bemerkungen = hier(kAlleBemerkungen);
    const auto fehlzeiten = hier(kFehlzeiten);
    const Ergebnis r = lauf({true, true, true, true}, q);
    EXPECT_TRUE(r.grund().startsWith(QStringLiteral("Datenbankfehler: "))) << r.grund().toStdString();
    EXPECT_EQ(hier(kSchueler), schueler);
    EXPECT_EQ(hier(kAlleBemerkungen), bemerkungen);
    EXPECT_EQ(hier(kFehlzeiten), fehlzeiten);
    // No transaction is left open.
    EXPECT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("begin transaction")));
    EXPECT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("rollback")));
}

TEST_F(UpdateTest, QuestionsRefusalsAndTheUntouchedSource)
{
    const QString q = quelle();
    const QByteArray summe = pruefsumme(q);

    // Nothing ticked: only the message.
    EXPECT_EQ(DatenUpdate::Notenimport({}, QStringLiteral("7/1")).grund(),
              QStringLiteral("Was soll übernommen werden?"));
    EXPECT_TRUE(dialogs.log.isEmpty());

    // The open database itself is refused before anything else is asked.
    dialogs.log.clear();
    dialogs.answer(globalsModule::SekIDB.path());
    EXPECT_TRUE(DatenUpdate::Notenimport({true, false, false, false}, QStringLiteral("7/1"))
                    .grund()
                    .startsWith(QStringLiteral("Die gewählte Datei ist die geöffnete Klassen-Datenbank.")));
    EXPECT_EQ(dialogs.log.size(), 1);

    // A file that is no database.
    QFile kaputt(tempPath(QStringLiteral("kaputt.rbd")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write(QByteArray(4096, 'x'));
    kaputt.close();
    EXPECT_EQ(lauf({true, false, false, false}, kaputt.fileName()).grund(),
              QStringLiteral("Konnte Datenbank nicht öffnen."));

    // "Speichern" makes the backup copy, the open database stays usable, and
    // the source file is only read.
    DateiverwaltungUa::DBPfad = globalsModule::SekIDB.path();
    dialogs.answer(q).answer(QStringLiteral("Speichern"));
    EXPECT_TRUE(DatenUpdate::Notenimport({true, true, true, true}, QStringLiteral("7/1")).erledigt());
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?")));
    EXPECT_EQ(QDir(tempPath(QStringLiteral("ziel/Sicherungskopien"))).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(pruefsumme(q), summe);
    EXPECT_EQ(hier("SELECT count(*) FROM Schueler"), (QList<QList<QVariant>>{{30}}));
}
