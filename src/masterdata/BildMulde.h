#pragma once
#include <QFrame>
#include <QImage>

class QMimeData;

// A picture well: takes a dropped picture or picture file (the types of
// SchuelerBild) and shows its thumbnail. A picture it cannot read or that is
// refused (too large) leaves it as it was, and a message says why.
class BildMulde : public QFrame {
    Q_OBJECT
public:
    explicit BildMulde(QWidget* parent = nullptr);
    const QImage& bild() const { return m_bild; }
    void setBild(const QImage& bild);
    // What a drop of these data does: true when the well took their picture
    // (it then holds its thumbnail); false, the well unchanged, otherwise.
    bool nimm(const QMimeData* daten);
    static bool nimmtAn(const QMimeData* daten);

signals:
    // A dropped picture was taken: the well holds a picture not saved yet.
    void genommen();

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QImage m_bild;
};
