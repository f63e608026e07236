// The layer check of src/ (scripts/check-layers): a library may include from
// its own layer and the ones below, never from above.
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {
struct Lauf {
    int code = -1;
    QString ausgabe;
};

// Runs the check script on a source folder. A crash gives -1, which no test takes for success, and
// the script's standard output is kept to explain a failure.
Lauf pruefe(const QString& src)
{
    QProcess p;
    p.start(QStringLiteral(KALV_SOURCE_DIR "/scripts/check-layers"), {src});
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput())};
}

// Creates the missing folders first, as QFile does not. The file is closed on return, so its
// content is on disk before the script starts.
void schreibe(const QString& pfad, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

TEST(Layers, TheSourceTreeKeepsTheOrder)
{
    const Lauf l = pruefe(QStringLiteral(KALV_SOURCE_DIR "/src"));
    EXPECT_EQ(l.code, 0) << l.ausgabe.toStdString();
}

TEST(Layers, AnUpwardIncludeOrAFolderWithoutLayerFails)
{
    struct Fall {
        const char* datei;
        const char* zeile;
        bool erlaubt;
    };
    // Each case is judged by the folder of the file and the folders in its include lines; the
    // included headers are never created. Blanks around the # must not hide an include, and a
    // folder that belongs to no layer fails even with an include from shared.
    const Fall faelle[] = {
        {"shared/Datum.cpp", "#include \"shared/Zahlen.h\"\n", true},
        {"ui/Placement.cpp", "#include \"controls/AutoButton.h\"\n#include \"printing/Druck.h\"\n", true},
        {"shell/App.cpp", "#include \"remarks/Bemerkungen.h\"\n#include \"ui/ShowMSG.h\"\n", true},
        {"competence/Raster.cpp", "#include \"remarks/Bemerkungen.h\"\n", true}, // one layer
        {"shared/Dialogs.cpp", "#include <QWidget>\n#include \"ui/WidgetDialogs.h\"\n", false},
        {"controls/Kalender.h", "  #  include \"ui/Factories.h\"\n", false},
        {"ui/Preview1.cpp", "#include \"competence/Kompetenzen.h\"\n", false},
        {"remarks/Bemerkungen.cpp", "#include \"shell/MenuBar1.h\"\n", false},
        {"neu/Fenster.cpp", "#include \"shared/Zahlen.h\"\n", false}, // a folder in no layer
    };
    for (const Fall& f : faelle) {
        // A new folder for each case keeps an earlier forbidden file from failing the next one.
        QTemporaryDir tmp;
        schreibe(tmp.filePath(QString::fromUtf8(f.datei)), f.zeile);
        const Lauf l = pruefe(tmp.path());
        EXPECT_EQ(l.code == 0, f.erlaubt) << f.datei << ": " << l.ausgabe.toStdString();
        if (!f.erlaubt) {
            // The output must name the first part of the path, such as "ui" for "ui/Preview1.cpp".
            EXPECT_TRUE(l.ausgabe.contains(QString::fromUtf8(f.datei).section(QLatin1Char('/'), 0, 0))) << f.datei;
        }
    }
}
