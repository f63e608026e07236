/*
 * Keeps a preview page as an ordered list of pieces, each either a run of recorded painter
 * commands or one picture with its rectangles and transform. maler() opens a recording when needed
 * and bild() closes it before adding a picture, so playing the pieces in turn keeps the drawing
 * order. raster() plays them onto a white image.
 */
#include "printing/Vorschauseite.h"

#include <QPainter>

namespace Druck {

Vorschauseite::Daten::~Daten()
{
    // The painter must end before the recording it writes to is destroyed.
    if (maler)
        maler->end();
}

Vorschauseite::Vorschauseite(QSize groesse) : m_d(std::make_shared<Daten>())
{
    m_d->groesse = groesse;
}

QPainter* Vorschauseite::maler()
{
    if (!m_d)
        return nullptr;
    if (!m_d->maler) {
        // A painter on a recording starts it anew, so each opening records
        // into a piece of its own.
        m_d->stuecke.append(Stueck());
        auto p = std::make_unique<QPainter>();
        if (!p->begin(&m_d->stuecke.last().befehle)) {
            m_d->stuecke.removeLast();
            return nullptr;
        }
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::TextAntialiasing);
        m_d->maler = std::move(p);
    }
    return m_d->maler.get();
}

void Vorschauseite::bild(const QImage& pic, const QRectF& ziel, const QRectF& quelle)
{
    if (!m_d || pic.isNull())
        return;
    QTransform lage;
    // Read before beenden(), which destroys the painter and its transform with it.
    if (m_d->maler)
        lage = m_d->maler->worldTransform();
    // The open painter points into the last piece, and appending may move the pieces in memory.
    beenden();
    Stueck s;
    s.bild = pic;
    s.ziel = ziel;
    s.quelle = quelle;
    s.lage = lage;
    m_d->stuecke.append(std::move(s));
}

void Vorschauseite::beenden()
{
    if (m_d && m_d->maler) {
        m_d->maler->end();
        m_d->maler.reset();
    }
}

void Vorschauseite::abspielen(QPainter& p) const
{
    if (!m_d)
        return;
    // Played while the report still draws: what is recorded so far counts.
    if (m_d->maler) {
        m_d->maler->end();
        m_d->maler.reset();
    }
    for (const Stueck& s : std::as_const(m_d->stuecke)) {
        p.save();
        if (s.bild.isNull()) {
            p.drawPicture(QPointF(0, 0), s.befehle);
        } else {
            // The stored transform is combined with that of the target, so the scale set by
            // raster() still applies.
            p.setWorldTransform(s.lage, true);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(s.ziel, s.bild, s.quelle);
        }
        p.restore();
    }
}

QImage Vorschauseite::raster(double f) const
{
    // Written this way round, the test also turns away a factor that is not a number.
    if (!m_d || !(f > 0))
        return QImage();
    const QSize s(int(f * width()), int(f * height()));
    if (s.isEmpty())
        return QImage();
    QImage img(s, QImage::Format_RGB32);
    if (img.isNull())
        return img;
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(f, f);
    abspielen(p);
    p.end();
    return img;
}

} // namespace Druck
