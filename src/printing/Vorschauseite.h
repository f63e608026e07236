#pragma once
#include <QImage>
#include <QList>
#include <QPicture>
#include <QRectF>
#include <QSize>

#include <memory>

class QPainter;

namespace Druck {

// One preview page: what the report drew on it, kept as drawing commands in
// the preview's pixels (two per point) and rastered only when it is shown, at
// the zoom it is shown at. A page of commands takes some kilobytes where its
// picture would take megabytes. Copies share the page; a default-made page is
// null (it ends the page list).
class Vorschauseite {
public:
    Vorschauseite() = default;
    explicit Vorschauseite(QSize groesse);

    bool isNull() const { return !m_d; }
    QSize size() const { return m_d ? m_d->groesse : QSize(); }
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    bool operator==(const Vorschauseite& o) const { return m_d == o.m_d; }

    // A painter that records onto the page; it stays open until the page is
    // played back or ended, and then the next call opens a new one.
    QPainter* maler();
    // Records a picture drawn into target from the source rectangle (the
    // picture is shared, not copied).
    void bild(const QImage& pic, const QRectF& ziel, const QRectF& quelle);
    // Ends the open painter, if any.
    void beenden();

    // Plays the page on a painter in the page's pixels (no paper drawn).
    void abspielen(QPainter& p) const;
    // The page on white paper at zoom f (1: the preview's pixels); null when
    // f gives no pixels or there is no memory for them.
    QImage raster(double f = 1.0) const;

private:
    // The commands in drawing order: painter recordings and pictures.
    struct Stueck {
        QPicture befehle;
        QImage bild;
        QRectF ziel, quelle;
        QTransform lage; // the painter's transformation when the picture was drawn
    };
    struct Daten {
        QSize groesse;
        QList<Stueck> stuecke;
        std::unique_ptr<QPainter> maler;
        ~Daten();
    };
    std::shared_ptr<Daten> m_d;
};

} // namespace Druck
