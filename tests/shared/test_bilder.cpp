/*
 * Checks how the pictures of Bilder are found, read and kept: an accessor hands out a pointer to
 * one shared pixmap, filled from the resources folder by the first call that succeeds. The fixture
 * creates that folder where ProgramFolder places it, and its tests put files there, either copies
 * of the committed pictures or small squares painted for the purpose. Pointer identity and picture
 * width then tell whether a file was read again.
 */
#include "support/Fixtures.h"

#include "shared/Bilder.h"
#include "shared/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <algorithm>

namespace {
// The pictures as committed beside the sources.
const QString kRepoResources = QStringLiteral(KALV_PROGRAM_DIR "/Resources");

class BilderTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        resources = ProgramFolder::resourcesPath();
        // A fatal failure here makes googletest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(QDir().mkpath(resources));
    }
    // The size lets a test tell two versions of one file apart by their width alone.
    void writeImage(const QString& name, QColor c, int size = 8)
    {
        QImage img(size, size, QImage::Format_ARGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(QDir(resources).filePath(name), "PNG"));
    }
    QString resources;
};
} // namespace

TEST_F(BilderTest, EveryAccessorReadsItsFileOnceAndSharesTheObject)
{
    const QDir repo(kRepoResources);
    ASSERT_TRUE(repo.exists()) << kRepoResources.toStdString();
    // QFile::copy does not overwrite and fails on a missing source, so a table entry without a
    // committed picture stops the test here.
    for (const auto& e : Bilder::alle)
        ASSERT_TRUE(QFile::copy(repo.filePath(e.datei), QDir(resources).filePath(e.datei))) << e.datei;

    QSet<const QPixmap*> seen;
    for (const auto& e : Bilder::alle) {
        const QPixmap* first = e.accessor();
        ASSERT_NE(first, nullptr) << e.name;
        EXPECT_FALSE(first->isNull()) << e.name;
        EXPECT_EQ(e.accessor(), first) << e.name;
        EXPECT_FALSE(seen.contains(first)) << e.name;
        seen.insert(first);
    }
    // Once read, the file is not touched again.
    QDir(resources).removeRecursively();
    for (const auto& e : Bilder::alle)
        EXPECT_NE(e.accessor(), nullptr) << e.name;
    EXPECT_NE(Bilder::Kugelrot1(), Bilder::Kugelweiss3());
}

TEST(Bilder, FileNamesThatDifferFromTheAccessor)
{
    const std::pair<const QPixmap* (*)(), const char*> renamed[] = {
        {&Bilder::rosa1, "rosa.png"},
        {&Bilder::Screen1, "Screen.png"},
        {&Bilder::Print, "print.png"},
        {&Bilder::Schule1, "Schule.png"},
        {&Bilder::Kalender1, "Kalender.png"},
        {&Bilder::Exit1, "Exit.png"},
        {&Bilder::ArrowButtonR, "ArrowButtonR.tiff"},
        {&Bilder::ArrowButtonL, "ArrowButtonL.tiff"},
    };
    for (const auto& [accessor, datei] : renamed) {
        // Entries are found by the accessor's address; nothing is called, so no picture is loaded
        // and no resources folder is needed.
        const auto* e = std::find_if(std::begin(Bilder::alle), std::end(Bilder::alle),
                                     [&](const Bilder::Eintrag& x) { return x.accessor == accessor; });
        ASSERT_NE(e, std::end(Bilder::alle));
        EXPECT_STREQ(e->datei, datei);
    }
    // The two TIFF pictures are real TIFF files.
    for (const char* tiff : {"ArrowButtonR.tiff", "ArrowButtonL.tiff"}) {
        // Reading needs a TIFF plugin for Qt at run time; without one format() is empty and read()
        // gives a null image.
        QImageReader r(QDir(kRepoResources).filePath(tiff));
        EXPECT_EQ(r.format(), "tiff") << tiff;
        EXPECT_FALSE(r.read().isNull()) << tiff;
    }
}

TEST_F(BilderTest, MissingOrBrokenFileIsNotCachedAndReadOnceItAppears)
{
    // An object of its own, so nothing an accessor has already read plays a part.
    Bilder::Bild bild(QStringLiteral("neu.png"));
    EXPECT_EQ(bild.get(), nullptr);
    EXPECT_EQ(bild.get(), nullptr);

    QFile kaputt(QDir(resources).filePath("neu.png"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Bild");
    kaputt.close();
    EXPECT_EQ(bild.get(), nullptr);

    writeImage("neu.png", Qt::red, 8);
    const QPixmap* pm = bild.get();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->width(), 8);
    writeImage("neu.png", Qt::blue, 12); // a changed file is not noticed
    EXPECT_EQ(bild.get(), pm);
    EXPECT_EQ(pm->width(), 8);

    // Without a resources folder at all.
    ProgramFolder::setPath(tempPath("fehlt"));
    // A new object is needed: the first would answer from the pixmap it holds, whatever the
    // folder.
    Bilder::Bild anderes(QStringLiteral("neu.png"));
    EXPECT_EQ(anderes.get(), nullptr);
}
