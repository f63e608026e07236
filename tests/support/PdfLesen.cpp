#include "support/PdfLesen.h"

#include <QProcess>

namespace {
QString ausgabe(const QString& programm, const QStringList& args)
{
    QProcess p;
    p.start(programm, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

namespace PdfLesen {
QString text(const QString& pdf, int von, int bis, bool layout)
{
    QStringList args;
    if (von > 0)
        args << QStringLiteral("-f") << QString::number(von);
    if (bis > 0)
        args << QStringLiteral("-l") << QString::number(bis);
    if (layout)
        args << QStringLiteral("-layout");
    args << pdf << QStringLiteral("-");
    return ausgabe(QStringLiteral("pdftotext"), args);
}

QString boxen(const QString& pdf)
{
    return ausgabe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
}

int seiten(const QString& pdf)
{
    for (const QString& z : ausgabe(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (z.startsWith(QLatin1String("Pages:")))
            return z.mid(6).trimmed().toInt();
    return 0;
}
} // namespace PdfLesen
