#include "shell/AboutWindow.h"

#include "shared/DialogHelpers.h"
#include "shell/App.h"
#include "shell/Dokumente.h"
#include "shell/Startfenster.h"
#include "shell/UpdateCheck.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
QPointer<AboutWindow>& offen()
{
    static QPointer<AboutWindow> w;
    return w;
}

// The maker's lines are neutral: the program's own name and the update
// server's host.
QString webDomain()
{
    return QUrl(UpdateServer::adresse()).host();
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& r, const QColor& color,
              Qt::Alignment align, int pixelSize = 0, bool bold = false, bool underline = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setAlignment(align | Qt::AlignTop);
    l->setWordWrap(true);
    QFont f = l->font();
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setUnderline(underline);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    // The layout was made for a narrower system font: a line that does not
    // fit grows from its anchor (centre, left or right edge) within the window.
    const int noetig = QFontMetrics(f).horizontalAdvance(text) + 4;
    if (noetig > r.width()) {
        QRect g = r;
        if (align & Qt::AlignHCenter)
            g = QRect(r.center().x() - noetig / 2, r.y(), noetig, r.height());
        else if (align & Qt::AlignRight)
            g.setLeft(r.right() - noetig);
        else
            g.setWidth(noetig);
        g.setLeft(std::max(0, g.left()));
        g.setRight(std::min(parent->width() - 1, g.right()));
        l->setGeometry(g);
        l->setWordWrap(false);
    }
    return l;
}
} // namespace

AboutWindow* AboutWindow::get()
{
    if (!offen())
        offen() = new AboutWindow();
    return offen();
}

bool AboutWindow::isOpen()
{
    return !offen().isNull();
}

AboutWindow::AboutWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(406, 421);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE6));
    setPalette(pal);

    const QColor blau(0x00, 0x00, 0xFF), schwarz(Qt::black), teal(0x00, 0x58, 0x59), rot(0xFF, 0x00, 0x00);
    StaticText2 = label(this, "StaticText2", QStringLiteral("Kalvestra"), QRect(32, 14, 343, 74), blau,
                        Qt::AlignHCenter, 48, true);
    StaticText1 =
        label(this, "StaticText1", QStringLiteral("Ein Programm"), QRect(142, 100, 135, 20), blau, Qt::AlignHCenter);
    StaticText10 = label(this, "StaticText10", QStringLiteral("für"), QRect(165, 122, 91, 20), blau, Qt::AlignHCenter);
    StaticText11 = label(this, "StaticText11", QStringLiteral("Klassenlehrer in der Sekundarstufe I"),
                         QRect(47, 140, 328, 23), blau, Qt::AlignHCenter, 16, true);
    StaticText6 = label(this, "StaticText6", QStringLiteral("von"), QRect(165, 171, 91, 20), schwarz, Qt::AlignHCenter);
    StaticText3 = label(this, "StaticText3", QStringLiteral("Kalvestra"), QRect(100, 189, 222, 20), teal,
                        Qt::AlignHCenter, 0, true);
    StaticText13 =
        label(this, "StaticText13", QStringLiteral("Updates: "), QRect(124, 233, 62, 20), schwarz, Qt::AlignRight);
    StaticText7 =
        label(this, "StaticText7", webDomain(), QRect(198, 233, 102, 20), schwarz, Qt::AlignLeft, 0, false, true);
    StaticText14 =
        label(this, "StaticText14", QStringLiteral("Mail:"), QRect(98, 254, 38, 20), schwarz, Qt::AlignRight);
    StaticText12 = label(this, "StaticText12", QStringLiteral("info@") + webDomain(), QRect(148, 253, 170, 20), schwarz,
                         Qt::AlignLeft, 0, false, true);
    for (QLabel* l : {StaticText7, StaticText12}) {
        l->setWordWrap(false);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }

    BevelButton3 = new QPushButton(QStringLiteral("Die letzten Programmänderungen"), this);
    BevelButton3->setObjectName(QStringLiteral("BevelButton3"));
    BevelButton3->setGeometry(47, 308, 321, 22);
    BevelButton3->setFocusPolicy(Qt::NoFocus);
    BevelButton3->setAutoDefault(false);
    QFont bf = BevelButton3->font();
    bf.setBold(true);
    BevelButton3->setFont(bf);
    connect(BevelButton3, &QPushButton::clicked, this, &AboutWindow::BevelButton3_Action);

    StaticText4 = label(this, "StaticText4", QStringLiteral("Version vom "), QRect(117, 381, 89, 20), rot,
                        Qt::AlignHCenter, 0, true);
    StaticText5 = label(this, "StaticText5", QString::fromLatin1(Programmversion::kDatum), QRect(211, 381, 88, 20), rot,
                        Qt::AlignLeft, 0, true);
    Event_Open();
}

void AboutWindow::Event_Open()
{
    DateiverwaltungUa::WindowToCenter(this);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == StaticText7)
            return StaticText7_MouseDown();
        if (watched == StaticText12)
            return StaticText12_MouseDown();
    }
    return QWidget::eventFilter(watched, event);
}

bool AboutWindow::StaticText7_MouseDown()
{
    Dokumente::oeffnen(QUrl(UpdateServer::adresse()));
    return false;
}

bool AboutWindow::StaticText12_MouseDown()
{
    Dokumente::oeffnen(QUrl(QStringLiteral("mailto:info@") + webDomain()));
    return false;
}

void AboutWindow::BevelButton3_Action()
{
    cAutoUpdate u;
    u.CheckVersion1(QApplication::activeWindow());
}

void AboutWindow::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // Closed is gone: the next use of the getter builds a new window.
    if (offen() == this)
        offen() = nullptr;
    Event_Close();
}

void AboutWindow::Event_Close()
{
    if (App::instance() && !App::instance()->beendet()) {
        App::instance()->_Startfenst_Action();
        return;
    }
    if (!App::instance()) {
        Startfenster* s = Startfenster::get();
        s->show();
        s->raise();
    }
}
