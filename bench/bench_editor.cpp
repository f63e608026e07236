// The text editor on a 200-page RTF document: loading it to the first paint
// against reading it alone, and a keystroke at its end to the repaint against
// a QTextEdit holding the same document. Medians of five runs with their
// spread (min-max). Run by hand.
#include "richtext/PagedTextView.h"
#include "richtext/RtfReader.h"
#include "texteditor/TextDateien.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

struct Zeiten {
    double median = 0, min = 0, max = 0;
};

Zeiten messe(int runs, const std::function<double()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(f());
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return {n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2, t.front(), t.back()};
}

void report(const char* what, const Zeiten& ours, const char* anchorName, const Zeiten& anchor, double target)
{
    const double q = ours.median / anchor.median;
    std::printf("%-34s ours %8.2f ms (%.2f-%.2f)  anchor (%s) %8.2f ms (%.2f-%.2f)  ratio %5.2fx  target <= %.1fx  "
                "(%s)\n",
                what, ours.median, ours.min, ours.max, anchorName, anchor.median, anchor.min, anchor.max, q, target,
                q <= target ? "met" : "missed");
}
constexpr int kLaeufe = 5;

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

    const Zeiten readOnly = messe(kLaeufe, [&] {
        QTextDocument doc;
        QElapsedTimer t;
        t.start();
        richtext::RtfReader().read(rtf, &doc);
        return t.nsecsElapsed() / 1e6;
    });
    const Zeiten loadToPaint = messe(kLaeufe, [&] {
        richtext::PagedTextView view;
        view.resize(620, 567);
        view.show();
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QTextDocument> doc = view.newDocument();
        QPageLayout page = view.defaultPageLayout();
        TextDateien::lies(rtf, QStringLiteral("lang.rtf"), QStringLiteral("UTF-8"), doc.get(), page, nullptr);
        view.takeDocument(std::move(doc), page);
        view.viewport()->grab();
        return t.nsecsElapsed() / 1e6;
    });
    report("load to first paint", loadToPaint, "RtfReader read alone", readOnly, 1.5);

    // A keystroke at the end: the caret is there and shown; grab() paints
    // even where no screen shows the window. The mean of a run
    // of keys, since one takes a fraction of a millisecond.
    constexpr int kKeys = 50;
    const Zeiten oursKey = [&] {
        richtext::PagedTextView view;
        view.resize(620, 567);
        view.show();
        view.setRTF(rtf);
        QTextCursor c = view.textCursor();
        c.movePosition(QTextCursor::End);
        view.setTextCursor(c);
        view.setFocus();
        view.viewport()->grab();
        return messe(kLaeufe, [&] {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < kKeys; ++i) {
                typeAtEnd(&view);
                view.viewport()->grab();
            }
            return t.nsecsElapsed() / 1e6 / kKeys;
        });
    }();
    const Zeiten editKey = [&] {
        QTextDocument doc;
        richtext::RtfReader().read(rtf, &doc);
        QTextEdit edit;
        edit.resize(620, 567);
        edit.setDocument(&doc);
        edit.show();
        edit.moveCursor(QTextCursor::End);
        edit.setFocus();
        edit.viewport()->grab();
        const Zeiten ms = messe(kLaeufe, [&] {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < kKeys; ++i) {
                typeAtEnd(&edit);
                edit.viewport()->grab();
            }
            return t.nsecsElapsed() / 1e6 / kKeys;
        });
        edit.setDocument(nullptr);
        return ms;
    }();
    report("keystroke at the end to repaint", oursKey, "QTextEdit, same document", editKey, 2.0);
    return 0;
}
