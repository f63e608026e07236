/*
 * Computes with stage codes, three-digit strings of a two-digit grade and a half-year digit, and
 * splits delimited text into trimmed fields. One function reads the grade from the shared KlStufe
 * and writes the span of half-years into the shared list Kls. The others work on their arguments
 * alone and touch no shared state.
 */
#include "shared/globalsModule.h"

#include <QCoreApplication>

namespace globalsModule {
void Jahresfolge()
{
    // Grades 5 and 6 share one span; from grade 7 on it is the previous grade's
    // two half-years followed by the current grade's.
    int first;
    switch (KlStufe) {
    case 5:
    case 6:
        first = 5;
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        first = KlStufe - 1;
        break;
    // Any other grade leaves Kls as it was, with the codes of an earlier call still in it.
    default:
        return;
    }
    auto code = [](int grade, int hj) { return QStringLiteral("%1%2").arg(grade, 2, 10, QLatin1Char('0')).arg(hj); };
    if (Kls.size() < 6)
        Kls.resize(6);
    // KlStufe 8 gives first = 7 and so "071", "072", "081", "082"; entries 0 and 5 stay untouched.
    Kls[1] = code(first, 1);
    Kls[2] = code(first, 2);
    Kls[3] = code(first + 1, 1);
    Kls[4] = code(first + 1, 2);
}

// "072" becomes "7/2" and "102" becomes "10/2".
QString StufeHj(const QString& stufe)
{
    if (stufe.size() < 2)
        return stufe;
    QString grade = stufe.left(stufe.size() - 1);
    if (grade.startsWith(QLatin1Char('0')))
        grade.remove(0, 1);
    return grade + QLatin1Char('/') + stufe.right(1);
}

QString vorigeStufe(const QString& stufe)
{
    if (stufe.size() != 3 || !stufe[0].isDigit() || !stufe[1].isDigit() || !stufe[2].isDigit())
        return {};
    if (stufe[2] == QLatin1Char('2'))
        return stufe.left(2) + QLatin1Char('1');
    // "081" goes back to "072"; "001" would need grade -1 and gives an empty string.
    const int klasse = stufe.left(2).toInt() - 1;
    if (klasse < 0)
        return {};
    return QStringLiteral("%1").arg(klasse, 2, 10, QLatin1Char('0')) + QLatin1Char('2');
}

QStringList zerlege(const QString& text, const QString& separator)
{
    QStringList fields;
    if (separator.isEmpty()) {
        fields << text.trimmed();
    } else {
        // A separator without letters (";") needs no case folding, which costs most of the split.
        const Qt::CaseSensitivity cs =
            separator.toLower() == separator.toUpper() ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QStringList parts = text.split(separator, Qt::KeepEmptyParts, cs);
        for (const QString& p : parts)
            fields << p.trimmed();
    }
    // Just one empty field is dropped at the end: "a;b;;" gives "a", "b", "". An empty text gives
    // an empty list.
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}
} // namespace globalsModule
