// A pipe where an outside file is expected held the program in open() until
// a writer came; a device reads as an empty file. Every reader of outside
// files comes back at once and names what it cannot read: the per-pupil
// readers are checked in test_lesefehler, the others here.
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Sonderdateien.h"

#include "competence/RasterDatei.h"
#include "masterdata/FachDaten.h"
#include "masterdata/SchuelerBild.h"
#include "remarks/Bausteine.h"
#include "remarks/Bausteinliste.h"
#include "shared/Datum.h"
#include "shared/ProgramFolder.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QImage>

#include <functional>

namespace {
struct Leser {
    const char* name;
    std::function<QString(const QString& programm)> datei; // where the reader looks
    // Runs the reader: the message it shows or the reason it returns ("" when it names nothing).
    std::function<QString(ScriptedDialogs& dialogs)> lies;
};

QList<Leser> leser()
{
    const auto ergebnis = [](const Ergebnis& r) { return r.fehlgeschlagen() ? r.grund() : QString(); };
    const auto gezeigt = [](ScriptedDialogs& d) {
        return d.log.isEmpty() ? QString() : d.log.last().text + QLatin1Char('\n') + d.log.last().explanation;
    };
    return {
        {"Kompetenzraster", [](const QString& p) { return p + "/Kompetenzraster/Kompetenzen7.txt"; },
         [=](ScriptedDialogs& d) {
             KompetenzRaster r;
             EXPECT_FALSE(RasterDatei::KompetenzenLesen(QStringLiteral("Kompetenzen7.txt"), r));
             return gezeigt(d);
         }},
        {"Bibliothek", [](const QString& p) { return p + "/Textvorlagen/Neigung.txt"; },
         [=](ScriptedDialogs& d) {
             Bausteinliste l;
             EXPECT_FALSE(BemBibliothek::lesen(ProgramFolder::child(QStringLiteral("Textvorlagen")),
                                               QStringLiteral("Neigung.txt"), l));
             return gezeigt(d);
         }},
        {"Bausteinkategorie", [](const QString& p) { return p + "/Bausteine/Verhalten/Arbeitsverhalten.txt"; },
         [=](ScriptedDialogs&) {
             QStringList bloecke{"alt"};
             const Ergebnis r = Bausteine::lesen(ProgramFolder::child(QStringLiteral("Bausteine/Verhalten")),
                                                 QStringLiteral("Arbeitsverhalten.txt"), QString(), bloecke);
             EXPECT_EQ(bloecke, QStringList{"alt"});
             return ergebnis(r);
         }},
        {"Fächerimport", [](const QString& p) { return p + "/Faecherliste.txt"; },
         [=](ScriptedDialogs& d) {
             d.answer(QStringLiteral("Import")).answer(ProgramFolder::child(QStringLiteral("Faecherliste.txt")));
             return ergebnis(FachDaten::Fachimport());
         }},
        {"Schülerbild", [](const QString& p) { return p + "/Bilder/AlbersJo.jpg"; },
         [=](ScriptedDialogs&) {
             QImage daumen;
             return ergebnis(
                 SchuelerBild::ausDatei(ProgramFolder::child(QStringLiteral("Bilder/AlbersJo.jpg")), daumen));
         }},
    };
}
} // namespace

class Sonderdateien : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
    }
    void TearDown() override
    {
        globalsModule::SekIDB.close();
        KalvTest::TearDown();
    }
};

TEST_F(Sonderdateien, EveryReaderComesBackAndNamesWhatIsNoFile)
{
    for (const Leser& l : leser())
        for (const Sonderart art : {Sonderart::Pipe, Sonderart::Geraet, Sonderart::Ordner}) {
            SCOPED_TRACE(std::string(l.name) + " / " + name(art));
            const QString pfad = l.datei(ProgramFolder::path());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).absolutePath()));
            ASSERT_TRUE(legeSonderdatei(pfad, art));
            dialogs.log.clear();
            QString gesagt;
            {
                const PipenWaechter waechter(pfad);
                gesagt = l.lies(dialogs);
                EXPECT_FALSE(waechter.losgelassen()) << "the read waited for a writer";
            }
            // A reader may say it in its own words ("ist ein Ordner, keine Bausteindatei.").
            EXPECT_TRUE(gesagt.contains(QLatin1Char('"') + QFileInfo(pfad).fileName() + QLatin1Char('"')) &&
                        (gesagt.contains(QStringLiteral(" ist keine Datei, die gelesen werden kann.")) ||
                         (art == Sonderart::Ordner && gesagt.contains(QStringLiteral(" ist ein Ordner")))))
                << gesagt.toStdString();
            if (art == Sonderart::Ordner)
                QDir(pfad).removeRecursively();
            else
                QFile::remove(pfad);
        }
}

// The settings file and the holiday file are read at every start: a pipe in
// their place must not hold it.
TEST_F(Sonderdateien, SettingsAndHolidaysDoNotWaitForAWriter)
{
    globalsModule::Klasse = QStringLiteral("7a");
    const std::pair<QString, std::function<void()>> faelle[] = {
        {DateiverwaltungUa::prefDateiPfad(),
         [] { DateiverwaltungUa::loadPrefs(DateiverwaltungUa::NachDemLesen::NichtSchreiben); }},
        {ProgramFolder::child(QStringLiteral("Ferien.txt")), [] { Datum::LeseFerien(); }},
    };
    for (const auto& [pfad, lies] : faelle) {
        SCOPED_TRACE(pfad.toStdString());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).absolutePath()));
        ASSERT_TRUE(legeSonderdatei(pfad, Sonderart::Pipe));
        {
            const PipenWaechter waechter(pfad);
            lies();
            EXPECT_FALSE(waechter.losgelassen()) << "the read waited for a writer";
        }
        QFile::remove(pfad);
    }
}
