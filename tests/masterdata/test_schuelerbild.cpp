// The pupil's photo belongs to the child it was saved for: in his class's
// folder under his whole name, an old photo only where no classmate could
// claim it, and along with him when he is renamed.
#include "masterdata/BildMulde.h"
#include "masterdata/SchuelerBild.h"
#include "masterdata/SchuelerTabelle.h"
#include "masterdata/Schuelerdaten.h"
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"
#include "support/Namensfaelle.h"

#include "shared/ProgramFolder.h"
#include "shared/SchuelerDateien.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidget>

using SchuelerIdentitaet::Schueler;

namespace {
const Schueler kTim{3, "Brandt", "Tim"}, kTimo{40, "Brandt", "Timo"}, kJan{27, "Weiß", "Jan"};

QImage foto(Qt::GlobalColor farbe)
{
    QImage bild(96, 72, QImage::Format_RGB32);
    bild.fill(farbe);
    return bild;
}

// The colour of a picture as the channels it holds ("g" green, "rg" yellow);
// JPEG keeps a plain colour near enough.
QString farbe(const QImage& bild)
{
    if (bild.isNull())
        return {};
    const QColor c = bild.pixelColor(bild.width() / 2, bild.height() / 2);
    return QString(c.red() > 128 ? "r" : "") + (c.green() > 128 ? "g" : "") + (c.blue() > 128 ? "b" : "");
}

// The colour of the pupil's photo as loaded; "" without one.
QString farbeVon(const Schueler& s, QString* hinweis = nullptr)
{
    QImage daumen;
    QString h;
    const Ergebnis r = SchuelerBild::lade(s, daumen, h);
    EXPECT_FALSE(r.fehlgeschlagen()) << r.grund().toStdString();
    if (hinweis)
        *hinweis = h;
    return farbe(daumen);
}

QString bilder(const QString& datei)
{
    return ProgramFolder::child(QStringLiteral("Bilder/") + datei);
}
} // namespace

class SchuelerBildTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        arbeitsordnerEinrichten(tmp.path());
        ASSERT_TRUE(neu(kTimo));
    }
    void TearDown() override
    {
        delete Schuelerdaten::existing();
        KalvTest::TearDown();
    }
    static bool neu(const Schueler& s)
    {
        return globalsModule::SekIDB.exec(
            QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang, Status) "
                           "VALUES (?, ?, ?, 'M', '7a', ?, '')"),
            {s.nummer, s.name, s.vorname, globalsModule::Jhrg});
    }
    // An old photo in "Bilder" itself, named by two letters of the first name.
    static void altesFoto(const QString& datei, Qt::GlobalColor farbe)
    {
        QDir().mkpath(bilder({}));
        ASSERT_TRUE(foto(farbe).save(bilder(datei), "jpeg"));
    }
};

TEST_F(SchuelerBildTest, APhotoIsShownOnlyForTheChildItWasSavedFor)
{
    ASSERT_TRUE(SchuelerBild::speichere(foto(Qt::green), "Brandt", "Timo").erledigt());
    EXPECT_EQ(dateienUnter(bilder({})), QStringList{"7a/BrandtTimo.jpg"});
    EXPECT_EQ(farbeVon(kTimo), "g");
    EXPECT_EQ(farbeVon(kTim), QString());

    // The old photo both could claim: shown for neither, and named.
    altesFoto("BrandtTi.jpg", Qt::red);
    QString hinweis;
    EXPECT_EQ(farbeVon(kTim, &hinweis), QString());
    // A second first name would not change the old photo's name: its name for one of them helps.
    EXPECT_EQ(hinweis, "„Bilder/BrandtTi.jpg“ kann zu Brandt, Tim oder Brandt, Timo gehören; sie wird darum für "
                       "keinen von ihnen gezeigt, übernommen oder umbenannt. Bitte geben Sie ihr den Namen des "
                       "Schülers, zu dem sie gehört: „Bilder/7a/BrandtTim.jpg“ oder „Bilder/7a/BrandtTimo.jpg“.");
    EXPECT_EQ(farbeVon(kTimo), "g"); // his own comes first

    // An old photo no classmate could claim is the pupil's.
    altesFoto("PetersBe.jpg", Qt::blue);
    EXPECT_EQ(farbeVon({18, "Peters", "Ben"}, &hinweis), "b");
    EXPECT_EQ(hinweis, QString());

    // 9c's "Weiß, Jan" is not 7a's.
    ASSERT_TRUE(SchuelerBild::speichere(foto(Qt::yellow), "Weiß", "Jan").erledigt());
    globalsModule::Klasse = QStringLiteral("9c");
    EXPECT_EQ(farbeVon(kJan), QString());
    ASSERT_TRUE(SchuelerBild::speichere(foto(Qt::cyan), "Weiß", "Jan").erledigt());
    EXPECT_EQ(farbeVon(kJan), "gb");
    globalsModule::Klasse = QStringLiteral("7a");
    EXPECT_EQ(farbeVon(kJan), "rg");

    // Two pupils whose names give one file name get no photo under it.
    ASSERT_TRUE(neu({44, "Brandt", "Ti mo"}));
    const Ergebnis r = SchuelerBild::speichere(foto(Qt::red), "Brandt", "Timo");
    EXPECT_TRUE(r.grund().contains("„BrandtTimo.jpg“ kann zu Brandt, Timo oder Brandt, Ti mo gehören"))
        << r.grund().toStdString();
    EXPECT_EQ(farbeVon(kTimo), QString());
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(SchuelerBildTest, ARenamedPupilsPhotoGoesWithHim)
{
    ASSERT_TRUE(SchuelerBild::speichere(foto(Qt::green), "Brandt", "Timo").erledigt());
    altesFoto("PetersBe.jpg", Qt::blue);
    const auto umbenannt = [](int nummer, const QString& vorname) {
        SchuelerTabelle::Schueler s;
        EXPECT_TRUE(SchuelerTabelle::lade(nummer, s).erledigt());
        std::optional<SchuelerTabelle::Schueler> geladen = s;
        s.vorname = vorname;
        return SchuelerTabelle::speichere(s, globalsModule::Jhrg, geladen).dateien;
    };
    EXPECT_TRUE(umbenannt(kTimo.nummer, "Tom").contains("\nBilder/7a/BrandtTimo.jpg → BrandtTom.jpg"));
    // The old photo into his class's folder, under his whole new name.
    const QString r = umbenannt(18, "Bent");
    EXPECT_TRUE(r.contains("\nBilder/PetersBe.jpg → Bilder/7a/PetersBent.jpg")) << r.toStdString();
    // It stays for the other classes; this class keeps it from its other children.
    EXPECT_EQ(dateienUnter(bilder({})),
              (QStringList{"7a/Beiseitegelegt/PetersBe.jpg", "7a/BrandtTom.jpg", "7a/PetersBent.jpg", "PetersBe.jpg"}));
    EXPECT_EQ(farbeVon({kTimo.nummer, "Brandt", "Tom"}), "g");
    EXPECT_EQ(farbeVon({18, "Peters", "Bent"}), "b");
    // The next child of the old name has none.
    ASSERT_TRUE(neu({45, "Brandt", "Timo"}));
    EXPECT_EQ(farbeVon({45, "Brandt", "Timo"}), QString());
}

TEST_F(SchuelerBildTest, TheWellShowsThePupilsOwnPhotoAndSavesForTheLoadedPupil)
{
    ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
    ASSERT_TRUE(SchuelerBild::speichere(foto(Qt::green), "Brandt", "Timo").erledigt());
    Schuelerdaten* w = Schuelerdaten::get();
    w->show();
    const auto waehle = [&](int nummer) {
        for (int i = 0; i < w->SchuelerList()->topLevelItemCount(); ++i)
            if (w->SchuelerList()->topLevelItem(i)->text(0) == QString::number(nummer))
                w->SchuelerList()->setCurrentItem(w->SchuelerList()->topLevelItem(i));
        EXPECT_EQ(w->SchNummer()->text(), QString::number(nummer));
    };
    waehle(kTimo.nummer);
    EXPECT_EQ(farbe(w->SchBild()->bild()), "g");
    waehle(kTim.nummer);
    EXPECT_TRUE(w->SchBild()->bild().isNull());

    // A picture dropped for Tim, the names typed over and not saved: it is Tim's.
    QMimeData daten;
    daten.setImageData(foto(Qt::blue));
    ASSERT_TRUE(w->SchBild()->nimm(&daten));
    w->SchVorname()->setText("Timo");
    w->BevelButton11_Action();
    EXPECT_EQ(farbeVon(kTim), "b");
    EXPECT_EQ(farbeVon(kTimo), "g");

    // A new pupil starts without a photo, and gets one only once he is saved.
    w->SchVorname()->setText("Tim");
    w->SchNeu_Action();
    EXPECT_TRUE(w->SchBild()->bild().isNull());
    ASSERT_TRUE(w->SchBild()->nimm(&daten));
    w->SchName()->setText("Brandt");
    w->SchVorname()->setText("Tino");
    w->BevelButton11_Action();
    EXPECT_EQ(dialogs.texts(), QStringList{"Das Bild kann erst gespeichert werden, wenn der Schüler gesichert ist."});
    EXPECT_EQ(dateienUnter(bilder({})), (QStringList{"7a/BrandtTim.jpg", "7a/BrandtTimo.jpg"}));
}

// 7a and 9c share the old photo "Bilder/MüllerLe.jpg", and 7a has no photo of
// its own yet. 7a's Lena becomes "Lena-Marie": the photo is copied into 7a's
// new folder under her new name and stays for 9c's Lena; no other child of 7a
// is given it.
TEST_F(SchuelerBildTest, AnOldPhotoEveryClassReadsIsCopiedNotMoved)
{
    const Schueler lena{14, "Müller", "Lena"};
    altesFoto("MüllerLe.jpg", Qt::red);
    ASSERT_FALSE(QDir(bilder("7a")).exists());
    ASSERT_EQ(farbeVon(lena), "r");

    SchuelerTabelle::Schueler s;
    ASSERT_TRUE(SchuelerTabelle::lade(lena.nummer, s).erledigt());
    std::optional<SchuelerTabelle::Schueler> geladen = s;
    s.vorname = QStringLiteral("Lena-Marie");
    const QString r = SchuelerTabelle::speichere(s, globalsModule::Jhrg, geladen).dateien;
    EXPECT_TRUE(r.contains("Kopiert wurden (ein altes Bild in „Bilder“ lesen alle Klassen: Es bleibt dort, wird in "
                           "dieser Klasse aber keinem Schüler mehr gezeigt):\n"
                           "Bilder/MüllerLe.jpg → Bilder/7a/MüllerLena-Marie.jpg"))
        << r.toStdString();
    EXPECT_EQ(farbeVon({14, "Müller", "Lena-Marie"}), "r");
    EXPECT_TRUE(QFileInfo::exists(bilder("MüllerLe.jpg")));

    // 9c's Lena still has it.
    globalsModule::Klasse = QStringLiteral("9c");
    QString pfad, hinweis;
    EXPECT_TRUE(SchuelerDateien::bild(lena, {lena}, pfad, hinweis).erledigt());
    EXPECT_EQ(pfad, bilder("MüllerLe.jpg"));
    globalsModule::Klasse = QStringLiteral("7a");
    // A new child of 7a whose name gives it has none.
    ASSERT_TRUE(neu({46, "Müller", "Leonie"}));
    EXPECT_EQ(farbeVon({46, "Müller", "Leonie"}), QString());
    EXPECT_TRUE(dialogs.log.isEmpty());
}
