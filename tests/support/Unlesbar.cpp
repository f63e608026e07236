/*
 * Replaces a file with something that a reader finds but cannot use, and clicks rows of a tree
 * list with mouse events. UnlesbarerOrdner instead installs a folder reader that fails for chosen
 * paths. Its settings lie in two variables of this file, so instances must not overlap: a second
 * one overwrites the first's settings, and the end of either removes the reader.
 */
#include "support/Unlesbar.h"

#include "support/Sonderdateien.h"

#include "shared/FileHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>

#include <dirent.h>
#include <unistd.h>

const char* name(Unlesbar art)
{
    switch (art) {
    case Unlesbar::Ordner:
        return "Ordner";
    case Unlesbar::Verweis:
        return "Verweis";
    case Unlesbar::Pipe:
        return "Pipe";
    case Unlesbar::Geraet:
        return "Geraet";
    case Unlesbar::Schleife:
        break;
    }
    return "Schleife";
}

bool unlesbarMachen(const QString& path, Unlesbar art)
{
    // The place must be free, because mkfifo and symlink fail on a path that is taken.
    entfernen(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    switch (art) {
    case Unlesbar::Ordner:
        return QDir().mkpath(path);
    case Unlesbar::Pipe:
        return legeSonderdatei(path, Sonderart::Pipe);
    case Unlesbar::Geraet:
        return legeSonderdatei(path, Sonderart::Geraet);
    case Unlesbar::Schleife:
        return ::symlink(QFile::encodeName(path).constData(), QFile::encodeName(path).constData()) == 0;
    case Unlesbar::Verweis:
        break;
    }
    // Opens for reading, but the first read fails with an I/O error.
    return QFile::link(QStringLiteral("/proc/self/mem"), path);
}

void entfernen(const QString& path)
{
    const QFileInfo i(path);
    // isDir() follows links. Without the second check, a link to a folder would cost that folder
    // its contents.
    if (i.isDir() && !i.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

void klickeZeile(QTreeWidget* list, int zeile)
{
    QTreeWidgetItem* it = list->topLevelItem(zeile);
    if (!it)
        return;
    // Must come before the rectangle is read: a row out of view has one outside the viewport, and
    // the click would miss.
    list->scrollToItem(it);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(it).center());
}

void doppelklickeZeile(QTreeWidget* list, int zeile)
{
    QTreeWidgetItem* it = list->topLevelItem(zeile);
    if (!it)
        return;
    list->scrollToItem(it);
    // As the window system sends it: press, release, double-click, release.
    QWidget* v = list->viewport();
    const QPoint p = list->visualItemRect(it).center();
    QTest::mousePress(v, Qt::LeftButton, {}, p);
    QTest::mouseRelease(v, Qt::LeftButton, {}, p);
    QMouseEvent doppel(QEvent::MouseButtonDblClick, p, v->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(v, &doppel);
    QTest::mouseRelease(v, Qt::LeftButton, {}, p);
}

int zeileMitNummer(QTreeWidget* list, int nummer)
{
    // The first match wins. Text that is no number reads as 0.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0).toInt() == nummer)
            return i;
    return -1;
}

namespace {
QByteArray g_ende;
int g_fehler = 0;
dirent* gestoerterLeser(DIR* verzeichnis)
{
    char ziel[4096];
    // The reader gets only an open folder, so its path comes from the kernel: descriptor 7 is
    // looked up at "/proc/self/fd/7". readlink adds no closing zero, hence the length n below.
    const QByteArray fd = "/proc/self/fd/" + QByteArray::number(::dirfd(verzeichnis));
    const ssize_t n = ::readlink(fd.constData(), ziel, sizeof ziel);
    if (n > 0 && QByteArray(ziel, n).endsWith(g_ende)) {
        // readdir returns null at the end of a folder as well; only errno marks this as a failure.
        errno = g_fehler;
        return nullptr;
    }
    return ::readdir(verzeichnis);
}
} // namespace

UnlesbarerOrdner::UnlesbarerOrdner(const QByteArray& ende, int fehler)
{
    // Both settings are in place before the reader that uses them is installed.
    g_ende = ende;
    g_fehler = fehler;
    DateiverwaltungUa::setVerzeichnisleser(gestoerterLeser);
}

UnlesbarerOrdner::~UnlesbarerOrdner()
{
    DateiverwaltungUa::setVerzeichnisleser(nullptr);
}
