/*
 * Underlines misspelt words in Qt text areas and puts corrections into their context menu. The
 * marks and the menu both take their words from Rechtschreibung::woerter() and their verdicts from
 * the one shared Rechtschreibung object, so a click finds the same word borders as the underline.
 * That object's signals bereit and geaendert lead to neuPruefen(), which has the paragraphs judged
 * again through highlightBlock(). A menu action either edits the document through a cursor or
 * tells the shared object, whose signal then refreshes the marks in each attached document.
 */
#include "richtext/Rechtschreibpruefung.h"

#include "richtext/Rechtschreibung.h"
#include "shared/Dialogs.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace richtext {

namespace {
const QTextCharFormat& marke()
{
    static const QTextCharFormat f = [] {
        QTextCharFormat m;
        m.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        m.setUnderlineColor(Qt::red);
        return m;
    }();
    return f;
}

// The checked word at a place of the document (the place may be just behind it).
struct Treffer {
    int anfang = -1; // document position
    int laenge = 0;
    QString wort;
    bool punkt = false;
};

// Both ends of a word count as a hit: in "Haus Tür" the places 0 to 4 give "Haus" and 5 to 8 give
// "Tür". Without a hit the result keeps anfang at -1, which menue() tests.
Treffer wortAn(const QTextCursor& stelle)
{
    const QTextBlock b = stelle.block();
    const QString text = b.text();
    const int p = stelle.positionInBlock();
    for (const Rechtschreibung::Wort& w : Rechtschreibung::woerter(text))
        if (w.anfang <= p && p <= w.anfang + w.laenge)
            return {b.position() + int(w.anfang), int(w.laenge), text.mid(w.anfang, w.laenge), w.punkt};
    return {};
}

// The hit was noted when the menu was built, so the text at its place is compared with the word
// before anything is replaced. The caret ends up behind the new word.
template <class Feld> void ersetzen(Feld* feld, const Treffer& t, const QString& neu)
{
    QTextCursor c(feld->document());
    c.setPosition(t.anfang);
    c.setPosition(t.anfang + t.laenge, QTextCursor::KeepAnchor);
    if (c.selectedText() != t.wort) // the text changed while the menu was open
        return;
    c.beginEditBlock();
    c.insertText(neu);
    c.endEditBlock();
    feld->setTextCursor(c);
}

// Puts the spelling items in front of the first standard action, in the order of the calls to
// oben(). The new actions have the menu as parent and go with it; the caller owns the menu.
template <class Feld> QMenu* menue(Feld* feld, const QTextCursor& stelle)
{
    QMenu* m = feld->createStandardContextMenu();
    QAction* vor = m->actions().value(0);
    auto oben = [&](const QString& text, bool aktiv = true) {
        auto* a = new QAction(text, m);
        a->setEnabled(aktiv);
        m->insertAction(vor, a);
        return a;
    };
    Rechtschreibung& rs = Rechtschreibung::instanz();
    rs.warten(); // a right-click right after the start waits for the dictionary
    if (rs.stand() == Rechtschreibung::Stand::KeinWoerterbuch) {
        oben(QStringLiteral("Rechtschreibprüfung: kein deutsches Wörterbuch gefunden"), false);
        m->insertSeparator(vor);
        return m;
    }
    const Treffer t = wortAn(stelle);
    if (t.anfang < 0 || rs.richtig(t.wort, t.punkt))
        return m;
    if (!feld->isReadOnly()) {
        const QStringList vorschlaege = rs.vorschlaege(t.wort);
        for (const QString& v : vorschlaege) {
            // A single "&" would become a shortcut mark in the menu, so the label doubles it,
            // while the handler keeps v as it was for the text.
            QString text = v;
            QObject::connect(oben(text.replace(QLatin1Char('&'), QLatin1String("&&"))), &QAction::triggered, feld,
                             [feld, t, v] { ersetzen(feld, t, v); });
        }
        if (vorschlaege.isEmpty())
            oben(QStringLiteral("Keine Vorschläge"), false);
        m->insertSeparator(vor);
    }
    QObject::connect(oben(QStringLiteral("Ignorieren")), &QAction::triggered, feld,
                     [w = t.wort] { Rechtschreibung::instanz().ignorieren(w); });
    QObject::connect(oben(QStringLiteral("Zum Wörterbuch hinzufügen")), &QAction::triggered, feld, [w = t.wort] {
        if (const Ergebnis r = Rechtschreibung::instanz().hinzufuegen(w); r.fehlgeschlagen())
            Dialogs::message(r.grund(), QStringLiteral("Das Wort „") + w +
                                            QStringLiteral("“ gilt nur bis zum Ende des Programms als richtig."));
    });
    m->insertSeparator(vor);
    return m;
}

// Shows our menu in place of the area's own one, for the mouse (on the
// viewport) and for the keyboard's menu key (on the area).
template <class Feld> class Menuefilter : public QObject {
public:
    // The area is the parent, so the filter goes when the area does and m_feld does not outlive
    // its target.
    explicit Menuefilter(Feld* feld) : QObject(feld), m_feld(feld)
    {
        feld->installEventFilter(this);
        feld->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // An area with another context menu policy keeps its own handling, since false passes the
        // event on.
        if (e->type() != QEvent::ContextMenu || (o != m_feld && o != m_feld->viewport()) ||
            m_feld->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        auto* ce = static_cast<QContextMenuEvent*>(e);
        // The menu key asks about the word at the caret, the mouse about the one under the
        // pointer. cursorForPosition() wants viewport coordinates, so a position given relative to
        // the area is mapped first.
        QTextCursor stelle = m_feld->textCursor();
        if (ce->reason() != QContextMenuEvent::Keyboard)
            stelle =
                m_feld->cursorForPosition(o == m_feld ? m_feld->viewport()->mapFrom(m_feld, ce->pos()) : ce->pos());
        const std::unique_ptr<QMenu> m(menue(m_feld, stelle));
        // exec() returns only when the menu is closed, so the chosen action has run before the
        // menu is deleted. True keeps the area from opening a second menu.
        m->exec(ce->globalPos());
        return true;
    }

private:
    Feld* m_feld;
};
} // namespace

Rechtschreibmarken::Rechtschreibmarken(QTextDocument* doc) : QSyntaxHighlighter(doc)
{
    Rechtschreibung& rs = Rechtschreibung::instanz();
    connect(&rs, &Rechtschreibung::bereit, this, [this] { neuPruefen(); });
    connect(&rs, &Rechtschreibung::geaendert, this, &Rechtschreibmarken::neuPruefen);
    // A document with text would be judged later with its signals: now without them.
    if (!doc->isEmpty())
        neuPruefen();
    rs.ladenBald();
}

void Rechtschreibmarken::neuPruefen(const QStringList& woerter)
{
    QTextDocument* doc = document();
    if (!doc)
        return;
    // Marks only: the window must not take them for a change of its text.
    const QSignalBlocker still(doc);
    if (woerter.isEmpty()) {
        rehighlight();
        return;
    }
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        // A plain substring test: "Lea" also picks a paragraph with "Leander", which only costs
        // one more judgement. Case is ignored because a listed word may stand capitalised in the
        // text.
        if (std::any_of(woerter.cbegin(), woerter.cend(),
                        [&text](const QString& w) { return text.contains(w, Qt::CaseInsensitive); }))
            rehighlightBlock(b);
    }
}

// The places from woerter() count from the start of the same paragraph text, so setFormat() takes
// them unchanged. Returning before the dictionary is ready leaves the paragraph without marks
// until bereit() comes.
void Rechtschreibmarken::highlightBlock(const QString& text)
{
    Rechtschreibung& rs = Rechtschreibung::instanz();
    if (rs.stand() != Rechtschreibung::Stand::Bereit)
        return;
    for (const Rechtschreibung::Wort& w : Rechtschreibung::woerter(text))
        if (!rs.richtig(text.mid(w.anfang, w.laenge), w.punkt))
            setFormat(int(w.anfang), int(w.laenge), marke());
}

void pruefeRechtschreibung(QTextEdit* feld)
{
    // The marks belong to the document the area has at this moment and are deleted with it; the
    // menu filter belongs to the area itself.
    new Rechtschreibmarken(feld->document());
    new Menuefilter<QTextEdit>(feld);
}

void pruefeRechtschreibung(QPlainTextEdit* feld)
{
    new Rechtschreibmarken(feld->document());
    new Menuefilter<QPlainTextEdit>(feld);
}

QMenu* rechtschreibMenue(QTextEdit* feld, const QTextCursor& stelle)
{
    return menue(feld, stelle);
}

QMenu* rechtschreibMenue(QPlainTextEdit* feld, const QTextCursor& stelle)
{
    return menue(feld, stelle);
}

} // namespace richtext
