#include "masterdata/BildMulde.h"

#include "masterdata/SchuelerBild.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"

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
    return d && d->hasImage();
}

bool BildMulde::nimm(const QMimeData* d)
{
    if (!nimmtAn(d))
        return false;
    const QString datei = ersteDatei(d);
    if (datei.isEmpty()) {
        setBild(globalsModule::GetThumbnail(qvariant_cast<QImage>(d->imageData())));
        return true;
    }
    QImage daumen;
    const Ergebnis r = SchuelerBild::ausDatei(datei, daumen);
    setBild(daumen);
    if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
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
    const QSize s = m_bild.size().boundedTo(r.size());
    const QRect ziel(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(), s.height());
    p.drawImage(ziel, m_bild);
}
