/*
 * Reads and writes a small settings file for each class, made of lines such as "#DB path".
 * loadPrefs has extractDirectives fill gDirectives, copies the known entries into the globals and
 * saves them again through prefspeichern. The code is compiled only while KALV_HAVE_SETTINGS is
 * undefined.
 */
#include "shell/ShellDeps.h"

#include "shared/ClassDatabase.h"
#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/DruckState.h"
#include "shared/ProgramFolder.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Stand-ins until the shared layer's own implementations are in the tree.

#ifndef KALV_HAVE_SETTINGS
namespace DateiverwaltungUa {
namespace {
// The name follows the current class: "7a" gives "Kalv7a.pref". Klasse must therefore be set
// before loading or saving.
QString prefDatei()
{
    return QDir(ProgramFolder::child(QStringLiteral("Pref-Ordner")))
        .absoluteFilePath(QStringLiteral("Kalv") + globalsModule::Klasse + QStringLiteral(".pref"));
}
} // namespace

bool extractDirectives(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    // Element 0 is an empty entry, so directives read from the file start at 1.
    gDirectives = {directiveClass{}};
    for (const QString& line : TextCodec::splitLines(text)) {
        if (!line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first blank splits: "#DB /a b" gives the name "db" and the text "/a b".
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        directiveClass d;
        d.name = (blank < 0 ? line.mid(1) : line.mid(1, blank - 1)).toLower();
        d.text = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
        gDirectives << d;
    }
    return true;
}

// An unreadable file leaves the path and update choice as they were and writes nothing.
void loadPrefs()
{
    Druck::FontName = QStringLiteral("Arial");
    Druck::FontSize = 10;
    if (!extractDirectives(prefDatei()))
        return;
    for (const directiveClass& d : gDirectives) {
        if (d.name == QLatin1String("db"))
            DBPfad = d.text;
        else if (d.name == QLatin1String("update"))
            globalsModule::updatesuchen = d.text.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0;
    }
    prefspeichern();
}

void prefspeichern()
{
    // Opening a file for writing does not create missing folders, so this comes first.
    QDir().mkpath(QFileInfo(prefDatei()).absolutePath());
    QFile f(prefDatei());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Dialogs::message(QStringLiteral("Die Programmeinstellungen können nicht gesichert werden. "
                                        "Schreibschutz der pref-Datei?"));
        return;
    }
    QString text = globalsModule::updatesuchen ? QStringLiteral("#Update ja\n") : QStringLiteral("#Update nein\n");
    text += QStringLiteral("#DB ") + DBPfad + QLatin1Char('\n');
    f.write(text.toUtf8());
}
} // namespace DateiverwaltungUa
#endif
