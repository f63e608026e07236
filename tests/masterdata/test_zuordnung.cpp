// Whose a row is: a pupil's rows go with him when he is deleted and pass to
// no other child; the data update names every pupil it would remove and every
// row it would delete, takes a renamed pupil's files along, and takes no
// source with two pupils of one name; the pupil window renames nobody unasked.
#include "UpdateLaeufe.h"
#include "masterdata/DatenUpdate.h"
#include "masterdata/SchuelerTabelle.h"
#include "masterdata/Schuelerdaten.h"
#include "masterdata/UpdatePlan.h"
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"

#include "controls/AutoButton.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "support/Testdateien.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

using DatenUpdate::Auswahl;

namespace {
const Auswahl kSchueler{true, false, false, false};

QString wert(const QString& sql, const SqlParams& p = {})
{
    auto rs = globalsModule::SekIDB.query(sql, p);
    return rs && !rs->isEmpty() ? rs->first().value(rs->columns().value(0)).toString() : QStringLiteral("<keine>");
}

bool sql(Database& db, const QString& s)
{
    const bool ok = db.execScript(s);
    EXPECT_TRUE(ok) << db.lastError().toStdString();
    return ok;
}

using Testdateien::pruefsumme;

using Testdateien::schreib;

using Testdateien::lies;
} // namespace

class ZuordnungTest : public UpdateLaeufe<KalvTest> {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        QDir(tmp.path()).mkpath(QStringLiteral("ziel"));
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
        globalsModule::OrdnKlasse = tempPath(QStringLiteral("ziel"));
    }
    void TearDown() override
    {
        delete Schuelerdaten::existing();
        KalvTest::TearDown();
    }

    // The newer database of the class (Nowak, Emilia joined as 31), changed by aendern.
    QString quelle(const QString& aendern = {})
    {
        QDir(tmp.path()).mkpath(QStringLiteral("quelle"));
        KlassenDbOptions o;
        o.plain = true;
        o.update = true;
        const QString q = makeClassDb(tempPath(QStringLiteral("quelle")), o);
        if (!aendern.isEmpty()) {
            Database src;
            EXPECT_EQ(src.open(q, ClassDatabase::key()), Database::OpenResult::Ok);
            sql(src, aendern);
        }
        return q;
    }
    // The question with the lines of the numbers erwartet speaks of: the
    // colleague's copy has other absences for every pupil, some of them 0
    // where this one has more, and those are named too.
    QString frageWie(const QString& erwartet) const
    {
        static const QRegularExpression nr(QStringLiteral("^Nr\\. (\\d+) "));
        QList<int> nummern;
        for (const QString& z : erwartet.split(QLatin1Char('\n')))
            if (const auto m = nr.match(z); m.hasMatch())
                nummern << m.captured(1).toInt();
        return frageZu(nummern);
    }
    // Each safe answer asks the question and leaves the class file byte for byte.
    void sicherNichts(const Auswahl& a, const QString& q, const QString& erwartet)
    {
        const QByteArray summe = pruefsumme(globalsModule::SekIDB.path());
        for (const QString& sicher : {ScriptedDialogs::kEnter, ScriptedDialogs::kEsc, kNichtsUebernehmen}) {
            SCOPED_TRACE(sicher.toStdString());
            const DatenUpdate::Bericht b = lauf(a, q, sicher);
            EXPECT_EQ(frageWie(erwartet), kFrage + erwartet + kSoll);
            EXPECT_TRUE(b.ergebnis.nichtsGefunden()) << b.ergebnis.grund().toStdString();
            EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), summe);
        }
    }
};

// The one rule on the pure pairing: which pupil here is which child there,
// and which pairs it leaves to the teacher. A pupil who could be either of
// two, or one of two for the same child, is nobody's until the teacher says.
TEST(Zuordnungsregel, PairsOnlyWhomTheRuleCanTellApart)
{
    using DatenUpdate::Antwort;
    using DatenUpdate::Name;
    using DatenUpdate::Wie;
    using DatenUpdate::Zweifel;
    struct Kind {
        int nummer;
        const char *name, *vorname, *gebtag, *geschl;
    };
    const auto namen = [](const QList<Kind>& kinder) {
        DatenUpdate::Namen n;
        for (const Kind& k : kinder) {
            SchuelerIdentitaet::Merkmale m{SchuelerIdentitaet::geburtstag(QString::fromUtf8(k.gebtag)), {}};
            if (*k.geschl)
                m.weiblich = QLatin1String(k.geschl) == QLatin1String("W");
            n[k.nummer] << Name{QString::fromUtf8(k.name), QString::fromUtf8(k.vorname), m};
        }
        return n;
    };
    const Kind timo{31, "Brandt", "Timo", "", "M"}, timoMax{31, "Brandt", "Timo Max", "", "M"},
        timoLeon{32, "Brandt", "Timo Leon", "", "M"};
    const Kind moeller{15, "Möller", "Felix", "2012-10-07", "M"}, mueller{15, "Müller", "Felix", "2012-10-07", "M"};
    const Kind moellerOhneTag{15, "Möller", "Felix", "", "M"};
    const auto antwort = [](const Kind& k, int dort, bool derselbe) {
        return Antwort{k.nummer, QString::fromUtf8(k.name), QString::fromUtf8(k.vorname), dort, {}, derselbe};
    };
    const struct {
        const char* name;
        QList<Kind> hier, dort;
        QList<Antwort> antworten;
        QHash<int, int> paar;
        QList<Zweifel> zweifel;
    } faelle[] = {
        {"derselbe Name", {{1, "Albers", "Jonas", "", "M"}}, {{1, "albers", " Jonas", "", ""}}, {}, {{1, 1}}, {}},
        {"derselbe Name unter anderer Nummer",
         {{1, "Albers", "Jonas", "", "M"}},
         {{40, "Albers", "Jonas", "", "M"}},
         {},
         {{1, 40}},
         {}},
        {"ein zweiter Vorname unter anderer Nummer", {timo}, {timoLeon}, {}, {{31, 32}}, {}},
        // The same number is no reason to take the first of two.
        {"einer hier, zwei dort", {timo}, {timoMax, timoLeon}, {}, {}, {{31, 31}, {31, 32}}},
        {"einer hier, zwei dort, andere Reihenfolge",
         {timo},
         {{31, "Brandt", "Timo Leon", "", "M"}, {32, "Brandt", "Timo Max", "", "M"}},
         {},
         {},
         {{31, 31}, {31, 32}}},
        {"einer hier, zwei dort unter anderen Nummern",
         {timo},
         {{40, "Brandt", "Timo Max", "", "M"}, {41, "Brandt", "Timo Leon", "", "M"}},
         {},
         {},
         {{31, 40}, {31, 41}}},
        {"zwei hier, einer dort", {timoMax, timoLeon}, {{35, "Brandt", "Timo", "", "M"}}, {}, {}, {{31, 35}, {32, 35}}},
        // What both files know tells them apart.
        {"der Geburtstag trennt zwei dort",
         {{31, "Brandt", "Timo", "2012-01-01", "M"}},
         {{31, "Brandt", "Timo Max", "2012-01-01", "M"}, {32, "Brandt", "Timo Leon", "2013-02-02", "M"}},
         {},
         {{31, 31}},
         {}},
        {"anderer Nachname, gleicher Geburtstag", {moeller}, {mueller}, {}, {{15, 15}}, {}},
        {"anderer Nachname, anderer Geburtstag", {moeller}, {{15, "Müller", "Felix", "2012-10-08", "M"}}, {}, {}, {}},
        {"anderer Nachname, Geburtstag hier unbekannt",
         {{15, "Möller", "Felix", "1900-01-01", "M"}},
         {mueller},
         {},
         {},
         {{15, 15}}},
        {"anderer Nachname unter anderer Nummer", {moeller}, {{16, "Müller", "Felix", "2012-10-07", "M"}}, {}, {}, {}},
        {"anderes Geschlecht", {{31, "Nowak", "Jonas", "", "M"}}, {{31, "Nowak", "Emilia", "", "W"}}, {}, {}, {}},
        {"Geschlecht unbekannt",
         {{31, "Jäger", "Sören", "", ""}},
         {{31, "Nowak", "Emilia", "", "W"}},
         {},
         {},
         {{31, 31}}},
        {"derselbe Name, anderer Geburtstag",
         {{5, "Demir", "Elif", "2013-05-17", "W"}},
         {{5, "Demir", "Elif", "2014-01-01", "W"}},
         {},
         {},
         {}},
        // Two pupils there under one number: whose would its rows be?
        {"zwei dort unter einer Nummer",
         {{5, "Demir", "Elif", "", "W"}},
         {{5, "Demir", "Elif", "", "W"}, {5, "Demir", "Ela", "", "W"}},
         {},
         {},
         {}},
        // The teacher's answers decide, for the pupil under the name asked about.
        {"Antwort derselbe", {moellerOhneTag}, {mueller}, {antwort(moellerOhneTag, 15, true)}, {{15, 15}}, {}},
        {"Antwort verschieden", {moellerOhneTag}, {mueller}, {antwort(moellerOhneTag, 15, false)}, {}, {}},
        {"Antwort für einen anderen Namen",
         {moellerOhneTag},
         {mueller},
         {antwort({15, "Möller", "Fritz", "", "M"}, 15, true)},
         {},
         {{15, 15}}},
        {"eine Antwort für einen von zweien", {timo}, {timoMax, timoLeon}, {antwort(timo, 31, false)}, {{31, 32}}, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const DatenUpdate::Zuordnung z = DatenUpdate::zuordnung(namen(f.hier), namen(f.dort), f.antworten);
        EXPECT_EQ(z.paar, f.paar);
        EXPECT_EQ(z.zweifel, f.zweifel);
    }
    // How: the changed surname is said as such, and so is an answer.
    EXPECT_EQ(DatenUpdate::zuordnung(namen({moeller}), namen({mueller})).wie.value(15), Wie::Nachname);
    EXPECT_EQ(DatenUpdate::zuordnung(namen({timo}), namen({timoLeon})).wie.value(31), Wie::Korrigiert);

    // One child the same as two is named, either way round.
    EXPECT_EQ(DatenUpdate::widerspruch({antwort(timo, 31, true), antwort(timo, 32, true)}, namen({timo}),
                                       namen({timoMax, timoLeon})),
              QStringLiteral("„Brandt, Timo“ kann nicht derselbe Schüler sein wie „Brandt, Timo Max“ (Nr. 31) und "
                             "„Brandt, Timo Leon“ (Nr. 32) der gewählten Datenbank."));
    EXPECT_EQ(DatenUpdate::widerspruch({antwort(timoMax, 35, true), antwort(timoLeon, 35, true)},
                                       namen({timoMax, timoLeon}), namen({{35, "Brandt", "Timo", "", "M"}})),
              QStringLiteral("„Brandt, Timo“ der gewählten Datenbank kann nicht derselbe Schüler sein wie „Brandt, "
                             "Timo Max“ (Nr. 31) und „Brandt, Timo Leon“ (Nr. 32) hier."));
    EXPECT_EQ(DatenUpdate::widerspruch({antwort(timo, 31, true), antwort(timo, 32, false)}, namen({timo}),
                                       namen({timoMax, timoLeon})),
              QString());
}

// Yilmaz (29) is deleted; the source has "Fuchs, Ida" as 29. His remarks went
// with him, so nothing of his reaches her; rows another program left under
// 29 are named before she would get them.
TEST_F(ZuordnungTest, ADeletedPupilsRowsReachNoChildWhoGetsHisNumber)
{
    const QString deniz = QStringLiteral("SELECT count(*) FROM ZBemerkung WHERE SchNummer = 29");
    ASSERT_GT(wert(deniz).toInt(), 0);
    ASSERT_TRUE(SchuelerTabelle::loescheSchueler({29}).erledigt());
    EXPECT_EQ(wert(deniz), QStringLiteral("0"));

    const QString q = quelle(QStringLiteral("UPDATE Schueler SET Name = 'Fuchs', Vorname = 'Ida' WHERE SchNummer = 29; "
                                            "DELETE FROM ZBemerkung WHERE SchNummer = 29;"));
    // Rows without a pupil, left by another program.
    ASSERT_TRUE(
        sql(globalsModule::SekIDB,
            QStringLiteral("INSERT INTO ZBemerkung VALUES (29, '071', 'Deniz fällt es noch schwer.', '', '');")));
    sicherNichts(kSchueler, q,
                 QStringLiteral("Nr. 29 ist hier niemand, in der gewählten Datenbank „Fuchs, Ida“: die "
                                "Zeugnisbemerkungen, die hier unter Nr. 29 ohne Schüler stehen, würden gelöscht, bevor "
                                "„Fuchs, Ida“ die Nummer bekommt (wem sie gehören, weiß niemand)."));
    // Whose they are nobody knows: they never become hers.
    EXPECT_TRUE(lauf(kSchueler, q, kTrotzdem).ergebnis.erledigt());
    EXPECT_EQ(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 29")), QStringLiteral("Ida"));
    EXPECT_EQ(wert(deniz), QStringLiteral("0"));

    // Without them she comes with nothing of his, and nothing is asked.
    ASSERT_TRUE(sql(globalsModule::SekIDB, QStringLiteral("DELETE FROM Schueler WHERE SchNummer = 29;")));
    const DatenUpdate::Bericht b = lauf(kSchueler, q, ScriptedDialogs::kEnter);
    EXPECT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
    EXPECT_EQ(frage(), QString());
    EXPECT_EQ(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 29")), QStringLiteral("Ida"));
    EXPECT_EQ(wert(deniz), QStringLiteral("0"));
}

// Sören (31) was added here with absences 3/0/2/0 and ratings of 7/1; the
// source has him without those rows. A group that empties the half-year
// says whose rows it deletes.
TEST_F(ZuordnungTest, AGroupThatEmptiesTheHalfYearNamesTheRowsItWouldDelete)
{
    const QString q =
        quelle(QStringLiteral("UPDATE Schueler SET Name = 'Jäger', Vorname = 'Sören' WHERE SchNummer = 31; "
                              "DELETE FROM FehlzSch WHERE SchNummer = 31; "
                              "DELETE FROM Kompetenzen WHERE SchNummer = 31;"));
    ASSERT_TRUE(
        sql(globalsModule::SekIDB,
            QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (31, "
                           "'Jäger', 'Sören', '7a', '7'); "
                           "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU) VALUES (31, "
                           "'071', 3, 0, 2, 0); "
                           "INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, "
                           "Zusatz) VALUES (31, '071', 'Fueb', '111100003', '', '', '', 'Sörens Zusatz');")));
    const QString soeren =
        QStringLiteral("Nr. 31 ist hier „Jäger, Sören“, in der gewählten Datenbank „Jäger, Sören“: ");
    const struct {
        const char* name;
        Auswahl auswahl;
        QString frage;
        const char* zeile; // his row that goes
    } faelle[] = {
        {"Versäumnisse",
         {false, false, true, false},
         soeren + "die Fehlzeiten (7/1) von „Jäger, Sören“ würden gelöscht.",
         "SELECT count(*) FROM FehlzSch WHERE SchNummer = 31 AND Stufe = '071'"},
        {"Kompetenzen",
         {false, false, false, true},
         soeren + "die fachübergreifenden Kompetenzen (7/1) von „Jäger, Sören“ würden gelöscht.",
         "SELECT count(*) FROM Kompetenzen WHERE SchNummer = 31 AND Zusatz = 'Sörens Zusatz'"},
        {"Schülerdaten und beide",
         {true, false, true, true},
         soeren + "die fachübergreifenden Kompetenzen und Fehlzeiten (7/1) von „Jäger, Sören“ würden gelöscht.",
         "SELECT count(*) FROM FehlzSch WHERE SchNummer = 31 AND Stufe = '071'"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(wert(QString::fromUtf8(f.zeile)), QStringLiteral("1"));
        sicherNichts(f.auswahl, q, f.frage);
    }
    // The other answer does what it said.
    EXPECT_TRUE(lauf(faelle[0].auswahl, q, kTrotzdem).ergebnis.erledigt());
    EXPECT_EQ(wert(QString::fromUtf8(faelle[0].zeile)), QStringLiteral("0"));

    // Rows the windows write for cells left empty hold nothing of his: the
    // run takes them away without a word.
    ASSERT_TRUE(sql(globalsModule::SekIDB,
                    QStringLiteral("INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU, Versp) "
                                   "VALUES (31, '071', 0, 0, 0, 0, NULL); UPDATE Kompetenzen SET Komp1 = '000000000', "
                                   "Komp2 = '', Zusatz = '' WHERE SchNummer = 31;")));
    const DatenUpdate::Bericht b = lauf(faelle[2].auswahl, q, kNichtsUebernehmen);
    EXPECT_EQ(frage(), QString());
    EXPECT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT count(*) FROM FehlzSch WHERE SchNummer = 31 AND Stufe = '071'")),
              QStringLiteral("0"));
}

// Seven pupils added here (32-38), one with remarks: the source does not
// list them, so the pupils' group would remove them. Each is named.
TEST_F(ZuordnungTest, PupilsTheSourceLacksAreNamedAsRemoved)
{
    QString neu, erwartet;
    const char* const namen[] = {"Arslan", "Berger", "Conrad", "Dietz", "Ebert", "Frank", "Graf"};
    for (int i = 0; i < 7; ++i) {
        const int n = 32 + i;
        neu += QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (%1, '%2', "
                              "'Kim', '7a', '7'); ")
                   .arg(n)
                   .arg(QLatin1String(namen[i]));
        erwartet += QStringLiteral("%1Nr. %2 ist hier „%3, Kim“, in der gewählten Datenbank niemand: „%3, Kim“ ist in "
                                   "der gewählten Datenbank nicht verzeichnet und verlässt die Klasse")
                        .arg(i == 0 ? QString() : QStringLiteral("\n"))
                        .arg(n)
                        .arg(QLatin1String(namen[i])) +
                    (i == 0 ? QStringLiteral("; mit ihm gehen: die Zeugnisbemerkungen, die gelöscht werden.")
                            : QStringLiteral("."));
    }
    neu += QStringLiteral("INSERT INTO ZBemerkung VALUES (32, '071', 'Kim liest gern.', '', '');");
    ASSERT_TRUE(sql(globalsModule::SekIDB, neu));
    const QString q = quelle();
    sicherNichts(kSchueler, q, erwartet);

    const DatenUpdate::Bericht b = lauf(kSchueler, q, kTrotzdem);
    EXPECT_TRUE(b.ergebnis.erledigt());
    EXPECT_EQ(wert(QStringLiteral("SELECT count(*) FROM Schueler WHERE SchNummer BETWEEN 32 AND 38")),
              QStringLiteral("0"));
}

// The same child is the same name as the lists compare it: one that differs
// only in letter case, blanks or a decomposed umlaut is she; whether a source
// whose 2 differs in the first name (her birthday and sex the same) is
// another child, the rule cannot tell: the teacher is asked, and his safe
// answer takes nothing.
TEST_F(ZuordnungTest, TheSameChildIsTheSameNameAsTheListsCompareIt)
{
    const struct {
        const char* name;
        int nummer;
        QString nachname, vorname;
        bool gefragt;
    } faelle[] = {
        {"nur der Vorname anders", 2, QStringLiteral("Becker"), QStringLiteral("Tim"), true},
        {"nur der Vorname anders, Umlaut", 11, QStringLiteral("Krämer"), QStringLiteral("Jürg"), true},
        {"Groß- und Kleinschreibung", 2, QStringLiteral("BECKER"), QStringLiteral("lea"), false},
        {"Leerzeichen", 6, QStringLiteral(" Fischer"), QStringLiteral("Anna  Lena "), false},
        {"zerlegter Umlaut", 11, QStringLiteral("Kra\u0308mer"), QStringLiteral("Jo\u0308rg"), false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString q = quelle();
        {
            Database src;
            ASSERT_EQ(src.open(q, ClassDatabase::key()), Database::OpenResult::Ok);
            ASSERT_TRUE(src.exec(QStringLiteral("UPDATE Schueler SET Name = ?, Vorname = ? WHERE SchNummer = ?"),
                                 {f.nachname, f.vorname, f.nummer}));
        }
        const DatenUpdate::Bericht b = lauf({true, true, false, false}, q, kNichtsUebernehmen);
        EXPECT_EQ(entscheidung().join('|').contains(QStringLiteral("(hier Nr. %1)").arg(f.nummer)), f.gefragt)
            << entscheidung().join('|').toStdString();
        EXPECT_EQ(b.ergebnis.erledigt(), !f.gefragt) << b.ergebnis.grund().toStdString();
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
    }
}

// One rule says whether the source's name under a number is the pupil here
// with his name corrected (his files renamed), another child (the pupil
// here leaves, his files set aside) or another child while the source lists
// him under another number (his rows and files go with him). The question
// says so for each; "Arslan, Kim", whom the source lacks, makes every run ask.
TEST_F(ZuordnungTest, TheSourcesNameSaysWhatBecomesOfThePupilAndHisFiles)
{
    const QString anm = tempPath(QStringLiteral("ziel/Anm 7a-1")), bem = tempPath(QStringLiteral("ziel/Bem 7a-1"));
    const struct {
        const char* name;
        const char *hier, *dort; // changes here and in the source
        const char* datei;       // his files here, in both folders
        const char* zeile;       // his line in the question
        const char* danach;      // where his files are afterwards, in both folders
        const char *sql, *wert;  // and what stands there afterwards
    } faelle[] = {
        {"Umlaut ausgeschrieben", "UPDATE Schueler SET Name = 'Mueller' WHERE SchNummer = 21;",
         "UPDATE Schueler SET Name = 'Müller' WHERE SchNummer = 21;", "MuellerEmma.txt",
         "Nr. 21 ist hier „Mueller, Emma“, in der gewählten Datenbank „Müller, Emma“: „Mueller, Emma“ heißt in der "
         "gewählten Datenbank „Müller, Emma“; die Dateien von „Mueller, Emma“ werden umbenannt: Anm "
         "7a-1/MuellerEmma.txt → "
         "MüllerEmma.txt, Bem 7a-1/MuellerEmma.txt → MüllerEmma.txt.",
         "MüllerEmma.txt", "SELECT Name FROM Schueler WHERE SchNummer = 21", "Müller"},
        {"Umlaut in der Quelle ausgeschrieben", "",
         "UPDATE Schueler SET Name = 'Kraemer', Vorname = 'Joerg' WHERE SchNummer = 11;", "KrämerJörg.txt",
         "Nr. 11 ist hier „Krämer, Jörg“, in der gewählten Datenbank „Kraemer, Joerg“: „Krämer, Jörg“ heißt in der "
         "gewählten Datenbank „Kraemer, Joerg“; die Dateien von „Krämer, Jörg“ werden umbenannt: Anm "
         "7a-1/KrämerJörg.txt → "
         "KraemerJoerg.txt, Bem 7a-1/KrämerJörg.txt → KraemerJoerg.txt.",
         "KraemerJoerg.txt", "SELECT Vorname FROM Schueler WHERE SchNummer = 11", "Joerg"},
        {"zweiter Vorname", "", "UPDATE Schueler SET Vorname = 'Paul Luca' WHERE SchNummer = 7;", "GroßPaul.txt",
         "Nr. 7 ist hier „Groß, Paul“, in der gewählten Datenbank „Groß, Paul Luca“: „Groß, Paul“ heißt in der "
         "gewählten Datenbank „Groß, Paul Luca“; die Dateien von „Groß, Paul“ werden umbenannt: Anm 7a-1/GroßPaul.txt "
         "→ "
         "GroßPaulLuca.txt, Bem 7a-1/GroßPaul.txt → GroßPaulLuca.txt.",
         "GroßPaulLuca.txt", "SELECT Vorname FROM Schueler WHERE SchNummer = 7", "Paul Luca"},
        // Each copy gave 31 to its own new pupil.
        {"gleicher Name, anderer Vorname",
         "INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang) VALUES (31, 'Nowak', 'Jonas', 'M', "
         "'7a', '7');",
         "", "NowakJonas.txt",
         "Nr. 31 ist hier „Nowak, Jonas“, in der gewählten Datenbank „Nowak, Emilia“: „Nowak, Jonas“ ist in der "
         "gewählten Datenbank nicht verzeichnet und verlässt die Klasse.",
         "Beiseitegelegt/NowakJonas.txt", "SELECT Vorname FROM Schueler WHERE SchNummer = 31", "Emilia"},
        {"gleicher Vorname, anderer Name, anderer Geburtstag",
         "INSERT INTO Schueler (SchNummer, Name, Vorname, Gebtag, Klasse, Jahrgang) VALUES (31, 'Schmidt', 'Emilia', "
         "'2012-01-01', '7a', '7');",
         "", "SchmidtEmilia.txt",
         "Nr. 31 ist hier „Schmidt, Emilia“, in der gewählten Datenbank „Nowak, Emilia“: „Schmidt, Emilia“ ist in "
         "der gewählten Datenbank nicht verzeichnet und verlässt die Klasse.",
         "Beiseitegelegt/SchmidtEmilia.txt", "SELECT Name FROM Schueler WHERE SchNummer = 31", "Nowak"},
        // The office gave him 32: his typed remark goes with him.
        {"andere Nummer",
         "INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (31, 'Brandt', 'Timo', '7a', '7'); "
         "INSERT INTO ZBemerkung VALUES (31, '072', 'Timo liest gern.', '', '');",
         "INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (32, 'Brandt', 'Timo', '7a', '7');",
         "BrandtTimo.txt",
         "Nr. 31 ist hier „Brandt, Timo“, in der gewählten Datenbank „Nowak, Emilia“: „Brandt, Timo“ hat in der "
         "gewählten Datenbank die Nr. 32; mit ihm gehen: die Zeugnisbemerkungen.",
         "BrandtTimo.txt", "SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 32", "Timo liest gern."},
        // Without rows he still is no pupil who leaves.
        {"andere Nummer, ohne Einträge",
         "INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (31, 'Brandt', 'Timo', '7a', '7');",
         "INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (32, 'Brandt', 'Timo', '7a', '7');",
         "BrandtTimo.txt",
         "Nr. 31 ist hier „Brandt, Timo“, in der gewählten Datenbank „Nowak, Emilia“: „Brandt, Timo“ hat in der "
         "gewählten Datenbank die Nr. 32.",
         "BrandtTimo.txt", "SELECT Vorname FROM Schueler WHERE SchNummer = 32", "Timo"},
    };
    const QString arslan =
        QStringLiteral("Nr. 33 ist hier „Arslan, Kim“, in der gewählten Datenbank niemand: "
                       "„Arslan, Kim“ ist in der gewählten Datenbank nicht verzeichnet und verlässt die "
                       "Klasse.");
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("ziel"))));
        QDir(anm).removeRecursively();
        QDir(bem).removeRecursively();
        DateiverwaltungUa::AnmOrdner = anm;
        ASSERT_TRUE(sql(globalsModule::SekIDB,
                        QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, Jahrgang) VALUES (33, "
                                       "'Arslan', 'Kim', '7a', '7'); ") +
                            QString::fromUtf8(f.hier)));
        const QString datei = QString::fromUtf8(f.datei), danach = QString::fromUtf8(f.danach);
        schreib(anm + "/" + datei, "Notizen");
        schreib(bem + "/" + datei, "Bemerkungen");
        const QString q = quelle(QString::fromUtf8(f.dort));

        const DatenUpdate::Bericht nein = lauf(kSchueler, q, kNichtsUebernehmen);
        EXPECT_TRUE(nein.ergebnis.nichtsGefunden());
        const QString fr = frage();
        EXPECT_TRUE(fr.contains(QString::fromUtf8(f.zeile) + QLatin1Char('\n') + arslan)) << fr.toStdString();
        // A file is named as set aside only when it will be.
        EXPECT_EQ(
            fr.contains(QStringLiteral("Anm 7a-1/") + datei + QStringLiteral(" → Anm 7a-1/Beiseitegelegt/") + datei),
            danach.startsWith(QStringLiteral("Beiseitegelegt")))
            << fr.toStdString();

        const DatenUpdate::Bericht b = lauf(kSchueler, q, kTrotzdem);
        ASSERT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
        EXPECT_EQ(wert(QString::fromUtf8(f.sql)), QString::fromUtf8(f.wert));
        EXPECT_EQ(lies(anm + "/" + danach), "Notizen");
        EXPECT_EQ(lies(bem + "/" + danach), "Bemerkungen");
        if (danach != datei) {
            EXPECT_EQ(lies(anm + "/" + datei), "<fehlt>");
            EXPECT_EQ(lies(bem + "/" + datei), "<fehlt>");
        }
        // Nobody else has his files.
        EXPECT_EQ(lies(anm + "/NowakEmilia.txt"), "<fehlt>");
    }
}

// Timo could be either Timo there. Answers that make him both are named and
// asked again; the safe answer there takes nothing; answers that fit follow.
TEST_F(ZuordnungTest, AnswersThatMakeOneChildTwoAreAskedAgain)
{
    ASSERT_TRUE(sql(globalsModule::SekIDB, QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, "
                                                          "Klasse, Jahrgang) VALUES (31, 'Brandt', 'Timo', 'M', '7a', "
                                                          "'7');")));
    const QString q = quelle(QStringLiteral(
        "UPDATE Schueler SET Name = 'Brandt', Vorname = 'Timo Max', Geschl = 'M', Gebtag = NULL WHERE SchNummer = 31; "
        "INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang) VALUES (32, 'Brandt', 'Timo Leon', "
        "'M', '7a', '7');"));
    const QString beide = QStringLiteral("derselbe Schüler|derselbe Schüler");
    const QByteArray summe = pruefsumme(globalsModule::SekIDB.path());
    const DatenUpdate::Bericht nein = lauf(kSchueler, q, {beide, kNichtsUebernehmen});
    EXPECT_TRUE(nein.ergebnis.nichtsGefunden());
    QStringList arten;
    for (const AskedDialog& d : dialogs.log)
        arten << d.kind;
    EXPECT_EQ(arten, (QStringList{"openFile", "entscheidung", "message", "entscheidung"}));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("„Brandt, Timo“ kann nicht derselbe Schüler sein wie „Brandt, Timo Max“ "
                                             "(Nr. 31) und „Brandt, Timo Leon“ (Nr. 32) der gewählten Datenbank. Bitte "
                                             "entscheiden Sie noch einmal.")));
    EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), summe);

    const DatenUpdate::Bericht b =
        lauf(kSchueler, q, {beide, QStringLiteral("zwei verschiedene Kinder|derselbe Schüler"), kTrotzdem});
    ASSERT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 32")), QStringLiteral("Timo Leon"));
    EXPECT_TRUE(
        b.meldung().contains(QStringLiteral("„Brandt, Timo“ heißt jetzt „Brandt, Timo Leon“ und hat die Nr. 32.")))
        << b.meldung().toStdString();
}

// A pupil deleted here whom the source still lists comes back: the end
// message names him with the other new pupil, and the files of his that lie
// set aside, so that the teacher can give them back.
TEST_F(ZuordnungTest, APupilTheUpdateAddsIsNamedWithHisSetAsideFiles)
{
    const QString bem = tempPath(QStringLiteral("ziel/Bem 7a-1"));
    DateiverwaltungUa::AnmOrdner = tempPath(QStringLiteral("ziel/Anm 7a-1"));
    schreib(bem + "/NeumannFinn.txt", "Finns Bemerkungen");
    ASSERT_TRUE(SchuelerTabelle::loescheSchueler({16}).erledigt());
    ASSERT_EQ(lies(bem + "/Beiseitegelegt/NeumannFinn.txt"), "Finns Bemerkungen");
    const QString q = quelle();

    const DatenUpdate::Bericht b = lauf(kSchueler, q, kTrotzdem);
    ASSERT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Name FROM Schueler WHERE SchNummer = 16")), QStringLiteral("Neumann"));
    EXPECT_TRUE(b.meldung().contains(QStringLiteral("Neu in der Klasse: „Neumann, Finn“ und „Nowak, Emilia“.")))
        << b.meldung().toStdString();
    EXPECT_TRUE(b.meldung().contains(QStringLiteral("„Neumann, Finn“: Bem 7a-1/Beiseitegelegt/NeumannFinn.txt")))
        << b.meldung().toStdString();
}

// A number under which surname and first name both change: the teacher says
// it is another child, and lets the source replace her. The files of the
// child here keep her name and are not given to the other.
TEST_F(ZuordnungTest, AnotherChildUnderTheNumberGetsNoFiles)
{
    const QString anm = tempPath(QStringLiteral("ziel/Anm 7a-1"));
    DateiverwaltungUa::AnmOrdner = anm;
    schreib(anm + "/SchulzEmma.txt", "Emmas Notizen");
    const QString q =
        quelle(QStringLiteral("UPDATE Schueler SET Name = 'Nowak', Vorname = 'Ida' WHERE SchNummer = 21"));

    const DatenUpdate::Bericht b = lauf(kSchueler, q, {QStringLiteral("zwei verschiedene Kinder"), kTrotzdem});
    ASSERT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
    EXPECT_EQ(entscheidung(), QStringList{QStringLiteral("„Schulz, Emma“ (hier Nr. 21) und „Nowak, Ida“ (Nr. 21 der "
                                                         "gewählten Datenbank)\nhier: geb. 27.04.2013, Mädchen; in der "
                                                         "gewählten Datenbank: geb. 27.04.2013, Mädchen")});
    EXPECT_TRUE(
        frage().contains(QStringLiteral("Nr. 21 ist hier „Schulz, Emma“, in der gewählten Datenbank „Nowak, Ida“")))
        << frage().toStdString();
    // Emma leaves the class: her notes go with her, set aside, not to Ida.
    EXPECT_EQ(lies(anm + "/SchulzEmma.txt"), "<fehlt>");
    EXPECT_EQ(lies(anm + "/Beiseitegelegt/SchulzEmma.txt"), "Emmas Notizen");
    EXPECT_EQ(lies(anm + "/NowakIda.txt"), "<fehlt>");
    EXPECT_FALSE(b.meldung().contains(QStringLiteral("NowakIda.txt"))) << b.meldung().toStdString();
}

// A pupil the update removes takes his files along, as a delete does: the
// question names them, "Nichts übernehmen" leaves them where they are, and
// after the run they lie set aside, so that a child of a like name added
// later is not given them.
TEST_F(ZuordnungTest, APupilTheUpdateRemovesTakesHisFilesAlong)
{
    const QString anm = tempPath(QStringLiteral("ziel/Anm 7a-1")), bem = tempPath(QStringLiteral("ziel/Bem 7a-1"));
    DateiverwaltungUa::AnmOrdner = anm;
    ASSERT_TRUE(sql(globalsModule::SekIDB, QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Klasse, "
                                                          "Jahrgang) VALUES (32, 'Arslan', 'Deniz', '7a', '7');")));
    schreib(anm + "/ArslanDeniz.txt", "Denizs Notizen");
    schreib(bem + "/ArslanDen.txt", "Denizs Bemerkungen");
    const QString q = quelle();

    const DatenUpdate::Bericht nein = lauf(kSchueler, q, kNichtsUebernehmen);
    ASSERT_TRUE(nein.ergebnis.nichtsGefunden()) << nein.meldung().toStdString();
    const QString f = frage();
    EXPECT_TRUE(f.contains(QStringLiteral("„Arslan, Deniz“ ist in der gewählten Datenbank nicht verzeichnet und "
                                          "verlässt die Klasse")))
        << f.toStdString();
    EXPECT_TRUE(f.contains(QStringLiteral("Beiseitegelegt"))) << f.toStdString();
    EXPECT_TRUE(f.contains(QStringLiteral("ArslanDeniz.txt")) && f.contains(QStringLiteral("ArslanDen.txt")))
        << f.toStdString();
    EXPECT_EQ(lies(anm + "/ArslanDeniz.txt"), "Denizs Notizen");
    EXPECT_EQ(lies(bem + "/ArslanDen.txt"), "Denizs Bemerkungen");

    const DatenUpdate::Bericht b = lauf(kSchueler, q, kTrotzdem);
    ASSERT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
    EXPECT_EQ(lies(anm + "/ArslanDeniz.txt"), "<fehlt>");
    EXPECT_EQ(lies(bem + "/ArslanDen.txt"), "<fehlt>");
    EXPECT_EQ(lies(anm + "/Beiseitegelegt/ArslanDeniz.txt"), "Denizs Notizen");
    EXPECT_EQ(lies(bem + "/Beiseitegelegt/ArslanDen.txt"), "Denizs Bemerkungen");
    EXPECT_TRUE(b.meldung().contains(QStringLiteral("Beiseitegelegt"))) << b.meldung().toStdString();
}

// Emma (21) is "Emma-Sophie" in the source, but "Schulz, Emma-Sophie" is
// 22 here: the source's 21 is she, under her name; Emma, whom the source
// has nowhere, leaves with her files set aside, and none of them takes the
// name of the pupil who has it.
TEST_F(ZuordnungTest, NoFilesTakeANameAnotherPupilHereHolds)
{
    const QString anm = tempPath(QStringLiteral("ziel/Anm 7a-1"));
    DateiverwaltungUa::AnmOrdner = anm;
    schreib(anm + "/SchulzEmma.txt", "Emmas Notizen");
    schreib(anm + "/SchulzEmma-Sophie.txt", "Emma-Sophies Notizen");
    ASSERT_TRUE(sql(globalsModule::SekIDB, QStringLiteral("UPDATE Schueler SET Name = 'Schulz', Vorname = "
                                                          "'Emma-Sophie', Geschl = 'W', Gebtag = '2013-04-27' WHERE "
                                                          "SchNummer = 22;")));
    const QString q = quelle(QStringLiteral("UPDATE Schueler SET Vorname = 'Emma-Sophie' WHERE SchNummer = 21; "
                                            "UPDATE Schueler SET Name = 'Schulz', Vorname = 'Ella' WHERE SchNummer = "
                                            "22;"));

    const DatenUpdate::Bericht b = lauf(kSchueler, q, kTrotzdem);
    ASSERT_TRUE(b.ergebnis.erledigt()) << b.ergebnis.grund().toStdString();
    EXPECT_TRUE(frage().contains(QStringLiteral("„Schulz, Emma-Sophie“ hat in der gewählten Datenbank die Nr. 21;")))
        << frage().toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 21")), QStringLiteral("Emma-Sophie"));
    EXPECT_EQ(lies(anm + "/SchulzEmma.txt"), "<fehlt>");
    EXPECT_EQ(lies(anm + "/Beiseitegelegt/SchulzEmma.txt"), "Emmas Notizen");
    EXPECT_EQ(lies(anm + "/SchulzEmma-Sophie.txt"), "Emma-Sophies Notizen");
    EXPECT_EQ(lies(anm + "/SchulzElla.txt"), "<fehlt>");
    EXPECT_TRUE(b.meldung().contains(QStringLiteral("„Schulz, Emma-Sophie“ hat jetzt die Nr. 21.")))
        << b.meldung().toStdString();
}

// No two pupils of the class share a name: a new pupil, a rename and an
// update source that would make two are refused and named, with the hint.
TEST_F(ZuordnungTest, TwoPupilsOfOneNameAreRefusedAndNamed)
{
    using SchuelerTabelle::Schueler;
    const QString hinweis = QStringLiteral("Bitte unterscheiden Sie sie, z. B. durch einen zweiten Vornamen.");
    const struct {
        const char* name;
        int nummer; // 0: a new pupil
        QString nachname, vorname;
    } faelle[] = {
        {"neuer Schüler", 0, QStringLiteral("D'Angelo"), QStringLiteral("Marco")},
        {"Umbenennung", 10, QStringLiteral("D'Angelo"), QStringLiteral("Marco")},
        {"Umbenennung in anderer Schreibung", 10, QStringLiteral("d'angelo"), QStringLiteral(" Marco")},
        {"nur der Vorname", 14, QStringLiteral("Müller"), QStringLiteral("Felix")},
        // Names that give one file name are one pupil's.
        {"neuer Schüler, derselbe Dateiname", 0, QStringLiteral("vonder Heide"), QStringLiteral("Anna-Lena")},
        {"Umbenennung, derselbe Dateiname", 10, QStringLiteral("vonBülow"), QStringLiteral("Charlotte")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString vorher = wert(QStringLiteral("SELECT group_concat(Name || Vorname) FROM Schueler"));
        std::optional<Schueler> geladen;
        Schueler s;
        if (f.nummer > 0) {
            ASSERT_TRUE(SchuelerTabelle::lade(f.nummer, s).erledigt());
            geladen = s;
        }
        s.name = f.nachname;
        s.vorname = f.vorname;
        const SchuelerTabelle::Gespeichert e = SchuelerTabelle::speichere(s, globalsModule::Jhrg, geladen);
        EXPECT_TRUE(e.ergebnis.fehlgeschlagen());
        EXPECT_TRUE(e.ergebnis.grund().contains(QStringLiteral("In der Klasse gibt es schon „")))
            << e.ergebnis.grund().toStdString();
        EXPECT_TRUE(e.ergebnis.grund().contains(hinweis));
        EXPECT_EQ(wert(QStringLiteral("SELECT group_concat(Name || Vorname) FROM Schueler")), vorher);
    }
    // An archived pupil stands in no list: the refusal says why he is not found.
    {
        Schueler neu;
        neu.name = QStringLiteral("Engel");
        neu.vorname = QStringLiteral("Moritz");
        std::optional<Schueler> keiner;
        EXPECT_TRUE(
            SchuelerTabelle::speichere(neu, globalsModule::Jhrg, keiner)
                .ergebnis.grund()
                .startsWith(QStringLiteral("In der Klasse gibt es schon „Engel, Moritz“ (Nr. 30, archiviert und "
                                           "darum in keiner Liste). ")));
    }
    // Other fields of a pupil whose name another program gave twice still save.
    ASSERT_TRUE(
        sql(globalsModule::SekIDB, QStringLiteral("UPDATE Schueler SET Vorname = 'Felix' WHERE SchNummer = 14;")));
    Schueler s;
    ASSERT_TRUE(SchuelerTabelle::lade(14, s).erledigt());
    std::optional<Schueler> geladen = s;
    s.klasse = QStringLiteral("7b");
    EXPECT_TRUE(SchuelerTabelle::speichere(s, globalsModule::Jhrg, geladen).ergebnis.erledigt());
    ASSERT_TRUE(
        sql(globalsModule::SekIDB, QStringLiteral("UPDATE Schueler SET Vorname = 'Lena' WHERE SchNummer = 14;")));

    // An update source with two of one name, or of one file name.
    const struct {
        const char *aendern, *genannt;
    } quellen[] = {
        {"UPDATE Schueler SET Name = 'Müller', Vorname = 'Felix' WHERE SchNummer = 31;",
         "„Müller, Felix“ (Nr. 15 und 31)"},
        {"UPDATE Schueler SET Name = 'vonBülow', Vorname = 'Charlotte' WHERE SchNummer = 31;",
         "„von Bülow, Charlotte“ (Nr. 24 und 31)"},
    };
    for (const auto& f : quellen) {
        SCOPED_TRACE(f.aendern);
        const QString q = quelle(QString::fromUtf8(f.aendern));
        const QByteArray summe = pruefsumme(globalsModule::SekIDB.path());
        const DatenUpdate::Bericht b = lauf(kSchueler, q, kTrotzdem);
        EXPECT_EQ(b.meldung(), QStringLiteral("In der gewählten Datenbank haben mehrere Schüler denselben Namen: ") +
                                   QString::fromUtf8(f.genannt) +
                                   QStringLiteral(". Zwei Schüler einer Klasse können nicht denselben Namen haben: "
                                                  "Ihre Daten und Dateien wären nicht auseinanderzuhalten. ") +
                                   hinweis + QStringLiteral(" Es wurde nichts übernommen."));
        EXPECT_EQ(frage(), QString());
        EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), summe);
    }
}

// A pupil's own name corrected in its spelling is no second pupil of that
// name: neither the check before other windows are asked nor the save refuses
// it or names him.
TEST_F(ZuordnungTest, ACorrectedSpellingIsNoDuplicateOfThePupilHimself)
{
    using SchuelerTabelle::Schueler;
    const struct {
        int nummer;
        QString vorher, name, vorname; // vorher: the stored surname and first name
    } faelle[] = {
        {14, QStringLiteral("Name = 'Mueller'"), QStringLiteral("Müller"), QStringLiteral("Lena")},
        {2, QStringLiteral("Name = 'becker'"), QStringLiteral("Becker"), QStringLiteral("Lea")},
        {6, QStringLiteral("Vorname = 'Anna  Lena'"), QStringLiteral("Fischer"), QStringLiteral("Anna Lena")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.vorher.toStdString());
        ASSERT_TRUE(globalsModule::SekIDB.exec(
            QStringLiteral("UPDATE Schueler SET ") + f.vorher + QStringLiteral(" WHERE SchNummer = ?"), {f.nummer}));
        Schueler s;
        ASSERT_TRUE(SchuelerTabelle::lade(f.nummer, s).erledigt());
        std::optional<Schueler> geladen = s;
        s.name = f.name;
        s.vorname = f.vorname;
        const Ergebnis vorab = SchuelerTabelle::vorabPruefen(s, geladen);
        EXPECT_TRUE(vorab.erledigt()) << vorab.grund().toStdString();
        const SchuelerTabelle::Gespeichert e = SchuelerTabelle::speichere(s, globalsModule::Jhrg, geladen);
        EXPECT_TRUE(e.ergebnis.erledigt()) << e.ergebnis.grund().toStdString();
        EXPECT_EQ(
            wert(QStringLiteral("SELECT Name || ', ' || Vorname FROM Schueler WHERE SchNummer = %1").arg(f.nummer)),
            f.name + QStringLiteral(", ") + f.vorname);
    }
}

// ---- The pupil window

class ZuordnungFenster : public ZuordnungTest {
protected:
    void SetUp() override
    {
        ZuordnungTest::SetUp();
        // The button faces: an icon button without its picture takes no press.
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
    }
    Schuelerdaten* fenster()
    {
        Schuelerdaten* w = Schuelerdaten::get();
        w->show();
        return w;
    }
    void waehle(Schuelerdaten* w, int nummer)
    {
        QTreeWidget* l = w->SchuelerList();
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0).toInt() == nummer) {
                l->setCurrentItem(l->topLevelItem(i));
                return;
            }
        ADD_FAILURE() << nummer;
    }
};

// A click on the caption "neuer Schüler" starts a new pupil as the icon does:
// the names typed next make a new child, not a renamed Brandt.
TEST_F(ZuordnungFenster, TheCaptionStartsANewPupilLikeItsButton)
{
    Schuelerdaten* w = fenster();
    waehle(w, 3);
    ASSERT_EQ(w->SchName()->text(), QStringLiteral("Brandt"));
    QTest::mouseClick(w->st(39), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(w->SchNummer()->text(), QString());
    EXPECT_EQ(w->SchName()->text(), QString());
    EXPECT_FALSE(w->SchLoesch()->isEnabled());

    w->SchName()->setText(QStringLiteral("Özdemir"));
    w->SchVorname()->setText(QStringLiteral("Ali"));
    w->SchSpeichern_Action();
    EXPECT_EQ(wert(QStringLiteral("SELECT Name || ', ' || Vorname FROM Schueler WHERE SchNummer = 3")),
              QStringLiteral("Brandt, Tim"));
    EXPECT_EQ(wert(QStringLiteral("SELECT SchNummer FROM Schueler WHERE Name = 'Özdemir' AND Vorname = 'Ali'")),
              QStringLiteral("31"));
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// A save that makes another child of the pupil asks first, naming both; its
// safe answer writes nothing. A corrected spelling asks nothing.
TEST_F(ZuordnungFenster, ChangingBothNamesAtOnceAsksFirst)
{
    const QString name3 = QStringLiteral("SELECT Name || ', ' || Vorname FROM Schueler WHERE SchNummer = 3");
    Schuelerdaten* w = fenster();
    waehle(w, 3);
    w->SchName()->setText(QStringLiteral("Özdemir"));
    w->SchVorname()->setText(QStringLiteral("Ali"));
    for (const QString& sicher : {ScriptedDialogs::kEnter, ScriptedDialogs::kEsc, QStringLiteral("Abbrechen")}) {
        dialogs.log.clear();
        dialogs.answer(sicher);
        w->SchSpeichern_Action();
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text,
                  QStringLiteral("Soll „Brandt, Tim“ (Nr. 3) in „Özdemir, Ali“ umbenannt werden?"));
        EXPECT_EQ(dialogs.log[0].buttons, (QStringList{QStringLiteral("Umbenennen"), QStringLiteral("Abbrechen")}));
        EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Abbrechen"));
        EXPECT_EQ(wert(name3), QStringLiteral("Brandt, Tim"));
    }
    dialogs.answer(QStringLiteral("Umbenennen"));
    w->SchSpeichern_Action();
    EXPECT_EQ(wert(name3), QStringLiteral("Özdemir, Ali"));

    // A name corrected asks nothing, another one asks.
    dialogs.log.clear();
    w->SchName()->setText(QStringLiteral("Oezdemir"));
    w->SchSpeichern_Action();
    EXPECT_EQ(wert(name3), QStringLiteral("Oezdemir, Ali"));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("umbenannt werden?")));
    w->SchVorname()->setText(QStringLiteral("Alina"));
    w->SchSpeichern_Action();
    EXPECT_EQ(wert(name3), QStringLiteral("Oezdemir, Ali"));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll „Oezdemir, Ali“ (Nr. 3) in „Oezdemir, Alina“ umbenannt werden?")));
}

// The delete question says what goes with each pupil, for one pupil in the
// singular.
TEST_F(ZuordnungFenster, TheDeleteQuestionSaysWhatGoesWithThePupils)
{
    const struct {
        QList<int> nummern;
        QString frage, erklaerung;
    } faelle[] = {
        {{1, 29},
         QStringLiteral("Sollen die Schüler wirklich gelöscht werden?"),
         QStringLiteral("Mit ihnen wird alles gelöscht, was unter ihrer Nummer gespeichert ist:\n"
                        "„Albers, Jonas“: Zeugnisbemerkungen, Kompetenzbewertungen, Fachkompetenzen, Fehlzeiten, "
                        "Kurse und Niveaus\n"
                        "„Yilmaz, Deniz“: Zeugnisbemerkungen\n\n"
                        "Dieser Vorgang kann nicht rückgängig gemacht werden.")},
        {{29},
         QStringLiteral("Soll „Yilmaz, Deniz“ wirklich gelöscht werden?"),
         QStringLiteral("Mit ihm wird alles gelöscht, was unter seiner Nummer gespeichert ist:\n"
                        "„Yilmaz, Deniz“: Zeugnisbemerkungen\n\n"
                        "Dieser Vorgang kann nicht rückgängig gemacht werden.")},
        {{12},
         QStringLiteral("Soll „Lange, Mia“ wirklich gelöscht werden?"),
         QStringLiteral("Mit ihr wird alles gelöscht, was unter ihrer Nummer gespeichert ist:\n")},
    };
    Schuelerdaten* w = fenster();
    QTreeWidget* l = w->SchuelerList();
    for (const auto& f : faelle) {
        dialogs.log.clear();
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            l->topLevelItem(i)->setSelected(f.nummern.contains(l->topLevelItem(i)->text(0).toInt()));
        w->SchLoesch_Action(); // unanswered: "Abbruch"
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, f.frage);
        EXPECT_TRUE(dialogs.log[0].explanation.startsWith(f.erklaerung)) << dialogs.log[0].explanation.toStdString();
    }
    EXPECT_EQ(wert(QStringLiteral("SELECT count(*) FROM Schueler WHERE SchNummer IN (1, 12, 29)")),
              QStringLiteral("3"));
}

// Deleting one pupil asks with one blank, names his files and sets them
// aside, and says where they went.
TEST_F(ZuordnungFenster, TheDeleteNamesThePupilsFilesAndSetsThemAside)
{
    const QString bem = tempPath(QStringLiteral("ziel/Bem 7a-1"));
    schreib(bem + "/VogelLeo.txt", "Leons Bemerkungen");
    Schuelerdaten* w = fenster();
    QTreeWidget* l = w->SchuelerList();
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        l->topLevelItem(i)->setSelected(l->topLevelItem(i)->text(0).toInt() == 23);
    dialogs.answer(QStringLiteral("Löschen"));
    w->SchLoesch_Action();
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll „Vogel, Leon“ wirklich gelöscht werden?"));
    EXPECT_TRUE(dialogs.log[0].explanation.endsWith(
        QStringLiteral("„Beiseitegelegt“ neben ihnen gelegt, in dem das Programm keine Datei sucht; so werden sie "
                       "keinem anderen Kind gezeigt:\nBem 7a-1/VogelLeo.txt\n\n"
                       "Dieser Vorgang kann nicht rückgängig gemacht werden.")))
        << dialogs.log[0].explanation.toStdString();
    EXPECT_TRUE(
        dialogs.log[1].text.endsWith(QStringLiteral("Bem 7a-1/VogelLeo.txt → Bem 7a-1/Beiseitegelegt/VogelLeo.txt")))
        << dialogs.log[1].text.toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT count(*) FROM Schueler WHERE SchNummer = 23")), QStringLiteral("0"));
    EXPECT_EQ(lies(bem + "/Beiseitegelegt/VogelLeo.txt"), "Leons Bemerkungen");
    EXPECT_EQ(lies(bem + "/VogelLeo.txt"), "<fehlt>");
}

// A pupil window open across an update that renumbers (Albers 1 -> 40,
// Becker 2 -> 1): the form still shows Albers, and its save would rename
// Becker with her rows and files. It is refused and names both.
TEST_F(ZuordnungFenster, AFormOpenAcrossARenumberingUpdateSavesNothing)
{
    QString aendern;
    for (const char* t : {"Schueler", "ZBemerkung", "FehlzSch", "Kompetenzen", "KompetenzenFach"})
        aendern += QStringLiteral("UPDATE %1 SET SchNummer = 40 WHERE SchNummer = 1; "
                                  "UPDATE %1 SET SchNummer = 1 WHERE SchNummer = 2; ")
                       .arg(QLatin1String(t));
    const QString q = quelle(aendern);
    Schuelerdaten* w = fenster();
    waehle(w, 1);
    ASSERT_EQ(w->SchName()->text(), QStringLiteral("Albers"));
    ASSERT_TRUE(lauf(kSchueler, q, kTrotzdem).ergebnis.erledigt());

    const QString eins = QStringLiteral("SELECT Name || ', ' || Vorname FROM Schueler WHERE SchNummer = 1");
    ASSERT_EQ(wert(eins), QStringLiteral("Becker, Lea"));
    dialogs.log.clear();
    w->SchVorname()->setText(QStringLiteral("Jonas-Paul"));
    w->SchSpeichern_Action();
    EXPECT_EQ(wert(eins), QStringLiteral("Becker, Lea"));
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].text.startsWith(QStringLiteral("Die Eingaben gehören zu „Albers, Jonas“ (Nr. 1), aber "
                                                              "in der Klassen-Datenbank steht unter Nr. 1 inzwischen "
                                                              "„Becker, Lea“.")))
        << dialogs.log[0].text.toStdString();
    EXPECT_TRUE(dialogs.log[0].text.contains(QStringLiteral("Es wurde nichts gespeichert.")));
    // The input stays on screen, unsaved.
    EXPECT_EQ(w->SchVorname()->text(), QStringLiteral("Jonas-Paul"));
}
