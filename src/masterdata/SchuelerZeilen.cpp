/*
 * Finds the kinds of rows stored under a pupil's number and words them for the teacher. artenVon
 * takes the table list from tabellen, probes each table for the number and names the hits through
 * artName. The order of kArten sets both the sort rank and the wording.
 */
#include "masterdata/SchuelerZeilen.h"

#include <iterator>

namespace SchuelerZeilen {
namespace {
// The kinds of rows kept by pupil number, in the order a question names them.
const std::pair<const char*, const char*> kArten[] = {
    {"ZBemerkung", "Zeugnisbemerkungen"},
    {"Kompetenzen", "Kompetenzbewertungen"},
    {"KompetenzenFach", "Fachkompetenzen"},
    {"FehlzSch", "Fehlzeiten"},
    {"KurseSch", "Kurse"},
    {"NiveauSch", "Niveaus"},
    {"Fremdsprachen", "Fremdsprachen"},
};
constexpr int kArtenZahl = int(std::size(kArten));
} // namespace

int artRang(const QString& tabelle)
{
    for (int i = 0; i < kArtenZahl; ++i)
        if (tabelle.compare(QLatin1String(kArten[i].first), Qt::CaseInsensitive) == 0)
            return i;
    // Unknown tables share the rank after the last known one, so tabellen sorts them behind by
    // name, and artName sees that kArten has no entry to read.
    return kArtenZahl;
}

QString artName(const QString& tabelle)
{
    const int i = artRang(tabelle);
    return i < kArtenZahl ? QString::fromUtf8(kArten[i].second)
                          : QStringLiteral("Einträge der Tabelle „") + tabelle + QStringLiteral("“");
}

QString bezeichner(const QString& tabelle)
{
    // Inner quotes are doubled, so a"b becomes "a""b" and cannot end the identifier early.
    return QLatin1Char('"') + QString(tabelle).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

bool ohneZeilen(const QString& tabelle)
{
    return tabelle.compare(QLatin1String("Schueler"), Qt::CaseInsensitive) == 0 ||
           tabelle.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

std::optional<QStringList> artenVon(Database& db, int nummer)
{
    const auto namen = tabellen(db);
    if (!namen)
        return std::nullopt;
    QStringList arten;
    for (const QString& t : *namen) {
        const auto rs = db.query(QStringLiteral("SELECT SchNummer FROM ") + bezeichner(t) +
                                     QStringLiteral(" WHERE SchNummer = ? LIMIT 1"),
                                 {nummer});
        // One unreadable table voids the whole answer; a shorter list would look like no rows
        // there.
        if (!rs)
            return std::nullopt;
        if (!rs->isEmpty() && !arten.contains(artName(t)))
            arten << artName(t);
    }
    return arten;
}
} // namespace SchuelerZeilen
