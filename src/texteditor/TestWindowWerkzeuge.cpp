// The editor's tools: formatting, search and replace, the page and the
// paragraph dialog. Every tool works on the shown document through the view's
// cursor, so each change is an undo step and marks the document changed.
#include "controls/AutoButton.h"
#include "controls/GUDialogs.h"
#include "richtext/PagedTextView.h"
#include "richtext/Pagination.h"
#include "richtext/PlainText.h"
#include "richtext/TextFormatting.h"
#include "richtext/TextSearch.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/DruckState.h"
#include "texteditor/DocumentMarginsWindow.h"
#include "texteditor/Dokumentstile.h"
#include "texteditor/Farbfeld.h"
#include "texteditor/Massfelder.h"
#include "texteditor/ParagraphWindow.h"
#include "texteditor/TestWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <exception>

namespace {
// Points per inch. The page layout is read and set in points while the two dialogs work in inches,
// so values are divided by this on the way in (zoll) and multiplied by it on the way out.
constexpr double kPunkteJeZoll = 72.0;

// Inches of the page, without the trace the layout's millimetres leave
// (1 inch must stay 1 for the dialogs' exact comparisons).
double zoll(double punkte)
{
    // Rounds to nine decimals: 72.0000000001 points divide to 1.0000000000014 and come out as
    // exactly 1, while 70.87 points still keep far more digits than the dialogs show.
    return std::round(punkte / kPunkteJeZoll * 1e9) / 1e9;
}
// Start colour of m_ColorButton11. Both its Open and its MouseDown take it from here, so the
// colour shown at first and the one each press returns to stay the same.
const QColor kMarkierung(210, 6, 11);

// Fills a popup's menu; a chosen row goes to the handler with its text.
template <class F> void fuelle(QToolButton* popup, const QStringList& zeilen, const QString& titel, F handler)
{
    // The popup must already have its menu, as the pointer is used unchecked. Clearing first lets
    // a popup be filled again without doubled rows.
    QMenu* menu = popup->menu();
    menu->clear();
    for (const QString& z : zeilen) {
        // A single ampersand in an action's text marks a shortcut letter and disappears from the
        // row; doubled, it is shown as one. Only the label is changed: the data and the handler
        // get the original text, so a font name with an ampersand still matches.
        QAction* a = menu->addAction(QString(z).replace(QLatin1Char('&'), QLatin1String("&&")));
        a->setData(z);
        // Handler and row text are captured by value, because both the parameter and the loop
        // variable are gone when a row is chosen.
        QObject::connect(a, &QAction::triggered, popup, [handler, z] { handler(z); });
    }
    popup->setText(titel);
}

// Runs a change on the view's cursor and gives the view the cursor back,
// selection and the format for what is typed next included.
template <class F> void amCursor(richtext::PagedTextView* view, F change)
{
    // The cursor is a copy: moving it or clearing its selection does not show until it is set
    // back. FindButton1_Action, which edits no text, has its whole effect through that last step.
    QTextCursor c = view->textCursor();
    change(c);
    view->setTextCursor(c);
}
} // namespace

// Needs the controls and the four popup menus to exist, since none of the pointers is checked. It
// is meant to run once: a second call would connect each handler twice, and a toggle such as bold
// would then switch on and off again with one press.
void TestWindow::verbindeWerkzeuge()
{
    Schrift_Open();
    SizeMenu_Open();
    SizeMenu1_Open();
    SizeMenu11_Open();
    ColorButton1_Open();
    ColorButton11_Open();

    connect(m_ColorButton, &Farbfeld::MouseDown, this, &TestWindow::ColorButton_MouseDown);
    connect(m_ColorButton1, &Farbfeld::MouseDown, this, &TestWindow::ColorButton1_MouseDown);
    connect(m_ColorButton11, &Farbfeld::MouseDown, this, &TestWindow::ColorButton11_MouseDown);
    // The handlers take no argument, so Qt drops the checked state that clicked carries. A handler
    // that depends on a button's state has to ask the button, as steuerz_Action does.
    const auto knopf = [this](QToolButton* b, void (TestWindow::*handler)()) {
        connect(b, &QToolButton::clicked, this, handler);
    };
    knopf(m_BoldButton, &TestWindow::BoldButton_Action);
    knopf(m_UnderlineButton1, &TestWindow::UnderlineButton1_Action);
    knopf(m_UnderlineButton, &TestWindow::UnderlineButton_Action);
    knopf(m_SuperscriptButton11, &TestWindow::SuperscriptButton11_Action);
    knopf(m_SubsriptButton, &TestWindow::SubsriptButton_Action);
    knopf(m_AlignLeft, &TestWindow::AlignLeft_Action);
    knopf(m_AlignCenter, &TestWindow::AlignCenter_Action);
    knopf(m_Kleinschrift, &TestWindow::Kleinschrift_Action);
    knopf(m_Grussschrift, &TestWindow::Grussschrift_Action);
    knopf(m_Undo1, &TestWindow::Undo1_Action);
    knopf(m_Redo1, &TestWindow::Redo1_Action);
    knopf(m_TextLoesch, &TestWindow::TextLoesch_Action);
    // toggled also fires when code changes the check mark, so box and view stay in step then too;
    // the focus change further down hangs on clicked and follows the user's press.
    connect(m_steuerz, &QCheckBox::toggled, this, &TestWindow::steuerz_Action);
    const auto taste = [this](QPushButton* b, void (TestWindow::*handler)()) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    taste(m_FindButton111, &TestWindow::FindButton111_Action);
    taste(m_PushButton1, &TestWindow::PushButton1_Action);
    taste(m_FindButton, &TestWindow::FindButton_Action);
    taste(m_ReplaceButton, &TestWindow::ReplaceButton_Action);
    taste(m_FindButton11, &TestWindow::FindButton11_Action);
    taste(m_FindButton1, &TestWindow::FindButton1_Action);
    taste(m_raender1, &TestWindow::raender1_Action);
    taste(m_raender, &TestWindow::raender_Action);
    connect(m_SearchText, &QLineEdit::textChanged, this, &TestWindow::SearchText_TextChange);

    // After any tool the keyboard is the text's again: what is typed next goes
    // into the document, never to the button just pressed. Connected after the
    // tools' own handlers, so it follows their dialogs.
    const auto zumText = [this] { m_TestDisplay->setFocus(Qt::OtherFocusReason); };
    // Qt calls slots in the order they were connected. A new tool button belongs in this list and
    // needs its handler connected before the loop, or the focus moves to the text before the
    // handler has opened its dialog.
    QAbstractButton* const knoepfe[] = {m_BoldButton,      m_UnderlineButton1,
                                        m_UnderlineButton, m_SuperscriptButton11,
                                        m_SubsriptButton,  m_AlignLeft,
                                        m_AlignCenter,     m_Kleinschrift,
                                        m_Grussschrift,    m_Undo1,
                                        m_Redo1,           m_TextLoesch,
                                        m_steuerz,         m_FindButton111,
                                        m_PushButton1,     m_FindButton,
                                        m_ReplaceButton,   m_FindButton11,
                                        m_FindButton1,     m_raender1,
                                        m_raender,         m_StyledTextLaden,
                                        m_export,          m_export1,
                                        m_FindButton1111};
    for (QAbstractButton* b : knoepfe)
        connect(b, &QAbstractButton::clicked, this, zumText);
    // Connected to the menu and not to its rows, so this survives a refill by fuelle, which
    // deletes the rows.
    for (QToolButton* p : {m_Schrift, m_SizeMenu, m_SizeMenu1, m_SizeMenu11})
        connect(p->menu(), &QMenu::triggered, this, zumText);
    for (Farbfeld* f : {m_ColorButton, m_ColorButton1, m_ColorButton11})
        connect(f, &Farbfeld::MouseDown, this, zumText);
    connect(m_AutoButton1, &AutoButton::Action, this, zumText);
    // activated comes from the user's choice, even of the row already shown, and not from code
    // setting the index, so filling or presetting the box does not pull the focus.
    connect(m_PopCode, &QComboBox::activated, this, zumText);
}

// ---- Popups: opening shows a caption and applies nothing

void TestWindow::Schrift_Open()
{
    // The caption is a label only; the document's font stays as it is until a row is chosen.
    fuelle(m_Schrift, QFontDatabase::families(), Druck::FontName, [this](const QString& z) { Schrift_Action(z); });
}

void TestWindow::Schrift_Action(const QString& row)
{
    m_Schrift->setText(row);
    amCursor(m_TestDisplay, [&](QTextCursor& c) { richtext::changeFont(c, row); });
}

void TestWindow::SizeMenu_Open()
{
    // The row texts are also the values: SizeMenu_Action parses the chosen text, so a new row must
    // be a plain number. The cast there drops a fraction, so "10.5" would set 10.
    fuelle(m_SizeMenu,
           {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("18"),
            QStringLiteral("24"), QStringLiteral("36"), QStringLiteral("72")},
           QStringLiteral("12"), [this](const QString& z) { SizeMenu_Action(z); });
}

void TestWindow::SizeMenu_Action(const QString& row)
{
    m_SizeMenu->setText(row);
    const int punkte = int(QLocale::c().toDouble(row));
    amCursor(m_TestDisplay, [&](QTextCursor& c) { richtext::changeSize(c, punkte); });
}

void TestWindow::SizeMenu1_Open()
{
    fuelle(m_SizeMenu1,
           {QStringLiteral("0.5"), QStringLiteral("0.75"), QStringLiteral("1"), QStringLiteral("1.5"),
            QStringLiteral("2"), QStringLiteral("2.5"), QStringLiteral("3")},
           QStringLiteral("1"), [this](const QString& z) { SizeMenu1_Action(z); });
}

void TestWindow::SizeMenu1_Action(const QString& row)
{
    m_SizeMenu1->setText(row);
    // Read with the C locale because the rows are written with a decimal point. Under a locale
    // with a decimal comma, "1.5" would not be read as one and a half.
    const double faktor = QLocale::c().toDouble(row);
    amCursor(m_TestDisplay, [&](QTextCursor& c) { richtext::changeLineSpacing(c, faktor); });
}

void TestWindow::SizeMenu11_Open()
{
    fuelle(m_SizeMenu11,
           {QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("125%"),
            QStringLiteral("150%"), QStringLiteral("200%")},
           QStringLiteral("100%"), [this](const QString& z) { SizeMenu11_Action(z); });
}

void TestWindow::SizeMenu11_Action(const QString& row)
{
    m_SizeMenu11->setText(row);
    // "50%" is 0.50, "125%" 1.25: the percentage divided by 100.
    QString ziffern = row;
    // With the percent sign left in, toInt would fail and the zoom would stay as it was. The same
    // check keeps a zero or negative percentage from reaching the view.
    ziffern.remove(QLatin1Char('%'));
    bool ok = false;
    const int prozent = ziffern.toInt(&ok);
    if (ok && prozent > 0) {
        // The choice is stored apart from the view's own zoom, because it is the upper limit when
        // a wide page is fitted to the view. Fitting may lower what is shown without losing what
        // was chosen.
        m_gewaehlterZoom = prozent / 100.0;
        m_TestDisplay->setZoom(m_gewaehlterZoom);
    }
}

// ---- Colour buttons: each press starts from the button's default colour

void TestWindow::farbwahl(Farbfeld* button, QColor& colour, const QColor& standard,
                          void (*change)(QTextCursor&, const QColor&))
{
    // The default is set before the chooser opens, so cancelling does not bring back the last
    // colour: after a red text colour, a press and a cancel leave c and the button black. The
    // document is not touched in that case.
    colour = standard;
    button->setColour(colour);
    const std::optional<QColor> gewaehlt = Dialogs::service().chooseColor(QStringLiteral("Farbe wählen"), colour);
    if (!gewaehlt || !gewaehlt->isValid())
        return;
    colour = *gewaehlt;
    QPixmap bild(34, 22);
    // A new pixmap has undefined content until it is filled, and the rectangle painted below
    // starts at (1, 1), leaving the first row and column to this fill.
    bild.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied to picfarb; a pixmap should
        // not be copied while it is being painted on.
        QPainter p(&bild);
        p.fillRect(QRect(1, 1, 34, 22), colour);
    }
    picfarb = bild;
    button->setColour(colour);
    amCursor(m_TestDisplay, [&](QTextCursor& c) { change(c, colour); });
}

void TestWindow::ColorButton_MouseDown()
{
    farbwahl(m_ColorButton, c, Qt::black, &richtext::changeTextColor);
}

void TestWindow::ColorButton1_Open()
{
    // The field starts out black in the class, so it is set here to agree with the button and with
    // the default that ColorButton1_MouseDown passes. Nothing is applied to the document.
    c2 = Qt::white;
    m_ColorButton1->setColour(c2);
}

void TestWindow::ColorButton1_MouseDown()
{
    farbwahl(m_ColorButton1, c2, Qt::white, &richtext::changeBackgroundColor);
}

void TestWindow::ColorButton11_Open()
{
    c3 = kMarkierung;
    m_ColorButton11->setColour(c3);
}

void TestWindow::ColorButton11_MouseDown()
{
    farbwahl(m_ColorButton11, c3, kMarkierung, &richtext::changeMark);
}

// ---- Buttons with one call

void TestWindow::BoldButton_Action()
{
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::toggleAttribute(c, richtext::Attribute::Bold); });
}

void TestWindow::UnderlineButton1_Action()
{
    // Despite its name, m_UnderlineButton1 is the italic button; underlining belongs to
    // m_UnderlineButton.
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::toggleAttribute(c, richtext::Attribute::Italic); });
}

void TestWindow::UnderlineButton_Action()
{
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::toggleAttribute(c, richtext::Attribute::Underline); });
}

void TestWindow::SuperscriptButton11_Action()
{
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::toggleAttribute(c, richtext::Attribute::Superscript); });
}

void TestWindow::SubsriptButton_Action()
{
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::toggleAttribute(c, richtext::Attribute::Subscript); });
}

void TestWindow::AlignLeft_Action()
{
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::changeAlignment(c, Qt::AlignLeft); });
}

void TestWindow::AlignCenter_Action()
{
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::changeAlignment(c, Qt::AlignHCenter); });
}

void TestWindow::Kleinschrift_Action()
{
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::changeCase(c, richtext::Case::Lower); });
}

void TestWindow::Grussschrift_Action()
{
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::changeCase(c, richtext::Case::Upper); });
}

void TestWindow::steuerz_Action()
{
    m_TestDisplay->setShowInvisibles(m_steuerz->isChecked());
}

void TestWindow::FindButton111_Action()
{
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::insertPageBreak(c); });
}

void TestWindow::Undo1_Action()
{
    m_TestDisplay->undo();
}

void TestWindow::Redo1_Action()
{
    m_TestDisplay->redo();
}

void TestWindow::TextLoesch_Action()
{
    if (!DateiverwaltungUa::ConfirmDelete(QStringLiteral(" der gesamte Text")))
        return;
    // Delete first, then clear the history. The other way round, the deletion itself would remain
    // as an undo step.
    amCursor(m_TestDisplay, [](QTextCursor& c) { richtext::deleteAll(c); });
    // The deletion cannot be undone, nor anything before it.
    m_TestDisplay->clearHistory();
}

void TestWindow::PushButton1_Action()
{
    if (!DateiverwaltungUa::ConfirmDelete(QStringLiteral("en die Textattribute")))
        return;
    // Read before anything is replaced, since the new document is built from this text alone.
    // Declining the question above leaves document and changed flag as they were.
    const QString text = richtext::plainText(m_TestDisplay->document());
    try {
        // The plain text in a new document: the shown one stays whole if this fails.
        std::unique_ptr<QTextDocument> doc = m_TestDisplay->newDocument();
        richtext::setPlainText(doc.get(), text);
        Dokumentstile::loadCharacterStyles(doc.get());
        Dokumentstile::loadParagraphStyles(doc.get());
        // Ownership of the new document passes to the view, and doc is empty afterwards. The
        // current page layout is handed over with it, so paper size and margins survive the
        // conversion.
        m_TestDisplay->takeDocument(std::move(doc), m_TestDisplay->pageLayout());
        // A cursor belongs to one document, so the view gets a fresh one, at the start of the new
        // text.
        m_TestDisplay->setTextCursor(QTextCursor(m_TestDisplay->document()));
    } catch (const std::exception&) {
        // Leaves before markDirty: a failed conversion does not count as a change.
        GUDialogs::showError(QStringLiteral("Kann Datei nicht umwandeln"), QString());
        return;
    }
    // The formats are gone: that is a change, which closing must not drop unasked.
    markDirty(true);
}

// ---- Search and replace

void TestWindow::FindButton_Action()
{
    // parent is this class's own field for the view, not QObject::parent(), which it hides inside
    // the class.
    parent = m_TestDisplay;
    const QString gesucht = m_SearchText->text();
    if (gesucht.isEmpty()) {
        Dialogs::service().beep();
        return;
    }
    QTextCursor c = parent->textCursor();
    // Starting behind the selection makes repeated presses move on: with a hit at 10 to 14
    // selected, the next search begins at 14 and not at 10, where it would find the same hit
    // again.
    const int ab = c.hasSelection() ? c.selectionEnd() : c.position();
    const richtext::Fundstelle fund = richtext::search(parent->document(), gesucht, ab);
    if (!fund.gefunden()) {
        Dialogs::service().beep();
        return;
    }
    // The first call drops the old selection and puts the anchor at the start of the hit; the
    // second moves only the caret. Without KeepAnchor nothing would be selected, and
    // ReplaceButton_Action would have no hit to replace.
    c.setPosition(fund.start);
    c.setPosition(fund.end, QTextCursor::KeepAnchor);
    parent->setTextCursor(c); // scrolls the hit into view
}

void TestWindow::ReplaceButton_Action()
{
    parent = m_TestDisplay;
    QTextCursor c = parent->textCursor();
    // Only a hit of the search is replaced, as "Suchen" finds it (letter case
    // ignored, within a paragraph): text selected by hand or by "alles
    // auswählen", or a caret, first gets the next hit selected, for the next
    // press to replace.
    const richtext::Fundstelle hier = richtext::search(parent->document(), m_SearchText->text(), c.selectionStart());
    // The search from the selection's start must return exactly the selected range. With 10 to 14
    // selected, a hit at 10 to 14 is replaced; a hit at 12 to 16, or a selection of 10 to 20, only
    // leads to a search.
    if (!c.hasSelection() || hier.start != c.selectionStart() || hier.end != c.selectionEnd()) {
        FindButton_Action();
        return;
    }
    // Read before inserting, because insertText removes the selection and leaves the caret behind
    // the new text.
    const int start = c.selectionStart();
    const QString ersatz = m_ReplaceText->text();
    c.insertText(ersatz);
    c.setPosition(start);
    // Selects the replacement: 11 characters put in at 10 give 10 to 21, and the next search goes
    // on from 21, so it does not look inside the text just inserted. An empty replacement leaves a
    // plain caret at the start.
    c.setPosition(start + int(ersatz.size()), QTextCursor::KeepAnchor);
    parent->setTextCursor(c);
}

void TestWindow::SearchText_TextChange()
{
    // textChanged also fires when code sets the text, so the button follows that as well. The
    // search button is not disabled here; FindButton_Action beeps on an empty field.
    m_ReplaceButton->setEnabled(!m_SearchText->text().isEmpty());
}

void TestWindow::FindButton11_Action()
{
    m_TestDisplay->selectAll();
}

void TestWindow::FindButton1_Action()
{
    // Keeps the caret where it is and moves only the anchor to it; the text is unchanged.
    amCursor(m_TestDisplay, [](QTextCursor& c) { c.clearSelection(); });
}

// ---- Page size and margins

void TestWindow::raender1_Action()
{
    const QPageLayout seite = m_TestDisplay->pageLayout();
    const QSizeF punkte = richtext::paperPoints(seite);
    const QSizeF papier(zoll(punkte.width()), zoll(punkte.height()));
    const QMarginsF m = richtext::marginPoints(seite);
    const QMarginsF raender(zoll(m.left()), zoll(m.top()), zoll(m.right()), zoll(m.bottom()));
    // getMargins writes the chosen row straight into pageSize, so the old row is kept here for the
    // comparison further down. After a cancel, pageSize has not been written.
    const int alt = pageSize;
    // The order here is left, right, top, bottom, while QMarginsF takes left, top, right, bottom.
    // All are doubles, so the compiler would not notice a mix-up.
    DocumentMarginsWindow dlg(raender.left(), raender.right(), raender.top(), raender.bottom(), pageSize, papier, this);
    dlg.zeigeModal();
    if (!dlg.getResult())
        return;
    double links = 0, rechts = 0, oben = 0, unten = 0;
    dlg.getMargins(links, rechts, oben, unten, pageSize);
    // A field left as it was shown keeps its exact margin: the two decimals of
    // an inch would move a margin in centimetres (2.5 cm shows as 0.98).
    const auto punkteVon = [](double neu, double gezeigt, double punkte) {
        // A margin of 2.5 cm is about 70.87 points and shows as 0.98. Left alone, both texts are
        // equal and 70.87 stays, where 0.98 times 72 would give 70.56. A newly typed 1 becomes 72.
        return Massfelder::alsText(neu) == Massfelder::alsText(gezeigt) ? punkte : neu * kPunkteJeZoll;
    };
    const QMarginsF neueRaender(punkteVon(links, raender.left(), m.left()), punkteVon(oben, raender.top(), m.top()),
                                punkteVon(rechts, raender.right(), m.right()),
                                punkteVon(unten, raender.bottom(), m.bottom()));
    // The page takes the chosen size only when the row changed; the margins always.
    QSizeF neu = punkte;
    // A row with an empty size keeps the present paper. Other sizes come in inches: 8.5 by 11
    // becomes 612 by 792 points.
    if (pageSize != alt && !DocumentMarginsWindow::seitengroesse(pageSize).isEmpty())
        neu = DocumentMarginsWindow::seitengroesse(pageSize) * kPunkteJeZoll;
    // Equal values change nothing and mark nothing.
    m_TestDisplay->setPageLayout(richtext::pointPageLayout(neu, neueRaender));
}

// ---- Paragraph format

void TestWindow::raender_Action()
{
    adjustParagraph();
}

void TestWindow::adjustParagraph()
{
    QTextDocument* doc = m_TestDisplay->document();
    const QTextCursor caret = m_TestDisplay->textCursor();
    const QTextBlock absatz = caret.block();
    if (!absatz.isValid())
        return;
    // The dialog starts with the measures of the caret's paragraph, even when the selection covers
    // several. The one set it returns goes to the whole range, so paragraphs that differed before
    // get the same measures.
    const richtext::ParagraphMeasures jetzt = richtext::paragraphMeasures(absatz.blockFormat());
    const QPageLayout seite = m_TestDisplay->pageLayout();
    const QSizeF papier = richtext::paperPoints(seite);
    const QMarginsF raender = richtext::marginPoints(seite);
    ParagraphWindow dlg(zoll(raender.left()), zoll(papier.width()), zoll(raender.right()), zoll(jetzt.firstIndent),
                        zoll(jetzt.left), zoll(jetzt.right), zoll(jetzt.before), zoll(jetzt.after), this);
    dlg.zeigeModal();
    if (!dlg.getResult())
        return;
    richtext::ParagraphMeasures neu;
    dlg.getMargins(neu.firstIndent, neu.left, neu.right, neu.before, neu.after);
    // The pointers let the loop convert the five fields in place, from the dialog's inches to
    // points: 0.5 becomes 36.
    for (double* v : {&neu.firstIndent, &neu.left, &neu.right, &neu.before, &neu.after})
        *v *= kPunkteJeZoll;
    // Every paragraph the selection touches, else the caret's.
    int erster = absatz.blockNumber();
    int letzter = erster;
    if (caret.hasSelection()) {
        // selectionStart is never behind selectionEnd, whichever way the text was selected, so the
        // range runs forwards. The end lies behind the last selected character: if a first
        // paragraph of ten characters is selected with its break, the end is 11, the start of the
        // second paragraph, which is then included.
        erster = doc->findBlock(caret.selectionStart()).blockNumber();
        letzter = doc->findBlock(caret.selectionEnd()).blockNumber();
    }
    // Works by block numbers instead of through amCursor, so no cursor is handed back to the view
    // here.
    richtext::changeParagraphMargins(doc, seite, erster, letzter, neu);
}
