#pragma once
#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// The print margin pair of the windows that print a class table: the fields
// "RandOben2" and "RandLinks2" with their help tag and their green captions.
// zeigen() puts Druck::RaOb and Druck::RaLi into them; from then on every
// edit writes the field's number back at once (0 when it holds none). The
// window places the four controls itself.
class RandFelder : public QObject {
    Q_OBJECT
public:
    // Captions such as "Rand oben" and "links", bold, green, 11 pixels, aligned
    // as given and wrapped over several lines where their place needs it.
    RandFelder(QWidget* parent, const QString& obenText, const QString& linksText, Qt::Alignment ausrichtung);

    QLineEdit* oben() const { return m_oben; }
    QLineEdit* links() const { return m_links; }
    QLabel* obenText() const { return m_obenText; }
    QLabel* linksText() const { return m_linksText; }

    // Shows the stored margins, the top one first.
    void zeigen();

private:
    QLineEdit* m_oben;
    QLineEdit* m_links;
    QLabel* m_obenText;
    QLabel* m_linksText;
};
