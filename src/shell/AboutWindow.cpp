/*
 * Builds the program's information window with a fixed size and brings the start window back when
 * it closes. The constructor sends every text line through one local helper, which widens lines
 * that are too long for their box. The web and mail lines are both derived from the update
 * server's address and open through Dokumente, while the button starts the version check. On
 * closing, the state of App decides whether and how the start window appears.
 */
#include "shell/AboutWindow.h"

#include "controls/Tastknopf.h"
#include "shell/App.h"
#include "shell/Dokumente.h"
#include "shell/Startfenster.h"
#include "shell/UpdateCheck.h"
#include "ui/Factories.h"
#include "ui/Placement.h"
#include "ui/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {
// The maker's lines are neutral: the program's own name and the update
// server's host.
QString webDomain()
{
    // Keeps only the host, without scheme, path or port, so it can also stand behind the "@" of
    // the mail address.
    return QUrl(UpdateServer::adresse()).host();
}
} // namespace

AboutWindow::AboutWindow() : SingleWindow(QStringLiteral("AboutWindow"), QString())
{
    setFixedSize(406, 421);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE6));
    setPalette(pal);
    // Takes the size fixed above, so setFixedSize must come first.
    auto* plan = new ui::Placement(this, size());

    // The layout was made for a narrower system font: a line that does not
    // fit grows from its anchor (centre, left or right edge) within the window.
    auto label = [&](const char* name, const QString& text, const QRect& r, const QColor& colour, Qt::Alignment align,
                     int pixels = 0, bool bold = false, bool underline = false) {
        QLabel* l = plan->place(ui::label(this, QLatin1String(name), text,
                                          {.pixels = pixels,
                                           .bold = bold,
                                           .colour = colour,
                                           .align = align | Qt::AlignTop,
                                           .wrap = true,
                                           .underline = underline}),
                                r);
        // The width the text needs on a single line, with 4 pixels to spare.
        const int noetig = QFontMetrics(l->font()).horizontalAdvance(text) + 4;
        if (noetig > r.width()) {
            QRect g = r;
            // A box at x 142, 135 wide, has its centre at 209; a text needing 155 pixels then gets
            // x 132, so it grows about equally to both sides.
            if (align & Qt::AlignHCenter)
                g = QRect(r.center().x() - noetig / 2, r.y(), noetig, r.height());
            else if (align & Qt::AlignRight)
                g.setLeft(r.right() - noetig);
            else
                g.setWidth(noetig);
            // Cuts the grown box to the window. QRect::right() is the last pixel inside, hence
            // width() - 1, here 405.
            g.setLeft(std::max(0, g.left()));
            g.setRight(std::min(width() - 1, g.right()));
            plan->move(l, g);
            // A widened line stays on one line, even where the window's edge has cut its box.
            l->setWordWrap(false);
        }
        return l;
    };
    const QColor blau(0x00, 0x00, 0xFF), schwarz(Qt::black), teal(0x00, 0x58, 0x59), rot(0xFF, 0x00, 0x00);
    StaticText2 =
        label("StaticText2", QStringLiteral("Kalvestra"), QRect(32, 14, 343, 74), blau, Qt::AlignHCenter, 48, true);
    StaticText1 =
        label("StaticText1", QStringLiteral("Ein Programm"), QRect(142, 100, 135, 20), blau, Qt::AlignHCenter);
    StaticText10 = label("StaticText10", QStringLiteral("für"), QRect(165, 122, 91, 20), blau, Qt::AlignHCenter);
    StaticText11 = label("StaticText11", QStringLiteral("Klassenlehrer in der Sekundarstufe I"),
                         QRect(47, 140, 328, 23), blau, Qt::AlignHCenter, 16, true);
    StaticText6 = label("StaticText6", QStringLiteral("von"), QRect(165, 171, 91, 20), schwarz, Qt::AlignHCenter);
    StaticText3 =
        label("StaticText3", QStringLiteral("Kalvestra"), QRect(100, 189, 222, 20), teal, Qt::AlignHCenter, 0, true);
    StaticText13 = label("StaticText13", QStringLiteral("Updates: "), QRect(124, 233, 62, 20), schwarz, Qt::AlignRight);
    StaticText7 = label("StaticText7", webDomain(), QRect(198, 233, 102, 20), schwarz, Qt::AlignLeft, 0, false, true);
    StaticText14 = label("StaticText14", QStringLiteral("Mail:"), QRect(98, 254, 38, 20), schwarz, Qt::AlignRight);
    StaticText12 = label("StaticText12", QStringLiteral("info@") + webDomain(), QRect(148, 253, 170, 20), schwarz,
                         Qt::AlignLeft, 0, false, true);
    // These two act as links: they stay on one line whether or not they were widened, and the hand
    // cursor shows that they can be clicked.
    for (QLabel* l : {StaticText7, StaticText12}) {
        l->setWordWrap(false);
        l->setCursor(Qt::PointingHandCursor);
    }
    ui::onMouseDown(StaticText7, [this] { return StaticText7_MouseDown(); });
    ui::onMouseDown(StaticText12, [this] { return StaticText12_MouseDown(); });

    BevelButton3 = plan->place(
        ui::button(this, QStringLiteral("BevelButton3"), QStringLiteral("Die letzten Programmänderungen"), 0, true), 47,
        308, 321, 22);
    Tastknopf::tastbar(BevelButton3);
    connect(BevelButton3, &QPushButton::clicked, this, &AboutWindow::BevelButton3_Action);

    StaticText4 =
        label("StaticText4", QStringLiteral("Version vom "), QRect(117, 381, 89, 20), rot, Qt::AlignHCenter, 0, true);
    StaticText5 = label("StaticText5", QString::fromLatin1(Programmversion::kDatum), QRect(211, 381, 88, 20), rot,
                        Qt::AlignLeft, 0, true);
    // Runs at the end of the constructor, when the size is fixed, so the window is centred before
    // anyone shows it.
    Event_Open();
}

void AboutWindow::Event_Open()
{
    DateiverwaltungUa::WindowToCenter(this);
}

// Opens the full address, although the line displays only its host.
bool AboutWindow::StaticText7_MouseDown()
{
    Dokumente::oeffnen(QUrl(UpdateServer::adresse()));
    return false;
}

// Builds the address from webDomain() just as the label does, so the mail goes to the address
// displayed.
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

// The base class handles the close first; the start window is raised after that.
void AboutWindow::closeEvent(QCloseEvent* e)
{
    SingleWindow::closeEvent(e);
    Event_Close();
}

// Three cases. While the program runs, App's own command shows the start window and refreshes its
// buttons. Once App has ended, nothing is shown: App::beenden marks the end before it closes the
// windows, and a start window appearing then would count as still open and stop the program from
// ending. Without an App object the start window is shown directly, with no refresh of its
// buttons.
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
