#include "remarks/BemerkungenText.h"

#include "shared/globalsModule.h"

namespace BemText {

QStringList festeUeberschriften()
{
    return {QStringLiteral("Bemerkungen (z.B. Neigungskurse):"), QStringLiteral("Bemerkungen zu den Noten:"),
            QStringLiteral("Bericht zur individuellen Lernentwicklung:")};
}

QStringList ueberschriften()
{
    QStringList h = festeUeberschriften();
    for (int i = 0; i < 3; ++i)
        if (globalsModule::t1.size() > i + 1 && !globalsModule::t1[i + 1].isEmpty())
            h[i] = globalsModule::t1[i + 1];
    return h;
}

QString zusammensetzen(const Abschnitte& a)
{
    const QStringList h = ueberschriften();
    const QString nl = QStringLiteral("\n");
    return h[0] + nl + a.s1 + nl + nl + h[1] + nl + a.s2 + nl + nl + h[2] + nl + a.s3;
}

bool zerlege(const QString& text, Abschnitte& a)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.trimmed().isEmpty()) {
        a = Abschnitte{};
        return true;
    }
    const QStringList zeilen = t.split(QLatin1Char('\n'));
    const QStringList h = ueberschriften();
    int stelle[3] = {-1, -1, -1};
    int k = 0;
    for (int i = 0; i < zeilen.size() && k < 3; ++i)
        if (zeilen[i].trimmed().compare(h[k], Qt::CaseInsensitive) == 0)
            stelle[k++] = i;
    if (k < 3)
        return false;
    for (int i = 0; i < stelle[0]; ++i)
        if (!zeilen[i].trimmed().isEmpty())
            return false;
    Abschnitte r;
    for (int s = 0; s < 3; ++s) {
        const int von = stelle[s] + 1;
        const int bis = s < 2 ? stelle[s + 1] : int(zeilen.size());
        r[s] = zeilen.mid(von, bis - von).join(QLatin1Char('\n')).trimmed();
    }
    a = r;
    return true;
}

QList<QPair<int, int>> ueberschriftStellen(const QString& text)
{
    QList<QPair<int, int>> r;
    for (const QString& h : ueberschriften()) {
        const qsizetype p = text.indexOf(h, 0, Qt::CaseInsensitive);
        if (p >= 0)
            r << qMakePair(int(p), int(h.size()));
    }
    return r;
}

QString vorjahrText(const Abschnitte& a)
{
    const QStringList h = festeUeberschriften();
    const QString nl = QStringLiteral("\n");
    return h[0] + nl + a.s1 + nl + h[1] + nl + a.s2 + nl + h[2] + nl + a.s3;
}

QString druckText(const Abschnitte& a)
{
    const QStringList h = festeUeberschriften();
    const QString nl = QStringLiteral("\n");
    return h[0] + nl + a.s1 + nl + nl + h[1] + nl + a.s2 + nl + nl + h[2] + nl + a.s3;
}

} // namespace BemText
