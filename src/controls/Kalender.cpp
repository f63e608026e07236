/*
 * Works out what the 37 day buttons show and connects the calendar window to its callers.
 * tagKnoepfe() lays the days out in weeks from Sunday, and monatsMarken() finds the days to mark
 * by those captions. datum() and zeigeKalender() both run the shared Calendar, but only datum()
 * uses the answer.
 */
#include "controls/Kalender.h"

#include "controls/Calendar.h"
#include "shared/globalsModule.h"

#include <QLineEdit>

namespace Kalender {
QStringList tagKnoepfe(int year, int month)
{
    QStringList captions;
    const QDate first(year, month, 1);
    const int t = first.daysInMonth();
    const int u = first.dayOfWeek() % 7 + 1; // 1 = Sunday
    for (int i = 0; i < 37; ++i) {
        // March 2025 begins on a Saturday, so u is 7 and v is i - 5: index 6 is day 1 and index 36
        // day 31.
        const int v = i - u + 2;
        captions << (v >= 1 && v <= t ? QString::number(v) : QString());
    }
    return captions;
}

QList<Marke> monatsMarken(int year, int month, const QStringList& captions, const QStringList& ferien)
{
    QList<Marke> marks(captions.size(), Marke::Keine);
    auto mark = [&](int day, Marke m, int from) {
        const QString c = QString::number(day);
        for (int i = from; i < captions.size(); ++i)
            if (captions[i] == c)
                marks[i] = m;
    };
    for (const QDate& d : feiertage(year))
        if (d.month() == month)
            mark(d.day(), Marke::Feiertag, 0);
    const QString y = QString::number(year);
    for (const QString& entry : ferien) {
        if (!entry.endsWith(y))
            continue;
        const auto d = parseDate(entry);
        // Holidays are marked on Monday to Friday only. They come second, so they replace a public
        // holiday's mark on the same day.
        if (d && d->year() == year && d->month() == month && d->dayOfWeek() <= 5)
            mark(d->day(), Marke::Ferien, 1);
    }
    return marks;
}

void datum(QLineEdit* field)
{
    if (!field)
        return;
    // An empty or unreadable field opens the calendar on today.
    QDateTime d = QDateTime::currentDateTime();
    if (!field->text().trimmed().isEmpty())
        if (const auto parsed = parseDate(field->text()))
            d = QDateTime(*parsed, d.time());
    Calendar* cal = Calendar::get();
    cal->setWindowTitle(QStringLiteral("Datum wählen"));
    cal->setNoDateCaption(QStringLiteral("kein Datum"));
    const std::optional<QDateTime> chosen = cal->GetDate(d);
    // Closing without a date empties the field, even if it held one before.
    field->setText(chosen ? shortDate(chosen->date()) : QString());
}

void zeigeKalender()
{
    Calendar* cal = Calendar::get();
    cal->setWindowTitle(QStringLiteral("Kalender"));
    cal->setNoDateCaption(QStringLiteral("Ausgang"));
    cal->GetDate(QDateTime::currentDateTime());
}
} // namespace Kalender
