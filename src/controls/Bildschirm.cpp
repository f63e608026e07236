#include "controls/Bildschirm.h"

#include "shared/DialogHelpers.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace Bildschirm {
namespace {
QRect& vorgabe()
{
    static QRect r;
    return r;
}

const QString kRollbereich = QStringLiteral("Rollbereich");

QMargins gezeichneterRahmen(const QWidget* w)
{
    const QRect a = w->frameGeometry(), i = w->geometry();
    return {i.left() - a.left(), i.top() - a.top(), a.right() - i.right(), a.bottom() - i.bottom()};
}

// A window fitted before the window manager drew its frame was fitted with
// another window's frame or an estimate; a resizable window's frame may be
// larger (a grip at its foot). Once its own frame is known and differs, the
// window is fitted again, once.
class Nachpassen : public QObject {
public:
    Nachpassen(QWidget* fenster, const QMargins& angenommen) : QObject(fenster), m_angenommen(angenommen)
    {
        setObjectName(QStringLiteral("Nachpassen"));
        fenster->installEventFilter(this);
    }
    void setAngenommen(const QMargins& m) { m_angenommen = m; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::Move && t != QEvent::Resize && t != QEvent::Show)
            return false;
        auto* f = static_cast<QWidget*>(watched);
        const QMargins echt = gezeichneterRahmen(f);
        if (echt.isNull() || !f->isVisible())
            return false;
        f->removeEventFilter(this);
        if (echt != m_angenommen)
            einpassen(f);
        deleteLater();
        return false;
    }

private:
    QMargins m_angenommen;
};

// Puts the content area ui::content built into a scroll area that takes its
// place in the window's layout; the content keeps its minimum size, so its
// controls stay where the layout put them.
bool rollbar(QWidget* f)
{
    QLayout* l = f->layout();
    auto* inhalt = f->findChild<QWidget*>(QStringLiteral("inhalt"), Qt::FindDirectChildrenOnly);
    if (!l || !inhalt || l->indexOf(inhalt) < 0)
        return false;
    auto* rolle = new QScrollArea(f);
    rolle->setObjectName(kRollbereich);
    rolle->setFrameShape(QFrame::NoFrame);
    // Not a stop of Tab itself; it scrolls to the control Tab reaches.
    rolle->setFocusPolicy(Qt::NoFocus);
    rolle->setWidgetResizable(true);
    delete l->replaceWidget(inhalt, rolle);
    l->setAlignment(rolle, {});
    rolle->setWidget(inhalt);
    // The field with the focus comes into view whole, however it got there
    // (Tab, the window's own choice when it opens). Qt's ensureWidgetVisible
    // shows only a list's current row, or its top corner without one.
    QObject::connect(qApp, &QApplication::focusChanged, rolle, [rolle](QWidget*, QWidget* neu) {
        if (!neu || !rolle->widget() || !rolle->widget()->isAncestorOf(neu))
            return;
        const QRect r(neu->mapTo(rolle->widget(), QPoint(0, 0)), neu->size());
        rolle->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
    });
    // A fixed content area made the window fixed; now the window may be smaller.
    l->setSizeConstraint(QLayout::SetDefaultConstraint);
    f->setMinimumSize(0, 0);
    f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    l->activate();
    return true;
}
} // namespace

QRect verfuegbar()
{
    if (vorgabe().isValid())
        return vorgabe();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

void setVerfuegbar(const QRect& bereich)
{
    vorgabe() = bereich;
}

QMargins rahmen(const QWidget* fenster)
{
    // A platform that draws no frames (offscreen) gets the estimate throughout.
    if (const QMargins m = gezeichneterRahmen(fenster); !m.isNull())
        return m;
    // The window manager gives a resizable window other borders than a fixed
    // one: a window of the same kind first, else any (its title bar at least).
    const auto fest = [](const QWidget* w) { return w->minimumSize() == w->maximumSize(); };
    for (const bool gleicheArt : {true, false})
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != fenster && w->isVisible() && w->isWindow() && (!gleicheArt || fest(w) == fest(fenster))) {
                const QMargins m = gezeichneterRahmen(w);
                if (!m.isNull())
                    return m;
            }
    const int kante = 1;
    return {kante, fenster->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, fenster) + kante, kante, kante};
}

QPoint imBereich(const QRect& r, const QRect& b)
{
    QPoint p = r.topLeft();
    if (r.right() > b.right())
        p.rx() -= r.right() - b.right();
    if (r.bottom() > b.bottom())
        p.ry() -= r.bottom() - b.bottom();
    p.setX(std::max(p.x(), b.left()));
    p.setY(std::max(p.y(), b.top()));
    return p;
}

QScrollArea* rollbereich(const QWidget* fenster)
{
    return fenster ? fenster->findChild<QScrollArea*>(kRollbereich, Qt::FindDirectChildrenOnly) : nullptr;
}

void einpassen(QWidget* f, QPoint lage)
{
    if (!f)
        return;
    const QRect bereich = verfuegbar();
    if (bereich.isEmpty()) {
        f->move(lage);
        return;
    }
    const QMargins m = rahmen(f);
    if (gezeichneterRahmen(f).isNull()) {
        if (auto* n = f->findChild<QObject*>(QStringLiteral("Nachpassen"), Qt::FindDirectChildrenOnly))
            static_cast<Nachpassen*>(n)->setAngenommen(m);
        else
            new Nachpassen(f, m);
    }
    const QSize platz = bereich.marginsRemoved(m).size();
    QLayout* l = f->layout();
    if (l)
        l->activate();
    QSize soll = f->size();
    const QSize mindest = f->minimumSize();
    if ((mindest.width() > platz.width() || mindest.height() > platz.height()) && !rollbereich(f))
        rollbar(f);
    if (QScrollArea* rolle = rollbereich(f); rolle && rolle->widget()) {
        // As large as the content needs, with the scroll bars it needs
        // beside it, as far as the area allows.
        const QSize inhalt = rolle->widget()->minimumSize();
        const int leiste = rolle->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rolle);
        const int menue = l && l->menuBar() ? l->menuBar()->sizeHint().height() : 0;
        const QSize innen = platz - QSize(0, menue);
        bool senkrecht = inhalt.height() > innen.height();
        const bool waagerecht = inhalt.width() + (senkrecht ? leiste : 0) > innen.width();
        senkrecht = senkrecht || (waagerecht && inhalt.height() + leiste > innen.height());
        soll = soll.expandedTo(inhalt + QSize(senkrecht ? leiste : 0, menue + (waagerecht ? leiste : 0)));
    }
    f->resize(soll.boundedTo(platz));
    f->move(imBereich(QRect(lage, f->size().grownBy(m)), bereich));
}

void einpassen(QWidget* fenster)
{
    if (fenster)
        einpassen(fenster, fenster->pos());
}

void zentrieren(QWidget* fenster)
{
    if (!fenster)
        return;
    einpassen(fenster);
    einpassen(fenster, DateiverwaltungUa::mittelpunktLage(verfuegbar(), fenster->size().grownBy(rahmen(fenster))));
}

QPoint unterDerMitte(const QRect& bereich, QSize fenster)
{
    const double left = bereich.width() / 2.0 - fenster.width() / 2.0;
    const double top = bereich.height() / 2.0 - fenster.height() / 2.0 + 30;
    return {bereich.x() + int(left), bereich.y() + int(top)};
}

void unterDerMitte(QWidget* fenster)
{
    if (!fenster)
        return;
    einpassen(fenster);
    einpassen(fenster, unterDerMitte(verfuegbar(), fenster->size()));
}

void ueberFenster(QWidget* fenster, const QWidget* darunter)
{
    if (!fenster)
        return;
    if (!darunter || !darunter->isVisible()) {
        zentrieren(fenster);
        return;
    }
    einpassen(fenster);
    const QRect d = darunter->frameGeometry();
    const QSize aussen = fenster->size().grownBy(rahmen(fenster));
    einpassen(fenster, d.center() - QPoint(aussen.width() / 2, aussen.height() / 2));
}
} // namespace Bildschirm
