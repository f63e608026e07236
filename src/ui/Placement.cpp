#include "ui/Placement.h"

#include <QEvent>

#include <algorithm>
#include <utility>

namespace ui {
namespace {
// One axis: the start and length of a control laid out at (anfang, laenge)
// when the area has grown by d along it.
std::pair<int, int> entlang(int anfang, int laenge, unsigned locks, unsigned vorn, unsigned hinten, int d)
{
    if ((locks & vorn) && (locks & hinten)) {
        if ((locks & NurWachsen) && d < 0)
            return {anfang + d, laenge};
        if ((locks & NurSchrumpfen) && d > 0)
            return {anfang, laenge};
        return {anfang, std::max(0, laenge + d)};
    }
    if (locks & hinten)
        return {anfang + d, laenge};
    return {anfang, laenge};
}
} // namespace

QRect anchored(const QRect& r, unsigned locks, QSize grown)
{
    const auto [x, breite] = entlang(r.left(), r.width(), locks, L, R, grown.width());
    const auto [y, hoehe] = entlang(r.top(), r.height(), locks, T, B, grown.height());
    return QRect(x, y, breite, hoehe);
}

Placement::Placement(QWidget* area, QSize layoutSize) : QObject(area), m_area(area), m_layoutSize(layoutSize)
{
    area->installEventFilter(this);
}

void Placement::add(QWidget* w, const QRect& r, unsigned locks)
{
    m_rows << Row{w, r, locks};
    apply(m_rows.last());
}

void Placement::move(QWidget* w, const QRect& r)
{
    for (Row& row : m_rows)
        if (row.w == w) {
            row.r = r;
            apply(row);
        }
}

QRect Placement::layoutRect(const QWidget* w) const
{
    for (const Row& row : m_rows)
        if (row.w == w)
            return row.r;
    return {};
}

void Placement::apply(const Row& row) const
{
    if (row.w)
        row.w->setGeometry(anchored(row.r, row.locks, m_area->size() - m_layoutSize));
}

void Placement::arrange()
{
    const QSize grown = m_area->size() - m_layoutSize;
    for (const Row& row : std::as_const(m_rows)) {
        if (!row.w || !(row.locks & (R | B)))
            continue;
        // An axis the area's size does not move the control on is left as it
        // is: a splitter may have moved the control along it.
        QRect g = anchored(row.r, row.locks, grown);
        const QRect jetzt = row.w->geometry();
        if (!(row.locks & R)) {
            g.moveLeft(jetzt.left());
            g.setWidth(jetzt.width());
        }
        if (!(row.locks & B)) {
            g.moveTop(jetzt.top());
            g.setHeight(jetzt.height());
        }
        row.w->setGeometry(g);
    }
}

QSize Placement::mindestgroesse(Verborgene verborgene) const
{
    struct Platz {
        QRect r;
        unsigned locks;
        QSize mindest;      // of a control that grows with the area
        bool drinnenQuer;   // inside the area's width in the layout
        bool drinnenLaengs; // inside its height
    };
    QList<Platz> plaetze;
    for (const Row& row : m_rows)
        if (row.w && (verborgene == Verborgene::zaehlen || !row.w->isHidden())) {
            const QSize hinweis = row.w->minimumSizeHint().expandedTo(row.w->minimumSize()).expandedTo(QSize(0, 0));
            plaetze << Platz{row.r, row.locks, hinweis.boundedTo(row.r.size()),
                             row.r.left() >= 0 && row.r.left() + row.r.width() <= m_layoutSize.width(),
                             row.r.top() >= 0 && row.r.top() + row.r.height() <= m_layoutSize.height()};
        }
    // On each axis a control's place depends on that axis's shrinking alone,
    // so two controls overlap exactly when they do on both axes.
    const auto quer = [](const Platz& p, int dx) {
        const QRect g = anchored(p.r, p.locks, QSize(dx, 0));
        return std::pair{g.left(), g.left() + g.width()};
    };
    const auto laengs = [](const Platz& p, int dy) {
        const QRect g = anchored(p.r, p.locks, QSize(0, dy));
        return std::pair{g.top(), g.top() + g.height()};
    };
    const auto ueberdecken = [](std::pair<int, int> a, std::pair<int, int> b) {
        return a.first < b.second && b.first < a.second && a.first < a.second && b.first < b.second;
    };
    // Inside the area (unless the layout itself put it partly outside), and
    // no smaller than it needs.
    const auto passt = [](std::pair<int, int> g, bool warDrinnen, int flaeche, unsigned locks, int mindest,
                          unsigned beide) {
        const bool drinnen = g.first >= 0 && g.second <= flaeche;
        return (drinnen || !warDrinnen) && ((locks & beide) != beide || g.second - g.first >= mindest);
    };
    const int n = int(plaetze.size());
    // Pairs apart in the layout: only those may not come to overlap.
    QList<std::pair<int, int>> paare;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (!plaetze[i].r.intersects(plaetze[j].r))
                paare << std::pair{i, j};

    // Narrower while no pair overlapping in height comes to overlap in width.
    int dx = 0;
    for (; - (dx - 1) < m_layoutSize.width(); --dx) {
        const int d = dx - 1;
        bool gut = std::all_of(plaetze.cbegin(), plaetze.cend(), [&](const Platz& p) {
            return passt(quer(p, d), p.drinnenQuer, m_layoutSize.width() + d, p.locks, p.mindest.width(), L | R);
        });
        for (const auto& [i, j] : paare)
            gut = gut && !(ueberdecken(laengs(plaetze[i], 0), laengs(plaetze[j], 0)) &&
                           ueberdecken(quer(plaetze[i], d), quer(plaetze[j], d)));
        if (!gut)
            break;
    }
    // Lower while no pair that overlaps in width anywhere down to that width
    // comes to overlap in height.
    QList<std::pair<int, int>> nebeneinander;
    for (const auto& [i, j] : paare)
        for (int x = 0; x >= dx; --x)
            if (ueberdecken(quer(plaetze[i], x), quer(plaetze[j], x))) {
                nebeneinander << std::pair{i, j};
                break;
            }
    int dy = 0;
    for (; - (dy - 1) < m_layoutSize.height(); --dy) {
        const int d = dy - 1;
        bool gut = std::all_of(plaetze.cbegin(), plaetze.cend(), [&](const Platz& p) {
            return passt(laengs(p, d), p.drinnenLaengs, m_layoutSize.height() + d, p.locks, p.mindest.height(), T | B);
        });
        for (const auto& [i, j] : nebeneinander)
            gut = gut && !ueberdecken(laengs(plaetze[i], d), laengs(plaetze[j], d));
        if (!gut)
            break;
    }
    return m_layoutSize + QSize(dx, dy);
}

bool Placement::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_area && e->type() == QEvent::Resize)
        arrange();
    return QObject::eventFilter(watched, e);
}
} // namespace ui
