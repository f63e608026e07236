#include "support/Beschriftung.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace {
QString name(const QWidget* w, const QString& text)
{
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()) +
           QStringLiteral(" \"") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('"');
}

QString sichtbarerText(const QString& text)
{
    QString t = text;
    // A mnemonic marker is not drawn.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// Where the text of a control lies, in its own coordinates; an empty rectangle
// when it has no text. fehler receives why the text does not fit.
QRect textFlaeche(QWidget* w, QString& fehler)
{
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
            return {};
        const QRect platz = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int flags = int(l->alignment());
        if (l->wordWrap())
            flags |= Qt::TextWordWrap;
        const QFontMetrics fm(l->font());
        const QRect noetig = fm.boundingRect(platz, flags, l->text());
        if (noetig.width() > platz.width() || noetig.height() > platz.height())
            fehler = QStringLiteral("needs %1 x %2, has %3 x %4")
                         .arg(noetig.width())
                         .arg(noetig.height())
                         .arg(platz.width())
                         .arg(platz.height());
        return noetig.intersected(l->rect());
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
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        const bool check = qobject_cast<QCheckBox*>(b) != nullptr;
        rand = s->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
               s->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
    } else {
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
    return w->isVisibleTo(fenster) && !w->isWindow();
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
        if (!warum.isEmpty())
            fehler << name(w, qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                       : qobject_cast<QAbstractButton*>(w)->text()) +
                          QStringLiteral(" cut: ") + warum;
        if (text.isEmpty() || !w->parentWidget())
            continue;
        // Siblings: one drawn over the text hides it; one below it may only
        // be its background, holding the whole text.
        QWidget* eltern = w->parentWidget();
        const QRect imEltern = text.translated(w->pos());
        bool darueber = false;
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
            if (darueber || !nText.isEmpty() || !n->geometry().contains(imEltern)) {
                const QString t = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                           : qobject_cast<QAbstractButton*>(w)->text();
                fehler << name(w, t) + QStringLiteral(" runs into ") + name(n, QString());
            }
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
    fenster->show();
    QCoreApplication::processEvents();
    QStringList versteckt;
    for (QAction* a : bar->actions())
        if (!bar->rect().contains(bar->actionGeometry(a)))
            versteckt << a->text();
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
