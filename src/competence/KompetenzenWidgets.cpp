/*
 * Paints and drives the area lists and overall-level balls of the competence windows and builds
 * the controls both windows share. Lists and balls only read the window's grid and marks through
 * pointers: a click or key emits a signal and changes no mark here, so whoever changes a mark must
 * also ask for a repaint. Painting, hit testing and the focus ring take their cells from zelle(),
 * whose row height follows the widget's height. The builders place widgets through ui::Placement;
 * the arrays of lists and splitters they return, like those splitterOeffnen() takes, run from 1 to
 * 4 with slot 0 unused.
 */
#include "competence/KompetenzenWidgets.h"

#include "controls/Tastknopf.h"

#include "controls/SelectCellLB.h"
#include "controls/Zeilenhoehe.h"
#include "controls/imSplitter.h"
#include "shared/Bilder.h"
#include "ui/Factories.h"
#include "ui/ListControls.h"
#include "ui/Placement.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

// The index counts from 1, since text() derives the grid positions from it. Raster and stand are
// kept as bare pointers and read at each paint, so both must outlive the list.
KompetenzListe::KompetenzListe(int index, const KompetenzRaster* raster, const KompetenzStand* stand, QWidget* parent)
    : QWidget(parent), m_index(index), m_raster(raster), m_stand(stand)
{
    setObjectName(QStringLiteral("Libo%1").arg(index));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setFocusPolicy(Qt::TabFocus);
    // Its header and eight rows, the first thing to give way on a low screen.
    setMinimumHeight(9 * kMindestZeile);
}

// Integer share of a ninth of the height, held between 56 and 65: the laid-out 585 pixels give 65,
// 540 give 60, and anything under 504 stays at 56. It never reaches 0, so zelleBei() can divide by
// it.
int KompetenzListe::zeilenHoehe() const
{
    return std::clamp(height() / 9, kMindestZeile, kZeilenHoehe);
}

// Row 0 is the heading and column 0 the text. A widget narrower than the text column leaves the
// level columns with width 0.
QRect KompetenzListe::zelle(int zeile, int spalte) const
{
    const int rest = qMax(0, width() - kTextBreite);
    const int h = zeilenHoehe();
    const int y = zeile * h;
    if (spalte == 0)
        return QRect(0, y, qMin(kTextBreite, width()), h);
    // Both edges are rounded from the same formula, so a column ends exactly where the next begins
    // and no pixel is lost. At 283 wide, 83 pixels remain and the edges fall at 200, 216, 233,
    // 249, 266 and 283.
    const int x0 = kTextBreite + rest * (spalte - 1) / 5;
    const int x1 = kTextBreite + rest * spalte / 5;
    return QRect(x0, y, x1 - x0, h);
}

// zeile and spalte are only meaningful after true; a miss may leave them changed, for instance
// spalte at 6.
bool KompetenzListe::zelleBei(QPoint p, int& zeile, int& spalte) const
{
    // Negative points must go first: -5 / 65 is 0 in integer division and would pass for the
    // heading row.
    if (!m_stand->listenBereit || p.x() < 0 || p.y() < 0 || p.x() >= width())
        return false;
    zeile = p.y() / zeilenHoehe();
    if (zeile > 8)
        return false;
    for (spalte = 0; spalte <= 5; ++spalte)
        if (zelle(zeile, spalte).contains(p))
            return true;
    return false;
}

// Fills the cell and, in the heading row, adds the level picture. The painter must come without a
// brush, because the drawRect below would fill the cell with it.
void KompetenzListe::hintergrund(QPainter& p, QRect r, int zeile, int spalte)
{
    QColor farbe;
    const QPixmap* bild = nullptr;
    if (zeile == 0 && spalte == 0) {
        farbe = QColor(0xFF, 0xFA, 0xEA);
    } else if (zeile == 0) {
        farbe = QColor(0xE5, 0xFC, 0xFF);
        const QPixmap* (*koepfe[])() = {Bilder::minusminusminiMini, Bilder::minusminiMini, Bilder::ominiMini,
                                        Bilder::plusminiMini, Bilder::plusPlusminiMini};
        // Column 0 of the heading was handled above, so spalte is 1 to 5 here and the index 0 to
        // 4.
        bild = koepfe[spalte - 1]();
    } else if (spalte == 0) {
        farbe = QColor(0xFF, 0xE5, 0xE2);
    } else {
        farbe = Qt::white;
    }
    p.fillRect(r.adjusted(1, 1, -1, -1), farbe);
    p.setPen(farbe);
    // An outline reaches one pixel further right and down than the fill, so the colour runs to the
    // cell's far edges while its left and top pixel stay free.
    p.drawRect(r.adjusted(1, 1, -1, -1));
    if (bild)
        p.drawPixmap(r.topLeft() + QPoint(4, kBildOben), *bild);
}

QList<int> KompetenzListe::kopfBasislinien(const QFontMetrics& fm, int zeilen)
{
    if (zeilen <= 1)
        return {16};
    // The last line ends a pixel above the picture; the lines as close as the
    // font allows, at most a line apart.
    const int letzte = kBildOben - 1;
    // With two lines, an ascent of 11 and a line spacing of 14, the last baseline is 23 and the
    // distance min(14, 12) = 12, giving baselines 11 and 23: the first line just touches the
    // cell's top. The lower bound of 1 keeps the lines in order when the font is taller than the
    // room.
    const int abstand = std::min(fm.lineSpacing(), std::max(1, (letzte - fm.ascent()) / (zeilen - 1)));
    QList<int> b;
    for (int i = zeilen - 1; i >= 0; --i)
        b << letzte - i * abstand;
    return b;
}

// Writes the cell's text or mark over the background. It leaves pen and brush changed and may draw
// past the cell, so the caller sets the clip and restores the painter.
void KompetenzListe::text(QPainter& p, QRect r, int zeile, int spalte)
{
    const QFontMetrics fm(font());
    // y of the spec is the first line's baseline; Qt places text by its top.
    auto zeichne = [&](int x, int basis, int breite, const QString& s, bool umbrechen,
                       Qt::Alignment quer = Qt::AlignLeft) {
        // The baseline minus the ascent gives the top edge Qt wants. fm has to measure the font
        // the painter draws with, here the widget's own.
        const QRect box(r.x() + x, r.y() + basis - fm.ascent(), breite, r.bottom() - (r.y() + basis - fm.ascent()));
        QString zeilen = s; // the grid reader keeps CR as its line end
        zeilen.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        p.drawText(box, quer | Qt::AlignTop | (umbrechen ? Qt::TextWordWrap : 0), zeilen);
    };
    p.setPen(Qt::black);
    const int k = m_index;
    if (zeile == 0) {
        if (spalte == 0) {
            // The title cell also gets the area's first competence text, number 8 * (k - 1) + 1,
            // which is 9 for the second area.
            const QString t =
                KompetenzText::titelZelle(m_raster->KompetenzTitel.value(k), m_raster->KompetenzAnrede.value(k),
                                          m_raster->kompetenz.value(8 * (k - 1) + 1));
            if (!t.isEmpty())
                zeichne(2, 16, 198, t, true);
        } else {
            // A two-line heading ("-" over "-") stands above the level picture
            // at y 24 rather than running into it, centred: at the column's
            // edge the grid line would cut a "-".
            const QStringList zeilen = KompetenzText::stufenKopf(spalte).split(QLatin1Char('\n'));
            const QList<int> basis = kopfBasislinien(fm, int(zeilen.size()));
            for (qsizetype i = 0; i < zeilen.size(); ++i)
                zeichne(0, basis.value(i), r.width(), zeilen[i], false, Qt::AlignHCenter);
        }
        return;
    }
    if (spalte == 0) {
        // The competences of all areas stand in one row of numbers, eight to an area: row 3 of
        // area 2 is 11, row 8 of area 4 is 32.
        const QString t = KompetenzText::bereinigt(m_raster->kompetenz.value(zeile + 8 * (k - 1)));
        zeichne(2, 14, 198, t, true);
        return;
    }
    // Without the picture a drawn ball takes its place; 2 + 14 pixels just fit the narrowest
    // laid-out column of 16.
    if (m_stand->markiert(k, zeile, spalte)) {
        if (const QPixmap* kugel = Bilder::Kugelblau11()) {
            p.drawPixmap(r.topLeft() + QPoint(0, 10), *kugel);
        } else {
            p.setBrush(QColor(0x20, 0x50, 0xD0));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRect(r.topLeft() + QPoint(2, 12), QSize(14, 14)));
        }
    }
}

void KompetenzListe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Until the lists are ready the widget stays plain white, and mouse and keys are refused by
    // the same flag.
    if (!m_stand->listenBereit)
        return;
    for (int z = 0; z <= 8; ++z) {
        for (int s = 0; s <= 5; ++s) {
            const QRect r = zelle(z, s);
            hintergrund(p, r, z, s);
            // The clip keeps long texts out of the neighbouring cells. Restoring also drops the
            // ball's brush, which would otherwise fill the next cell's background outline.
            p.save();
            p.setClipRect(r);
            text(p, r, z, s);
            p.restore();
        }
    }
    // Thin dotted grid lines both ways.
    p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DotLine));
    const int h = zeilenHoehe();
    for (int z = 1; z <= 9; ++z)
        p.drawLine(0, z * h - 1, width(), z * h - 1);
    for (int s = 1; s <= 5; ++s)
        p.drawLine(zelle(0, s).left(), 0, zelle(0, s).left(), 9 * h);
    // Painted last, so that neither cells nor grid lines cover the ring.
    if (hasFocus())
        Tastknopf::ring(p, this, zelle(m_zeile, m_spalte));
}

void KompetenzListe::keyPressEvent(QKeyEvent* e)
{
    // Keypad keys carry a modifier of their own and still count; with Shift, Ctrl or Alt the key
    // goes to the base class.
    if (!m_stand->listenBereit || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (Tastknopf::istDrucktaste(e)) {
        emit CellClick(m_zeile, m_spalte);
        return;
    }
    // Only the level cells are marked: rows 1 to 8, columns 1 to 5.
    int zeile = m_zeile, spalte = m_spalte;
    switch (e->key()) {
    // At the edge the cell stays put instead of wrapping: Up in row 1 remains in row 1. Moving
    // only repaints the ring and emits nothing.
    case Qt::Key_Up:
        zeile = std::max(1, zeile - 1);
        break;
    case Qt::Key_Down:
        zeile = std::min(8, zeile + 1);
        break;
    case Qt::Key_Left:
        spalte = std::max(1, spalte - 1);
        break;
    case Qt::Key_Right:
        spalte = std::min(5, spalte + 1);
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    m_zeile = zeile;
    m_spalte = spalte;
    update();
}

// The ring is painted only with the focus, so gaining or losing it calls for a repaint.
void KompetenzListe::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void KompetenzListe::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

void KompetenzListe::mousePressEvent(QMouseEvent* e)
{
    int zeile = 0, spalte = 0;
    if (!zelleBei(e->position().toPoint(), zeile, spalte))
        return;
    // The keyboard goes on from the cell clicked.
    if (zeile >= 1 && spalte >= 1) {
        m_zeile = zeile;
        m_spalte = spalte;
    }
    // Heading and text cells are reported too, with row or column 0, so a receiver has to tell
    // them from level cells. The keyboard cell above takes level cells only and so stays within 1
    // to 8 and 1 to 5.
    emit CellClick(zeile, spalte);
}

// Keyboard and mouse end in the same MouseDown signal, so a receiver need not tell them apart.
// bereich and index go unchecked into stand's ball table when painting.
KugelFeld::KugelFeld(int bereich, int index, const KompetenzStand* stand, QWidget* parent)
    : QWidget(parent), m_bereich(bereich), m_index(index), m_stand(stand)
{
    setObjectName(QStringLiteral("Gesmt%1_%2").arg(bereich).arg(index));
    Tastknopf::tastbar(this, [this] {
        emit MouseDown(m_bereich, m_index);
        return true;
    });
}

void KugelFeld::paintEvent(QPaintEvent*)
{
    const Kugel k = m_stand->kugel[m_bereich][m_index];
    // No ball means nothing is painted, and the background shows through.
    if (k == Kugel::Keine)
        return;
    QPainter p(this);
    const QPixmap* bild = k == Kugel::Rot ? Bilder::Kugelrot1() : Bilder::Kugelweiss3();
    if (bild) {
        // The pictures are 16 pixels, the places 14: drawn into the place, not cut.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), *bild);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(k == Kugel::Rot ? QColor(0xD0, 0x10, 0x10) : QColor(Qt::white));
    // In a 14 pixel place the outline runs from pixel 1 to 12, which leaves a free pixel all round
    // for the smoothed edge.
    p.drawEllipse(rect().adjusted(1, 1, -2, -2));
}

void KugelFeld::mousePressEvent(QMouseEvent*)
{
    emit MouseDown(m_bereich, m_index);
}

// A number outside 1 to 4 does nothing. The bars stand in the order 1, 3, 2, 4 from left to right,
// so the cases follow position, not number.
void splitterOeffnen(const BereichStapel& stapel, int n)
{
    if (n < 1 || n > 4)
        return;
    const auto& l = stapel.libo;
    const auto& sp = stapel.splitter;
    imSplitter* s = sp[n];
    auto nachher = [s](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws)
            s->AddControlNoResize(w, false);
    };
    switch (n) {
    // Bar 1 is the leftmost, so the three other lists and bars all go along with it.
    case 1:
        s->AddControl(l[1], true);
        nachher({l[2], l[3], sp[2], l[4], sp[3], sp[4], stapel.unten});
        break;
    // Bar 3 stands between lists 2 and 3; bars 2 and 4 lie beyond it and move, bar 1 does not.
    case 3:
        s->AddControl(l[2], true);
        nachher({l[3], l[4], sp[2], sp[4], stapel.unten});
        break;
    // Bar 2 stands between lists 3 and 4, leaving only list 4 and bar 4 beyond it.
    case 2:
        s->AddControl(l[3], true);
        nachher({l[4], sp[4], stapel.unten});
        break;
    case 4:
        s->AddControl(l[4], true);
        nachher({stapel.unten});
        break;
    }
}

namespace KompetenzFenster {
QSize mindestInhalt(const ui::Placement& p, int breite)
{
    return {breite, p.mindestgroesse().height()};
}

QLabel* kopfzeile(QWidget* inhalt, ui::Placement& p)
{
    const QColor rot(0xD2, 0x06, 0x0B);
    p.place(ui::label(inhalt, QStringLiteral("StaticText111"), QStringLiteral("Kompetenzeinschätzungen:"),
                      {.pixels = 12, .bold = true, .colour = rot}),
            348, 6, 189, 18);
    // The name label starts empty; the caller fills it through the returned pointer.
    return p.place(ui::label(inhalt, QStringLiteral("SchName"), QString(), {.pixels = 13, .bold = true, .colour = rot}),
                   544, 6, 418, 18);
}

std::array<KompetenzListe*, 5> bereichsListen(QWidget* inhalt, ui::Placement& p, int oben,
                                              const KompetenzRaster* raster, const KompetenzStand* stand,
                                              const std::function<void(int, int, int)>& klick)
{
    const int links[5] = {0, 20, 317, 613, 910};
    std::array<KompetenzListe*, 5> listen{};
    for (int b = 1; b <= 4; ++b) {
        // On a low screen the lists give way, so that the bottom band stays in view.
        auto* l = p.place(new KompetenzListe(b, raster, stand, inhalt), links[b], b == 4 ? oben - 1 : oben, 283, 585,
                          kBereichHalt);
        // klick is copied into the connection because the reference may be gone by the first
        // click. With the list as context, the connection ends when the list is destroyed.
        QObject::connect(l, &KompetenzListe::CellClick, l, [klick, b](int z, int s) { klick(b, z, s); });
        listen[b] = l;
    }
    return listen;
}

std::array<imSplitter*, 5> splitterLeisten(QWidget* inhalt, ui::Placement& p, int oben,
                                           const std::function<void(int)>& oeffnen)
{
    // The positions are relative to the lists' top; translated() below moves them down by oben.
    const QRect bars[5] = {{}, {304, 0, 10, 590}, {898, 1, 10, 588}, {602, 2, 10, 587}, {1193, 1, 10, 590}};
    std::array<imSplitter*, 5> leisten{};
    for (int n = 1; n <= 4; ++n) {
        auto* s = p.place(new imSplitter(inhalt), bars[n].translated(0, oben), kBereichHalt);
        s->setObjectName(QStringLiteral("imSplitter%1").arg(n));
        s->setDockBeforeSize(40);
        s->setDockAfterSize(40);
        s->setMinBeforeArea(20);
        s->setMinAfterArea(20);
        s->setDoubleClickAction(1);
        QObject::connect(s, &imSplitter::Open, s, [oeffnen, n] { oeffnen(n); });
        leisten[n] = s;
    }
    return leisten;
}

SelectCellLB* buchstabenLeiste(QWidget* inhalt, ui::Placement& p)
{
    auto* alpha = new SelectCellLB(inhalt);
    alpha->setObjectName(QStringLiteral("Alpha"));
    alpha->setColumnCount(13);
    alpha->horizontalHeader()->hide();
    alpha->verticalHeader()->hide();
    // Thirteen columns in 199 pixels get about 15 each; a larger minimum width would push the last
    // letters out of view, and there is no scroll bar to reach them.
    alpha->horizontalHeader()->setMinimumSectionSize(4);
    alpha->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    alpha->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alpha->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alpha->setEditTriggers(QAbstractItemView::NoEditTriggers);
    alpha->setFont(ui::pixelFont(11, true));
    // A list follows its font: with the layout's 30 pixels the second row
    // would be cut.
    const int rahmen = alpha->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, alpha);
    // The font must be set before this, as the height is measured from it. A height of 36 puts the
    // top at 675 and keeps the bottom at 711; beyond 40 the top stops at 671 and the strip grows
    // downwards.
    const int hoehe = std::max(30, 2 * zeilenHoehe(alpha->font()) + 2 * rahmen);
    return p.place(alpha, 207, std::max(671, 711 - hoehe), 199, hoehe, ui::L | ui::B);
}

QComboBox* rasterWahl(QWidget* inhalt, ui::Placement& p, const QRect& rahmen, const QRect& wahl)
{
    QFrame* rot =
        p.place(ui::filled(inhalt, QStringLiteral("Rectangle2"), QColor(0xDC, 0x3A, 0x3E)), rahmen, ui::L | ui::B);
    // As a child of the frame the box moves along with it and needs no placement of its own.
    auto* popup = new QComboBox(rot);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    popup->setGeometry(wahl);
    return popup;
}

void alsDatumsfeld(QLineEdit* feld)
{
    // Only characters and length are limited: "31.12.2024" just fits in ten, but "99/99" and an
    // empty field pass as well, so whoever reads the field must still check the date. The field
    // owns the validator.
    feld->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]{0,10}")), feld));
}

int ersteAuswahl(const QTreeWidget* liste)
{
    int erste = -1;
    // The selection comes in no promised order, so the smallest index is sought: rows 7, 3 and 5
    // give 3. Items that are not top-level yield -1 and are skipped.
    for (QTreeWidgetItem* it : liste->selectedItems()) {
        const int i = liste->indexOfTopLevelItem(it);
        if (i >= 0 && (erste < 0 || i < erste))
            erste = i;
    }
    return erste;
}

void nurAuswaehlen(QTreeWidget* liste, int schNummer)
{
    // The pupil is found by the number in column 0, and the first match ends the search. Without a
    // match a null item is handed on.
    QTreeWidgetItem* gezeigt = nullptr;
    for (int i = 0; i < liste->topLevelItemCount() && !gezeigt; ++i)
        if (liste->topLevelItem(i)->text(0).toInt() == schNummer)
            gezeigt = liste->topLevelItem(i);
    MenueListboxPopup::zurueckAuf(liste, gezeigt);
}
} // namespace KompetenzFenster
