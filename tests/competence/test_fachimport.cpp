// The per-subject window's import of the course teachers' competence files.
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/Fixtures.h"
#include "support/Namensfaelle.h"
#include "support/Unlesbar.h"

#include "competence/FachImport.h"
#include "competence/KompetenzImport.h"
#include "shared/PupilLists.h"
#include "shared/Systemgrund.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>

// Checks, through real files in a temporary folder and a real class database, which rows an import
// leaves in KompetenzenFach and which dialogs it shows. A test lays out course folders under one
// common root, queues that root as the answer to the folder dialog, runs the import for some
// pupils, then compares the stored rows and the dialog log. The fixture holds the root path and
// helpers for files, rows and dialogs, and the log grows over a test until it is cleared. PrintTo
// makes GoogleTest show a QString in a failure message as quoted text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class FachImportTest : public KalvTest {
protected:
    // The base set-up and the class database come first, because the statements after them run on
    // that database. KompetenzenFach is emptied so that rows found later come from the test
    // itself. The root is only a path here; the folder appears with the first file that datei()
    // writes.
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach"));
        // The files go by the stored names: the pupils the tests list hold these.
        for (const FachImport::Schueler& s :
             {muster, FachImport::Schueler{5, "Becker", "Lea"}, FachImport::Schueler{6, "Demir", "Elif"}})
            ASSERT_TRUE(db().exec("UPDATE Schueler SET Name = ?, Vorname = ? WHERE SchNummer = ?",
                                  {s.name, s.vorname, s.nummer}));
        wurzel = tempPath("Kurse");
    }
    static Database& db() { return globalsModule::SekIDB; }
    // Creates missing folders on the way, the root included, so a path without a subfolder lands
    // in the common folder itself. A failed ASSERT ends only this helper, not the calling test.
    // The file is flushed and closed when f goes out of scope.
    void datei(const QString& pfad, const QByteArray& inhalt)
    {
        const QString voll = wurzel + "/" + pfad;
        QDir().mkpath(QFileInfo(voll).path());
        QFile f(voll);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    // "Stufe/KompArt/Fach=Komp1|Komp2|Komp3|Komp4" of a pupil's rows.
    static QStringList zeilen(int nummer)
    {
        // The fixed sort order lets tests compare whole lists. A query that fails gives an empty
        // list, just as a pupil without rows does.
        const auto rs =
            db().query("SELECT * FROM KompetenzenFach WHERE SchNummer = ? ORDER BY Stufe, KompArt, Fach", {nummer});
        QStringList r;
        for (int i = 0; rs && i < rs->size(); ++i) {
            const auto z = rs->row(i);
            r << z.text("Stufe") + "/" + z.text("KompArt") + "/" + z.text("Fach") + "=" + z.text("Komp1") + "|" +
                     z.text("Komp2") + "|" + z.text("Komp3") + "|" + z.text("Komp4");
        }
        return r;
    }
    // Checks the wording and button of each folder dialog while counting. It uses EXPECT because
    // the ASSERT macros need a function that returns void.
    int ordnerDialoge() const
    {
        int n = 0;
        for (const AskedDialog& a : dialogs.log)
            if (a.kind == QLatin1String("folder")) {
                EXPECT_EQ(a.text, "Verzeichnis mit den Kompetenzordnern der Kurse wählen");
                EXPECT_EQ(a.buttons, QStringList{"Öffnen"});
                ++n;
            }
        return n;
    }
    // The message whose text contains the fragment (an empty one when none).
    AskedDialog meldung(const QString& fragment) const
    {
        // The first match in the log wins, so a test that runs the import several times and wants
        // the latest message clears the log in between. Only the text is searched, not the
        // explanation.
        for (const AskedDialog& a : dialogs.log)
            if (a.kind == QLatin1String("message") && a.text.contains(fragment))
                return a;
        return {};
    }
    int importiere(const QString& kompArt, const QList<FachImport::Schueler>& auswahl)
    {
        // The answer has to be in place before the call, since the dialog is asked and answered
        // inside it. Tests where the dialog is cancelled or must not appear call
        // FachImport::importiere directly.
        dialogs.answer(wurzel);
        return FachImport::importiere(db(), globalsModule::stufe, kompArt, auswahl);
    }

    QString wurzel;
    const FachImport::Schueler muster{2, "Muster", "Eva Maria"};
};

TEST_F(FachImportTest, OneRowPerCourseFolderDirectlyBelow)
{
    const QString st = globalsModule::stufe;
    // Only the first line and its first four fields count, with blanks trimmed: this gives
    // 123450000, 222, an empty third value and 4, while 5, 6, 7 and the second line are dropped.
    // The subject comes out as "Deu" from "Kurs Deu 7", and as "Mus" from plain "Musik".
    datei("Kurs Deu 7/KompzIVK MusterEvaMaria.txt", " 123450000 ;222;;4;5;6;7\r\nzweite Zeile");
    datei("Kurs Mat/KompzIVK MusterEvaMaria.txt", "5\n");
    datei("Musik/KompzIVK MusterEvaMaria.txt", "1;2;3;4\n");
    datei("Kurs Eng/KompFueb MusterEvaMaria.txt", "9;9;9;9\n");      // another grid kind
    datei("Kurs Bio/leer/KompzIVK MusterEvaMaria.txt", "9;9;9;9\n"); // deeper
    datei("KompzIVK MusterEvaMaria.txt", "9;9;9;9\n");               // the common folder itself
    datei("Kurs Spa/KompzIVK MusterEvaMaria.txt", "");               // no line
    // A row of another stage code and one of another grid kind stay.
    ASSERT_TRUE(db().exec("INSERT INTO KompetenzenFach (SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, Komp4) "
                          "VALUES (2, '072', 'Deu', 'zIVK', 'a', 'b', 'c', 'd'), "
                          "(2, ?, 'Deu', 'Fueb', 'a', 'b', 'c', 'd')",
                          {st}));

    // The list follows the ORDER BY in zeilen(), so it relies on the class's own stage code
    // sorting before "072".
    const QStringList erwartet{st + "/Fueb/Deu=a|b|c|d", st + "/zIVK/Deu=123450000|222||4", st + "/zIVK/Mat=5|||",
                               st + "/zIVK/Mus=1|2|3|4", "072/zIVK/Deu=a|b|c|d"};
    // The result counts rows written, not pupils: one pupil with usable files in Deu, Mat and Mus
    // gives 3.
    EXPECT_EQ(importiere("zIVK", {muster}), 3);
    EXPECT_EQ(zeilen(2), erwartet);
    EXPECT_EQ(ordnerDialoge(), 1);
    // A second run replaces the rows, it adds none.
    EXPECT_EQ(importiere("zIVK", {muster}), 3);
    EXPECT_EQ(zeilen(2), erwartet);
    // The log was not cleared between the runs, so this covers both: the empty file in "Kurs Spa"
    // gives no row and is not reported as unreadable either.
    EXPECT_FALSE(dialogs.asked("nicht gelesen"));
}

// A course folder, or the common folder, that cannot be listed is no folder
// without files: named with why, and no pupil's rows are taken from the
// other folders.
TEST_F(FachImportTest, AFolderThatCannotBeListedIsNamedAndNothingTaken)
{
    // This folder stays readable in the "Kurs Mat" rounds, so an import that stored what it could
    // get would leave a Deu row behind.
    datei("Kurs Deu/KompzIVK MusterEvaMaria.txt", "111111110\n");
    datei("Kurs Mat/KompzIVK MusterEvaMaria.txt", "222222220\n");
    for (int fehler : kListenfehler)
        for (const char* ordner : {"Kurs Mat", "Kurse"}) {
            SCOPED_TRACE(ordner);
            // The listing error holds only while this object lives, so each round starts with
            // readable folders again. The log is cleared per round so that meldung() below finds
            // this round's message and not an earlier one with another reason.
            const UnlesbarerOrdner u(ordner, fehler);
            dialogs.log.clear();
            EXPECT_EQ(importiere("zIVK", {muster}), 0);
            EXPECT_TRUE(zeilen(2).isEmpty());
            const QString pfad = QString::fromUtf8(ordner) == "Kurse" ? wurzel : wurzel + "/Kurs Mat";
            EXPECT_EQ(meldung("kann nicht gelesen werden").text,
                      "Der Ordner \"" + pfad + "\" kann nicht gelesen werden: " + Systemgrund::text(fehler) +
                          "\n\nEs wurden keine Kompetenzen übernommen.")
                << dialogs.texts().join('\n').toStdString();
        }
}

TEST_F(FachImportTest, EachFileIsSplitAfreshAndAllPupilsComeFromOneFolder)
{
    const FachImport::Schueler becker{5, "Becker", "Lea"};
    // Seven fields here, and only one in Becker's file, which is read later: his expected
    // "555555550|||" shows that no field of the previous pupil is carried over.
    datei("Kurs Deu/KompzIVK MusterEvaMaria.txt", "111111110;222222220;333333330;444444440;x;y;z\n");
    datei("Kurs Deu/KompzIVK BeckerLea.txt", "555555550\n");
    dialogs.answer(wurzel);
    FachImport::importiere(db(), globalsModule::stufe, "zIVK", {muster, {7, "Groß", "Paul"}, becker});
    EXPECT_EQ(ordnerDialoge(), 1);
    EXPECT_EQ(zeilen(2), QStringList{globalsModule::stufe + "/zIVK/Deu=111111110|222222220|333333330|444444440"});
    EXPECT_TRUE(zeilen(7).isEmpty()); // no file
    EXPECT_EQ(zeilen(5), QStringList{globalsModule::stufe + "/zIVK/Deu=555555550|||"});
    // A reference into the log, so it may be used only until the log is cleared further down.
    const AskedDialog& ende = dialogs.log.last();
    EXPECT_EQ(ende.text, "Für 2 von 3 ausgewählten Schülern wurden Kompetenzen gespeichert.");
    EXPECT_TRUE(ende.explanation.endsWith(":\nPaul Groß")) << ende.explanation.toStdString();

    // Cancelled: nothing is read or written, and nothing said.
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach"));
    dialogs.log.clear();
    // An empty path stands for a cancelled folder dialog. The log must then hold that one dialog
    // and no closing summary.
    dialogs.answer("");
    EXPECT_EQ(FachImport::importiere(db(), globalsModule::stufe, "zIVK", {muster, becker}), 0);
    EXPECT_EQ(ordnerDialoge(), 1);
    EXPECT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(zeilen(2).isEmpty());
    EXPECT_TRUE(zeilen(5).isEmpty());
}

TEST_F(FachImportTest, UnreadableFileIsSkippedAndNamedAtTheEnd)
{
    datei("Kurs Deu/KompzIVK MusterEvaMaria.txt", "1;1;1;1\n");
    // A folder in the file's place exists but cannot be read as a file.
    QDir().mkpath(wurzel + "/Kurs Eng/KompzIVK MusterEvaMaria.txt");
    datei("Kurs Mat/KompzIVK MusterEvaMaria.txt", "3;3;3;3\n");
    // Two rows, from Deu and Mat: the unreadable entry in "Kurs Eng" does not keep the import from
    // the course after it. The closing message counts pupils instead, hence 1 of 1.
    EXPECT_EQ(importiere("zIVK", {muster}), 2);
    EXPECT_EQ(zeilen(2).size(), 2);
    EXPECT_EQ(meldung("nicht gelesen").explanation, "Kurs Eng/KompzIVK MusterEvaMaria.txt");
    EXPECT_EQ(dialogs.log.last().text, "Für 1 von 1 ausgewählten Schülern wurden Kompetenzen gespeichert.");
    EXPECT_TRUE(dialogs.log.last().explanation.isEmpty());
}

TEST_F(FachImportTest, ADatabaseErrorStopsTheRunWithOneMessage)
{
    for (const char* name : {"MusterEvaMaria", "BeckerLea", "DemirElif"})
        datei(QStringLiteral("Kurs Deu/KompzIVK %1.txt").arg(name), "1;1;1;1\n");
    // The trigger refuses only pupil 5, the second of three. Pupil 2 keeps the row already
    // written, and pupil 6, who has a file too, must get none, which shows that the run stopped.
    ASSERT_TRUE(db().exec("CREATE TRIGGER nein BEFORE INSERT ON KompetenzenFach WHEN NEW.SchNummer = 5 BEGIN "
                          "SELECT RAISE(ABORT, 'gesperrt'); END"));
    EXPECT_EQ(importiere("zIVK", {muster, {5, "Becker", "Lea"}, {6, "Demir", "Elif"}}), 1);
    EXPECT_EQ(zeilen(2).size(), 1);
    EXPECT_TRUE(zeilen(5).isEmpty());
    EXPECT_TRUE(zeilen(6).isEmpty()); // not reached
    EXPECT_EQ(ordnerDialoge(), 1);
    const AskedDialog& m = dialogs.log.last();
    EXPECT_EQ(m.text, "Datenbankfehler: gesperrt");
    EXPECT_TRUE(m.explanation.startsWith("Gespeichert sind die Schüler vor Lea Becker (1 von 3 ausgewählten)."))
        << m.explanation.toStdString();
}

// A pupil whose row cannot be read (another program holds the file) is no
// pupil without files: the run stops there with the reason, writing nothing.
TEST_F(FachImportTest, APupilRowThatCannotBeReadStopsTheRun)
{
    datei("Kurs Deu/KompzIVK MusterEvaMaria.txt", "1;1;1;1\n");
    // The shortened busy timeout keeps the import from waiting long for the lock held below.
    Database::setBusyTimeout(200);
    ASSERT_TRUE(wiederOeffnen());
    {
        // The lock lasts only for this block. The rows are checked after it, because under the
        // lock zeilen() could not read either and its empty list would prove nothing.
        const SperrendesProgramm sperre(db().path());
        ASSERT_TRUE(sperre.gesperrt());
        EXPECT_EQ(importiere("zIVK", {muster, {5, "Becker", "Lea"}}), 0);
    }
    EXPECT_TRUE(zeilen(2).isEmpty());
    EXPECT_EQ(ordnerDialoge(), 1);
    const AskedDialog& m = dialogs.log.last();
    // Only the beginning and end are compared; the database's own reason stands between them.
    EXPECT_TRUE(m.text.startsWith("Datenbankfehler: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith("\n\nBei Eva Maria Muster wurde abgebrochen; es wurden keine Kompetenzen übernommen."))
        << m.text.toStdString();
    EXPECT_TRUE(meldung("keine Kompetenzdateien").text.isEmpty()) << "no pupil is reported as having no file";
}

TEST_F(FachImportTest, NoGridKindOrNoPupilWritesNothing)
{
    // This is the name an empty grid kind would give, "Komp" followed directly by the blank and
    // the pupil. A matching file is therefore there, and the missing row comes from the refusal,
    // not from a failed search.
    datei("Kurs Deu/Komp MusterEvaMaria.txt", "1;1;1;1\n");
    EXPECT_EQ(FachImport::importiere(db(), globalsModule::stufe, "", {muster}), 0);
    EXPECT_TRUE(dialogs.asked("Es ist kein Kompetenzraster gewählt: es wurde nichts gesichert."));
    EXPECT_EQ(ordnerDialoge(), 0);
    dialogs.log.clear();
    // With no pupil chosen the import returns without any dialog, not even the one for the folder.
    EXPECT_EQ(FachImport::importiere(db(), globalsModule::stufe, "zIVK", {}), 0);
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_TRUE(zeilen(2).isEmpty());
}

TEST_F(FachImportTest, EachPupilByTheStoredNameAndAPathIsRefused)
{
    ASSERT_TRUE(namensSchuelerEinfuegen());
    QList<FachImport::Schueler> auswahl;
    for (const NamensFall& f : namensFaelle()) {
        // As the window's list shows them: "v.Bülow".
        const auto zeile = MenueListboxPopup::zerlegeVollform(f.nummer, f.anzeige());
        // The selection carries the name as split from the displayed form, while the files go by
        // the stored name, so the import has to look the pupil up by number.
        auswahl << FachImport::Schueler{f.nummer, zeile.name, zeile.vorname};
        if (f.abgelehnt())
            koeder(wurzel + "/Kurs Deu/KompzIVK " + globalsModule::NameFuerSchDat(f.name, f.vorname));
        else
            datei("Kurs Deu/KompzIVK " + f.datei, "1;2;3;4\n");
    }
    dialogs.answer(wurzel);
    // One row for each of the four accepted names, as their files all lie in a single course
    // folder; the fifth name is the refused one.
    EXPECT_EQ(FachImport::importiere(db(), globalsModule::stufe, "zIVK", auswahl), 4);
    EXPECT_EQ(ordnerDialoge(), 1);
    for (const NamensFall& f : namensFaelle())
        EXPECT_EQ(zeilen(f.nummer),
                  f.abgelehnt() ? QStringList{} : QStringList{globalsModule::stufe + "/zIVK/Deu=1|2|3|4"})
            << f.name.toStdString();
    EXPECT_FALSE(meldung(globalsModule::DateinamenAbgelehnt({"Eva ../../../geheim/x"})).text.isEmpty());
    EXPECT_EQ(dialogs.log.last().text, "Für 4 von 5 ausgewählten Schülern wurden Kompetenzen gespeichert.");
}

// Two pupils whose names give one file name (a class from before such names
// were refused): their course files are taken for neither and named once.
TEST_F(FachImportTest, AFileTwoPupilsNamesGiveIsTakenForNeither)
{
    ASSERT_TRUE(db().exec("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang) VALUES "
                          "(48, 'vonBülow', 'Charlotte', 'W', '7a', ?)",
                          {globalsModule::Jhrg}));
    datei("Kurs Deu/KompzIVK vonBülowCharlotte.txt", "111111110\n");
    datei("Kurs Mat/KompzIVK vonBülowCharlotte.txt", "222222220\n");
    datei("Kurs Deu/KompzIVK MusterEvaMaria.txt", "333333330\n");
    // Muster stands between the two pupils who share a file name, so the clash must be found
    // across the whole selection, and his own file is still imported.
    EXPECT_EQ(importiere("zIVK", {{24, "v.Bülow", "Charlotte"}, muster, {48, "vonBülow", "Charlotte"}}), 1);
    EXPECT_TRUE(zeilen(24).isEmpty());
    EXPECT_TRUE(zeilen(48).isEmpty());
    EXPECT_EQ(zeilen(2).size(), 1);
    const AskedDialog m = meldung(QStringLiteral("für keinen Schüler übernommen"));
    // The shared file name occurs in two course folders, Deu and Mat, yet is explained only once.
    EXPECT_EQ(m.explanation.count(QStringLiteral("kann zu")), 1) << m.explanation.toStdString();
    EXPECT_TRUE(m.explanation.startsWith(QStringLiteral("„KompzIVK vonBülowCharlotte.txt“ kann zu v.Bülow, Charlotte "
                                                        "oder vonBülow, Charlotte gehören")))
        << m.explanation.toStdString();
    const AskedDialog ende = meldung(QStringLiteral("Für 1 von 3 ausgewählten Schülern"));
    EXPECT_EQ(ende.explanation, QString()) << "neither is reported as without files";
}

TEST_F(FachImportTest, BothImportsWriteTheSameCrossSubjectRows)
{
    datei("Kurs Deu/KompFueb MusterEvaMaria.txt", "123450000;222;;4;5\n");
    datei("Kurs Eng/KompFueb MusterEvaMaria.txt", "5\n");
    importiere("Fueb", {muster});
    const QStringList fach = zeilen(2);
    // Without this check the comparison at the end would also pass if both imports wrote nothing.
    ASSERT_EQ(fach.size(), 2);
    ASSERT_TRUE(db().exec("DELETE FROM KompetenzenFach"));
    // The same files go through the other import: lies() collects the values for the pupil's file
    // name below the root, and schreibe() stores them. The table was emptied before, so the rows
    // compared next are its own.
    EXPECT_TRUE(
        KompetenzImport::schreibe(db(), 2, globalsModule::stufe,
                                  KompetenzImport::lies(wurzel, FachImport::dateiName("Fueb", "Muster", "Eva Maria")))
            .erledigt());
    EXPECT_EQ(zeilen(2), fach);
}
