#include "shared/Database.h"

#include "shared/Dialogs.h"
#include "shared/Zahlen.h"

#include <QFileInfo>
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

Database::OpenResult Database::openWithKey(const QString& path, const QByteArray& key)
{
    close();
    lastError_.clear();
    encrypted_ = false;
    path_ = QFileInfo(path).absoluteFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        lastError_ = QStringLiteral("Datenbank nicht vorhanden.");
        return OpenResult::Missing;
    }
    const QByteArray p = path_.toUtf8();
    int rc = sqlite3_open_v2(p.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        close();
        return OpenResult::Error;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!key.isEmpty()) {
        sqlite3_key(db_, key.constData(), key.size());
        encrypted_ = true;
    }
    if (!probe()) {
        const int code = sqlite3_errcode(db_);
        close();
        return code == SQLITE_NOTADB ? OpenResult::NotADatabase : OpenResult::Error;
    }
    return OpenResult::Ok;
}

Database::OpenResult Database::open(const QString& path, const QByteArray& key)
{
    OpenResult r = openWithKey(path, {});
    if (r == OpenResult::NotADatabase && !key.isEmpty())
        r = openWithKey(path, key);
    return r;
}

std::optional<ResultSet> Database::query(const QString& sql, const SqlParams& params)
{
    lastError_.clear();
    if (!db_) {
        lastError_ = QStringLiteral("Die Datenbank ist nicht geöffnet.");
        return std::nullopt;
    }
    Stmt st;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, u.constData(), u.size(), &st.s, nullptr) != SQLITE_OK) {
        lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
        return std::nullopt;
    }
    if (!st.s) // only a comment or white space
        return ResultSet{};
    if (!bindAll(st.s, params)) {
        lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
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
            lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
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
    if (!db_)
        return false;
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        lastError_ = QString::fromUtf8(err ? err : sqlite3_errmsg(db_));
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

Transaction::Transaction(Database& db) : db_(db)
{
    if (db_.exec(QStringLiteral("begin transaction")))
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
        showDatabaseError(msg);
        return false;
    }
    return true;
}

void Transaction::rollback()
{
    if (active_) {
        db_.exec(QStringLiteral("rollback"));
        active_ = false;
    }
}
