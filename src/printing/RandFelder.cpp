/*
 * Ties two input fields to the global print margins Druck::RaOb and Druck::RaLi. Each change of
 * text is turned into a number by randAusWert() and stored at once, so there is no separate step
 * to accept it. zeigen() goes the other way, and filling the fields sets off the same handlers.
 */
#include "printing/RandFelder.h"

#include "shared/DruckState.h"
#include "shared/Settings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {
QFont schrift(int pixels, bool fett)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setBold(fett);
    return f;
}

QLineEdit* feld(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFont(schrift(11, false));
    e->setToolTip(QStringLiteral("Ein Wert von 3 ergibt etwas mehr als 1 mm."));
    return e;
}

QLabel* beschriftung(QWidget* parent, const QString& name, const QString& text, Qt::Alignment ausrichtung)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Keeps Qt from reading a caption that looks like markup as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFont(schrift(11, true));
    l->setAlignment(ausrichtung);
    l->setWordWrap(true);
    // Clicks on a caption pass through to the widget beneath it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x40));
    l->setPalette(pal);
    return l;
}
} // namespace

RandFelder::RandFelder(QWidget* parent, const QString& obenText, const QString& linksText, Qt::Alignment ausrichtung)
    : QObject(parent), m_oben(feld(parent, QStringLiteral("RandOben2"))),
      m_links(feld(parent, QStringLiteral("RandLinks2"))),
      m_obenText(beschriftung(parent, QStringLiteral("RandObenText"), obenText, ausrichtung)),
      m_linksText(beschriftung(parent, QStringLiteral("RandLinksText"), linksText, ausrichtung))
{
    // textChanged also fires for setText(), not only for typing. The fields belong to the parent
    // window, so passing this as context drops the connection if this object goes first.
    connect(m_oben, &QLineEdit::textChanged, this,
            [](const QString& t) { Druck::RaOb = DateiverwaltungUa::randAusWert(t); });
    connect(m_links, &QLineEdit::textChanged, this,
            [](const QString& t) { Druck::RaLi = DateiverwaltungUa::randAusWert(t); });
}

void RandFelder::zeigen()
{
    // Read both first: filling one field writes its value back and must not
    // change what the other shows.
    const int oben = Druck::RaOb, links = Druck::RaLi;
    m_oben->setText(QString::number(oben));
    m_links->setText(QString::number(links));
}
