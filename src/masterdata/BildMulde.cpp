/*
 * Turns a drag over the frame into a stored thumbnail. While the drag moves, nimmtAn decides
 * whether it is accepted; the drop runs nimm, which checks again, has SchuelerBild make the
 * thumbnail and stores it with setBild for paintEvent to draw. genommen is emitted last, so its
 * receivers already find the new picture in bild().
 */
#include "masterdata/BildMulde.h"

#include "masterdata/SchuelerBild.h"
#include "shared/Bilddatei.h"
#include "shared/Dialogs.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

namespace {
// Only the first item of a drag is used.
QString ersteDatei(const QMimeData* d)
{
    if (!d || !d->hasUrls() || d->urls().isEmpty())
        return {};
    // toLocalFile is empty for a URL that is no local file; the drag is then judged by its picture
    // data instead.
    return d->urls().first().toLocalFile();
}
} // namespace

BildMulde::BildMulde(QWidget* parent) : QFrame(parent)
{
    setAcceptDrops(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void BildMulde::setBild(const QImage& bild)
{
    m_bild = bild;
    update();
}

bool BildMulde::nimmtAn(const QMimeData* d)
{
    const QString datei = ersteDatei(d);
    if (!datei.isEmpty())
        return SchuelerBild::nimmtDatei(datei);
    return DateiverwaltungUa::hatBild(d);
}

bool BildMulde::nimm(const QMimeData* d)
{
    if (!nimmtAn(d))
        return false;
    const QString datei = ersteDatei(d);
    QImage daumen;
    const Ergebnis r = datei.isEmpty() ? SchuelerBild::ausDaten(d, daumen) : SchuelerBild::ausDatei(datei, daumen);
    // A refused picture leaves the one dropped before, which may not be saved yet.
    if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
    // A result of nothing found ends here too, but without a message.
    if (!r.erledigt())
        return false;
    setBild(daumen);
    emit genommen();
    return true;
}

void BildMulde::dragEnterEvent(QDragEnterEvent* e)
{
    if (nimmtAn(e->mimeData()))
        e->acceptProposedAction();
}

void BildMulde::dragMoveEvent(QDragMoveEvent* e)
{
    if (nimmtAn(e->mimeData()))
        e->acceptProposedAction();
}

void BildMulde::dropEvent(QDropEvent* e)
{
    if (nimm(e->mimeData()))
        e->acceptProposedAction();
}

void BildMulde::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (m_bild.isNull())
        return;
    QPainter p(this);
    const QRect r = contentsRect();
    // A picture smaller than the frame is not enlarged but centred: 100 wide in 160 starts 30 from
    // the left.
    const QSize s = m_bild.size().boundedTo(r.size());
    const QRect ziel(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(), s.height());
    p.drawImage(ziel, m_bild);
}
