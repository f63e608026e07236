#include "shared/Backup.h"

#include "shared/ClassDatabase.h"
#include "shared/Clock.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dateianlage.h"
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/KlassenSperre.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace globalsModule {
namespace {
Ergebnis kopierfehler(const QString& grund)
{
    return Ergebnis::fehler(grund);
}
} // namespace

namespace {
// The copy is written under a temporary name of its own (kVorne, random
// digits, ".tmp"), so that name limits nothing. It is counted " 2", " 3", ...
// up to " 1000" when the minute's name is taken, and opened where it lies it
// gets a "-wal" beside it: what is left of a file name's bytes for the dated
// name.
constexpr int kNamensbytes = DateiverwaltungUa::kNameHoechstens - 5 - 4;
const QByteArray kVorne = QByteArrayLiteral("unfertig-");

// The backup folder: a real folder beside the class database, made when
// missing. A link in its place (to a folder of the teacher's, say) is never
// followed: the copy is not written, and the link is named.
Ergebnis sicherungsordner(const QString& ordner)
{
    const QByteArray nativ = QFile::encodeName(ordner);
    struct stat st;
    // Made by the rule for every folder (no wider than the class file). The
    // class folder may be write-protected or the disk full: named with why.
    if (::lstat(nativ.constData(), &st) != 0)
        if (const Ergebnis r = Dateianlage::ordnerAnlegen(ordner); r.fehlgeschlagen())
            return kopierfehler(r.grund());
    if (::lstat(nativ.constData(), &st) != 0)
        return kopierfehler(QStringLiteral("Der Ordner kann nicht angelegt werden: ") + ordner);
    if (S_ISDIR(st.st_mode))
        return Ergebnis::Erledigt;
    const QString was = S_ISLNK(st.st_mode) ? QStringLiteral("eine Verknüpfung") : QStringLiteral("eine Datei");
    return kopierfehler(QStringLiteral("An der Stelle des Ordners \"") + QDir::toNativeSeparators(ordner) +
                        QStringLiteral("\" steht ") + was +
                        QStringLiteral(", kein Ordner. Die Sicherungskopie wird nur in den Ordner "
                                       "\"Sicherungskopien\" neben der Klassen-Datenbank geschrieben, nie durch eine "
                                       "Verknüpfung; es wurde keine Sicherungskopie gespeichert. Bitte das, was an "
                                       "seiner Stelle steht, entfernen oder umbenennen."));
}
} // namespace

QString sicherungsName(const QString& dbDateiname, const QDateTime& zeitpunkt, bool beschaedigt)
{
    const qsizetype punkt = dbDateiname.indexOf(QLatin1Char('.'));
    const QString basis = punkt < 0 ? dbDateiname : dbDateiname.left(punkt);
    const QString rest = QLatin1Char('(') + zeitpunkt.toString(QStringLiteral("dd.MM. HH.mm")) + QLatin1Char(')') +
                         (beschaedigt ? QStringLiteral(" beschädigt") : QString()) + QStringLiteral(".rbd");
    // A long name loses the end of its base, never the time.
    return DateiverwaltungUa::gekuerzt(basis, kNamensbytes - int(rest.toUtf8().size())) + rest;
}

QString freierName(const QString& ordner, const QString& name)
{
    // A name where anything stands is taken, a link too (one to nothing
    // included: the copy is never written through it). A name the system
    // cannot look at may be an earlier copy: it is taken too.
    const QDir dir(ordner);
    const auto frei = [&dir](const QString& kandidat) {
        struct stat st;
        return ::lstat(QFile::encodeName(dir.filePath(kandidat)).constData(), &st) != 0 &&
               (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG);
    };
    if (frei(name))
        return name;
    const QString stamm = name.endsWith(QLatin1String(".rbd")) ? name.chopped(4) : name;
    // In a folder that cannot be searched no name is free: the last one
    // tried is written, and its write names why it fails.
    constexpr int kVersuche = 1000;
    for (int n = 2;; ++n) {
        const QString kandidat = stamm + QLatin1Char(' ') + QString::number(n) + QStringLiteral(".rbd");
        if (n >= kVersuche || frei(kandidat))
            return kandidat;
    }
}

namespace {
// The copy; Fehler says why none was made (and none is left).
Ergebnis kopieren()
{
    // A copy of a file the whole-file check finds damaged is named so.
    Dateipruefung::abwarten();
    const QDateTime jetzt = Clock::now(); // one moment for the whole name
    // The file the class database has open: the path the settings file knows
    // may name another.
    if (!SekIDB.isOpen())
        return kopierfehler(QStringLiteral("Die Klassen-Datenbank ist nicht geöffnet; es wurde keine Sicherungskopie "
                                           "gespeichert."));
    const QFileInfo db(SekIDB.path());
    const QString klassenordner = db.absolutePath();
    const QString ordner = QDir(klassenordner).filePath(QStringLiteral("Sicherungskopien"));
    if (const Ergebnis o = sicherungsordner(ordner); o.fehlgeschlagen())
        return o;
    const bool beschaedigt = DBbeschaedigt || SekIDB.schadenGesehen();
    // Never overwrite an earlier copy. A copy is checked before it gets its
    // name, so that a ".rbd" in the folder is always one that opens (a copy
    // of a damaged file is named so).
    Dateianlage::halbfertigeEntfernen(QFile::encodeName(ordner), kVorne, QByteArrayLiteral(".tmp"), true);
    const QString ziel = QDir(ordner).filePath(freierName(ordner, sicherungsName(db.fileName(), jetzt, beschaedigt)));
    // Written as it is read, never held whole, into a file made new under a
    // name nobody can guess; it gets its name only once checked, and nothing
    // that stands at that name (a link planted there) is written through or
    // replaced. A full disk or a folder without rights gets its German
    // reason, and no half copy is left behind.
    bool lesefehler = false;
    const auto fuellen = [&lesefehler](const Dateianlage::Schreiber& schreibe) {
        bool geschrieben = true;
        const Ergebnis e = SekIDB.dateiinhalt([&](const char* daten, qint64 laenge) {
            geschrieben = schreibe(daten, laenge);
            return geschrieben;
        });
        lesefehler = geschrieben && e.fehlgeschlagen();
        return e;
    };
    const auto pruefen = [beschaedigt](const QString& ungeprueft) {
        if (beschaedigt)
            return Ergebnis(Ergebnis::Erledigt);
        const Ergebnis geprueft =
            Dateipruefung::pruefe(ungeprueft, SekIDB.isEncrypted() ? ClassDatabase::key() : QByteArray());
        // Reading a copy kept with a write-ahead log leaves an empty log and its index beside it.
        QFile::remove(ungeprueft + QStringLiteral("-wal"));
        QFile::remove(ungeprueft + QStringLiteral("-shm"));
        if (geprueft.erledigt())
            return geprueft;
        return kopierfehler(
            QStringLiteral("Die Kopie der Klassen-Datenbank ist nicht in Ordnung; es wurde keine Sicherungskopie "
                           "gespeichert.") +
            (geprueft.fehlgeschlagen() ? QStringLiteral(" (") + geprueft.grund() + QLatin1Char(')') : QString()));
    };
    const Ergebnis r = Dateianlage::neuSchreiben(ziel, kVorne, db.size(), fuellen, pruefen);
    if (lesefehler)
        return kopierfehler(QStringLiteral("Es wurde keine Sicherungskopie gespeichert: ") + r.grund());
    if (r.fehlgeschlagen())
        return kopierfehler(r.grund());
    return Ergebnis::Erledigt;
}

// The copy at quit: after a failure the teacher may try again (the other
// program closed, room made on the disk) before the program ends. Whether a
// copy was made.
bool kopierenBisZumEnde()
{
    for (;;) {
        const Ergebnis r = kopieren();
        if (!r.fehlgeschlagen())
            return true;
        Question q;
        q.message = QStringLiteral("Kopierfehler");
        q.explanation = r.grund() + QStringLiteral("\n\nDie Sicherungskopie kann jetzt noch einmal versucht werden. "
                                                   "\"Ende\" beendet das Programm ohne Sicherungskopie; die "
                                                   "Klassen-Datenbank bleibt, wie sie ist.");
        q.actionCaption = QStringLiteral("Noch einmal versuchen");
        q.cancelCaption = QStringLiteral("Ende");
        if (!Dialogs::ask(q))
            return false;
    }
}

// Another file at the class file's name than the one the run opened (put
// there by another program or a folder-syncing tool while the class was
// open), or none: the teacher is told where this run's work is.
void ersetztMelden(const QString& pfad, bool gesichert)
{
    struct stat st;
    const bool da = ::lstat(QFile::encodeName(pfad).constData(), &st) == 0;
    const QString name = QLatin1Char('"') + QFileInfo(pfad).fileName() + QLatin1Char('"');
    Dialogs::message(
        (da ? QStringLiteral("Unter dem Namen der Klassen-Datenbank ") + name +
                  QStringLiteral(" steht jetzt eine andere Datei als die, die das Programm geöffnet hatte.")
            : QStringLiteral("Unter dem Namen der Klassen-Datenbank ") + name +
                  QStringLiteral(" steht keine Datei mehr.")),
        QStringLiteral("Während die Klasse geöffnet war, hat ein anderes Programm (etwa eines, das Ordner "
                       "abgleicht) die Datei ersetzt, umbenannt oder entfernt. Das Programm hat in die Datei "
                       "geschrieben, die es bei der Anmeldung geöffnet hat; die Änderungen dieser Sitzung stehen ") +
            (da ? QStringLiteral("nicht in der Datei, die jetzt unter diesem Namen liegt.")
                : QStringLiteral("nicht unter diesem Namen.")) +
            (gesichert ? QStringLiteral(" Die Sicherungskopie, die eben gespeichert wurde, ist die geöffnete Datei "
                                        "mit allen Änderungen.")
                       : QString()) +
            (da ? QStringLiteral(" Die nächste Anmeldung prüft die Datei unter diesem Namen ganz.") : QString()) +
            QStringLiteral("\n\n") + QDir::toNativeSeparators(pfad));
}
} // namespace

bool Sicherungskopie1()
{
    const Ergebnis r = kopieren();
    if (r.fehlgeschlagen())
        Dialogs::message(QStringLiteral("Kopierfehler"), r.grund());
    return !r.fehlgeschlagen();
}

void Sicherungskopie()
{
    // The whole-file check decides the fingerprint and the copy's name.
    Dateipruefung::abwarten();
    const bool sauber = SekIDB.isOpen() && !SekIDB.isReadOnly() && !DBbeschaedigt && !SekIDB.schadenGesehen() &&
                        Dateipruefung::abdruckErlaubt();
    bool gesichert = false;
    if (!ok_ende) {
        // Set first: whatever happens below, the question comes once per run.
        ok_ende = true;
        Question q;
        q.message = QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
        if (DBbeschaedigt)
            q.explanation = QStringLiteral("Die Klassen-Datenbank ist beschädigt: Die Kopie erhält den Zusatz "
                                           "\"beschädigt\" im Namen und darf keine gute Sicherungskopie ersetzen.");
        q.actionCaption = QStringLiteral("Speichern");
        q.cancelCaption = QStringLiteral("Ende");
        // Copied through the open class database, which keeps other writers out meanwhile.
        if (Dialogs::ask(q))
            gesichert = kopierenBisZumEnde();
    }
    const QString pfad = SekIDB.path();
    // The file the run has open, also once it is closed: what is recorded of
    // it is its own state, not that of a file put at its name meanwhile.
    const Dateiort ort = SekIDB.dateiort().kopie();
    SekIDB.close();
    const bool ersetzt = ort.gueltig() && !ort.heisst(pfad);
    if (ersetzt) {
        ersetztMelden(pfad, gesichert);
        // Whatever stands at the name is checked whole at the next login.
        (void)Dateiabdruck::vergessen(pfad);
        Dateiabdruck::setzeOhneReparaturen(false);
    } else if (sauber) {
        // Closed cleanly after writing: the next login need not read it whole.
        if (const Ergebnis r = Dateiabdruck::merken(pfad, ort); r.fehlgeschlagen())
            Dialogs::message(r.grund(),
                             QStringLiteral("Darin merkt sich das Programm, welche Klassen-Datenbank es geprüft und "
                                            "unverändert geschlossen hat. Die nächste Anmeldung prüft deshalb die "
                                            "ganze Klassen-Datenbank; bei einer großen Klasse dauert sie länger."));
    } else
        Dateiabdruck::setzeOhneReparaturen(false);
    // After the copy: another run may write into the file from now on.
    KlassenSperre::freigeben();
}
} // namespace globalsModule
