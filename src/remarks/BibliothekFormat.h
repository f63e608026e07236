#pragma once
// The block library files "Neigung.txt" and "Leistung.txt": one entry per
// block, "(" + label + ")" + first line of the block, further lines of the
// block follow unchanged. Header only, so that the fuzz target needs nothing
// but Qt Core.
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace BibliothekFormat {

struct Eintrag {
    QString label; // "4:Sport"
    QString text;  // lines joined with "\n"
    bool operator==(const Eintrag&) const = default;
};

// Lines of a file's text at CR LF, CR or LF. The line end after the last line
// closes that line and opens no empty one.
inline QStringList zeilen(const QString& inhalt)
{
    QString t = inhalt;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.isEmpty())
        return {};
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

// A line that opens an entry: "(" + number + ":" + short name + ")". A "("
// elsewhere (a remark like "(siehe Anlage)") continues the block above.
inline bool beginntEintrag(const QString& zeile)
{
    static const QRegularExpression re(QStringLiteral("^\\(\\d+:[^)\\n]*\\)"));
    return re.match(zeile).hasMatch();
}

// The entries of a library file's text, in file order. The first line opens an
// entry whatever it holds; its label is the text between its first character
// and its first ")" (empty without a ")", the whole line is the text then).
inline QList<Eintrag> lies(const QString& inhalt)
{
    QList<Eintrag> r;
    const QStringList z = zeilen(inhalt);
    for (int i = 0; i < z.size(); ++i) {
        const QString& zeile = z[i];
        if (i > 0 && !beginntEintrag(zeile)) {
            r.last().text += QLatin1Char('\n') + zeile;
            continue;
        }
        Eintrag e;
        const qsizetype p = zeile.indexOf(QLatin1Char(')'));
        if (p < 0) {
            e.text = zeile;
        } else {
            // ")" as the first character leaves no room for a label.
            if (p > 1)
                e.label = zeile.mid(1, p - 1);
            e.text = zeile.mid(p + 1);
        }
        r << e;
    }
    return r;
}

// A label as the writer stores it: no ")" (it would end the label early) and
// no line break.
inline QString sauberesLabel(const QString& label)
{
    QString l = label;
    l.remove(QLatin1Char(')'));
    l.remove(QLatin1Char('\r'));
    l.remove(QLatin1Char('\n'));
    return l;
}

// The file text for the entries; entries whose text is blank are left out.
// Every line ends with "\n".
inline QString schreibe(const QList<Eintrag>& eintraege)
{
    QString out;
    for (const Eintrag& e : eintraege) {
        if (e.text.trimmed().isEmpty())
            continue;
        QString text = e.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        out += QLatin1Char('(') + sauberesLabel(e.label) + QLatin1Char(')') + text + QLatin1Char('\n');
    }
    return out;
}

} // namespace BibliothekFormat
