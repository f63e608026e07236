// The text editor on a 200-page RTF document, each line against a QTextEdit
// doing the same work in the same process: loading the document until the
// first screen is painted (ours: the editor's reading with its own view; the
// anchor: RtfReader into a QTextDocument shown in a QTextEdit), and a
// keystroke at its end until the repaint (the same document in both). Both
// views are made and shown before the clock; ours and the anchor take turns
// run by run, and each line is judged by the median of the per-run ratios.
// Run by hand: bench_editor [runs] (7 by default). Targets: loading at most
// 1.25x, a keystroke at most 1.6x.
// Then pictures: an 8000 × 8000 PNG of some 200 KB dropped into an empty
// document until it is painted, against reading the file with QImageReader
// alone, scaled while read to the size ours is read at (at most 1.25x: ours
// does that read and then scales the kept copy and paints); three
// wheel notches with their repaints over seven such pictures, and the memory
// the seven take, each against seven pictures that have the pixels their
// place on the page needs (at most 1.25x).
// Then pictures that cost more than their size says: a 300 × 200 PNG with
// 1000 text chunks of 8 MB each inflated, dropped until painted, against
// reading the file and QImageReader decoding the picture without them (at
// most 1.5x); ten
// <img> of one 8000 × 8000 PNG, told apart by a query, pasted as HTML until
// painted, against reading the file once scaled alike (at most 1.25x); and an
// RTF of 300 copies of a 1024 × 1024 PNG loaded until painted, against
// decoding the picture as many times as the document keeps it (at most 1.5x),
// and an RTF of 300 different ones against decoding each one kept once (at
// most 1.5x, the pictures held as the document holds them).
// Then phone photos (4000 × 3000 JPEG, half upright by their EXIF
// orientation, each as wide as the text): an RTF file of 20 loaded as "Text
// laden" loads it until page 1 is painted whole, against QImageReader reading each scaled to its shown size (at
// most 1.5x), with the count of photos kept after a save and a load; an RTF
// of 50 until page 1 is painted, against reading page 1's photos alike (at
// most 2x), with the process's peak memory against the budget; the 50 saved
// as "Als RTF-Text speichern" saves them, written as made, against writing
// what it writes of them the plain way (their bytes hex-encoded, the turned
// ones read at their printed size, turned and encoded again), both synced
// to the disk (at most 1.5x), with the peak above the loaded document beside
// it; and an HTML paste of 14 photo files saved as RTF, against the files
// written alike (at most 1.5x).
#include "richtext/PagedTextView.h"
#include "richtext/RtfReader.h"
#include "richtext/TextEditing.h"
#include "richtext/TextObjects.h"
#include "shared/Bilddatei.h"
#include "texteditor/TextDateien.h"

#include "Messwerte.h"

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QWheelEvent>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {
// A teacher's long document: headings, paragraphs of remarks with umlauts,
// bold and italic words, now and then a page break.
QByteArray generate(int paragraphs)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                     "{\\colortbl;\\red200\\green0\\blue0;}\\paperw11906\\paperh16838\\margl1134\\margr1134"
                     "\\margt1134\\margb1134\n";
    for (int n = 1; n <= paragraphs; ++n) {
        const QByteArray num = QByteArray::number(n);
        if (n % 40 == 1)
            rtf += "\\pard\\qc\\sb240{\\b\\fs32 Abschnitt " + num + "}\\par\n";
        rtf += "\\pard\\qj\\fi360\\sa120\\f1\\fs24 Sch\\'fclerin " + num +
               " arbeitet im Unterricht {\\b zuverl\\'e4ssig} mit, bringt eigene Ideen ein und hilft "
               "anderen. Ihre {\\i schriftlichen Arbeiten} sind sorgf\\'e4ltig, die m\\'fcndlichen "
               "Beitr\\'e4ge gro\\'dfenteils {\\cf1 treffend}. Im zweiten Halbjahr soll sie ihre "
               "Rechtschreibung weiter \\'fcben.\\par\n";
        if (n % 150 == 0)
            rtf += "\\page\n";
    }
    return rtf + "}";
}

// A picture file of one colour, a few dozen KB however many points it has.
QString bildDatei(const QTemporaryDir& dir, int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    bild.fill(QColor(200, 40, 40));
    const QString pfad = dir.filePath(QStringLiteral("bild%1x%2.png").arg(w).arg(h));
    bild.save(pfad, "PNG");
    return pfad;
}

// The file dropped onto the first page, as a file manager drops it.
void fallenLassen(richtext::PagedTextView& view, const QString& pfad)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pfad)});
    const QPoint at(view.pageRect(0).center().x(), view.pageRect(0).top() + 60);
    // Qt hands the drop to the widget that took the drag's entering.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
}

// An empty document in the view, then the picture dropped seven times, a
// paragraph of text before each.
void siebenBilder(richtext::PagedTextView& view, const QString& pfad)
{
    view.takeDocument(view.newDocument(), view.defaultPageLayout());
    for (int i = 0; i < 7; ++i) {
        QTextCursor c(view.document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("Absatz %1 vor dem Bild.\n").arg(i + 1));
        view.setTextCursor(c);
        fallenLassen(view, pfad);
        QTextCursor ende(view.document());
        ende.movePosition(QTextCursor::End);
        view.setTextCursor(ende);
    }
    view.viewport()->grab();
}

// The process's resident memory in MB (0 where /proc does not tell).
double residentMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Three notches of the wheel down from the top, each painted.
double dreiKerben(richtext::PagedTextView& view)
{
    view.verticalScrollBar()->setValue(0);
    view.viewport()->grab();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 3; ++i) {
        const QPointF at(view.viewport()->width() / 2.0, view.viewport()->height() / 2.0);
        QWheelEvent rad(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &rad);
        view.viewport()->grab();
    }
    return t.nsecsElapsed() / 1e6;
}

// A PNG chunk's checksum over its type and data.
quint32 pngPruefsumme(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The process's peak resident memory in MB since resetPeak (0 where /proc
// does not tell).
double peakMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmHWM:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A phone photo: 4000 × 3000 points of a gradient with some grain, as JPEG.
QByteArray telefonFoto()
{
    QImage b(4000, 3000, QImage::Format_RGB32);
    quint32 zufall = 12345;
    for (int y = 0; y < b.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            zufall = zufall * 1103515245u + 12345u;
            const int korn = int(zufall >> 28);
            zeile[x] = qRgb(x * 255 / b.width(), (y * 255 / b.height() + korn) & 0xFF, 120 + korn);
        }
    }
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    b.save(&puffer, "JPEG", 85);
    return bytes;
}

// The photo with an EXIF orientation of 6 (taken upright), its bytes made
// its own by n.
QByteArray foto(const QByteArray& jpeg, int n, bool hochkant)
{
    QByteArray exif("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25);
    exif += char(hochkant ? 6 : 1);
    exif += QByteArray(6, '\0');
    exif += QByteArray::number(n);
    const int laenge = int(exif.size()) + 2;
    return jpeg.left(2) + "\xFF\xE1" + char(laenge >> 8) + char(laenge & 0xFF) + exif + jpeg.mid(2);
}

// An RTF of the photos, each as wide as the text (width in points) in its
// own paragraph under its caption.
QByteArray fotoRtf(const QList<QByteArray>& fotos, double breite)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    int n = 0;
    for (const QByteArray& f : fotos) {
        const bool hochkant = DateiverwaltungUa::leseBildkopf(f).vierteldrehung;
        const double hoehe = hochkant ? breite * 4 / 3 : breite * 3 / 4;
        rtf += "Foto " + QByteArray::number(++n) + "\\par {\\pict\\jpegblip\\picwgoal" +
               QByteArray::number(int(breite * 20)) + "\\pichgoal" + QByteArray::number(int(hoehe * 20)) + " " +
               f.toHex() + "}\\par ";
    }
    return rtf + "}";
}

// Reads each photo as QImageReader alone does, scaled to its shown size.
double leseSkaliert(const QList<QByteArray>& fotos, double breite)
{
    QElapsedTimer t;
    t.start();
    for (QByteArray f : fotos) {
        QBuffer puffer(&f);
        puffer.open(QIODevice::ReadOnly);
        QImageReader r(&puffer, "jpeg");
        const bool hochkant = DateiverwaltungUa::leseBildkopf(f).vierteldrehung;
        const int w = int(std::ceil(breite * richtext::kPicturePrintDpi / 72));
        r.setScaledSize(hochkant ? QSize(w * 4 / 3, w) : QSize(w, w * 3 / 4));
        if (r.read().isNull())
            return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

// What a save writes of a photo, made the plain way: its bytes; a photo its
// EXIF data turn read scaled to its printed size (as wide as the text at
// the print resolution), turned upright and encoded as a JPEG again.
QByteArray alsGeschrieben(const QByteArray& foto, double breite)
{
    if (DateiverwaltungUa::leseBildkopf(foto).ausrichtung != 6)
        return foto;
    QByteArray f = foto;
    QBuffer puffer(&f);
    puffer.open(QIODevice::ReadOnly);
    QImageReader r(&puffer, "jpeg");
    r.setAutoTransform(false);
    const int w = int(std::ceil(breite * richtext::kPicturePrintDpi / 72));
    r.setScaledSize(QSize(w * 4 / 3, w));
    const QImage aufrecht = r.read().transformed(QTransform().rotate(90));
    QByteArray jpeg;
    QBuffer aus(&jpeg);
    aus.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&aus, "jpeg");
    schreiber.setQuality(90);
    return schreiber.write(aufrecht) ? jpeg : QByteArray();
}

// The photos as a save writes them, hex-encoded into the file and synced to
// the disk, as a save syncs what it writes (else the line would time the
// page cache against the disk); false on any failure.
bool fotosSchreiben(const QString& pfad, const QList<QByteArray>& fotos, double breite)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QByteArray& foto : fotos) {
        const QByteArray bytes = alsGeschrieben(foto, breite);
        if (const QByteArray hex = bytes.toHex(); bytes.isEmpty() || f.write(hex) != hex.size())
            return false;
    }
    return f.flush() && ::fdatasync(f.handle()) == 0;
}

// Page 1 painted whole, as the view shows it (the view's window may show
// only its top).
void seiteEinsMalen(richtext::PagedTextView& view)
{
    view.viewport()->grab();
    const double scale = view.zoom() * view.logicalDpiX() / 72.0;
    const QSizeF seite = view.pagedDocument().pageSize() * scale;
    QImage bild(seite.toSize(), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.scale(scale, scale);
    view.pagedDocument().drawPage(p, 0, false, scale, {});
}

int bilderIn(const QTextDocument* doc)
{
    return int(doc->toRawText().count(QChar(QChar::ObjectReplacementCharacter)));
}

void typeAtEnd(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(target, &release);
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int laeufe = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    // About 200 pages of A4.
    int paragraphs = 1000;
    QByteArray rtf;
    int pages = 0;
    for (;;) {
        rtf = generate(paragraphs);
        richtext::PagedTextView probe;
        probe.setRTF(rtf);
        pages = probe.pageCount();
        if (pages >= 200)
            break;
        paragraphs = paragraphs * 205 / std::max(pages, 1);
    }
    std::printf("document: %d paragraphs, %d pages, %lld bytes\n", paragraphs, pages, qint64(rtf.size()));

    QTextDocument leer; // the anchor's view holds it between its runs
    richtext::PagedTextView unsereAnsicht;
    QTextEdit ankerAnsicht;
    for (QAbstractScrollArea* v :
         {static_cast<QAbstractScrollArea*>(&unsereAnsicht), static_cast<QAbstractScrollArea*>(&ankerAnsicht)}) {
        v->resize(620, 567);
        v->show();
    }
    ankerAnsicht.setDocument(&leer);
    std::unique_ptr<QTextDocument> ankerDokument;
    Messwerte::Paar laden;
    const bool geladen = Messwerte::imWechsel(
        laeufe, laden,
        [&] {
            // The last run's document goes outside the clock, as on the anchor's side.
            unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
            QElapsedTimer t;
            t.start();
            std::unique_ptr<QTextDocument> doc = unsereAnsicht.newDocument();
            QPageLayout page = unsereAnsicht.defaultPageLayout();
            TextDateien::lies(rtf, QStringLiteral("lang.rtf"), QStringLiteral("UTF-8"), doc.get(), page, nullptr);
            unsereAnsicht.takeDocument(std::move(doc), page);
            unsereAnsicht.viewport()->grab();
            return t.nsecsElapsed() / 1e6;
        },
        [&] {
            ankerAnsicht.setDocument(&leer);
            ankerDokument.reset(); // the last run's document goes outside the clock
            QElapsedTimer t;
            t.start();
            auto doc = std::make_unique<QTextDocument>();
            richtext::RtfReader().read(rtf, doc.get());
            ankerAnsicht.setDocument(doc.get());
            ankerAnsicht.viewport()->grab();
            const double ms = t.nsecsElapsed() / 1e6;
            ankerDokument = std::move(doc);
            return ms;
        });
    if (!geladen)
        return 1;
    Messwerte::zeile(QStringLiteral("load to first paint"), laden.unsere,
                     QStringLiteral("RtfReader into a QTextDocument shown in a QTextEdit"), laden.anker, 1.25,
                     {QStringLiteral("ms"), 2});

    // A keystroke at the end: the caret is there and shown; grab() paints
    // even where no screen shows the window. The mean of a run of keys,
    // since one takes a fraction of a millisecond.
    constexpr int kKeys = 50;
    unsereAnsicht.setRTF(rtf);
    QTextCursor c = unsereAnsicht.textCursor();
    c.movePosition(QTextCursor::End);
    unsereAnsicht.setTextCursor(c);
    QTextDocument doc;
    richtext::RtfReader().read(rtf, &doc);
    ankerAnsicht.setDocument(&doc);
    ankerAnsicht.moveCursor(QTextCursor::End);
    ankerDokument.reset();
    auto tasten = [](QAbstractScrollArea& view) {
        view.setFocus();
        view.viewport()->grab();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kKeys; ++i) {
            typeAtEnd(&view);
            view.viewport()->grab();
        }
        return t.nsecsElapsed() / 1e6 / kKeys;
    };
    Messwerte::Paar taste;
    Messwerte::imWechsel(
        laeufe, taste, [&] { return tasten(unsereAnsicht); }, [&] { return tasten(ankerAnsicht); });
    Messwerte::zeile(QStringLiteral("keystroke at the end to repaint"), taste.unsere,
                     QStringLiteral("QTextEdit, same document"), taste.anker, 1.6, {QStringLiteral("ms"), 2});
    ankerAnsicht.setDocument(&leer);

    // Pictures. The anchor's picture has the pixels that the large one keeps
    // for its place: as wide as the text at 300 dpi.
    QTemporaryDir dir;
    const QString gross = bildDatei(dir, 8000, 8000);
    const double textBreite = unsereAnsicht.pagedDocument().textRect().width();
    const int passend = int(std::ceil(textBreite * richtext::kPicturePrintDpi / 72));
    const QString klein = bildDatei(dir, passend, passend);
    std::printf("pictures: %lld bytes for 8000 x 8000, %lld bytes for %d x %d\n", qint64(QFileInfo(gross).size()),
                qint64(QFileInfo(klein).size()), passend, passend);
    // The anchor reads the file scaled while read to the size ours is read at.
    unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
    fallenLassen(unsereAnsicht, gross);
    unsereAnsicht.viewport()->grab(); // decoded when drawn
    const QSize skaliert = DateiverwaltungUa::zuletztDekodiert();
    std::printf("the 8000 x 8000 picture is read at %d x %d\n", skaliert.width(), skaliert.height());
    Messwerte::Paar fallen;
    Messwerte::imWechsel(
        laeufe, fallen,
        [&] {
            unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
            unsereAnsicht.viewport()->grab();
            QElapsedTimer t;
            t.start();
            fallenLassen(unsereAnsicht, gross);
            unsereAnsicht.viewport()->grab();
            const double ms = t.nsecsElapsed() / 1e6;
            return unsereAnsicht.document()->isEmpty() ? -1.0 : ms;
        },
        [&] {
            QElapsedTimer t;
            t.start();
            QImageReader r(gross);
            r.setScaledSize(skaliert);
            const QImage bild = r.read();
            return bild.isNull() ? -1.0 : t.nsecsElapsed() / 1e6;
        });
    Messwerte::zeile(QStringLiteral("8000x8000 picture dropped to paint"), fallen.unsere,
                     QStringLiteral("QImageReader reading the file scaled alike"), fallen.anker, 1.25);

    richtext::PagedTextView mitKleinen;
    mitKleinen.resize(620, 567);
    mitKleinen.show();
    siebenBilder(mitKleinen, klein);
    unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
    const double ohneBilder = residentMB();
    siebenBilder(unsereAnsicht, gross);
    Messwerte::Paar rollen;
    Messwerte::imWechsel(
        laeufe, rollen, [&] { return dreiKerben(unsereAnsicht); }, [&] { return dreiKerben(mitKleinen); });
    Messwerte::zeile(QStringLiteral("three wheel notches over seven 8000x8000 pictures"), rollen.unsere,
                     QStringLiteral("the same over seven pictures of the pixels kept"), rollen.anker, 1.25);
    const double mb = 1024.0 * 1024.0;
    Messwerte::zeile(QStringLiteral("memory of seven 8000x8000 pictures"),
                     {richtext::pictureMemory(unsereAnsicht.document()) / mb},
                     QStringLiteral("seven pictures of the pixels kept"),
                     {richtext::pictureMemory(mitKleinen.document()) / mb}, 1.25, {QStringLiteral("MB"), 1});
    // A picture with 1000 text chunks, each inflating to 8 MB.
    QImage flach(300, 200, QImage::Format_RGB32);
    flach.fill(QColor(40, 120, 200));
    QByteArray png;
    {
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        flach.save(&puffer, "PNG");
    }
    const QString texte = dir.filePath(QStringLiteral("texte.png"));
    {
        const QByteArray gepackt = qCompress(QByteArray(8 << 20, 'a'), 9).mid(4);
        const QByteArray daten = QByteArray("Comment\0\0", 9) + gepackt;
        QByteArray art = "zTXt" + daten;
        QByteArray laenge(4, '\0'), pruefsumme(4, '\0');
        qToBigEndian(quint32(daten.size()), laenge.data());
        qToBigEndian(pngPruefsumme(art), pruefsumme.data());
        QFile f(texte);
        f.open(QIODevice::WriteOnly);
        f.write(png.left(33) + (laenge + art + pruefsumme).repeated(1000) + png.mid(33));
    }
    std::printf("a 300 x 200 picture with 1000 text chunks: %lld bytes\n", qint64(QFileInfo(texte).size()));
    Messwerte::Paar textBild;
    Messwerte::imWechsel(
        laeufe, textBild,
        [&] {
            unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
            unsereAnsicht.viewport()->grab();
            QElapsedTimer t;
            t.start();
            fallenLassen(unsereAnsicht, texte);
            unsereAnsicht.viewport()->grab();
            const double ms = t.nsecsElapsed() / 1e6;
            return unsereAnsicht.document()->isEmpty() ? -1.0 : ms;
        },
        [&] {
            QElapsedTimer t;
            t.start();
            QFile f(texte);
            if (!f.open(QIODevice::ReadOnly) || f.readAll().size() < png.size())
                return -1.0;
            QBuffer puffer(&png);
            puffer.open(QIODevice::ReadOnly);
            const QImage bild = QImageReader(&puffer, "png").read();
            return bild.isNull() ? -1.0 : t.nsecsElapsed() / 1e6;
        });
    Messwerte::zeile(QStringLiteral("PNG of 1000 text chunks dropped to paint"), textBild.unsere,
                     QStringLiteral("reading the file, QImageReader decoding the picture without them"), textBild.anker,
                     1.5);

    // Ten <img> of one file pasted as HTML.
    QString html;
    for (int i = 1; i <= 10; ++i)
        html += QStringLiteral("<img src=\"%1?%2\">").arg(QUrl::fromLocalFile(gross).toString()).arg(i);
    Messwerte::Paar zehn;
    Messwerte::imWechsel(
        laeufe, zehn,
        [&] {
            unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
            unsereAnsicht.viewport()->grab();
            QMimeData daten;
            daten.setHtml(html);
            QElapsedTimer t;
            t.start();
            QTextCursor c(unsereAnsicht.document());
            richtext::insertMimeData(c, &daten);
            unsereAnsicht.viewport()->grab();
            return t.nsecsElapsed() / 1e6;
        },
        [&] {
            QElapsedTimer t;
            t.start();
            QImageReader r(gross);
            r.setScaledSize(skaliert);
            const QImage bild = r.read();
            return bild.isNull() ? -1.0 : t.nsecsElapsed() / 1e6;
        });
    Messwerte::zeile(QStringLiteral("ten <img> of one 8000x8000 PNG pasted to paint"), zehn.unsere,
                     QStringLiteral("QImageReader reading the file once scaled alike"), zehn.anker, 1.25);

    // An RTF of 300 copies of one picture, and one of 300 different ones: the
    // budgets keep what they keep; the anchor decodes the picture as often as
    // the document keeps it (ours decodes it once), respectively each one
    // kept once, holding them as the document does (memory fresh from the
    // system costs as much as decoding into it).
    const auto pngVon = [](QColor farbe) {
        QImage b(1024, 1024, QImage::Format_RGB32);
        b.fill(farbe);
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        b.save(&puffer, "PNG");
        return bytes;
    };
    QList<QByteArray> gleiche, verschiedene;
    for (int i = 0; i < 300; ++i) {
        gleiche << pngVon(QColor(90, 160, 60));
        verschiedene << pngVon(QColor(i % 256, 160 - i / 4, 60 + i / 3));
    }
    const auto dreihundert = [&](const QList<QByteArray>& bilder, const QString& was, const QString& anker,
                                 bool halten) {
        QByteArray rtf = "{\\rtf1 ";
        for (const QByteArray& b : bilder)
            rtf += "{\\pict\\pngblip " + b.toHex() + "}\\par ";
        rtf += "}";
        QList<int> behalten;
        quint64 dekodiert = 0;
        Messwerte::Paar paar;
        Messwerte::imWechsel(
            laeufe, paar,
            [&] {
                unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
                QElapsedTimer t;
                t.start();
                std::unique_ptr<QTextDocument> doc = unsereAnsicht.newDocument();
                QPageLayout page = unsereAnsicht.defaultPageLayout();
                QStringList abgelehnt;
                const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
                TextDateien::lies(rtf, QStringLiteral("bilder.rtf"), QStringLiteral("UTF-8"), doc.get(), page, nullptr,
                                  &abgelehnt);
                unsereAnsicht.takeDocument(std::move(doc), page);
                unsereAnsicht.viewport()->grab();
                const double ms = t.nsecsElapsed() / 1e6;
                dekodiert = DateiverwaltungUa::dekodierteBilder() - vorher;
                // Which of them were kept: those not refused, in order.
                behalten.clear();
                for (int i = 0; i < bilder.size() - abgelehnt.size(); ++i)
                    behalten << i;
                return ms;
            },
            [&] {
                QHash<QByteArray, QImage> gehalten;
                QElapsedTimer t;
                t.start();
                for (int i : behalten) {
                    QByteArray bytes = bilder[i];
                    QBuffer puffer(&bytes);
                    puffer.open(QIODevice::ReadOnly);
                    const QImage bild = QImageReader(&puffer, "png").read();
                    if (bild.isNull())
                        return -1.0;
                    if (halten)
                        gehalten.insert(bilder[i], bild);
                }
                const double ms = t.nsecsElapsed() / 1e6;
                gehalten.clear();
                richtext::returnFreedMemory();
                return ms;
            });
        std::printf("%s: the document keeps %d of 300 (%d decoded), %.0f MB\n", qPrintable(was), int(behalten.size()),
                    int(dekodiert), richtext::keptPictureMemory(unsereAnsicht.document()) / mb);
        Messwerte::zeile(was, paar.unsere, anker, paar.anker, 1.5);
    };
    dreihundert(gleiche, QStringLiteral("RTF of 300 pictures loaded to paint"),
                QStringLiteral("decoding the picture as often as it is kept"), false);
    dreihundert(verschiedene, QStringLiteral("RTF of 300 different pictures loaded to paint"),
                QStringLiteral("decoding each picture kept once, held"), true);

    // Deleted as "Text löschen" does: the whole text, then the history.
    const double mitBildern = residentMB();
    unsereAnsicht.selectAll();
    unsereAnsicht.deleteSelection();
    unsereAnsicht.clearHistory();
    unsereAnsicht.viewport()->grab();
    std::printf("after deleting the seven: pictures %.1f MB; process resident %.0f MB before them, %.0f MB with "
                "them, %.0f MB after\n",
                richtext::pictureMemory(unsereAnsicht.document()) / mb, ohneBilder, mitBildern, residentMB());

    // Phone photos.
    unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
    richtext::returnFreedMemory();
    const QByteArray telefon = telefonFoto();
    QList<QByteArray> fotos;
    for (int i = 0; i < 50; ++i)
        fotos << foto(telefon, i, i % 2 == 1);
    std::printf("phone photo: 4000 x 3000 JPEG of %lld bytes\n", qint64(telefon.size()));
    // Loaded from its file as "Text laden" loads it: page 1 is shown while
    // the rest is read, or when the whole is.
    double ganzGeladen = 0;
    const auto fotosLaden = [&](const QString& pfad) {
        unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
        richtext::returnFreedMemory();
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QTextDocument> doc = unsereAnsicht.newDocument();
        QPageLayout page = unsereAnsicht.defaultPageLayout();
        double seiteEins = 0;
        const auto ersteSeite = [&](QTextDocument* gelesen, const QPageLayout& s) {
            if (!unsereAnsicht.showFirstPageOf(gelesen, s, unsereAnsicht.zoom()))
                return false;
            seiteEins = t.nsecsElapsed() / 1e6;
            return true;
        };
        if (!TextDateien::liesDatei(pfad, QStringLiteral("UTF-8"), doc.get(), page, nullptr, nullptr, ersteSeite)
                 .erledigt())
            return -1.0;
        unsereAnsicht.takeDocument(std::move(doc), page);
        unsereAnsicht.verticalScrollBar()->setValue(0); // page 1 in view
        seiteEinsMalen(unsereAnsicht);
        ganzGeladen = t.nsecsElapsed() / 1e6;
        return seiteEins > 0 ? seiteEins : ganzGeladen;
    };
    const auto alsDatei = [&](const QByteArray& rtf, const QString& name) {
        const QString pfad = dir.filePath(name);
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(rtf);
        return pfad;
    };
    const QList<QByteArray> zwanzig = fotos.mid(0, 20);
    const QString rtf20 = alsDatei(fotoRtf(zwanzig, textBreite), QStringLiteral("fotos20.rtf"));
    Messwerte::Paar foto20;
    Messwerte::imWechsel(
        laeufe, foto20, [&] { return fotosLaden(rtf20); }, [&] { return leseSkaliert(zwanzig, textBreite); });
    {
        const QByteArray gesichert = TextDateien::alsRtf(unsereAnsicht.document(), unsereAnsicht.defaultPageLayout());
        QTextDocument wieder;
        richtext::RtfReader().read(gesichert, &wieder);
        std::printf("20 phone photos: %d in the document, %d after a save and a load\n",
                    bilderIn(unsereAnsicht.document()), bilderIn(&wieder));
    }
    Messwerte::zeile(QStringLiteral("RTF of 20 phone photos loaded to page 1"), foto20.unsere,
                     QStringLiteral("QImageReader reading each scaled to its shown size"), foto20.anker, 1.5);

    qint64 rtf50Groesse = 0;
    const QString rtf50 = [&] {
        const QByteArray rtf = fotoRtf(fotos, textBreite);
        rtf50Groesse = rtf.size();
        return alsDatei(rtf, QStringLiteral("fotos50.rtf"));
    }();
    int aufSeite1 = 0;
    double spitze = 0, davor = 0;
    Messwerte::Paar foto50;
    Messwerte::imWechsel(
        laeufe, foto50,
        [&] {
            unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
            richtext::returnFreedMemory();
            davor = residentMB();
            resetPeak();
            const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
            const double ms = fotosLaden(rtf50);
            aufSeite1 = int(DateiverwaltungUa::dekodierteBilder() - vorher);
            spitze = std::max(spitze, peakMB() - davor);
            return ms;
        },
        [&] { return leseSkaliert(fotos.mid(0, std::max(aufSeite1, 1)), textBreite); });
    std::printf("50 phone photos: %d in the document, %d decoded for page 1; peak %.0f MB above the %.0f MB before "
                "(budget %lld MB for decoded copies + 96 MB for the screen, the photos' bytes %.0f MB on top; the RTF "
                "file of %.0f MB is read a window at a time)\n",
                bilderIn(unsereAnsicht.document()), aufSeite1, spitze, davor, qint64(richtext::kPictureBudget >> 20),
                richtext::pictureBytesMemory(unsereAnsicht.document()) / mb, rtf50Groesse / mb);
    std::printf("50 phone photos: page 1 shown while the rest is read; the whole read and shown after %.0f ms (last "
                "run)\n",
                ganzGeladen);
    Messwerte::zeile(QStringLiteral("RTF of 50 phone photos loaded to page 1"), foto50.unsere,
                     QStringLiteral("QImageReader reading page 1's photos scaled alike"), foto50.anker, 2);

    // The 50-photo report saved as "Als RTF-Text speichern" saves it: written
    // to the file as it is made, the memory above the loaded document flat.
    {
        const QString ziel50 = dir.filePath(QStringLiteral("gesichert50.rtf"));
        const double geladen = residentMB();
        double spitzeSichern = 0;
        qint64 groesse50 = 0;
        Messwerte::Paar sichern50;
        Messwerte::imWechsel(
            laeufe, sichern50,
            [&] {
                resetPeak();
                QElapsedTimer t;
                t.start();
                if (TextDateien::speichereRtf(ziel50, unsereAnsicht.document(), unsereAnsicht.defaultPageLayout())
                        .fehlgeschlagen())
                    return -1.0;
                const double ms = t.nsecsElapsed() / 1e6;
                spitzeSichern = std::max(spitzeSichern, peakMB() - geladen);
                groesse50 = QFileInfo(ziel50).size();
                return ms;
            },
            [&] {
                QElapsedTimer t;
                t.start();
                if (!fotosSchreiben(ziel50, fotos, textBreite))
                    return -1.0;
                return t.nsecsElapsed() / 1e6;
            });
        std::printf("50 phone photos saved: %.0f MB of RTF; peak %.0f MB above the loaded document's %.0f MB\n",
                    groesse50 / mb, spitzeSichern, geladen);
        Messwerte::zeile(
            QStringLiteral("RTF of 50 phone photos saved (peak %1 MB above the document)").arg(qRound(spitzeSichern)),
            sichern50.unsere,
            QStringLiteral("writing the photos hex-encoded, the turned ones re-encoded upright, synced"),
            sichern50.anker, 1.5);
    }

    // Fourteen photo files pasted as HTML, then saved as RTF.
    QString fotoHtml;
    QList<QString> dateien;
    for (int i = 0; i < 14; ++i) {
        const QString pfad = dir.filePath(QStringLiteral("foto%1.jpg").arg(i));
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(fotos[i]);
        dateien << pfad;
        fotoHtml += QStringLiteral("<p>Foto %1</p><img src=\"%2\">").arg(i).arg(QUrl::fromLocalFile(pfad).toString());
    }
    unsereAnsicht.takeDocument(unsereAnsicht.newDocument(), unsereAnsicht.defaultPageLayout());
    {
        QMimeData daten;
        daten.setHtml(fotoHtml);
        QElapsedTimer t;
        t.start();
        QTextCursor c(unsereAnsicht.document());
        richtext::insertMimeData(c, &daten, nullptr, true);
        unsereAnsicht.viewport()->grab();
        std::printf("14 photos pasted as HTML: %.0f ms to paint, %d in the document\n", t.nsecsElapsed() / 1e6,
                    bilderIn(unsereAnsicht.document()));
    }
    const QString ziel = dir.filePath(QStringLiteral("gesichert.rtf"));
    qint64 gesichertGross = 0;
    Messwerte::Paar sichern;
    Messwerte::imWechsel(
        laeufe, sichern,
        [&] {
            QElapsedTimer t;
            t.start();
            if (TextDateien::speichereRtf(ziel, unsereAnsicht.document(), unsereAnsicht.defaultPageLayout())
                    .fehlgeschlagen())
                return -1.0;
            gesichertGross = QFileInfo(ziel).size();
            return t.nsecsElapsed() / 1e6;
        },
        [&] {
            QElapsedTimer t;
            t.start();
            QList<QByteArray> gelesen;
            for (const QString& pfad : dateien) {
                QFile f(pfad);
                if (!f.open(QIODevice::ReadOnly))
                    return -1.0;
                gelesen << f.readAll();
            }
            if (!fotosSchreiben(ziel, gelesen, textBreite))
                return -1.0;
            return t.nsecsElapsed() / 1e6;
        });
    std::printf("the pasted photos saved: %.1f MB of RTF\n", gesichertGross / mb);
    Messwerte::zeile(QStringLiteral("HTML paste of 14 photos saved as RTF"), sichern.unsere,
                     QStringLiteral("the files written alike"), sichern.anker, 1.5);
    return 0;
}
