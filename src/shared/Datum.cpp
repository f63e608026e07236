/*
 * Parses and prints day.month.year dates, works out Easter and the public holidays counted from
 * it, and fills globalsModule::feriendat with the holiday days. LeseFerien runs the loading:
 * ferienDatei finds the file, its bytes are decoded and split into lines, and ferienTage turns
 * those into one short date text per day. Nothing but feriendat is changed here.
 */
#include "shared/Datum.h"

#include "shared/FileHelpers.h"
#include "shared/ProgramFolder.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace Datum {

std::optional<QDate> parseDate(const QString& text)
{
    // The two separators need not be the same, so "1/2.2012" passes; other text around the date
    // does not.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})[./](\d{1,2})[./](\d{4})\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern lets "31.2.2011" through; only the calendar rejects it.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString shortDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QString Datumplusx(const QString& text, int n)
{
    const auto d = parseDate(text);
    return d ? shortDate(d->addDays(n)) : QString();
}

// For 2010: M = 24, N = 5, d = 9 and e = 4; 22 + 9 + 4 = 35 lies past 31 March, so the day is 9 +
// 4 - 9 = 4 April.
QDate osterSonntag(int year)
{
    // Gauss's Easter rule; the century terms give M = 24, N = 5 for 1900 to 2099.
    const int k = year / 100;
    const int p = (13 + 8 * k) / 25;
    const int q = k / 4;
    const int M = (15 - p + k - q) % 30;
    const int N = (4 + k - q) % 7;
    const int a = year % 19, b = year % 4, c = year % 7;
    const int d = (19 * a + M) % 30;
    const int e = (2 * b + 4 * c + 6 * d + N) % 7;
    if (22 + d + e <= 31)
        return QDate(year, 3, 22 + d + e);
    int day = d + e - 9;
    // The rule's two exceptions move Easter a week back: 1981 gives 26 and becomes 19 April, 1954
    // gives 25 with d = 28 and e = 6 and becomes 18 April.
    if (day == 26)
        day = 19;
    else if (day == 25 && d == 28 && e == 6 && (11 * M + 11) % 30 < 19)
        day = 18;
    return QDate(year, 4, day);
}

QString Ostersonntag(int year)
{
    const QDate d = osterSonntag(year);
    return QString::number(d.day()) + (d.month() == 3 ? QStringLiteral(".03.") : QStringLiteral(".04.")) +
           QString::number(year);
}

QList<QDate> feiertage(int year)
{
    const QDate ostern = osterSonntag(year);
    QList<QDate> list;
    if (year >= 1990) // German Unity Day exists since 1990
        list << QDate(year, 10, 3);
    // The list is not in calendar order. With Easter on 4 April 2010 the offsets 39, 1, -2 and 50
    // give 13 May, 5 April, 2 April and 24 May.
    list << QDate(year, 12, 25) << QDate(year, 12, 26) << QDate(year, 1, 1) << ostern.addDays(39) << ostern.addDays(1)
         << QDate(year, 5, 1) << ostern.addDays(-2) << ostern.addDays(50);
    return list;
}

QString ferienDatei()
{
    // Whatever stands by the name is the holiday file, also what cannot be
    // read or looked at: its reader names it. Only a missing one sends the
    // search on.
    const QString first = ProgramFolder::child(QStringLiteral("Ferien.txt"));
    if (!DateiverwaltungUa::fehlt(first))
        return first;
    QDir above(ProgramFolder::path());
    if (above.cdUp()) {
        const QString second = above.filePath(QStringLiteral("Termine/Ferien.txt"));
        if (!DateiverwaltungUa::fehlt(second))
            return second;
    }
    return {};
}

QStringList ferienTage(const QStringList& lines)
{
    QStringList days;
    for (const QString& line : lines) {
        const QStringList f = globalsModule::zerlege(line, QStringLiteral(";"));
        if (f.size() < 3)
            continue;
        const auto first = parseDate(f[2]);
        if (!first)
            continue;
        const QString lastText = f.size() > 3 ? f[3] : QString();
        if (lastText.isEmpty()) {
            days << shortDate(*first);
            continue;
        }
        const auto last = parseDate(lastText);
        if (!last || *last < *first)
            continue;
        // Both ends count: 1 to 3 July has span 2 and adds three days. The cap keeps a mistyped
        // year from flooding the list.
        const qint64 span = qMin<qint64>(first->daysTo(*last), 60);
        for (qint64 i = 0; i <= span; ++i)
            days << shortDate(first->addDays(i));
    }
    return days;
}

Ergebnis LeseFerien()
{
    const QString path = ferienDatei();
    if (path.isEmpty())
        return Ergebnis::NichtsGefunden;
    // Named by its whole path: there are two places it may lie in.
    QByteArray bytes;
    const Ergebnis r = DateiverwaltungUa::leseDatei(QFile::encodeName(path), QDir::toNativeSeparators(path), bytes);
    // The old list is replaced as a whole, so a file read well but without a valid line empties
    // it.
    if (r.erledigt())
        globalsModule::feriendat = ferienTage(TextCodec::splitLines(TextCodec::decodeImport(bytes)));
    return r;
}

} // namespace Datum
