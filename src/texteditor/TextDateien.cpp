/*
 * Turns files into the editor's text documents and back, the file's extension deciding between
 * RTF, XML and plain text when reading. ladbar judges a path by kind and size without opening it;
 * liesDatei does not call it, so the caller has to ask it first. liesDatei streams RTF through a
 * reader itself and hands the whole bytes of the other kinds to lies. Saving RTF reckons the size
 * first and then writes piece by piece, while speichereText takes text or HTML already made into
 * bytes. Refusals meant for the user come back as Ergebnis with a German sentence.
 */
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
    // Only the last path component is looked at, so a dot in a folder's name plays no part.
    // "Brief.RTF" gives Rtf, a name without extension gives Text.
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
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const richtext::TextXml::Identity kennung{QStringLiteral("FTC Demo"), QStringLiteral("Demo FTC Document"),
                                                     QStringLiteral("1.0"), QStringLiteral("Nothing")};
    return kennung;
}

namespace {
// Its tab width set, the page an RTF reading found (so far).
QPageLayout rtfSeite(const richtext::RtfReader& reader, QTextDocument* doc, const QPageLayout& seite)
{
    // Called by nachRtf after the reading and by the look callback in the middle of it, so it
    // works with whatever format the reader has by then and returns the page instead of changing
    // seite.
    const richtext::RtfPageFormat& format = reader.pageFormat();
    if (format.defaultTab) {
        QTextOption opt = doc->defaultTextOption();
        // Set anew, the whole document would be laid out anew.
        if (opt.tabStopDistance() != *format.defaultTab / 20.0) {
            // RTF counts tabs in twips, 20 to a point: 720 becomes 36.0. The divisor is a
            // floating-point number so that 709 gives 35.45 and not 35.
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

QString zeichen(qint64 n)
{
    // Fixed to German whatever the system's locale, to match the German sentences around it:
    // 67108864 becomes "67.108.864".
    return QLocale(QLocale::German, QLocale::Germany).toString(n);
}

// A file whose text is longer than a document holds: refused whole, as a
// text file of that size is refused before it is read.
Ergebnis zuVielText(const QString& pfad, QTextDocument* doc)
{
    // At this point doc holds more than the limit, or the part read before the reader stopped;
    // emptying it keeps a fragment from being taken for the file.
    doc->clear();
    return Ergebnis::fehler(QStringLiteral("Die Datei \"") + QFileInfo(pfad).fileName() +
                            QStringLiteral("\" wird nicht geladen: Ihr Text hat mehr als ") +
                            zeichen(kZeichenHoechstens) +
                            QStringLiteral(" Zeichen. So viel Text lädt und sichert der Editor nicht."));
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
        reader.setTextLimit(kZeichenHoechstens);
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
    // artVon puts ".txt" together with every unknown extension, so the suffix is asked for again:
    // only ".txt" follows the chosen encoding.
    const bool txt =
        GUString::getSuffix(QFileInfo(dateiname).fileName()).compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    richtext::setPlainText(doc, txt ? TextCodec::decodeImport(bytes, codierungVon(codierung))
                                    : TextCodec::decodeImport(bytes));
    return true;
}

Ergebnis liesDatei(const QString& pfad, const QString& codierung, QTextDocument* doc, QPageLayout& seite,
                   const richtext::ObjectFactory& objekte, QStringList* abgelehnteBilder, const ErsteSeite& ersteSeite)
{
    // A Fehler with an empty reason tells the caller that the content did not fit its kind, as
    // opposed to a failure that has its own message.
    const Ergebnis nichtSeineArt = Ergebnis::fehler(QString());
    if (!doc)
        return nichtSeineArt;
    if (artVon(pfad) != Art::Rtf) {
        QByteArray bytes;
        // A result can be neither done nor failed; that case is turned into the Fehler without a
        // reason, so the caller gets only Erledigt or Fehler from here.
        if (const Ergebnis r = TextCodec::readBytes(pfad, bytes); !r.erledigt())
            return r.fehlgeschlagen() ? r : nichtSeineArt;
        if (!lies(bytes, pfad, codierung, doc, seite, objekte, abgelehnteBilder))
            return nichtSeineArt;
        // characterCount includes the paragraph separators, the final one too, so an empty
        // document counts 1. A count of exactly 67108864 is still accepted.
        return doc->characterCount() > kZeichenHoechstens ? zuVielText(pfad, doc) : Ergebnis::Erledigt;
    }
    // Opened as every outside file is (a pipe or folder in its place refused).
    int fd = -1;
    if (const Ergebnis r = DateiverwaltungUa::oeffneZumLesen(QFile::encodeName(pfad), QFileInfo(pfad).fileName(), fd);
        !r.erledigt())
        return r.fehlgeschlagen() ? r : nichtSeineArt;
    QFile datei;
    // Once open succeeds, datei owns fd and closes it on every return below. If it fails, fd still
    // belongs to this method and has to be closed by hand.
    if (!datei.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nichtSeineArt;
    }
    richtext::RtfReader reader;
    reader.setTextLimit(kZeichenHoechstens);
    // The callback is set only when there is one, since calling an empty std::function throws. It
    // holds references to local variables, which is sound because it is needed only during the
    // read below. The caller's seite is left as it was; the callback gets a page worked out for
    // it.
    if (ersteSeite)
        reader.setLook([&] { return ersteSeite(doc, rtfSeite(reader, doc, seite)); });
    if (!reader.read(&datei, doc))
        return reader.tooMuchText() ? zuVielText(pfad, doc) : nichtSeineArt;
    // read also succeeds for a file that breaks off, so this has to be asked separately, and
    // before nachRtf: the caller's page and list of refused pictures are then untouched by a
    // refused RTF file.
    if (reader.truncated()) {
        // Taken as whole, its end would be lost without a word, and a save
        // would write the cut document as if complete.
        const qint64 gelesen = datei.pos();
        doc->clear();
        const QLocale deutsch(QLocale::German, QLocale::Germany);
        return Ergebnis::fehler(
            QStringLiteral("Die Datei \"") + QFileInfo(pfad).fileName() +
            QStringLiteral("\" wird nicht geladen: Sie ist unvollständig, ihr Dokument bricht nach ") +
            deutsch.formattedDataSize(gelesen, 1, QLocale::DataSizeTraditionalFormat) +
            QStringLiteral(" ab (etwa eine abgebrochene Kopie). Das gezeigte Dokument bleibt, wie es ist."));
    }
    nachRtf(reader, doc, seite, abgelehnteBilder);
    return Ergebnis::Erledigt;
}

QByteArray alsText(const QTextDocument* doc, TextEncoding enc)
{
    return TextCodec::encode(richtext::plainText(doc), enc);
}

QByteArray alsRtf(const QTextDocument* doc, const QPageLayout& seite)
{
    // Holds the whole RTF in memory and applies no limit; speichereRtf is the way that checks and
    // streams.
    return richtext::RtfWriter().write(doc, seite);
}

namespace {
QString groesse(qint64 bytes, int stellen)
{
    return QLocale(QLocale::German, QLocale::Germany)
        .formattedDataSize(bytes, stellen, QLocale::DataSizeTraditionalFormat);
}

Ergebnis zuGross(qint64 bytes, qint64 hoechstens, const QString& art, const QString& teilen)
{
    // art follows "Als", and teilen brings its own leading space or is empty. The size has two
    // decimals and the limit none, so that a small excess still shows: 67200000 bytes read "64,09
    // MB" against "64 MB".
    return Ergebnis::fehler(
        QStringLiteral("Das Dokument wird nicht gesichert: Als ") + art + QStringLiteral(" wäre es ") +
        groesse(bytes, 2) + QStringLiteral(" groß, \"Text laden\" lädt höchstens ") + groesse(hoechstens, 0) +
        QStringLiteral(". Teilen Sie es auf zwei Dokumente auf") + teilen + QStringLiteral(", und sichern Sie beide."));
}

// rtfSicherbar, with the RTF's bytes reckoned.
Ergebnis rtfPruefen(const QTextDocument* doc, const QPageLayout& seite, qint64& bytes)
{
    // The cheap count comes first, and a refusal here leaves bytes unset. Otherwise bytes is
    // filled even when the size is refused.
    if (doc && doc->characterCount() > kZeichenHoechstens)
        return Ergebnis::fehler(
            QStringLiteral("Das Dokument wird nicht gesichert: Sein Text hat ") + zeichen(doc->characterCount()) +
            QStringLiteral(" Zeichen, \"Text laden\" lädt höchstens ") + zeichen(kZeichenHoechstens) +
            QStringLiteral(". Teilen Sie es auf zwei Dokumente auf, und sichern Sie beide."));
    bytes = richtext::RtfWriter::size(doc, seite);
    return bytes > kRtfHoechstens ? zuGross(bytes, kRtfHoechstens, QStringLiteral("RTF-Text"),
                                            QStringLiteral(" (etwa die Hälfte der Bilder in ein neues)"))
                                  : Ergebnis::Erledigt;
}
} // namespace

Ergebnis rtfSicherbar(const QTextDocument* doc, const QPageLayout& seite)
{
    qint64 bytes = 0;
    return rtfPruefen(doc, seite, bytes);
}

Ergebnis speichereRtf(const QString& pfad, const QTextDocument* doc, const QPageLayout& seite,
                      const Fortschritt& fortschritt)
{
    qint64 bytes = 0;
    // The size reckoned here is also what schreiben is given below, so the document must not
    // change in between.
    if (const Ergebnis r = rtfPruefen(doc, seite, bytes); r.fehlgeschlagen())
        return r;
    return Dateianlage::schreiben(pfad, bytes, [&](const Dateianlage::Schreiber& schreibe) -> Ergebnis {
        // Turned photos go out upright, re-encoded, reckoned above by the
        // bytes they came with: what is written keeps to the limit as well.
        qint64 geschrieben = 0;
        bool zuViel = false;
        richtext::RtfWriter::write(
            doc, seite,
            [&](const char* daten, qint64 laenge) {
                // Counted before it is passed on, so the piece that crosses the limit is never
                // written: with 100 bytes left, a piece of 101 is refused. The sum only grows, so
                // zuViel stays true once set, even if further pieces came.
                geschrieben += laenge;
                zuViel = geschrieben > kRtfHoechstens;
                return !zuViel && schreibe(daten, laenge);
            },
            fortschritt);
        // Returned from inside the callback, so that schreiben learns of the refusal. The size
        // named is the count up to the refused piece, not that of the whole document.
        if (zuViel)
            return zuGross(geschrieben, kRtfHoechstens, QStringLiteral("RTF-Text"),
                           QStringLiteral(" (etwa die Hälfte der Bilder in ein neues)"));
        return Ergebnis::Erledigt; // a failed piece: schreiben names it
    });
}

Ergebnis speichereText(const QString& pfad, const QByteArray& bytes)
{
    // Measured in encoded bytes, not characters: an "ä" counts two in UTF-8.
    if (bytes.size() > kTextHoechstens)
        return zuGross(bytes.size(), kTextHoechstens, QStringLiteral("Text"), QString());
    return TextCodec::writeBytes(pfad, bytes);
}

QByteArray alsHtml(const QTextDocument* doc)
{
    return htmlExport(doc).toUtf8();
}

qint64 hoechstensFuer(const QString& dateiname)
{
    // Without a default case, a compiler that warns about unhandled enum values points here when
    // Art gains a kind.
    switch (artVon(dateiname)) {
    case Art::Rtf:
        return kRtfHoechstens;
    case Art::Xml:
        return kXmlHoechstens;
    case Art::Text:
        break;
    }
    return kTextHoechstens;
}

Ergebnis ladbar(const QString& pfad)
{
    // Asked before the size, so that a class file is refused with its own reason however large it
    // is.
    if (const Ergebnis r = Dateianlage::keineKlassendatei(pfad, true); r.fehlgeschlagen())
        return r;
    struct stat st;
    // The stat call has to come first, as st is filled only when it succeeds. Size is judged for
    // regular files alone, links followed; a file exactly at the limit passes.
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

QString getName(const QString& dateipfad)
{
    // A new document has no path yet, and its name would otherwise be empty.
    if (dateipfad.isEmpty())
        return QStringLiteral("Untitled");
    return GUString::getPrefix(QFileInfo(dateipfad).fileName());
}

} // namespace TextDateien
