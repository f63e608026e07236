/*
 * Measures whether the texts of a window, its menu bar, list headings, popups and tree columns fit
 * the room they have, and turns the misfits into test results. For a window, textFlaeche works out
 * where a caption lies and whether it is cut, and abgeschnitteneBeschriftungen compares that area
 * with the sibling widgets. The other checks compare font widths or laid-out rectangles with the
 * space shown. Findings are gathered as strings, so one failure lists them together. The menu and
 * popup checks show the widget and let events run before they measure.
 */
#include "support/Beschriftung.h"

#include "controls/ListBoxHeader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {
QString name(const QWidget* w, const QString& text)
{
    // Falls back to the class name for a widget without an object name; line breaks become spaces
    // so a finding stays on one line.
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()) +
           QStringLiteral(" \"") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('"');
}

QString sichtbarerText(const QString& text)
{
    QString t = text;
    // A mnemonic marker is not drawn.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The doubled "&&" was set aside as \x01 first, otherwise this would delete it too: "A&&B
    // &Neu" ends as "A&B Neu".
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// Where the text of a control lies, in its own coordinates; an empty rectangle
// when it has no text. fehler receives why the text does not fit.
QRect textFlaeche(QWidget* w, QString& fehler)
{
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // Rich text is skipped, since plain font metrics would measure its tags as text.
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
            return {};
        const QRect platz = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int flags = int(l->alignment());
        if (l->wordWrap())
            flags |= Qt::TextWordWrap;
        const QFontMetrics fm(l->font());
        // The result may be larger than platz: with word wrap the text breaks at its width and
        // grows in height, and a single long word can still stick out sideways.
        const QRect noetig = fm.boundingRect(platz, flags, l->text());
        if (noetig.width() > platz.width() || noetig.height() > platz.height())
            fehler = QStringLiteral("needs %1 x %2, has %3 x %4")
                         .arg(noetig.width())
                         .arg(noetig.height())
                         .arg(platz.width())
                         .arg(platz.height());
        // Only the part inside the label counts for overlaps, because a widget's drawing is
        // clipped to its own rectangle.
        return noetig.intersected(l->rect());
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A field one types in scrolls its text; the chosen entry of a list must show whole.
        if (c->isEditable() || c->currentText().isEmpty())
            return {};
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = false;
        const QRect feld = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        const int breite = c->fontMetrics().horizontalAdvance(c->currentText());
        if (breite > feld.width())
            fehler = QStringLiteral("needs %1 wide, has %2").arg(breite).arg(feld.width());
        // No area even when the text is cut: in the overlap check a combo box therefore counts
        // with its whole geometry, as a neighbour.
        return {};
    }
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || b->text().isEmpty())
        return {};
    const QString text = sichtbarerText(b->text());
    const QFontMetrics fm(b->font());
    QStyle* s = b->style();
    int breite = fm.horizontalAdvance(text);
    const int hoehe = fm.height();
    int rand = 0;
    // Here rand is the room left of the text only, indicator plus spacing: 13 and 6 give 19.
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
        rand = s->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
               s->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
    } else {
        // Here rand covers both sides: a margin of 6 and a frame of 1 give 2 * (6 / 2 + 1) = 8.
        rand = 2 * (s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2 +
                    s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
        if (!b->icon().isNull())
            breite += b->iconSize().width() + 4;
    }
    if (breite + rand > b->width() || hoehe > b->height())
        fehler =
            QStringLiteral("needs %1 x %2, has %3 x %4").arg(breite + rand).arg(hoehe).arg(b->width()).arg(b->height());
    // The text as the style centres it (check boxes: after the indicator).
    const int links = qobject_cast<QPushButton*>(b) ? (b->width() - breite) / 2 : rand;
    return QRect(links, (b->height() - hoehe) / 2, breite, hoehe).intersected(b->rect());
}

bool sichtbar(const QWidget* w, const QWidget* fenster)
{
    // isVisibleTo also answers for a window that is not shown yet. Child windows such as dialogs
    // are left out, as they do not share the window's surface.
    return w->isVisibleTo(fenster) && !w->isWindow();
}

QString beschriftungVon(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    // The cast is not checked: callers pass only widgets for which textFlaeche gave an area or a
    // reason, and those are labels, combo boxes or buttons.
    return qobject_cast<const QAbstractButton*>(w)->text();
}
} // namespace

QStringList abgeschnitteneBeschriftungen(QWidget* fenster)
{
    QStringList fehler;
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!sichtbar(w, fenster))
            continue;
        QString warum;
        const QRect text = textFlaeche(w, warum);
        // A cut text is reported before the overlap check, so a combo box, which has no text area,
        // is still named.
        if (!warum.isEmpty())
            fehler << name(w, beschriftungVon(w)) + QStringLiteral(" cut: ") + warum;
        if (text.isEmpty() || !w->parentWidget())
            continue;
        // Siblings: one drawn over the text hides it; one below it may only
        // be its background, holding the whole text.
        QWidget* eltern = w->parentWidget();
        // Both areas must be in the parent's coordinates before they can be compared.
        const QRect imEltern = text.translated(w->pos());
        bool darueber = false;
        // Qt keeps child widgets in stacking order, so siblings that come after w in this list are
        // drawn over it.
        for (QObject* o : eltern->children()) {
            if (o == w) {
                darueber = true;
                continue;
            }
            auto* n = qobject_cast<QWidget*>(o);
            if (!n || !sichtbar(n, fenster))
                continue;
            // Another caption counts with its text, any other control whole.
            QString egal;
            const QRect nText = textFlaeche(n, egal);
            const QRect nFlaeche = nText.isEmpty() ? n->geometry() : nText.translated(n->pos());
            if (!nFlaeche.intersects(imEltern))
                continue;
            // A frame below w from 0 to 100 may hold text from 10 to 60, but one ending at 50 is
            // reported. Two captions that overlap are reported from both sides, once for each.
            if (darueber || !nText.isEmpty() || !n->geometry().contains(imEltern))
                fehler << name(w, beschriftungVon(w)) + QStringLiteral(" runs into ") + name(n, QString());
        }
    }
    return fehler;
}

::testing::AssertionResult beschriftungenGanz(QWidget* fenster)
{
    const QStringList f = abgeschnitteneBeschriftungen(fenster);
    if (f.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << f.join(QLatin1Char('\n')).toStdString();
}

::testing::AssertionResult menueTitelSichtbar(QWidget* fenster)
{
    auto* bar = fenster->findChild<QMenuBar*>(QStringLiteral("MenuBar1"));
    if (!bar)
        return ::testing::AssertionFailure() << "no menu bar";
    const bool warSichtbar = fenster->isVisible();
    // The bar lays out its titles for its real width only once shown, so the window is shown and
    // events run before the geometry is read. The earlier visibility is restored below.
    fenster->show();
    QCoreApplication::processEvents();
    QStringList versteckt;
    for (QAction* a : bar->actions())
        if (!bar->rect().contains(bar->actionGeometry(a)))
            versteckt << a->text();
    // Qt's own button for titles that do not fit; it stays hidden while there is room for them.
    auto* pfeil = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    if (pfeil && !pfeil->isHidden())
        versteckt << QStringLiteral("(overflow arrow shown)");
    if (!warSichtbar)
        fenster->hide();
    if (versteckt.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window " << fenster->width() << " wide, bar needs more; hidden: "
                                         << versteckt.join(QStringLiteral(", ")).toStdString();
}

namespace {
::testing::AssertionResult ergebnis(const QStringList& f)
{
    if (f.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << f.join(QLatin1Char('\n')).toStdString();
}

// The room a view's item keeps around its text on each side.
int textRand(const QWidget* w)
{
    // Matches the text margin Qt's common style uses for items: a focus margin of 2 gives 3 on
    // each side.
    return w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
}
} // namespace

::testing::AssertionResult kopfleisteGanz(const ListBoxHeader* leiste)
{
    QStringList f;
    const QFontMetrics fm(leiste->headerFont());
    const QStringList koepfe = leiste->headers();
    for (int i = 0; i < koepfe.size(); ++i) {
        if (koepfe[i].trimmed().isEmpty())
            continue;
        const QRect r = leiste->headerRect(i);
        // A heading measuring 40 needs 46, and a column of exactly 46 still passes.
        const int noetig = fm.horizontalAdvance(koepfe[i]) + 2 * 3;
        if (noetig > r.width())
            f << QStringLiteral("heading \"%1\" needs %2, its column shows %3")
                     .arg(koepfe[i])
                     .arg(noetig)
                     .arg(r.width());
    }
    return ergebnis(f);
}

::testing::AssertionResult ausklappListeGanz(QComboBox* box)
{
    QStringList f;
    // The item rectangles read below depend on the list being open and laid out at its final size.
    box->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* ansicht = box->view();
    if (!ansicht->isVisible())
        f << QStringLiteral("the list does not open");
    const QFontMetrics fm(ansicht->font());
    for (int i = 0; i < box->count(); ++i) {
        const QModelIndex index = box->model()->index(i, box->modelColumn());
        // What of the entry the open list shows.
        const QRect r = ansicht->visualRect(index).intersected(QRect(QPoint(), ansicht->viewport()->size()));
        // For an entry outside the viewport r is empty, so it is reported however short its text:
        // the list must show its entries without scrolling.
        const int noetig = fm.horizontalAdvance(box->itemText(i)) + 2 * textRand(ansicht);
        if (noetig > r.width())
            f << QStringLiteral("entry \"%1\" needs %2, shows %3").arg(box->itemText(i)).arg(noetig).arg(r.width());
    }
    box->hidePopup();
    QCoreApplication::processEvents();
    return ergebnis(f);
}

::testing::AssertionResult spaltenGanz(QTreeView* liste, const QList<int>& spalten)
{
    QStringList f;
    const QAbstractItemModel* m = liste->model();
    QHeaderView* kopf = liste->header();
    const int rand = 2 * textRand(liste);
    for (int c : spalten) {
        const QString titel = m->headerData(c, Qt::Horizontal).toString();
        const int breite = kopf->sectionSize(c);
        // A hidden header is not measured, but the cells below it still are.
        if (!kopf->isHidden() && QFontMetrics(kopf->font()).horizontalAdvance(titel) + rand + 4 > breite)
            f << QStringLiteral("heading \"%1\" does not fit %2").arg(titel).arg(breite);
        // Goes through the rows directly under the root index; their child rows are not measured.
        for (int r = 0; r < m->rowCount(liste->rootIndex()); ++r) {
            const QModelIndex i = m->index(r, c, liste->rootIndex());
            const QString text = i.data().toString();
            QFont schrift = liste->font();
            // An item may bring its own font, for example bold, which needs more width than the
            // view's.
            if (const QVariant v = i.data(Qt::FontRole); v.isValid())
                schrift = v.value<QFont>();
            int noetig = QFontMetrics(schrift).horizontalAdvance(text) + rand;
            // An icon takes its width plus 4: with 16 the cell needs 20 more. Without an icon size
            // set on the view, the style's small icon size applies.
            if (!i.data(Qt::DecorationRole).isNull())
                noetig += liste->iconSize().isValid() ? liste->iconSize().width() + 4
                                                      : liste->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
            // In the first column the branch arrows push the text to the right by one indentation.
            if (c == 0 && liste->rootIsDecorated())
                noetig += liste->indentation();
            if (noetig > breite)
                f << QStringLiteral("\"%1\" needs %2, column %3 has %4").arg(text).arg(noetig).arg(c).arg(breite);
        }
    }
    return ergebnis(f);
}
