// The text editor on a 200-page RTF document, each line against a QTextEdit
// doing the same work in the same process: loading the document until the
// first screen is painted (ours: the editor's reading with its own view; the
// anchor: RtfReader into a QTextDocument shown in a QTextEdit), and a
// keystroke at its end until the repaint (the same document in both). Both
// views are made and shown before the clock; ours and the anchor take turns
// run by run, and each line is judged by the median of the per-run ratios.
// Run by hand: bench_editor [runs] (7 by default). Targets: loading at most
// 1.25x, a keystroke at most 1.6x.
#include "richtext/PagedTextView.h"
#include "richtext/RtfReader.h"
#include "texteditor/TextDateien.h"

#include "Messwerte.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <memory>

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
    return 0;
}
