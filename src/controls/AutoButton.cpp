/*
 * Runs a picture button: a window-free state machine decides face, caption weight and events, and
 * the widget drives it from Qt events. Mouse and key handling calls syncIn() to copy size and
 * enabled state in, then press(), drag() or release(), then syncOut() to copy face and caption
 * weight back. Events raised midway reach onEvent(), which emits the signals while the state
 * machine is still in its step. Open() builds the faces once, and from then on m_backdrop holds
 * the picture being shown.
 */
#include "controls/AutoButton.h"

#include "controls/Tastknopf.h"

#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

// ---- state machine ----

void AutoButtonState::emitEvent(AutoButtonEvent e)
{
    if (raise)
        raise(e);
}

void AutoButtonState::open(bool hasBackdrop)
{
    // Without a picture the face keeps its value and hasFaces stops press(), drag() and
    // paintIcon() early; Open is raised in either case.
    hasFaces = hasBackdrop;
    if (hasBackdrop)
        face = enabled ? AutoButtonFace::Normal : AutoButtonFace::Disabled;
    emitEvent(AutoButtonEvent::Open);
}

bool AutoButtonState::press()
{
    if (Toggle)
        toggleOn = !toggleOn;
    // Without a picture there is no face to press.
    if (!hasFaces)
        return false;
    // A toggle going on leaves here as Pressed. The next press finds it so and takes the path
    // below, which raises MouseUp itself and returns false, as no release will follow.
    if (face == AutoButtonFace::Normal) {
        captionBold = true;
        face = AutoButtonFace::Pressed;
        emitEvent(AutoButtonEvent::MouseDown);
        return true;
    }
    if (!Toggle)
        return false;
    // A toggle button that was on is switched off by the press itself.
    captionBold = false;
    face = AutoButtonFace::Normal;
    emitEvent(AutoButtonEvent::MouseDown);
    emitEvent(AutoButtonEvent::MouseUp);
    return false;
}

// Undoes a held press once the pointer is off the button: dragOutside makes release() skip
// MouseUp, and a toggle is off again. A second call within one drag() changes nothing further.
void AutoButtonState::letGo()
{
    captionBold = false;
    face = AutoButtonFace::Normal;
    dragOutside = true;
    toggleOn = false;
}

void AutoButtonState::drag(int x, int y)
{
    if (!hasFaces)
        return;
    // The edges belong to neither test: at width 26 and with y inside, x = 27 lets go, x = 1 to 25
    // presses again, and x = 0 or 26 leaves the face as it was.
    if (face == AutoButtonFace::Pressed) {
        if (x < 0 || x > width)
            letGo();
        if (y < 0 || y > height)
            letGo();
    }
    if (face == AutoButtonFace::Normal && inside(x, y)) {
        captionBold = true;
        face = AutoButtonFace::Pressed;
        dragOutside = false;
        toggleOn = true;
    }
}

void AutoButtonState::release(int x, int y)
{
    if (inside(x, y)) {
        // The face rests before Action goes out, so a handler already sees the button up; a toggle
        // keeps its pressed face.
        if (enabled && !Toggle) {
            face = AutoButtonFace::Normal;
            captionBold = false;
        }
        emitEvent(AutoButtonEvent::Action);
    }
    if (dragOutside)
        dragOutside = false;
    else
        emitEvent(AutoButtonEvent::MouseUp);
    // Comes after the events because a handler may have disabled the button: onEvent() has updated
    // enabled by now, and the face becomes Disabled instead of Normal. A toggle that is on keeps
    // Pressed and its bold caption.
    paintIcon();
    if (face != AutoButtonFace::Pressed)
        captionBold = false;
}

void AutoButtonState::paintIcon()
{
    if (!hasFaces)
        return;
    if (!Toggle || !toggleOn)
        face = enabled ? AutoButtonFace::Normal : AutoButtonFace::Disabled;
}

// ---- faces ----

namespace {
constexpr QRgb kWhite = 0xffffffff;

// Exact match only: 0xfffefefe is not white and stays visible.
bool isWhite(QRgb p)
{
    return qAlpha(p) == 255 && (p & 0xffffff) == 0xffffff;
}

// The source drawn at its own size onto a white picture of the given size.
QImage onWhite(const QImage& source, QSize size)
{
    // No scaling: a larger source is cut off, a smaller one gets white edges, which the callers
    // turn transparent.
    QImage img(size, QImage::Format_ARGB32);
    img.fill(kWhite);
    QPainter p(&img);
    p.drawImage(0, 0, source);
    return img;
}
} // namespace

namespace AutoButtonFaces {
QImage normal(const QImage& source)
{
    // ARGB32 gives one QRgb per pixel, which the cast of each scan line below relies on. The
    // picture keeps the source's size, not the button's.
    QImage img = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (isWhite(line[x]))
                line[x] = 0;
    }
    return img;
}

QImage disabled(const QImage& source, QSize size)
{
    QImage img = onWhite(source, size);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            line[x] = isWhite(p) ? 0 : qRgba(qRed(p), qGreen(p), qBlue(p), 130);
        }
    }
    return img;
}

QImage pressed(const QImage& source, QSize size)
{
    QImage img = onWhite(source, size);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            if (isWhite(p)) {
                line[x] = 0;
                continue;
            }
            float h, s, v;
            QColor(p).getHsvF(&h, &s, &v);
            // Grey 128 has value 0.502, so it becomes 0.302, or grey 77; a value of 0.2 or less
            // turns black.
            QColor c = QColor::fromHsvF(h, s, qMax(0.0f, v - 0.2f));
            line[x] = c.rgb();
        }
    }
    return img;
}
} // namespace AutoButtonFaces

// ---- widget ----

AutoButton::AutoButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    m_state.raise = [this](AutoButtonEvent e) { onEvent(e); };
}

QSize AutoButton::sizeHint() const
{
    return m_backdrop.isNull() ? QSize(26, 26) : m_backdrop.size();
}

void AutoButton::setBackdrop(const QPixmap& picture)
{
    m_backdrop = picture;
    // After opening, a picture is matched by cacheKey, which copies of a QPixmap share: handing
    // back one of the built faces moves the state to it. A foreign picture becomes Other, which
    // syncOut() leaves in place and a non-toggle press() refuses.
    if (m_opened && m_state.hasFaces) {
        const qint64 key = picture.cacheKey();
        if (key == m_enabledIcon.cacheKey())
            m_state.face = AutoButtonFace::Normal;
        else if (key == m_pressedIcon.cacheKey())
            m_state.face = AutoButtonFace::Pressed;
        else if (key == m_disabledIcon.cacheKey())
            m_state.face = AutoButtonFace::Disabled;
        else
            m_state.face = AutoButtonFace::Other;
    }
    update();
}

QPixmap AutoButton::makeDisabledIcon(const QPixmap& source) const
{
    return QPixmap::fromImage(AutoButtonFaces::disabled(source.toImage(), size()));
}

QPixmap AutoButton::makePressedIcon(const QPixmap& source) const
{
    return QPixmap::fromImage(AutoButtonFaces::pressed(source.toImage(), size()));
}

void AutoButton::Open()
{
    if (m_opened)
        return;
    // Set before anything is raised, so a handler of open() that calls Open() again returns at
    // once.
    m_opened = true;
    syncIn();
    const bool has = !m_backdrop.isNull();
    if (has) {
        m_enabledIcon = QPixmap::fromImage(AutoButtonFaces::normal(m_backdrop.toImage()));
        // These two take the button's size at this moment; a later resize does not rebuild them.
        m_disabledIcon = makeDisabledIcon(m_backdrop);
        m_pressedIcon = makePressedIcon(m_backdrop);
    }
    m_state.open(has);
    syncOut();
}

void AutoButton::paintIcon()
{
    syncIn();
    m_state.paintIcon();
    syncOut();
}

void AutoButton::syncIn()
{
    m_state.enabled = isEnabled();
    m_state.width = width();
    m_state.height = height();
    m_state.hasCaption = m_myText != nullptr;
}

void AutoButton::syncOut()
{
    switch (m_state.face) {
    case AutoButtonFace::Normal:
        m_backdrop = m_enabledIcon;
        break;
    case AutoButtonFace::Pressed:
        m_backdrop = m_pressedIcon;
        break;
    case AutoButtonFace::Disabled:
        m_backdrop = m_disabledIcon;
        break;
    default:
        break;
    }
    if (m_myText && m_myText->font().bold() != m_state.captionBold) {
        QFont f = m_myText->font();
        f.setBold(m_state.captionBold);
        m_myText->setFont(f);
        m_myText->update();
    }
    update();
}

void AutoButton::onEvent(AutoButtonEvent e)
{
    // Show the state reached so far before a handler runs; it may change Enabled.
    syncOut();
    switch (e) {
    case AutoButtonEvent::Open:
        emit open();
        break;
    case AutoButtonEvent::Action:
        emit Action();
        break;
    case AutoButtonEvent::MouseDown:
        emit MouseDown();
        break;
    case AutoButtonEvent::MouseUp:
        emit MouseUp();
        break;
    }
    m_state.enabled = isEnabled();
}

void AutoButton::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // A window switches the button on and off: the face follows at once, and
    // a button enabled again takes presses.
    if (e->type() == QEvent::EnabledChange && m_opened && m_state.face != AutoButtonFace::Pressed)
        paintIcon();
}

void AutoButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_backdrop.isNull()) {
        if (hasFocus())
            Tastknopf::ring(p, this);
        return;
    }
    p.drawPixmap(0, 0, m_backdrop);
    if (hasFocus())
        Tastknopf::ring(p, this);
}

void AutoButton::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Open();
}

void AutoButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    Open();
    syncIn();
    m_pressTaken = m_state.press();
    syncOut();
    e->setAccepted(m_pressTaken);
}

void AutoButton::mouseMoveEvent(QMouseEvent* e)
{
    // Only a taken press brings drags and its release.
    if (!m_pressTaken || !(e->buttons() & Qt::LeftButton))
        return;
    syncIn();
    // Rounding down keeps a point just left of the button outside: -0.5 becomes -1, where a cast
    // to int would give 0, which does not let go.
    const QPointF pos = e->position();
    m_state.drag(qFloor(pos.x()), qFloor(pos.y()));
    syncOut();
}

void AutoButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_pressTaken || e->button() != Qt::LeftButton)
        return;
    m_pressTaken = false;
    syncIn();
    const QPointF pos = e->position();
    m_state.release(qFloor(pos.x()), qFloor(pos.y()));
    syncOut();
}

// ---- keyboard: the same press and release as a click in the middle ----

bool AutoButton::drueckeMitte()
{
    Open();
    syncIn();
    m_pressTaken = m_state.press();
    syncOut();
    return m_pressTaken;
}

// Inside, release() raises Action and MouseUp. The point (-1, -1) fails inside(), so Action is
// left out, while MouseUp still comes as long as no drag has set dragOutside.
void AutoButton::lasseLos(bool innen)
{
    if (!m_pressTaken)
        return;
    m_pressTaken = false;
    syncIn();
    if (innen)
        m_state.release(width() / 2, height() / 2);
    else
        m_state.release(-1, -1);
    syncOut();
}

void AutoButton::keyPressEvent(QKeyEvent* e)
{
    if (!Tastknopf::istDrucktaste(e) || m_pressTaken) {
        // A held Space repeats nothing.
        if (e->isAutoRepeat() && m_tasteGedrueckt)
            return;
        QWidget::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Space) {
        // False when nothing is held, as when a toggle was just switched off; the release of Space
        // then goes to the base class.
        m_tasteGedrueckt = drueckeMitte();
        return;
    }
    if (drueckeMitte())
        lasseLos(true);
}

void AutoButton::keyReleaseEvent(QKeyEvent* e)
{
    // A held key may send auto-repeat releases; without this check the first would end the press
    // early.
    if (e->key() != Qt::Key_Space || e->isAutoRepeat() || !m_tasteGedrueckt) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    m_tasteGedrueckt = false;
    lasseLos(true);
}

void AutoButton::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void AutoButton::focusOutEvent(QFocusEvent* e)
{
    // Space still held when the focus goes: let go outside, as a drag off the button.
    if (m_tasteGedrueckt) {
        m_tasteGedrueckt = false;
        lasseLos(false);
    }
    QWidget::focusOutEvent(e);
    update();
}
