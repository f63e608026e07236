#include "texteditor/TextDateien.h"

#include "controls/GUDialogs.h"
#include "richtext/PlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "shared/Dateianlage.h"
#include "shared/FileHelpers.h"
#include "texteditor/HTMLIterator.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextDocument>
#include <QTextOption>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {
// Its tab width set, the page an RTF reading found (so far).
QPageLayout rtfSeite(const richtext::RtfReader& reader, QTextDocument* doc, const QPageLayout& seite)
{
    const richtext::RtfPageFormat& format = reader.pageFormat();
    if (format.defaultTab) {
        QTextOption opt = doc->defaultTextOption();
        // Set anew, the whole document would be laid out anew.
        if (opt.tabStopDistance() != *format.defaultTab / 20.0) {
            opt.setTabStopDistance(*format.defaultTab / 20.0);
            doc->setDefaultTextOption(opt);
        }
    }
    return format.applyTo(seite);
}

// What an RTF reading found besides the text: its pictures refused, its tab
// width and page.
void nachRtf(const richtext::RtfReader& reader, QTextDocument* doc, QPageLayout& seite, QStringList* abgelehnteBilder)
{
    if (abgelehnteBilder)
        *abgelehnteBilder = reader.refusedPictures();
    seite = rtfSeite(reader, doc, seite);
}
} // namespace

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
        nachRtf(reader, doc, seite, abgelehnteBilder);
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

bool liesDatei(const QString& pfad, const QString& codierung, QTextDocument* doc, QPageLayout& seite,
               const richtext::ObjectFactory& objekte, QStringList* abgelehnteBilder, const ErsteSeite& ersteSeite)
{
    if (!doc)
        return false;
    if (artVon(pfad) != Art::Rtf) {
        QByteArray bytes;
        return TextCodec::readBytes(pfad, bytes).erledigt() &&
               lies(bytes, pfad, codierung, doc, seite, objekte, abgelehnteBilder);
    }
    // Opened as every outside file is (a pipe or folder in its place refused).
    int fd = -1;
    if (!DateiverwaltungUa::oeffneZumLesen(QFile::encodeName(pfad), QFileInfo(pfad).fileName(), fd).erledigt())
        return false;
    QFile datei;
    if (!datei.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    richtext::RtfReader reader;
    if (ersteSeite)
        reader.setLook([&] { return ersteSeite(doc, rtfSeite(reader, doc, seite)); });
    if (!reader.read(&datei, doc))
        return false;
    nachRtf(reader, doc, seite, abgelehnteBilder);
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

qint64 hoechstensFuer(const QString& dateiname)
{
    return artVon(dateiname) == Art::Rtf ? kRtfHoechstens : kTextHoechstens;
}

Ergebnis ladbar(const QString& pfad)
{
    if (const Ergebnis r = Dateianlage::keineKlassendatei(pfad, true); r.fehlgeschlagen())
        return r;
    struct stat st;
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size <= hoechstensFuer(pfad))
        return Ergebnis::Erledigt;
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    return Ergebnis::fehler(QStringLiteral("Die Datei \"") + QFileInfo(pfad).fileName() +
                            QStringLiteral("\" wird nicht geladen: Sie ist ") +
                            deutsch.formattedDataSize(st.st_size, 1, QLocale::DataSizeTraditionalFormat) +
                            QStringLiteral(" groß, ein Text höchstens ") +
                            deutsch.formattedDataSize(hoechstensFuer(pfad), 0, QLocale::DataSizeTraditionalFormat) +
                            QStringLiteral(". So groß ist kein Text, den der Editor gesichert haben kann."));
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
