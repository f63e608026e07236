#include "shared/Dateiabdruck.h"

#include "shared/Database.h"
#include "shared/Dateianlage.h"
#include "shared/Settings.h"
#include "shared/TextCodec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <utility>

namespace Dateiabdruck {
namespace {
// The first pages: page 1 holds SQLite's change counter, which every write
// changes (and with it, enciphered, the whole page).
constexpr qint64 kKopf = 4 * 1024;
const QByteArray kOhneReparaturen = QByteArrayLiteral("\tohne Reparaturen");
bool g_ohneReparaturen = false;

QByteArray schluessel(const QString& dbPfad)
{
    return QFileInfo(dbPfad).absoluteFilePath().toUtf8() + '\t';
}

// One line per file, its path before a tab: a path with a line break or a
// tab in it cannot be kept, and its file is checked whole at every login.
bool ablegbar(const QString& dbPfad)
{
    return DateiverwaltungUa::pfadSpeicherbar(dbPfad) && !dbPfad.contains(QLatin1Char('\t'));
}

// "size mtime-ns digest"; "" when the file cannot be read. With ort, of the
// file ort names, and "" when another one stands at the name by now.
QByteArray abdruck(const QString& dbPfad, const Dateiort* ort = nullptr)
{
    struct stat st {};
    if (ort ? !ort->stand(st) || !ort->heisst(dbPfad) : ::stat(QFile::encodeName(dbPfad).constData(), &st) != 0)
        return {};
    // Through SQLite: the file may be open in a connection of this program,
    // whose locks a descriptor of our own would drop when it is closed.
    QByteArray kopf;
    if (!Database::dateianfang(dbPfad, kKopf, kopf).erledigt())
        return {};
    // Read by its name: still the file ort names.
    if (ort && !ort->heisst(dbPfad))
        return {};
    const qint64 zeit = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(zeit) + ' ' +
           QCryptographicHash::hash(kopf, QCryptographicHash::Sha256).toHex();
}

// One line per file: path, tab, fingerprint, and the mark when no repair was due.
QList<QByteArray> zeilen()
{
    QByteArray bytes;
    if (!TextCodec::readBytes(ablage(), bytes).erledigt())
        return {};
    return bytes.split('\n');
}

// The stored line of the file when its fingerprint matches; "" otherwise.
QByteArray passend(const QString& dbPfad)
{
    if (!ablegbar(dbPfad))
        return {};
    const QByteArray jetzt = abdruck(dbPfad);
    if (jetzt.isEmpty())
        return {};
    const QByteArray gesucht = schluessel(dbPfad) + jetzt;
    for (const QByteArray& z : zeilen())
        if (z == gesucht || z == gesucht + kOhneReparaturen)
            return z;
    return {};
}
} // namespace

QString ablage()
{
    return QDir(DateiverwaltungUa::prefOrdnerPfad()).absoluteFilePath(QStringLiteral("Geprüfte Klassen.dat"));
}

bool unveraendert(const QString& dbPfad)
{
    return !passend(dbPfad).isEmpty();
}

bool ohneReparaturen(const QString& dbPfad)
{
    return passend(dbPfad).endsWith(kOhneReparaturen);
}

void setzeOhneReparaturen(bool ja)
{
    g_ohneReparaturen = ja;
}

namespace {
// The other files' lines, then the given one ("" = none for this file).
// Fehler when the file of fingerprints could not be written.
Ergebnis speichern(const QString& dbPfad, const QByteArray& zeile)
{
    if (!ablegbar(dbPfad))
        return Ergebnis::NichtsGefunden;
    const QByteArray kopf = schluessel(dbPfad);
    QByteArray inhalt;
    bool hatte = false;
    for (const QByteArray& z : zeilen()) {
        // Only "absolute path, tab, fingerprint": the halves of a line an
        // earlier version split at a line break in a path go.
        const qsizetype tab = z.indexOf('\t');
        if (tab <= 0 || !QDir::isAbsolutePath(QString::fromUtf8(z.left(tab))))
            continue;
        if (z.startsWith(kopf))
            hatte = true;
        else
            inhalt += z + '\n';
    }
    if (zeile.isEmpty() && !hatte)
        return Ergebnis::NichtsGefunden;
    if (!zeile.isEmpty())
        inhalt += kopf + zeile + '\n';
    if (const Ergebnis o = Dateianlage::ordnerAnlegen(QFileInfo(ablage()).absolutePath()); o.fehlgeschlagen())
        return o;
    return TextCodec::writeBytes(ablage(), inhalt);
}
} // namespace

namespace {
Ergebnis merkenVon(const QString& dbPfad, const Dateiort* ort)
{
    const QByteArray a = abdruck(dbPfad, ort);
    const bool ohne = std::exchange(g_ohneReparaturen, false);
    if (a.isEmpty())
        return Ergebnis::NichtsGefunden;
    return speichern(dbPfad, a + (ohne ? kOhneReparaturen : QByteArray()));
}
} // namespace

Ergebnis merken(const QString& dbPfad)
{
    return merkenVon(dbPfad, nullptr);
}

Ergebnis merken(const QString& dbPfad, const Dateiort& ort)
{
    return merkenVon(dbPfad, &ort);
}

Ergebnis vergessen(const QString& dbPfad)
{
    return speichern(dbPfad, {});
}
} // namespace Dateiabdruck
