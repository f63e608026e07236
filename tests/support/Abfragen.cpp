/*
 * Records the SQL text a connection runs and sorts out the statements that pick rows of one table
 * by pupil number. SQLite calls mitschreiben for each statement as it starts, and this fills
 * m_sql. jeSchueler then filters that list and asks SQLite for the plan of each match. The trace
 * holds a raw pointer to this object, so the destructor takes it off again.
 */
#include "support/Abfragen.h"

#include "shared/Database.h"

#include <QRegularExpression>
#include <sqlite3.h>

Abfragen::Abfragen(Database& db) : m_db(db)
{
    sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &Abfragen::mitschreiben, this);
}

Abfragen::~Abfragen()
{
    if (m_db.handle())
        sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
}

int Abfragen::mitschreiben(unsigned, void* selbst, void*, void* sql)
{
    auto* a = static_cast<Abfragen*>(selbst);
    // The trace hands over the text with its placeholders unfilled, so runs with different pupil
    // numbers share one entry and "= ?" can be matched later.
    const QString text = QString::fromUtf8(static_cast<const char*>(sql)).simplified();
    if (!a->m_sql.contains(text))
        a->m_sql << text;
    return 0;
}

Abfragen::Befund Abfragen::jeSchueler(const QString& tabelle)
{
    const QRegularExpression ueber(QStringLiteral("\\b(FROM|UPDATE|INTO)\\s+") + tabelle + QStringLiteral("\\b"),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression schueler(QStringLiteral("\\bSchNummer\\s*=\\s*\\?"),
                                      QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression ganz(QStringLiteral("^SCAN TABLE ") + tabelle + QStringLiteral("\\b"),
                                  QRegularExpression::CaseInsensitiveOption);
    Befund b;
    // The plans are asked for without the trace.
    sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
    // With the trace on, mitschreiben could append to m_sql while this loop walks it.
    for (const QString& sql : std::as_const(m_sql)) {
        if (!ueber.match(sql).hasMatch() || !schueler.match(sql).hasMatch())
            continue;
        b.alle << sql;
        const auto plan = m_db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        for (int i = 0; plan && i < plan->size(); ++i)
            if (ganz.match(plan->row(i).text(QStringLiteral("detail"))).hasMatch()) {
                b.ganzGelesen << sql;
                break;
            }
        // A statement without a plan counts as a finding, so a test expecting an empty list fails
        // and shows the error.
        if (!plan)
            b.ganzGelesen << sql + QStringLiteral(" (") + m_db.lastError() + QLatin1Char(')');
    }
    sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &Abfragen::mitschreiben, this);
    return b;
}
