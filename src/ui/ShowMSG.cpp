/*
 * Shows a help text in one modeless window whose height follows the text. ShowMessage fetches the
 * single window, measures the text in the label's font, sizes the window through setTextHeight and
 * only then fills, places and shows it. A click on the button closes the window, as does Escape,
 * which arrives through an event filter on the button.
 */
#include "ui/ShowMSG.h"

#include "controls/Bildschirm.h"
#include "ui/Factories.h"
#include "ui/Placement.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {
constexpr int kLabelLeft = 20;
constexpr int kLabelTop = 16;
constexpr int kButtonWidth = 44;
constexpr int kButtonHeight = 20;
constexpr int kButtonBottomGap = 11;
} // namespace

namespace ShowMsgLayout {
int textHeight(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font);
    return fm.boundingRect(QRect(0, 0, kTextWidth, 1400), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
        .height();
}
} // namespace ShowMsgLayout

ShowMSG::ShowMSG()
    : SingleWindow(QStringLiteral("ShowMSG"), QString(),
                   Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x1C, 0x1C, 0x1C));
    setPalette(pal);
    setAutoFillBackground(true);
    // A provisional height, replaced by setTextHeight before the window is shown. The button is
    // first placed from it, at x (662 - 44) / 2 = 309 and y 290 - 11 - 20 = 259.
    setFixedSize(ShowMsgLayout::kWidth, 290);
    m_place = new ui::Placement(this, size());

    m_message =
        ui::label(this, QStringLiteral("message"), QString(), {.colour = QColor(0xD6, 0xD6, 0xD6), .wrap = true});
    m_message->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = QApplication::font();
    f.setPointSize(14);
    m_message->setFont(f);
    m_message->setGeometry(kLabelLeft, kLabelTop, ShowMsgLayout::kTextWidth, 221);

    // The button keeps its distance to the bottom edge, centred under the label.
    m_pushClose = m_place->place(ui::button(this, QStringLiteral("PushClose"), QStringLiteral("OK")),
                                 (ShowMsgLayout::kWidth - kButtonWidth) / 2,
                                 height() - kButtonBottomGap - kButtonHeight, kButtonWidth, kButtonHeight, ui::B);
    m_pushClose->setAutoDefault(false);
    m_pushClose->setDefault(false);
    m_pushClose->installEventFilter(this);
    connect(m_pushClose, &QPushButton::clicked, this, &ShowMSG::PushClose_Action);
}

void ShowMSG::setTextHeight(int t)
{
    // For t = 100 the window is 153 high: 16 above the label, the label to 116, a gap of 6, the
    // button of 20 and 11 below it.
    setFixedSize(ShowMsgLayout::kWidth, ShowMsgLayout::windowHeight(t));
    m_message->setGeometry(kLabelLeft, kLabelTop, ShowMsgLayout::kTextWidth, t);
    m_place->arrange();
}

bool ShowMSG::eventFilter(QObject* watched, QEvent* e)
{
    // The filter sits on the button alone, so Escape is seen here while the button has the focus.
    // Keys not handled go on to the button.
    if (watched == m_pushClose && e->type() == QEvent::KeyPress)
        return PushClose_KeyDown(static_cast<QKeyEvent*>(e)->key());
    return QWidget::eventFilter(watched, e);
}

void ShowMSG::PushClose_Action()
{
    close();
}

bool ShowMSG::PushClose_KeyDown(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    // Qt::WA_DeleteOnClose deletes the window later, from the event loop, so the button still
    // exists when the filter returns.
    close();
    return true;
}

namespace globalsModule {
void ShowMessage(const QString& text, const QWidget* von)
{
    const QString titel = von ? von->window()->windowTitle() : Dialogs::fragendesFensterTitel();
    ShowMSG* w = ShowMSG::instance();
    w->setWindowTitle(Dialogs::titel({}, titel));
    // Measured in the label's own 14 point font; another font would wrap differently and give a
    // height that does not fit.
    const int t = ShowMsgLayout::textHeight(w->message()->font(), text);
    w->setTextHeight(t);
    w->message()->setText(text);
    // Opened in the middle of the screen; a window already open stays where
    // the teacher put it, inside the screen.
    if (w->isVisible())
        Bildschirm::einpassen(w);
    else
        Bildschirm::zentrieren(w);
    // A window already open may lie behind others, where show() alone would not bring it forward.
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace globalsModule
