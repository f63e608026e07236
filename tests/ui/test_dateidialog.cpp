// Qt's file and folder dialogs as the choosers open them: the columns beside
// the names show their texts whole, and the dialog lies inside the screen.
#include "controls/Bildschirm.h"
#include "support/Beschriftung.h"
#include "support/Dateizugriffe.h"
#include "support/Fixtures.h"

#include "shell/App.h"
#include "ui/WidgetDialogs.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <memory>
#include <vector>

namespace {
class DateiDialogTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // German captions where the catalogue is installed ("Verzeichnis", "38,4 KiB").
        Anwendung::deutschEinrichten(*qApp, katalog);
        // The font of a teacher's screen, larger than the offscreen default:
        // Qt's own column widths would cut "Verzeichnis" with it.
        schrift = QApplication::font();
        QFont gross = schrift;
        gross.setPointSize(12);
        QApplication::setFont(gross);
        ordner = tempPath(QStringLiteral("Klasse 7a"));
        QDir().mkpath(ordner + QStringLiteral("/Bem 7a-1"));
        datei(QStringLiteral("Zeugnisbemerkungen.pdf"), 39322);
        datei(QStringLiteral("LIESMICH"), 12);
        datei(QStringLiteral("7a.rbd"), 2048);
    }
    void TearDown() override
    {
        QApplication::removeTranslator(&katalog);
        QApplication::setFont(schrift);
        KalvTest::TearDown();
    }
    void datei(const QString& name, int groesse)
    {
        QFile f(QDir(ordner).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(groesse, 'x'));
    }
    // Waits until the dialog's list shows the folder's rows with their sizes.
    static QTreeView* geladen(QFileDialog& d, int zeilen)
    {
        auto* baum = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!baum)
            return nullptr;
        for (int i = 0; i < 300; ++i) {
            const QAbstractItemModel* m = baum->model();
            int fertig = 0;
            for (int r = 0; r < m->rowCount(baum->rootIndex()); ++r)
                fertig += !m->index(r, 2, baum->rootIndex()).data().toString().isEmpty();
            if (fertig == zeilen)
                break;
            QTest::qWait(10);
        }
        QTest::qWait(50); // the columns take their widths from the loaded rows
        return baum;
    }
    QTranslator katalog;
    QFont schrift;
    QString ordner;
};
} // namespace

TEST_F(DateiDialogTest, ColumnsShowWholeAndTheDialogLiesInsideTheScreen)
{
    // A window at the screen's lower right corner: the dialog centred on it
    // would stick out.
    // A laptop's screen without its panel.
    const QRect frei(0, 0, 1366, 728);
    Bildschirm::setVerfuegbar(frei);
    QWidget eltern;
    eltern.setGeometry(frei.right() - 200, frei.bottom() - 150, 180, 120);
    eltern.show();
    struct Fall {
        QFileDialog::FileMode modus;
        int zeilen;
    };
    for (const Fall& f : {Fall{QFileDialog::ExistingFile, 4}, Fall{QFileDialog::Directory, 1}}) {
        SCOPED_TRACE(int(f.modus));
        QFileDialog d(&eltern, QStringLiteral("Datei wählen"), ordner);
        d.setFileMode(f.modus);
        if (f.modus == QFileDialog::Directory)
            d.setOption(QFileDialog::ShowDirsOnly);
        WidgetDialogs::einrichten(d);
        d.show();
        QTreeView* baum = geladen(d, f.zeilen);
        ASSERT_NE(baum, nullptr);
        ASSERT_TRUE(baum->isVisible());
        EXPECT_EQ(baum->model()->rowCount(baum->rootIndex()), f.zeilen);
        EXPECT_TRUE(spaltenGanz(baum, {1, 2, 3}));
        EXPECT_TRUE(frei.contains(d.frameGeometry())) << d.frameGeometry().x() << "," << d.frameGeometry().y();
        d.hide();
    }
}

// The icons and kinds every listing of the program shows are told by a
// file's name alone: no file is opened for them (the class file among them:
// closing any descriptor of it drops SQLite's locks).
TEST_F(DateiDialogTest, IconsAndKindsAreToldWithoutOpeningAFile)
{
    QAbstractFileIconProvider* symbole = WidgetDialogs::dateisymbole();
    ASSERT_NE(symbole, nullptr);
    const QStringList dateien{QStringLiteral("7a.rbd"), QStringLiteral("Zeugnisbemerkungen.pdf"),
                              QStringLiteral("LIESMICH")};
    std::vector<std::unique_ptr<Dateizugriffe>> zugriffe;
    for (const QString& d : dateien) {
        zugriffe.push_back(std::make_unique<Dateizugriffe>(QDir(ordner).filePath(d)));
        ASSERT_TRUE(zugriffe.back()->bereit());
    }
    for (const QString& d : dateien) {
        SCOPED_TRACE(d.toStdString());
        const QFileInfo info(QDir(ordner).filePath(d));
        EXPECT_FALSE(symbole->icon(info).isNull());
        EXPECT_FALSE(symbole->type(info).isEmpty());
    }
    EXPECT_FALSE(symbole->icon(QFileInfo(QDir(ordner).filePath(QStringLiteral("Bem 7a-1")))).isNull());
    for (size_t i = 0; i < zugriffe.size(); ++i)
        EXPECT_EQ(zugriffe[i]->geoeffnet(), 0) << dateien[qsizetype(i)].toStdString();
}
