/*
 * Joins the three remark sections under their headings and cuts such a text apart again. The
 * cutting itself is done by globalsModule::ZerlegeBemText; zerlege judges its result and words the
 * refusal. Two sets of headings are in play: BemUeberschriften for the editable view, its split
 * and its colouring, BemFesteUeberschriften for the previous half-year's view and the print.
 */
#include "remarks/BemerkungenText.h"

namespace BemText {

QString zusammensetzen(const Abschnitte& a)
{
    const QStringList h = globalsModule::BemUeberschriften();
    const QString nl = QStringLiteral("\n");
    return h[0] + nl + a.s1 + nl + nl + h[1] + nl + a.s2 + nl + nl + h[2] + nl + a.s3;
}

Aufteilung zerlege(const QString& text, Abschnitte& a)
{
    Aufteilung t;
    // Tested before the headings, so that an emptied view clears the sections instead of being
    // refused for missing headings.
    if (text.trimmed().isEmpty()) {
        a = Abschnitte{};
        t.ok = true;
        return t;
    }
    t.zerlegung = globalsModule::ZerlegeBemText(text);
    const globalsModule::BemZerlegung& z = t.zerlegung;
    const QStringList h = globalsModule::BemUeberschriften();
    QStringList fehlen;
    for (int k = 0; k < 3; ++k)
        if (!z.gefunden[k])
            fehlen << QStringLiteral("„") + h[k] + QStringLiteral("“");
    if (!fehlen.isEmpty()) {
        t.grund = (fehlen.size() == 1 ? QStringLiteral("Die Überschrift %1 fehlt.")
                                      : QStringLiteral("Die Überschriften %1 fehlen."))
                      .arg(fehlen.join(QStringLiteral(", ")));
        return t;
    }
    // doppelt is the index of a repeated heading, negative when none repeats.
    if (z.doppelt >= 0) {
        t.grund =
            QStringLiteral("Die Überschrift „") + h[z.doppelt] + QStringLiteral("“ steht mehr als einmal im Text.");
        return t;
    }
    // Assigned only after both refusals are passed, so a refused text leaves the caller's sections
    // alone.
    a = Abschnitte{z.abschnitt[0], z.abschnitt[1], z.abschnitt[2]};
    t.hinweis = globalsModule::BemWeggelassen(z);
    t.ok = true;
    return t;
}

QString teilweiseUebernommen(const std::array<bool, 3>& gefunden)
{
    const QStringList h = globalsModule::BemUeberschriften();
    QStringList genommen, behalten;
    // With {true, false, true} headings 0 and 2 are listed as taken and heading 1 as unchanged.
    for (int k = 0; k < 3; ++k)
        (gefunden[k] ? genommen : behalten) << QStringLiteral("„") + h[k] + QStringLiteral("“");
    if (behalten.isEmpty())
        return {};
    return QStringLiteral("Übernommen: ") + genommen.join(QStringLiteral(", ")) +
           QStringLiteral(". Nicht in der Datei und daher unverändert: ") + behalten.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

QList<QPair<int, int>> ueberschriftStellen(const QString& text)
{
    QList<QPair<int, int>> r;
    const QStringList h = globalsModule::BemUeberschriften();
    bool gefunden[3] = {false, false, false};
    qsizetype anfang = 0;
    // The <= gives an empty last line its round too; anfang then becomes size + 1 and ends the
    // loop.
    while (anfang <= text.size()) {
        qsizetype ende = anfang;
        // Either character ends a line, so CR LF yields an extra empty line, while the positions
        // remain those of the unchanged text.
        while (ende < text.size() && text[ende] != QLatin1Char('\n') && text[ende] != QLatin1Char('\r'))
            ++ende;
        qsizetype p = anfang;
        while (p < ende && text[p].isSpace())
            ++p;
        // Blanks before a heading are skipped but counted in its position: a line starting at 10
        // with two blanks reports 12.
        const QStringView zeile = QStringView(text).mid(p, ende - p);
        for (int k = 0; k < 3; ++k)
            if (!gefunden[k] && zeile.startsWith(h[k], Qt::CaseInsensitive)) {
                gefunden[k] = true;
                r << qMakePair(int(p), int(h[k].size()));
            }
        anfang = ende + 1;
    }
    return r;
}

QString vorjahrText(const Abschnitte& a)
{
    const QStringList h = globalsModule::BemFesteUeberschriften();
    const QString nl = QStringLiteral("\n");
    return h[0] + nl + a.s1 + nl + h[1] + nl + a.s2 + nl + h[2] + nl + a.s3;
}

QString druckText(const Abschnitte& a)
{
    const QStringList h = globalsModule::BemFesteUeberschriften();
    const QString nl = QStringLiteral("\n");
    return h[0] + nl + a.s1 + nl + nl + h[1] + nl + a.s2 + nl + nl + h[2] + nl + a.s3;
}

} // namespace BemText
