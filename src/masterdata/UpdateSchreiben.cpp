/*
 * Turns each planned row step into one SQL statement and runs it on the caller's transaction.
 * Table and column names cannot be bound as parameters, so they pass through bezeichner into the
 * SQL text, while values and rowids are bound to placeholders. Nothing here commits or rolls back:
 * that stays with the caller, who must look at t for the outcome.
 */
#include "masterdata/UpdateSchreiben.h"

#include "masterdata/SchuelerTabelle.h"
#include "masterdata/SchuelerZeilen.h"
#include "shared/Database.h"

namespace DatenUpdate {
namespace {
bool ausfuehren(const Zeilenschritt& s, Transaction& t)
{
    const QString tabelle = SchuelerZeilen::bezeichner(s.tabelle);
    switch (s.art) {
    case Zeilenschritt::Art::Loeschen:
        return t.exec(QStringLiteral("DELETE FROM ") + tabelle + QStringLiteral(" WHERE rowid = ?"), {s.rowid});
    case Zeilenschritt::Art::Verschieben:
        return t.exec(QStringLiteral("UPDATE ") + tabelle + QStringLiteral(" SET SchNummer = ? WHERE rowid = ?"),
                      {s.nummer, s.rowid});
    case Zeilenschritt::Art::Ersetzen: {
        QStringList setzen;
        for (const QString& spalte : s.spalten)
            setzen << SchuelerZeilen::bezeichner(spalte) + QStringLiteral(" = ?");
        // Binding is by position: werte must follow the order of spalten, with the rowid last. Two
        // columns a and b give "SET a = ?, b = ? WHERE rowid = ?" and three bound values.
        return t.exec(QStringLiteral("UPDATE ") + tabelle + QStringLiteral(" SET ") +
                          setzen.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                      s.werte + SqlParams{s.rowid});
    }
    case Zeilenschritt::Art::Einfuegen: {
        QStringList spalten, platz;
        for (const QString& spalte : s.spalten) {
            spalten << SchuelerZeilen::bezeichner(spalte);
            platz << QStringLiteral("?");
        }
        return t.exec(QStringLiteral("INSERT INTO ") + tabelle + QStringLiteral(" (") +
                          spalten.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                          platz.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      s.werte);
    }
    }
    // Reached only when art is none of the four cases; false ends the loop in schreiben.
    return false;
}
} // namespace

void schreiben(const Plan& plan, Transaction& t)
{
    // Must precede the loop, since a Loeschen step can remove a row whose number is still to be
    // kept.
    if (plan.mitSchuelern && (!t.ok() || !SchuelerTabelle::nummernBehalten(t)))
        return;
    for (const Zeilenschritt& s : plan.zeilen)
        if (!t.ok() || !ausfuehren(s, t))
            return;
}
} // namespace DatenUpdate
