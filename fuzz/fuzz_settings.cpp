// Feeds arbitrary bytes as a class settings file through the reader and the
// applying of its directives, checks that every number taken from it is one
// the printouts can use, then that what the writer makes of the result reads
// back to the very same file.
#include "shared/DateiverwaltungUa.h"
#include "shared/DruckState.h"
#include "shared/MenuTexts.h"
#include "shared/PageSetupText.h"
#include "shared/ProgramFolder.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "ui/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// Removed at exit (libFuzzer ends through exit() after its time is up).
std::unique_ptr<QTemporaryDir> tempDir;
ScriptedDialogs* dialogs = nullptr;

void frisch()
{
    globalsModule::reset();
    DateiverwaltungUa::reset();
    Druck::resetSettings();
    MenuTexts::reset();
    // What the login sets before it reads a settings file.
    Druck::FontSize = 10;
    Druck::FontName = QStringLiteral("Arial");
    dialogs->log.clear();
    globalsModule::Klasse = QStringLiteral("7b");
}

QByteArray lies(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A size the menu offers, margins on the paper, and a page of finite sides
// within the limits (A4 when the stored text is not one).
void zahlenPruefen()
{
    if (std::find(Druck::kSchriftgroessen.begin(), Druck::kSchriftgroessen.end(), Druck::FontSize) ==
        Druck::kSchriftgroessen.end()) {
        fprintf(stderr, "Print size %d is not in the menu\n", Druck::FontSize);
        abort();
    }
    for (const int rand : {Druck::RaOb, Druck::RaLi, Druck::RaOb2, Druck::RaLi2})
        if (std::abs(rand) > PageSetupText::kGroessteSeite) {
            fprintf(stderr, "Margin %d is off the paper\n", rand);
            abort();
        }
    const QPageLayout seite = PageSetupText::fromText(Druck::gThePrintSettings);
    const QSizeF s = seite.fullRectPoints().size();
    const QMarginsF m = seite.margins(QPageLayout::Point);
    for (const double v : {s.width(), s.height()})
        if (!(v >= PageSetupText::kKleinsteSeite - 1 && v <= PageSetupText::kGroessteSeite + 1)) {
            fprintf(stderr, "Page side %g\n", v);
            abort();
        }
    for (const double v : {m.left(), m.top(), m.right(), m.bottom()})
        if (!std::isfinite(v) || v < 0) {
            fprintf(stderr, "Page margin %g\n", v);
            abort();
        }
}

// The writer rewrites only the first "MarginLeft=2500"/"MarginTop=2500", so a
// text holding more of them changes with every write.
bool randNochOffen(const QString& s)
{
    return s.contains(QLatin1String("marginleft=2500"), Qt::CaseInsensitive) ||
           s.contains(QLatin1String("margintop=2500"), Qt::CaseInsensitive);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every input writes the settings file twice: keep that in memory when we can.
    const QString shm = QStringLiteral("/dev/shm");
    tempDir = QDir(shm).exists() ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/kalv-fuzz-XXXXXX"))
                                 : std::make_unique<QTemporaryDir>();
    ProgramFolder::setPath(tempDir->path());
    dialogs = new ScriptedDialogs;
    Dialogs::setService(dialogs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace DateiverwaltungUa;
    frisch();
    const QString eingabe = QDir(tempDir->path()).absoluteFilePath(QStringLiteral("eingabe.pref"));
    {
        QFile f(eingabe);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    if (!extractDirectives(eingabe))
        abort();
    applyDirectives();
    zahlenPruefen();
    (void)seitenformatText(Druck::gThePrintSettings);

    prefspeichern();
    const QByteArray erste = lies(prefDateiPfad());
    if (randNochOffen(Druck::gThePrintSettings))
        return 0;

    frisch();
    if (!extractDirectives(prefDateiPfad()))
        abort();
    applyDirectives();
    prefspeichern();
    const QByteArray zweite = lies(prefDateiPfad());
    if (erste != zweite) {
        fprintf(stderr, "Settings file changed on rewrite:\n--- first\n%s--- second\n%s", erste.constData(),
                zweite.constData());
        abort();
    }
    return 0;
}
