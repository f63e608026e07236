#include "shared/Database.h"

#include "shared/Dialogs.h"
#include "shared/Zahlen.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

// ---- ResultSet

int ResultSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultSet::Row::value(const QString& column) const
{
    const int c = rs_->columnIndex(column);
    if (c < 0 || index_ < 0 || index_ >= rs_->rows_.size())
        return {};
    return rs_->rows_[index_][c];
}

QString ResultSet::Row::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 ResultSet::Row::integer(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint64>(v.toDouble());
    return fuehrendeZahl(v.toString().trimmed());
}

bool ResultSet::Row::isNull(const QString& column) const
{
    return value(column).isNull();
}
bool ResultSet::Row::has(const QString& column) const
{
    return rs_->columnIndex(column) >= 0;
}

// ---- Database

namespace {
int g_busyTimeoutMs = 3000;

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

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

void Database::setBusyTimeout(int ms)
{
    g_busyTimeoutMs = ms;
}

int Database::busyTimeout()
{
    return g_busyTimeoutMs;
}

QString Database::fehlertext(int code, const QString& original)
{
    const char* satz = nullptr;
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        satz = "Die Klassen-Datenbank wird gerade von einem anderen Programm benutzt. Bitte das andere Programm "
               "schließen und es noch einmal versuchen.";
        break;
    case SQLITE_NOTADB:
        satz = "Die Datei ist keine Klassen-Datenbank, oder sie ist mit einem anderen Schlüssel verschlüsselt.";
        break;
    case SQLITE_CORRUPT:
        satz = "Die Klassen-Datenbank ist beschädigt.";
        break;
    case SQLITE_READONLY:
        satz = "Die Klassen-Datenbank ist schreibgeschützt; es kann nichts gespeichert werden.";
        break;
    case SQLITE_FULL:
        satz = "Auf dem Datenträger ist kein Platz mehr frei.";
        break;
    case SQLITE_IOERR:
        satz = "Die Datei der Klassen-Datenbank kann nicht gelesen oder geschrieben werden (Ein-/Ausgabefehler).";
        break;
    case SQLITE_CANTOPEN:
        satz = "Die Klassen-Datenbank kann nicht geöffnet werden.";
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        satz = "Der Zugriff auf die Klassen-Datenbank ist nicht erlaubt.";
        break;
    case SQLITE_NOMEM:
        satz = "Der Arbeitsspeicher reicht nicht aus.";
        break;
    case SQLITE_ERROR:
        satz = "Die Klassen-Datenbank kann diesen Befehl nicht ausführen.";
        break;
    default:
        break;
    }
    if (!satz)
        return original;
    return QString::fromUtf8(satz) + QStringLiteral(" (") + original + QLatin1Char(')');
}

void Database::setSqliteError()
{
    lastErrorCode_ = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
    lastError_ =
        fehlertext(lastErrorCode_, db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory"));
}

bool Database::isReadOnly() const
{
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

Ergebnis Database::quickCheck()
{
    auto rs = query(QStringLiteral("PRAGMA quick_check"));
    const int code = lastErrorCode_ & 0xff;
    if (!rs && (code == SQLITE_BUSY || code == SQLITE_LOCKED))
        return Ergebnis::NichtsGefunden; // another program's lock: nothing checked
    if (!rs)
        return Ergebnis::fehler(lastError_);
    QStringList zeilen;
    for (int i = 0; i < rs->size(); ++i)
        zeilen += rs->row(i).text(rs->columns().value(0)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (zeilen.size() == 1 && zeilen.first().compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
        return Ergebnis::Erledigt;
    // SQLite names the damaged pages ("Page 20: ..."); the teacher gets their numbers.
    static const QRegularExpression seite(QStringLiteral("^Page (\\d+)"));
    QStringList seiten;
    for (const QString& z : zeilen)
        if (const auto m = seite.match(z); m.hasMatch() && !z.contains(QLatin1String("never used")))
            seiten << m.captured(1);
    if (!seiten.isEmpty())
        return Ergebnis::fehler(
            QStringLiteral("Beschädigt sind die Seiten ") + seiten.mid(0, 8).join(QStringLiteral(", ")) +
            (seiten.size() > 8 ? QStringLiteral(" und weitere") : QString()) + QStringLiteral(" der Datei."));
    zeilen.removeIf([](const QString& z) { return z.startsWith(QLatin1String("***")); });
    return Ergebnis::fehler(QStringLiteral("Die Datei hat Fehler im Aufbau (") + zeilen.value(0) + QLatin1Char(')') +
                            QLatin1Char('.'));
}

void Database::close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Database::probe()
{
    return query(QStringLiteral("SELECT count(*) FROM sqlite_master")).has_value();
}

Database::OpenResult Database::openWithKey(const QString& path, const QByteArray& key, Zugriff zugriff)
{
    close();
    lastError_.clear();
    lastErrorCode_ = 0;
    encrypted_ = false;
    path_ = QFileInfo(path).absoluteFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        lastError_ = QStringLiteral("Datenbank nicht vorhanden.");
        lastErrorCode_ = SQLITE_CANTOPEN;
        return OpenResult::Missing;
    }
    const QByteArray p = path_.toUtf8();
    const int flags = zugriff == Zugriff::NurLesen ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(p.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        setSqliteError();
        close();
        return OpenResult::Error;
    }
    // A short lock of another program is waited for, not reported.
    sqlite3_busy_timeout(db_, g_busyTimeoutMs);
    if (!key.isEmpty()) {
        sqlite3_key(db_, key.constData(), key.size());
        encrypted_ = true;
    }
    if (!probe()) {
        const int code = lastErrorCode_ & 0xff;
        close();
        return code == SQLITE_NOTADB ? OpenResult::NotADatabase : OpenResult::Error;
    }
    return OpenResult::Ok;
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
    lastError_.clear();
    lastErrorCode_ = 0;
    if (!db_) {
        lastError_ = QStringLiteral("Die Datenbank ist nicht geöffnet.");
        return std::nullopt;
    }
    Stmt st;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, u.constData(), u.size(), &st.s, nullptr) != SQLITE_OK) {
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
        rs.columns_ << QString::fromUtf8(sqlite3_column_name(st.s, c));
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
        rs.rows_ << row;
    }
    return rs;
}

bool Database::exec(const QString& sql, const SqlParams& params)
{
    return query(sql, params).has_value();
}

bool Database::execScript(const QString& sql)
{
    lastError_.clear();
    lastErrorCode_ = 0;
    if (!db_)
        return false;
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        lastErrorCode_ = rc;
        lastError_ = fehlertext(rc, QString::fromUtf8(err ? err : sqlite3_errmsg(db_)));
        sqlite3_free(err);
        return false;
    }
    return true;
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
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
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

Transaction::Transaction(Database& db, Meldung meldung) : db_(db), meldung_(meldung)
{
    // The write lock is taken at the start, where a lock another program holds
    // is waited for (busy time-out); a transaction that has read first could
    // not wait for it and would fail at once.
    if (db_.exec(QStringLiteral("begin immediate transaction")))
        active_ = true;
    else
        fail(db_.lastError());
}

Transaction::~Transaction()
{
    if (active_)
        db_.exec(QStringLiteral("rollback"));
}

void Transaction::fail(const QString& message)
{
    failed_ = true;
    error_ = message;
    if (active_) {
        db_.exec(QStringLiteral("rollback"));
        active_ = false;
    }
    if (meldung_ == Meldung::Zeigen)
        showDatabaseError(message);
}

bool Transaction::exec(const QString& sql, const SqlParams& params)
{
    return query(sql, params).has_value();
}

std::optional<ResultSet> Transaction::query(const QString& sql, const SqlParams& params)
{
    if (failed_)
        return std::nullopt;
    auto rs = db_.query(sql, params);
    if (!rs)
        fail(db_.lastError());
    return rs;
}

bool Transaction::tableExists(const QString& table)
{
    auto rs = query(QLatin1String(kTabelleDa), {table});
    return rs && !rs->isEmpty();
}

bool Transaction::commit()
{
    if (failed_)
        return false;
    if (!active_)
        return true;
    active_ = false;
    if (!db_.exec(QStringLiteral("commit"))) {
        const QString msg = db_.lastError();
        db_.exec(QStringLiteral("rollback"));
        failed_ = true;
        error_ = msg;
        if (meldung_ == Meldung::Zeigen)
            showDatabaseError(msg);
        return false;
    }
    return true;
}

Ergebnis Transaction::abschliessen()
{
    if (commit())
        return Ergebnis::Erledigt;
    return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + error_);
}

void Transaction::rollback()
{
    if (active_) {
        db_.exec(QStringLiteral("rollback"));
        active_ = false;
    }
}
