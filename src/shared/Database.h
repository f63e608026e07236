#pragma once
#include "shared/Ergebnis.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

struct sqlite3;
struct stat;

// A file by what it is, not by its name: a descriptor that only names it
// (O_PATH). Closing it drops none of the locks SQLite holds on the file, and
// it reads and opens nothing of it.
class Dateiort {
public:
    Dateiort() = default;
    explicit Dateiort(int fd) : m_fd(fd) {}
    ~Dateiort();
    Dateiort(Dateiort&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
    Dateiort& operator=(Dateiort&& o) noexcept;
    Dateiort(const Dateiort&) = delete;
    Dateiort& operator=(const Dateiort&) = delete;

    bool gueltig() const { return m_fd >= 0; }
    // The file's state now (its rights, size, time); false when unknown.
    bool stand(struct stat& st) const;
    // Whether path names this very file now (device and inode; a link at
    // the name followed). False when nothing, or another file, stands there.
    bool heisst(const QString& path) const;
    // Another descriptor naming the same file.
    Dateiort kopie() const;

private:
    int m_fd = -1;
};

// Values bound to a statement: a null QVariant binds NULL, integral types bind
// INTEGER, doubles REAL, everything else TEXT. Values are never pasted into SQL.
using SqlParams = QList<QVariant>;

// A fully read result. Column lookup ignores letter case; NULL reads as "".
class ResultSet {
public:
    class Row {
    public:
        Row(const ResultSet* rs, int index) : m_rs(rs), m_index(index) {}
        QString text(const QString& column) const;
        // The stored value as a whole number, whatever it holds: text that
        // holds none reads 0 ("12abc" 12), a decimal its whole part, a value
        // beyond the range the range's end, NaN 0. Where a wrong number would
        // renumber a pupil or misfile his rows, read with ganzzahl instead.
        qint64 integer(const QString& column) const;
        // The stored value when it is a whole number, as "= n" in a statement
        // matches it (ResultSet::ganzzahl); nullopt for anything else: a
        // failed read of the row, never 0.
        std::optional<qint64> ganzzahl(const QString& column) const;
        // The same within the range of int (pupil and subject numbers, counts).
        std::optional<int> ganzzahl32(const QString& column) const;
        QVariant value(const QString& column) const;
        bool isNull(const QString& column) const;
        bool has(const QString& column) const;
        qint64 rowid() const { return integer(QStringLiteral("rowid")); }

    private:
        const ResultSet* m_rs;
        int m_index;
    };

    int size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    Row row(int i) const { return Row(this, i); }
    Row first() const { return Row(this, 0); }
    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& name) const; // -1 when missing
    // A stored value as a whole number: an INTEGER, a REAL without fraction
    // inside the 64-bit range, a text of exactly the number's digits ("12",
    // "-3"). nullopt for NULL, "12abc", " 12", 3.5, 1e300, inf and NaN.
    static std::optional<qint64> ganzzahl(const QVariant& v);

    QStringList m_columns;
    QList<QList<QVariant>> m_rows;
};

// The class database: an SQLCipher database file opened through the C API.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum class OpenResult { Ok, Missing, NotADatabase, Error };
    // NurLesen opens with SQLITE_OPEN_READONLY: every write then fails with
    // "Datenbankfehler: ...", and the file stays byte for byte. Quelle reads
    // as NurLesen and leaves no trace beside the file either: SQLite makes no
    // file there and opens none for writing (a source to take data from,
    // which may lie in a colleague's folder).
    enum class Zugriff { Schreiben, NurLesen, Quelle };

    // Opens an existing file only (a missing file is an error, never a new
    // database): first without key, then with the given key when the file
    // turned out to be encrypted. An empty key skips the second try.
    OpenResult open(const QString& path, const QByteArray& key, Zugriff zugriff = Zugriff::Schreiben);
    // Opens with exactly this key (empty = plain), no fallback.
    OpenResult openWithKey(const QString& path, const QByteArray& key, Zugriff zugriff = Zugriff::Schreiben);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isEncrypted() const { return m_encrypted; }
    // Opened read-only, or every write refused since schreibenSperren().
    bool isReadOnly() const;
    QString path() const { return m_path; }
    // The file this connection opened, whatever stands at its name by now
    // (another program may have put another file there): taken as SQLite
    // opened it. Invalid when closed. The connection keeps its own.
    const Dateiort& dateiort() const { return m_ort; }

    // "PRAGMA quick_check": Erledigt when it answers "ok", Fehler with its
    // first finding (or the error that stopped it), NichtsGefunden when another
    // program's lock kept it from running. Reads only.
    Ergebnis quickCheck();
    // The same, with no page taken from this connection's cache: every page
    // read again from the file the connection has open (a damage after its
    // last read is found), never from whatever stands at its name by now.
    Ergebnis quickCheckAusDatei();
    // A statement on this connection found the file damaged since it was opened.
    bool schadenGesehen() const { return m_schaden; }
    // Called once, when a statement first finds the file damaged, with the
    // reason (fehlertext); until the connection is closed.
    void setBeiSchaden(std::function<void(const QString& grund)> f) { m_beiSchaden = std::move(f); }
    // From now on every write fails with this German reason as its error (the
    // connection stays open for reading); until the connection is closed.
    void schreibenSperren(const QString& grund);

    // The rows this connection inserts or changes from now on, by table
    // (names as the statements wrote them); rows of a transaction rolled
    // back count too. Past a few hundred thousand rows only "too many" is kept.
    void beobachteZeilen();
    const QHash<QString, QSet<qint64>>& geschriebeneZeilen() const { return m_geschrieben; }
    bool zuVieleZeilen() const { return m_zuViele; }
    bool beobachtet() const { return m_beobachten; } // since beobachteZeilen(), until closed
    // Whether another connection (another program, or another connection of
    // this one) committed a write since beobachteZeilen(); true when unknown.
    bool fremdGeschrieben();

    // The file's bytes as of its last commit, handed to schreiben piece by
    // piece in their order, read through this connection's own handle of the
    // file while its read transaction keeps every other writer out of the
    // file, from before the first byte until after the last: another
    // program's write half-way (its changed pages already in the file) is
    // waited for, then Fehler "busy"; never copied. Fehler too while this
    // connection has a transaction of its own open, and when schreiben
    // returns false (it stops the copy).
    using Schreiber = std::function<bool(const char* daten, qint64 laenge)>;
    Ergebnis dateiinhalt(const Schreiber& schreiben);
    // Where dateiinhalt stands while it holds the file: before its first byte
    // is read, after its last one was handed on. Tests put in what another
    // program does meanwhile; nullptr takes it out.
    enum class Kopierstelle { VorDemLesen, NachDemLesen };
    static void setKopierhaken(std::function<void(Kopierstelle)> haken);

    // The first bytes of a database file (fewer when it is shorter), read
    // through SQLite's own file layer: a file opened and closed beside it
    // would drop every lock this program's connections hold on that file.
    static Ergebnis dateianfang(const QString& path, qint64 laenge, QByteArray& bytes);

    // How long a statement waits for a lock another program holds before it
    // fails with "busy" (applies to connections opened afterwards).
    static void setBusyTimeout(int ms);
    static int busyTimeout();

    // nullopt on error; lastError() tells why.
    std::optional<ResultSet> query(const QString& sql, const SqlParams& params = {});
    bool exec(const QString& sql, const SqlParams& params = {});
    // Runs several statements without parameters (schema scripts).
    bool execScript(const QString& sql);
    bool tableExists(const QString& table);

    // Why the last statement failed, in German (fehlertext); our own
    // messages as they are.
    QString lastError() const { return m_lastError; }
    int lastErrorCode() const { return m_lastErrorCode; } // SQLite's primary result code; 0 = ours
    // The last statement (or opening) failed because another program holds the file.
    bool belegt() const;
    // The last statement (or opening) failed because a link stands at the
    // name of a file SQLite keeps beside the database (lastError names it).
    bool verknuepfungGesehen() const { return m_verknuepfung; }
    // The one place where a result code of SQLite (primary or extended)
    // becomes the reason a message gives: a German sentence for every code,
    // never SQLite's English text ("Die Klassen-Datenbank ist beschädigt.").
    // A missing table or column is named from original, SQLite's text; a
    // trigger's message (the class database's own words) stays as it is.
    static QString fehlertext(int code, const QString& original);
    qint64 lastInsertRowId() const;
    sqlite3* handle() const { return m_db; }

    // Where the file stands: which opening, this connection's changed rows,
    // the commits of other connections. Two equal stands of an open database
    // mean nothing was written in between; an unknown stand equals none.
    struct Stand {
        qint64 oeffnung = -1;
        qint64 eigene = -1;
        qint64 fremde = -1;
        bool operator==(const Stand& o) const
        {
            return oeffnung >= 0 && eigene >= 0 && fremde >= 0 && oeffnung == o.oeffnung && eigene == o.eigene &&
                   fremde == o.fremde;
        }
    };
    Stand stand();

private:
    bool probe();
    bool unveraenderlichLesen(const QByteArray& key);
    void setSqliteError();
    void schadenMerken(int code, const QString& original);
    qint64 datenVersion();
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_lastError;
    int m_lastErrorCode = 0;
    bool m_encrypted = false;
    bool m_schaden = false;
    bool m_ohneSpuren = false;
    bool m_verknuepfung = false;
    std::function<void(const QString&)> m_beiSchaden;
    QString m_schreibsperre;
    qint64 m_fremdeBeiBeginn = -1;
    bool m_beobachten = false;
    bool m_zuViele = false;
    int m_gezaehlt = 0;
    QHash<QString, QSet<qint64>> m_geschrieben;
    static void zeileGeschrieben(void* db, int op, const char* schema, const char* table, long long rowid);
    qint64 m_oeffnung = -1;
    Dateiort m_ort;
};

// One write: "begin immediate transaction", every statement checked; the first failing
// statement rolls back and reports "Datenbankfehler: " + the database's message
// through the dialog seam (Still: no message, for a function that returns an
// Ergebnis and leaves the message to its caller). Later statements are
// skipped. A transaction that is neither committed nor failed rolls back when
// it ends.
class Transaction {
public:
    enum class Meldung { Zeigen, Still };
    explicit Transaction(Database& db, Meldung meldung = Meldung::Zeigen);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool exec(const QString& sql, const SqlParams& params = {});
    std::optional<ResultSet> query(const QString& sql, const SqlParams& params = {});
    // A table of that name (case ignored); a failed lookup fails the transaction.
    bool tableExists(const QString& table);
    // A select whose failure must not look like "no row".
    bool ok() const { return !m_failed; }
    // Commits; false (after the message) when anything failed.
    bool commit();
    // Commits; Fehler with "Datenbankfehler: " + the database's message when
    // anything failed.
    Ergebnis abschliessen();
    // Rolls back without a message (the caller decided to stop).
    void rollback();
    QString error() const { return m_error; }

private:
    void fail(const QString& message);
    Database& m_db;
    Meldung m_meldung;
    bool m_active = false;
    bool m_failed = false;
    QString m_error;
};

// The one "Datenbankfehler" message, through the dialog seam:
// "Datenbankfehler: " + message.
void showDatabaseError(const QString& message);
// The login's form: "Datenbankfehler: " + code, two line breaks, message.
void showDatabaseError(int code, const QString& message);
