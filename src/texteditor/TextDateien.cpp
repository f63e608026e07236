#include "texteditor/TextDateien.h"

#include "controls/GUDialogs.h"
#include "richtext/PlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "texteditor/HTMLIterator.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QTextOption>

namespace TextDateien {

Art artVon(const QString& dateiname)
{
    const QString endung = GUString::getSuffix(QFileInfo(dateiname).fileName());
    if (endung.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
        return Art::Rtf;
    if (endung.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
        return Art::Xml;
    return Art::Text;
}

TextEncoding codierungVon(const QString& zeile)
{
    return TextCodec::fromCode(zeile);
}

const richtext::TextXml::Identity& xmlKennung()
{
    static const richtext::TextXml::Identity kennung{QStringLiteral("FTC Demo"), QStringLiteral("Demo FTC Document"),
                                                     QStringLiteral("1.0"), QStringLiteral("Nothing")};
    return kennung;
}

bool lies(const QByteArray& bytes, const QString& dateiname, const QString& codierung, QTextDocument* doc,
          QPageLayout& seite, const richtext::ObjectFactory& objekte, QStringList* abgelehnteBilder)
{
    if (!doc)
        return false;
    switch (artVon(dateiname)) {
    case Art::Rtf: {
        richtext::RtfReader reader;
        if (!reader.read(bytes, doc))
            return false;
        if (abgelehnteBilder)
            *abgelehnteBilder = reader.refusedPictures();
        const richtext::RtfPageFormat& format = reader.pageFormat();
        if (format.defaultTab) {
            QTextOption opt = doc->defaultTextOption();
            opt.setTabStopDistance(*format.defaultTab / 20.0);
            doc->setDefaultTextOption(opt);
        }
        seite = format.applyTo(seite);
        return true;
    }
    case Art::Xml:
        return richtext::TextXml::read(bytes, doc, seite, objekte, nullptr, abgelehnteBilder);
    case Art::Text:
        break;
    }
    const bool txt =
        GUString::getSuffix(QFileInfo(dateiname).fileName()).compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    richtext::setPlainText(doc, txt ? TextCodec::decodeImport(bytes, codierungVon(codierung))
                                    : TextCodec::decodeImport(bytes));
    return true;
}

QByteArray alsText(const QTextDocument* doc, TextEncoding enc)
{
    return TextCodec::encode(richtext::plainText(doc), enc);
}

QByteArray alsRtf(const QTextDocument* doc, const QPageLayout& seite)
{
    return richtext::RtfWriter().write(doc, seite);
}

QByteArray alsHtml(const QTextDocument* doc)
{
    return htmlExport(doc).toUtf8();
}

QString mitEndung(const QString& pfad, const QStringList& endungen)
{
    if (pfad.isEmpty() || endungen.isEmpty())
        return pfad;
    const QString name = QFileInfo(pfad).fileName();
    for (const QString& e : endungen)
        if (name.size() > e.size() + 1 && name.endsWith(QLatin1Char('.') + e, Qt::CaseInsensitive))
            return pfad;
    return pfad + QLatin1Char('.') + endungen.first();
}

QString getName(const QString& dateipfad)
{
    if (dateipfad.isEmpty())
        return QStringLiteral("Untitled");
    return GUString::getPrefix(QFileInfo(dateipfad).fileName());
}

} // namespace TextDateien
