#include "shared/Database.h"

#include "shared/Dialogs.h"
#include "shared/Zahlen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// ---- ResultSet

int ResultSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultSet::Row::value(const QString& column) const
{
    const int c = m_rs->columnIndex(column);
    if (c < 0 || m_index < 0 || m_index >= m_rs->m_rows.size())
        return {};
    return m_rs->m_rows[m_index][c];
}

QString ResultSet::Row::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

namespace {
// 2^63: the first double beyond qint64 (which cannot hold it exactly).
constexpr double kGrenze64 = 9223372036854775808.0;
} // namespace

qint64 ResultSet::Row::integer(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    if (v.typeId() == QMetaType::Double) {
        // Converting a double outside the range (1e300, inf) is undefined.
        const double d = v.toDouble();
        if (std::isnan(d))
            return 0;
        if (d >= kGrenze64)
            return std::numeric_limits<qint64>::max();
        if (d < -kGrenze64)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(d);
    }
    return fuehrendeZahl(v.toString().trimmed());
}

std::optional<qint64> ResultSet::Row::ganzzahl(const QString& column) const
{
    return ResultSet::ganzzahl(value(column));
}

std::optional<int> ResultSet::Row::ganzzahl32(const QString& column) const
{
    const auto n = ganzzahl(column);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

std::optional<qint64> ResultSet::ganzzahl(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && d >= -kGrenze64 && d < kGrenze64)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    case QMetaType::QString: {
        bool ok = false;
        const QString t = v.toString();
        const qint64 n = t.toLongLong(&ok);
        // Exactly the number's digits: " 12", "+12" and "012" match no "= 12".
        if (ok && QString::number(n) == t)
            return n;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool ResultSet::Row::isNull(const QString& column) const
{
    return value(column).isNull();
}
bool ResultSet::Row::has(const QString& column) const
{
    return m_rs->columnIndex(column) >= 0;
}

// ---- Database

namespace {
// Read by the background check's connection too.
std::atomic<int> g_busyTimeoutMs{3000};

// SQLite's own open of a file, and the path of a file it was refused
// because a link stands at its name (per thread: the background check has a
// connection of its own).
using Oeffnen = int (*)(const char* pfad, int flags, int modus);
Oeffnen g_oeffnen = nullptr;
thread_local QByteArray t_verknuepfung;
thread_local bool t_zweiterName = false;
// Set while a connection that must leave no trace beside its file (a source
// read from, Zugriff::Quelle) works on this thread.
thread_local bool t_ohneSpuren = false;
// While a connection opens its file on this thread: where the descriptor
// naming the file SQLite opened goes (Dateiort).
thread_local int* t_ort = nullptr;

// The files SQLite makes beside a database file, by its name: a second name
// of another file there (a hard link) would have SQLite write into that file.
bool nebendatei(const char* pfad)
{
    const QByteArray p = QByteArray::fromRawData(pfad, qsizetype(std::strlen(pfad)));
    return p.endsWith("-journal") || p.endsWith("-wal") || p.endsWith("-shm");
}

// A descriptor that only names the file fd has open, never another one that
// stands at its name meanwhile; -1 when none can be had.
int ortVon(int fd, const char* pfad)
{
    char offen[64];
    std::snprintf(offen, sizeof offen, "/proc/self/fd/%d", fd);
    int ort = ::open(offen, O_PATH | O_CLOEXEC);
    if (ort < 0)
        ort = ::open(pfad, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat a, b;
    if (ort >= 0 && ::fstat(fd, &a) == 0 && ::fstat(ort, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return ort;
    if (ort >= 0)
        ::close(ort);
    return -1;
}

// Every file SQLite opens (the class file, its journal, write-ahead log and
// index) is opened without following a link: a link planted at a name
// SQLite writes beside the class file would make it write into the file the
// link points to, and a hard link there is a name of another file too. The
// folder SQLite opens only to sync a new name into it may be reached by a
// link (a class folder kept elsewhere). For a source that is only read,
// nothing is made and nothing opened for writing.
int oeffneOhneVerknuepfung(const char* pfad, int flags, int modus)
{
    if (t_ohneSpuren)
        flags = (flags & ~(O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC)) | O_RDONLY;
    const int fd = g_oeffnen(pfad, flags | O_NOFOLLOW, modus);
    struct stat st;
    if (fd >= 0) {
        if (!nebendatei(pfad)) {
            // The first file a connection opens is its database file.
            if (t_ort && *t_ort < 0)
                *t_ort = ortVon(fd, pfad);
            return fd;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2)
            return fd;
        ::close(fd);
        t_verknuepfung = QByteArray(pfad);
        t_zweiterName = true;
        errno = ELOOP;
        return -1;
    }
    if (errno != ELOOP)
        return fd;
    const int fehler = errno;
    if ((flags & O_ACCMODE) == O_RDONLY && !(flags & O_CREAT) && ::stat(pfad, &st) == 0 && S_ISDIR(st.st_mode))
        return g_oeffnen(pfad, flags, modus);
    if (::lstat(pfad, &st) == 0 && S_ISLNK(st.st_mode)) {
        t_verknuepfung = QByteArray(pfad);
        t_zweiterName = false;
    }
    errno = fehler;
    return -1;
}

// For the time a connection opens its file: the descriptor naming the file it
// opened goes into ort. SQLite may take a descriptor it kept of the same file
// and open nothing: the file at the name then, as SQLite names it.
class OrtFangen {
public:
    OrtFangen(sqlite3*& db, Dateiort& ort) : m_db(db), m_ort(ort), m_vorher(std::exchange(t_ort, &m_fd)) {}
    ~OrtFangen()
    {
        t_ort = m_vorher;
        if (m_fd < 0 && m_db)
            if (const char* name = sqlite3_db_filename(m_db, "main"); name && *name)
                m_fd = ::open(name, O_PATH | O_CLOEXEC);
        m_ort = Dateiort(m_fd);
    }
    OrtFangen(const OrtFangen&) = delete;
    OrtFangen& operator=(const OrtFangen&) = delete;

private:
    sqlite3*& m_db;
    Dateiort& m_ort;
    int* m_vorher;
    int m_fd = -1;
};

// For the time a connection works: whether it leaves no trace beside its file.
class Spuren {
public:
    explicit Spuren(bool ohne) : m_vorher(std::exchange(t_ohneSpuren, ohne)) {}
    ~Spuren() { t_ohneSpuren = m_vorher; }
    Spuren(const Spuren&) = delete;
    Spuren& operator=(const Spuren&) = delete;

private:
    bool m_vorher;
};

// Put in before any file is opened; it holds for the whole process, every
// connection and every file SQLite opens.
void verknuepfungenAbweisen()
{
    static const bool eingerichtet = [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall)
            return false;
        g_oeffnen = reinterpret_cast<Oeffnen>(vfs->xGetSystemCall(vfs, "open"));
        return g_oeffnen &&
               vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&oeffneOhneVerknuepfung)) ==
                   SQLITE_OK;
    }();
    (void)eingerichtet;
}

// The message when SQLite could not open a file because a link stands at
// its name; "" when none did since the last statement began. A read-only
// connection that could not look into a journal takes it for one to roll
// back, which it may not: that failure is the link's too.
QString verknuepfungsgrund(int code)
{
    const QByteArray pfad = std::exchange(t_verknuepfung, QByteArray());
    const int art = code & 0xff;
    if (pfad.isEmpty() || (art != SQLITE_CANTOPEN && art != SQLITE_IOERR && art != SQLITE_READONLY))
        return {};
    return QStringLiteral("An der Stelle der Datei \"") + QDir::toNativeSeparators(QFile::decodeName(pfad)) +
           (t_zweiterName ? QStringLiteral("\" steht eine Verknüpfung: Die Datei hat noch einen anderen Namen.")
                          : QStringLiteral("\" steht eine Verknüpfung.")) +
           QStringLiteral(" Durch eine Verknüpfung schreibt das Programm nicht; sie und die Datei, auf die sie "
                          "zeigt, bleiben unverändert. Bitte die Verknüpfung entfernen und es noch einmal versuchen.");
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void oberhaelftenLeeren()
{
    _mm256_zeroupper();
}
#endif

// Drawing code that uses the wide vector registers can leave their upper
// halves dirty; on processors that track this, the older SSE code of the key
// derivation (some ten thousand hash rounds) then runs at half speed. Clearing
// them costs one instruction, and nothing on a processor without AVX.
void vektorRegisterLeeren()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        oberhaelftenLeeren();
#endif
}

bool bindAll(sqlite3_stmt* s, const SqlParams& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(s, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(s, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(s, i + 1, v.toDouble());
                break;
            default: {
                const QByteArray u = v.toString().toUtf8();
                rc = sqlite3_bind_text(s, i + 1, u.constData(), u.size(), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}
} // namespace

Database::~Database()
{
    close();
}

Dateiort::~Dateiort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Dateiort& Dateiort::operator=(Dateiort&& o) noexcept
{
    if (this != &o) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(o.m_fd, -1);
    }
    return *this;
}

bool Dateiort::stand(struct stat& st) const
{
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0;
}

bool Dateiort::heisst(const QString& path) const
{
    struct stat eigen, dort;
    return stand(eigen) && ::stat(QFile::encodeName(path).constData(), &dort) == 0 && eigen.st_dev == dort.st_dev &&
           eigen.st_ino == dort.st_ino;
}

Dateiort Dateiort::kopie() const
{
    return Dateiort(m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1);
}

void Database::setBusyTimeout(int ms)
{
    g_busyTimeoutMs = ms;
}

int Database::busyTimeout()
{
    return g_busyTimeoutMs;
}

namespace {
// The German reason for a result code of SQLite (an extended code where one
// says more, else its primary code); nullptr for a code SQLite does not have.
const char* grundVon(int code)
{
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return "Die Klassen-Datenbank lässt diese Änderung nicht zu: Ein Wert, der nur einmal vorkommen darf, käme "
               "doppelt vor.";
    case SQLITE_CONSTRAINT_NOTNULL:
        return "Die Klassen-Datenbank lässt diese Änderung nicht zu: Ein Feld, das nicht leer sein darf, bliebe leer.";
    case SQLITE_CONSTRAINT_CHECK:
        return "Die Klassen-Datenbank lässt diese Änderung nicht zu: Ein Wert verletzt eine Regel ihrer Tabelle.";
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return "Die Klassen-Datenbank lässt diese Änderung nicht zu: Ein Eintrag verwiese auf einen, den es nicht "
               "gibt.";
    case SQLITE_READONLY_DBMOVED:
        return "Die Klassen-Datenbank ist schreibgeschützt; es kann nichts gespeichert werden. Ihre Datei wurde "
               "verschoben oder gelöscht, während sie geöffnet war.";
    case SQLITE_BUSY_RECOVERY:
        return "Die Klassen-Datenbank wird gerade von einem anderen Programm wiederhergestellt. Bitte einen Augenblick "
               "warten und es noch einmal versuchen.";
    default:
        break;
    }
    switch (code & 0xff) {
    case SQLITE_ERROR:
        return "Die Klassen-Datenbank kann diesen Befehl nicht ausführen.";
    case SQLITE_INTERNAL:
        return "In der Datenbank-Bibliothek ist ein interner Fehler aufgetreten.";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "Der Zugriff auf die Klassen-Datenbank ist nicht erlaubt.";
    case SQLITE_ABORT:
        return "Der Vorgang in der Klassen-Datenbank wurde abgebrochen.";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "Die Klassen-Datenbank wird gerade von einem anderen Programm benutzt. Bitte das andere Programm "
               "schließen und es noch einmal versuchen.";
    case SQLITE_NOMEM:
        return "Der Arbeitsspeicher reicht nicht aus.";
    case SQLITE_READONLY:
        return "Die Klassen-Datenbank ist schreibgeschützt; es kann nichts gespeichert werden.";
    case SQLITE_INTERRUPT:
        return "Der Vorgang in der Klassen-Datenbank wurde unterbrochen.";
    case SQLITE_IOERR:
        return "Die Datei der Klassen-Datenbank kann nicht gelesen oder geschrieben werden (Ein-/Ausgabefehler).";
    case SQLITE_CORRUPT:
        return "Die Klassen-Datenbank ist beschädigt.";
    case SQLITE_NOTFOUND:
        return "Die Datenbank-Bibliothek kennt einen Vorgang an der Datei nicht.";
    case SQLITE_FULL:
        return "Auf dem Datenträger ist kein Platz mehr frei.";
    case SQLITE_CANTOPEN:
        return "Die Klassen-Datenbank kann nicht geöffnet werden.";
    case SQLITE_PROTOCOL:
        return "Die Klassen-Datenbank konnte nicht gesperrt werden, weil ein anderes Programm gerade ihre Sperren "
               "ändert. Bitte es noch einmal versuchen.";
    case SQLITE_EMPTY:
        return "Die Klassen-Datenbank ist leer.";
    case SQLITE_SCHEMA:
        return "Der Aufbau der Klassen-Datenbank wurde inzwischen von einem anderen Programm geändert.";
    case SQLITE_TOOBIG:
        return "Ein Text oder eine Zeile ist für die Klassen-Datenbank zu groß.";
    case SQLITE_CONSTRAINT:
        return "Die Klassen-Datenbank lässt diese Änderung nicht zu.";
    case SQLITE_MISMATCH:
        return "Ein Wert hat nicht die Art, die die Klassen-Datenbank an dieser Stelle verlangt.";
    case SQLITE_MISUSE:
        return "Die Klassen-Datenbank wurde falsch angesprochen (ein Fehler des Programms).";
    case SQLITE_NOLFS:
        return "Das System kann so große Dateien nicht verwalten.";
    case SQLITE_FORMAT:
        return "Die Datei hat ein unbekanntes Format.";
    case SQLITE_RANGE:
        return "Ein Befehl an die Klassen-Datenbank erhielt einen Wert zu viel (ein Fehler des Programms).";
    case SQLITE_NOTADB:
        return "Die Datei ist keine Klassen-Datenbank, oder sie ist mit einem anderen Schlüssel verschlüsselt.";
    case SQLITE_NOTICE:
    case SQLITE_WARNING:
        return "Die Klassen-Datenbank meldet eine Warnung.";
    default:
        break;
    }
    return nullptr;
}
} // namespace

QString Database::fehlertext(int code, const QString& original)
{
    // A trigger's message is the class database's own text, written by its
    // maker, not SQLite's: it stays as it is.
    if (code == SQLITE_CONSTRAINT_TRIGGER && !original.isEmpty())
        return original;
    const char* satz = grundVon(code);
    if (!satz)
        return QStringLiteral("Die Klassen-Datenbank meldet einen unbekannten Fehler (Nummer %1).").arg(code);
    QString text = QString::fromUtf8(satz);
    // What is missing is named: a class database of another version may lack
    // a table or a column the program reads. (Not shared between threads: the
    // background check may come here too.)
    if ((code & 0xff) == SQLITE_ERROR) {
        const QRegularExpression tabelle(QStringLiteral("^no such table: (\\S+)$"));
        const QRegularExpression spalte(QStringLiteral("^no such column: (\\S+)$"));
        const QRegularExpression spalteIn(QStringLiteral("^table (\\S+) has no column named (\\S+)$"));
        if (const auto m = tabelle.match(original); m.hasMatch())
            text += QStringLiteral(" Ihr fehlt die Tabelle \"") + m.captured(1) + QStringLiteral("\".");
        else if (const auto m2 = spalte.match(original); m2.hasMatch())
            text += QStringLiteral(" Ihr fehlt die Spalte \"") + m2.captured(1) + QStringLiteral("\".");
        else if (const auto m3 = spalteIn.match(original); m3.hasMatch())
            text += QStringLiteral(" Der Tabelle \"") + m3.captured(1) + QStringLiteral("\" fehlt die Spalte \"") +
                    m3.captured(2) + QStringLiteral("\".");
    }
    return text;
}

bool Database::belegt() const
{
    const int code = m_lastErrorCode & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

void Database::setSqliteError()
{
    m_lastErrorCode = m_db ? sqlite3_errcode(m_db) : SQLITE_NOMEM;
    // The extended code says more (which rule a change broke, a file moved away).
    const int genau = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
    const QString original = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    m_lastError = fehlertext(genau, original);
    m_verknuepfung = false;
    if (const QString link = verknuepfungsgrund(genau); !link.isEmpty()) {
        m_lastError = link;
        m_verknuepfung = true;
    }
    schadenMerken(genau, original);
}

void Database::schadenMerken(int code, const QString& original)
{
    if ((code & 0xff) == SQLITE_READONLY && !m_schreibsperre.isEmpty())
        m_lastError = m_schreibsperre;
    if (m_schaden || ((code & 0xff) != SQLITE_CORRUPT && (code & 0xff) != SQLITE_NOTADB))
        return;
    m_schaden = true;
    if (m_beiSchaden) {
        // The error stays the caller's to read.
        const QString fehler = m_lastError;
        const int fehlercode = m_lastErrorCode;
        m_beiSchaden(fehlertext(code, original));
        m_lastError = fehler;
        m_lastErrorCode = fehlercode;
    }
}

void Database::schreibenSperren(const QString& grund)
{
    if (!m_db)
        return;
    m_schreibsperre = grund;
    // SQLite itself refuses every change from now on; a write already begun
    // fails at its next statement and is rolled back.
    sqlite3_exec(m_db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
}

bool Database::isReadOnly() const
{
    return m_db && (sqlite3_db_readonly(m_db, "main") == 1 || !m_schreibsperre.isEmpty());
}

namespace {
// Where the check found a fault, in German from the line SQLite wrote (" (in
// \"Schueler.Name\" fehlt ...)"); "" when the line names no place this
// program can tell.
QString aufbaufehler(const QString& zeile)
{
    const struct {
        const char* muster;
        const char* text;
    } arten[] = {
        {"^NULL value in (\\S+)$", " (in \"%1\" fehlt ein Wert, der nicht fehlen darf)"},
        {"^CHECK constraint failed in (\\S+)$", " (eine Zeile in \"%1\" verletzt eine Regel ihrer Tabelle)"},
        {"^\\w+ value in (\\S+)$", " (in \"%1\" steht ein Wert der falschen Art)"},
        {"\\bpage (\\d+)", " (auf der Seite %1 der Datei)"},
    };
    for (const auto& a : arten)
        if (const auto m = QRegularExpression(QString::fromUtf8(a.muster)).match(zeile); m.hasMatch())
            return QString::fromUtf8(a.text).arg(m.captured(1));
    return {};
}
} // namespace

Ergebnis Database::quickCheck()
{
    auto rs = query(QStringLiteral("PRAGMA quick_check"));
    if (!rs && belegt())
        return Ergebnis::NichtsGefunden; // another program's lock: nothing checked
    if (!rs)
        return Ergebnis::fehler(m_lastError);
    QStringList zeilen;
    for (int i = 0; i < rs->size(); ++i)
        zeilen += rs->row(i).text(rs->columns().value(0)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (zeilen.size() == 1 && zeilen.first().compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
        return Ergebnis::Erledigt;
    zeilen.removeIf([](const QString& z) { return z.startsWith(QLatin1String("***")); });
    // After the first damaged page of an enciphered file SQLite reads no page
    // more and lists every other one as "unable to get the page. error
    // code=1": pages it could not reach, which are not found damaged; nor is
    // a page "never used".
    // Not shared between threads: the background check runs this too.
    const QRegularExpression nichtErreicht(QStringLiteral("unable to get the page\\. error code=(\\d+)"));
    const auto befund = [&nichtErreicht](const QString& z) {
        const auto m = nichtErreicht.match(z);
        return !z.contains(QLatin1String("never used")) && (!m.hasMatch() || m.captured(1).toInt() == SQLITE_CORRUPT);
    };
    // SQLite names the damaged pages ("Page 20: ..."); the teacher gets their numbers.
    const QRegularExpression seite(QStringLiteral("^Page (\\d+)"));
    QStringList seiten;
    for (const QString& z : zeilen)
        if (const auto m = seite.match(z); m.hasMatch() && befund(z))
            seiten << m.captured(1);
    if (seiten.size() == 1)
        return Ergebnis::fehler(QStringLiteral("Beschädigt ist die Seite ") + seiten.first() +
                                QStringLiteral(" der Datei."));
    if (!seiten.isEmpty())
        return Ergebnis::fehler(
            QStringLiteral("Beschädigt sind die Seiten ") + seiten.mid(0, 8).join(QStringLiteral(", ")) +
            (seiten.size() > 8 ? QStringLiteral(" und weitere") : QString()) + QStringLiteral(" der Datei."));
    if (std::any_of(zeilen.cbegin(), zeilen.cend(), befund))
        zeilen.removeIf([&befund](const QString& z) { return !befund(z); });
    return Ergebnis::fehler(QStringLiteral("Die Datei hat Fehler im Aufbau") + aufbaufehler(zeilen.value(0)) +
                            QLatin1Char('.'));
}

Ergebnis Database::quickCheckAusDatei()
{
    if (m_db)
        sqlite3_db_release_memory(m_db);
    return quickCheck();
}

void Database::close()
{
    if (m_db) {
        const Spuren spuren(m_ohneSpuren);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_ort = Dateiort();
    m_oeffnung = -1;
    m_beobachten = false;
    m_beiSchaden = nullptr;
    m_schreibsperre.clear();
}

void Database::beobachteZeilen()
{
    m_geschrieben.clear();
    m_zuViele = false;
    m_gezaehlt = 0;
    m_beobachten = true;
    m_fremdeBeiBeginn = datenVersion();
}

qint64 Database::datenVersion()
{
    if (!m_db)
        return -1;
    const QString fehler = m_lastError;
    const int code = m_lastErrorCode;
    const auto rs = query(QStringLiteral("PRAGMA data_version"));
    m_lastError = fehler;
    m_lastErrorCode = code;
    if (!rs || rs->isEmpty() || rs->columns().isEmpty())
        return -1;
    return rs->first().integer(rs->columns().first());
}

bool Database::fremdGeschrieben()
{
    // SQLite counts up only for the commits of other connections, never for
    // this one's own, nor for another connection that only reads.
    const qint64 jetzt = datenVersion();
    return !m_beobachten || m_fremdeBeiBeginn < 0 || jetzt < 0 || jetzt != m_fremdeBeiBeginn;
}

void Database::zeileGeschrieben(void* db, int op, const char*, const char* table, long long rowid)
{
    auto* d = static_cast<Database*>(db);
    if (!d->m_beobachten || op == SQLITE_DELETE || d->m_zuViele)
        return;
    if (++d->m_gezaehlt > 300000) {
        d->m_zuViele = true;
        d->m_geschrieben.clear();
        return;
    }
    d->m_geschrieben[QString::fromUtf8(table)].insert(rowid);
}

bool Database::probe()
{
    return query(QStringLiteral("SELECT count(*) FROM sqlite_master")).has_value();
}

Database::OpenResult Database::openWithKey(const QString& path, const QByteArray& key, Zugriff zugriff)
{
    close();
    m_lastError.clear();
    m_lastErrorCode = 0;
    m_encrypted = false;
    m_schaden = false;
    m_path = QFileInfo(path).absoluteFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_lastError = QStringLiteral("Datenbank nicht vorhanden.");
        m_lastErrorCode = SQLITE_CANTOPEN;
        return OpenResult::Missing;
    }
    const QByteArray p = m_path.toUtf8();
    const int flags = zugriff == Zugriff::Schreiben ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    m_ohneSpuren = zugriff == Zugriff::Quelle;
    const Spuren spuren(m_ohneSpuren);
    verknuepfungenAbweisen();
    t_verknuepfung.clear();
    m_verknuepfung = false;
    int rc = SQLITE_OK;
    {
        const OrtFangen fangen(m_db, m_ort);
        rc = sqlite3_open_v2(p.constData(), &m_db, flags, nullptr);
    }
    if (rc != SQLITE_OK) {
        setSqliteError();
        close();
        return OpenResult::Error;
    }
    // A short lock of another program is waited for, not reported.
    sqlite3_busy_timeout(m_db, g_busyTimeoutMs);
    sqlite3_update_hook(m_db, &Database::zeileGeschrieben, this);
    if (!key.isEmpty()) {
        sqlite3_key(m_db, key.constData(), key.size());
        m_encrypted = true;
        // The key is derived at the first read, the probe below.
        vektorRegisterLeeren();
    }
    if (!probe() && !unveraenderlichLesen(key)) {
        const int code = m_lastErrorCode & 0xff;
        close();
        return code == SQLITE_NOTADB ? OpenResult::NotADatabase : OpenResult::Error;
    }
    static std::atomic<qint64> oeffnungen{0};
    m_oeffnung = ++oeffnungen;
    return OpenResult::Ok;
}

bool Database::unveraenderlichLesen(const QByteArray& key)
{
    // A source whose write-ahead log is gone (its last writer ended) holds
    // every commit in its file, but SQLite reads it only after making a new
    // log beside it: it is read as a file nothing changes.
    if (!m_ohneSpuren || !m_db || (m_lastErrorCode & 0xff) != SQLITE_CANTOPEN || m_verknuepfung)
        return false;
    // The name SQLite opened the file by (a link to it resolved): its log is beside that.
    const char* name = sqlite3_db_filename(m_db, "main");
    const QString datei = name && *name ? QString::fromUtf8(name) : m_path;
    struct stat st;
    if (::lstat(QFile::encodeName(datei + QStringLiteral("-wal")).constData(), &st) == 0 || errno != ENOENT)
        return false;
    const QString fehler = m_lastError;
    const int code = m_lastErrorCode;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_ort = Dateiort();
    const QByteArray uri = QUrl::fromLocalFile(datei).toEncoded() + "?immutable=1";
    int rc = SQLITE_OK;
    {
        const OrtFangen fangen(m_db, m_ort);
        rc = sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(m_db, g_busyTimeoutMs);
        if (!key.isEmpty())
            sqlite3_key(m_db, key.constData(), key.size());
        if (probe())
            return true;
    }
    m_lastError = fehler;
    m_lastErrorCode = code;
    return false;
}

Database::OpenResult Database::open(const QString& path, const QByteArray& key, Zugriff zugriff)
{
    OpenResult r = openWithKey(path, {}, zugriff);
    if (r == OpenResult::NotADatabase && !key.isEmpty())
        r = openWithKey(path, key, zugriff);
    return r;
}

std::optional<ResultSet> Database::query(const QString& sql, const SqlParams& params)
{
    const Spuren spuren(m_ohneSpuren);
    m_lastError.clear();
    m_lastErrorCode = 0;
    m_verknuepfung = false;
    t_verknuepfung.clear();
    if (!m_db) {
        m_lastError = QStringLiteral("Die Datenbank ist nicht geöffnet.");
        return std::nullopt;
    }
    Stmt st;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, u.constData(), u.size(), &st.s, nullptr) != SQLITE_OK) {
        setSqliteError();
        return std::nullopt;
    }
    if (!st.s) // only a comment or white space
        return ResultSet{};
    if (!bindAll(st.s, params)) {
        setSqliteError();
        return std::nullopt;
    }
    ResultSet rs;
    const int n = sqlite3_column_count(st.s);
    for (int c = 0; c < n; ++c)
        rs.m_columns << QString::fromUtf8(sqlite3_column_name(st.s, c));
    for (;;) {
        const int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            setSqliteError();
            return std::nullopt;
        }
        QList<QVariant> row;
        row.reserve(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st.s, c)) {
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_INTEGER:
                row << QVariant(static_cast<qint64>(sqlite3_column_int64(st.s, c)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(st.s, c));
                break;
            default: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, c));
                row << QVariant(QString::fromUtf8(t, sqlite3_column_bytes(st.s, c)));
            }
            }
        }
        rs.m_rows << row;
    }
    return rs;
}

bool Database::exec(const QString& sql, const SqlParams& params)
{
    return query(sql, params).has_value();
}

bool Database::execScript(const QString& sql)
{
    const Spuren spuren(m_ohneSpuren);
    m_lastError.clear();
    m_lastErrorCode = 0;
    m_verknuepfung = false;
    t_verknuepfung.clear();
    if (!m_db)
        return false;
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        m_lastErrorCode = rc;
        const int genau = sqlite3_extended_errcode(m_db);
        const QString original = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
        sqlite3_free(err);
        m_lastError = fehlertext((genau & 0xff) == rc ? genau : rc, original);
        m_verknuepfung = false;
        if (const QString link = verknuepfungsgrund(rc); !link.isEmpty()) {
            m_lastError = link;
            m_verknuepfung = true;
        }
        schadenMerken(rc, original);
        return false;
    }
    return true;
}

namespace {
std::function<void(Database::Kopierstelle)>& kopierhaken()
{
    static std::function<void(Database::Kopierstelle)> haken;
    return haken;
}

void amHaken(Database::Kopierstelle stelle)
{
    if (kopierhaken())
        kopierhaken()(stelle);
}

// Large enough that a class of thousands of pupils is copied in a few dozen
// reads, small enough to stay out of the way of the pages in memory.
constexpr sqlite3_int64 kKopierstueck = sqlite3_int64(1) << 20;

QString lesefehler(int rc)
{
    return QStringLiteral("Die Klassen-Datenbank kann nicht ganz gelesen werden: ") +
           Database::fehlertext(rc, QString::fromUtf8(sqlite3_errstr(rc)));
}

// The file's bytes through SQLite's own handle of it: SQLite keeps one set of
// locks per file for the whole program, and a descriptor of our own on the
// same file would drop all of them when it is closed. So the bytes come
// enciphered, as they stand in the file.
Ergebnis kopiereDurch(sqlite3_file* datei, const Database::Schreiber& schreiben)
{
    sqlite3_int64 groesse = 0;
    if (const int rc = datei->pMethods->xFileSize(datei, &groesse); rc != SQLITE_OK)
        return Ergebnis::fehler(lesefehler(rc));
    amHaken(Database::Kopierstelle::VorDemLesen);
    QByteArray puffer(int(std::min(groesse, kKopierstueck)), Qt::Uninitialized);
    for (sqlite3_int64 ab = 0; ab < groesse;) {
        const int n = int(std::min<sqlite3_int64>(puffer.size(), groesse - ab));
        if (const int rc = datei->pMethods->xRead(datei, puffer.data(), n, ab); rc != SQLITE_OK)
            return Ergebnis::fehler(lesefehler(rc));
        if (!schreiben(puffer.constData(), n))
            return Ergebnis::fehler(QStringLiteral("Die Kopie wurde abgebrochen."));
        ab += n;
    }
    amHaken(Database::Kopierstelle::NachDemLesen);
    return Ergebnis::Erledigt;
}
} // namespace

void Database::setKopierhaken(std::function<void(Kopierstelle)> haken)
{
    kopierhaken() = std::move(haken);
}

Ergebnis Database::dateiinhalt(const Schreiber& schreiben)
{
    if (!m_db)
        return Ergebnis::fehler(QStringLiteral("Die Klassen-Datenbank ist nicht geöffnet."));
    // Within a transaction of our own the file may hold our uncommitted pages.
    if (!sqlite3_get_autocommit(m_db))
        return Ergebnis::fehler(QStringLiteral("Die Klassen-Datenbank wird gerade beschrieben."));
    sqlite3_file* datei = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &datei) != SQLITE_OK || !datei ||
        !datei->pMethods)
        return Ergebnis::fehler(QStringLiteral("Die Klassen-Datenbank kann nicht gelesen werden."));
    // The file this connection has open, whatever path the caller knows.
    const char* name = sqlite3_db_filename(m_db, "main");
    const QString pfad = name && *name ? QString::fromUtf8(name) : m_path;
    // A file with a write-ahead log holds its last commits in the log: they
    // are moved into the file first, where the connection may write.
    const auto modus = query(QStringLiteral("PRAGMA journal_mode"));
    const bool wal =
        modus && !modus->isEmpty() &&
        modus->first().text(modus->columns().value(0)).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    if (wal)
        sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    // A rollback journal: while this read holds its shared lock no writer can
    // move a page into the file, and a journal left by a crashed writer is
    // rolled back before the lock is granted. A write-ahead log: a read that
    // began on an empty log keeps every checkpoint out of the file. Only page
    // 1 is read, so a file damaged further in is still copied. The lock is
    // held until every byte is copied.
    if (!exec(QStringLiteral("BEGIN")))
        return Ergebnis::fehler(m_lastError);
    const bool gesperrt = exec(QStringLiteral("PRAGMA schema_version"));
    const QString fehler = m_lastError;
    Ergebnis e = Ergebnis::Erledigt;
    if (!gesperrt)
        e = Ergebnis::fehler(fehler);
    else if (wal && QFileInfo(pfad + QStringLiteral("-wal")).size() > 0)
        e = Ergebnis::fehler(fehlertext(SQLITE_BUSY, {}));
    else
        e = kopiereDurch(datei, schreiben);
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return e;
}

Ergebnis Database::dateianfang(const QString& path, qint64 laenge, QByteArray& bytes)
{
    bytes.clear();
    verknuepfungenAbweisen();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return Ergebnis::fehler(QStringLiteral("Die Datei kann nicht gelesen werden."));
    // The name SQLite opens the file by (a link to it resolved, as for a
    // connection); it keeps the name while the file is open, and a
    // database's name ends in two zero bytes.
    QByteArray name(vfs->mxPathname + 2, '\0');
    if (vfs->xFullPathname(vfs, QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), vfs->mxPathname + 1,
                           name.data()) != SQLITE_OK)
        return Ergebnis::fehler(QStringLiteral("Die Datei kann nicht gelesen werden."));
    name.truncate(qsizetype(std::strlen(name.constData())) + 1);
    std::vector<std::max_align_t> platz((size_t(vfs->szOsFile) + sizeof(std::max_align_t) - 1) /
                                        sizeof(std::max_align_t));
    auto* datei = reinterpret_cast<sqlite3_file*>(platz.data());
    int geoeffnet = 0;
    int rc = vfs->xOpen(vfs, name.constData(), datei, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &geoeffnet);
    if (rc == SQLITE_OK) {
        sqlite3_int64 groesse = 0;
        rc = datei->pMethods->xFileSize(datei, &groesse);
        if (rc == SQLITE_OK) {
            bytes.resize(qsizetype(std::min<sqlite3_int64>(std::max<qint64>(laenge, 0), groesse)));
            rc = datei->pMethods->xRead(datei, bytes.data(), int(bytes.size()), 0);
        }
    }
    // Closed through SQLite too: while another connection of this program
    // holds a lock on the file, SQLite keeps the descriptor open until then.
    if (datei->pMethods)
        datei->pMethods->xClose(datei);
    if (rc != SQLITE_OK) {
        bytes.clear();
        return Ergebnis::fehler(fehlertext(rc, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    return Ergebnis::Erledigt;
}

namespace {
const char* const kTabelleDa = "SELECT name FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE";
}

bool Database::tableExists(const QString& table)
{
    auto rs = query(QLatin1String(kTabelleDa), {table});
    return rs && !rs->isEmpty();
}

qint64 Database::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

Database::Stand Database::stand()
{
    Stand s;
    const qint64 fremde = datenVersion();
    if (fremde < 0)
        return s;
    s.oeffnung = m_oeffnung;
    s.eigene = sqlite3_total_changes(m_db);
    s.fremde = fremde;
    return s;
}

// ---- Transaction

void showDatabaseError(const QString& message)
{
    Dialogs::message(QStringLiteral("Datenbankfehler: ") + message);
}

void showDatabaseError(int code, const QString& message)
{
    Dialogs::message(QStringLiteral("Datenbankfehler: ") + QString::number(code) + QStringLiteral("\n\n") + message);
}

Transaction::Transaction(Database& db, Meldung meldung) : m_db(db), m_meldung(meldung)
{
    // The write lock is taken at the start, where a lock another program holds
    // is waited for (busy time-out); a transaction that has read first could
    // not wait for it and would fail at once.
    if (m_db.exec(QStringLiteral("begin immediate transaction")))
        m_active = true;
    else
        fail(m_db.lastError());
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.exec(QStringLiteral("rollback"));
}

void Transaction::fail(const QString& message)
{
    m_failed = true;
    m_error = message;
    if (m_active) {
        m_db.exec(QStringLiteral("rollback"));
        m_active = false;
    }
    if (m_meldung == Meldung::Zeigen)
        showDatabaseError(message);
}

bool Transaction::exec(const QString& sql, const SqlParams& params)
{
    return query(sql, params).has_value();
}

std::optional<ResultSet> Transaction::query(const QString& sql, const SqlParams& params)
{
    if (m_failed)
        return std::nullopt;
    auto rs = m_db.query(sql, params);
    if (!rs)
        fail(m_db.lastError());
    return rs;
}

bool Transaction::tableExists(const QString& table)
{
    auto rs = query(QLatin1String(kTabelleDa), {table});
    return rs && !rs->isEmpty();
}

bool Transaction::commit()
{
    if (m_failed)
        return false;
    if (!m_active)
        return true;
    m_active = false;
    if (!m_db.exec(QStringLiteral("commit"))) {
        const QString msg = m_db.lastError();
        m_db.exec(QStringLiteral("rollback"));
        m_failed = true;
        m_error = msg;
        if (m_meldung == Meldung::Zeigen)
            showDatabaseError(msg);
        return false;
    }
    return true;
}

Ergebnis Transaction::abschliessen()
{
    if (commit())
        return Ergebnis::Erledigt;
    return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + m_error);
}

void Transaction::rollback()
{
    if (m_active) {
        m_db.exec(QStringLiteral("rollback"));
        m_active = false;
    }
}
