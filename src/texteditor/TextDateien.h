#pragma once
#include "richtext/TextObjects.h"
#include "richtext/TextXml.h"
#include "shared/Ergebnis.h"
#include "shared/TextCodec.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <functional>

class QTextDocument;

// Reading and writing the editor's documents, apart from the window.
namespace TextDateien {

// How a file is read, by its extension (letter case ignored): ".rtf" as RTF,
// ".xml" as our XML, anything else as plain text.
enum class Art { Text, Rtf, Xml };
Art artVon(const QString& dateiname);

// The encoding chosen by a row of the encoding popup ("UTF-8",
// "WindowsLatin1", "MacRoman").
TextEncoding codierungVon(const QString& zeile);

// What the editor's XML says about who wrote it.
const richtext::TextXml::Identity& xmlKennung();

// The limits below are one rule for what the editor saves and what it loads:
// nothing is saved that "Text laden" would refuse.
//
// The most characters a document's text holds, of every kind: in the editor
// a character takes about four bytes (the text, its layout and formats), so
// that 64 Mi characters take about the decoded pictures' budget; a whole book
// is a few million. An RTF file of more text stops being read there, before
// it takes gigabytes.
constexpr qint64 kZeichenHoechstens = qint64(64) << 20;
// The largest text file "Text laden" reads (read whole): it holds no more
// characters than that.
constexpr qint64 kTextHoechstens = kZeichenHoechstens;
// The largest XML file (read whole): its pictures come on top, in base64;
// 544 MB hold about twice the decoded pictures' budget as the files' bytes.
constexpr qint64 kXmlHoechstens = 2 * richtext::kPictureBudget * 33 / 32 + (qint64(16) << 20);
// The largest RTF file, the one limit for what the editor saves as RTF and
// what it loads: its pictures are kept as their bytes (half the hex digits
// the file holds) besides the decoded copies' budget, and a document holds at
// most four times that budget of them (a report of a hundred and more phone
// photos). The file is read a window at a time and written as it is made.
constexpr qint64 kRtfHoechstens = 8 * richtext::kPictureBudget;
// The largest file of that name's kind "Text laden" reads.
qint64 hoechstensFuer(const QString& dateiname);

// Whether "Text laden" may read the file at pfad, told without opening it:
// Fehler with the German reason for the class file and the files kept with
// it (Dateianlage::keineKlassendatei) and for a file larger than
// hoechstensFuer its kind; Erledigt otherwise (a missing file too: reading it says so).
Ergebnis ladbar(const QString& pfad);

// Reads a file's bytes into doc (a fresh document with the view's defaults)
// and sets seite to the page the file states (else it stays). The kind comes
// from the file's name; a ".txt" file is decoded by the encoding row (a UTF-8
// byte-order mark says UTF-8), a text of another extension in the encoding
// its bytes show (TextCodec::decodeImport). False when the
// content cannot be read as its kind (no RTF, broken XML). abgelehnteBilder:
// the messages for the pictures the picture rule refused (left out).
bool lies(const QByteArray& bytes, const QString& dateiname, const QString& codierung, QTextDocument* doc,
          QPageLayout& seite, const richtext::ObjectFactory& objekte, QStringList* abgelehnteBilder = nullptr);

// Shows the first page of a long document while the rest is read (the
// document so far, its page); false while what was read does not fill it.
using ErsteSeite = std::function<bool(QTextDocument* doc, const QPageLayout& seite)>;

// The file at pfad read as lies reads its bytes; an RTF file a window at a
// time, so that a document of photos is never held whole besides its
// pictures. Fehler with the German reason when the file cannot be opened or
// read (a pipe in its place too) and when an RTF file ends before its document
// does (a copy broken off): nothing of it is taken. Fehler without a reason
// when it cannot be read as its kind (no RTF, broken XML). ersteSeite: called
// every few megabytes while a long RTF file is read, until it returns true
// (it shows the first page, or keeps the window painted to the end).
Ergebnis liesDatei(const QString& pfad, const QString& codierung, QTextDocument* doc, QPageLayout& seite,
                   const richtext::ObjectFactory& objekte, QStringList* abgelehnteBilder = nullptr,
                   const ErsteSeite& ersteSeite = {});

// Whether the document can be saved as RTF so that "Text laden" reads it
// again: Fehler with the German reason when its RTF would be larger than
// kRtfHoechstens (reckoned without making the pictures' digits).
Ergebnis rtfSicherbar(const QTextDocument* doc, const QPageLayout& seite);
// Saves the document as RTF at pfad, written to the file as it is made
// (Dateianlage::schreiben: the old file stays until the new one is whole), so
// that a document of photos is never held a second time. Refused, before
// anything is written, as rtfSicherbar says. fortschritt: the bytes written
// of the whole, now and then.
using Fortschritt = std::function<void(qint64 geschrieben, qint64 ganz)>;
Ergebnis speichereRtf(const QString& pfad, const QTextDocument* doc, const QPageLayout& seite,
                      const Fortschritt& fortschritt = {});
// A text or HTML save's bytes at pfad, refused as "Text laden" would refuse
// them (larger than kTextHoechstens); else as TextCodec::writeBytes.
Ergebnis speichereText(const QString& pfad, const QByteArray& bytes);

// The plain text, paragraphs separated by CR, in the encoding, without byte-order mark.
QByteArray alsText(const QTextDocument* doc, TextEncoding enc);
QByteArray alsRtf(const QTextDocument* doc, const QPageLayout& seite);
// HTML in UTF-8 without byte-order mark, one line.
QByteArray alsHtml(const QTextDocument* doc);

// The file name without its last extension, "Untitled" without a file.
QString getName(const QString& dateipfad);
} // namespace TextDateien
