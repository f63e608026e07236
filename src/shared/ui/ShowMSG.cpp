/*
 * Shows a message in a dark window whose height follows the text. ShowMessage measures the text in
 * the label's own font, sizes window and label to it, and only then sets the text and shows the
 * window. A second message while the window is open replaces the first one in place. The button is
 * laid out from the window's height, so each change of height must be followed by placeButton.
 */
#include "shared/ui/ShowMSG.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

namespace {
// Turns null when the closed window is deleted, so instance() never hands out a destroyed one.
QPointer<ShowMSG>& current()
{
    static QPointer<ShowMSG> w;
    return w;
}

// These values belong together with kWidth and windowHeight: 20 + 622 + 20 gives the width 662,
// and of the 53 extra pixels 16 lie above the label, 6 between label and button, 20 are the button
// and 11 the gap below it.
constexpr int kLabelLeft = 20;
constexpr int kLabelTop = 16;
constexpr int kButtonWidth = 44;
constexpr int kButtonHeight = 20;
constexpr int kButtonBottomGap = 11;
} // namespace

namespace ShowMsgLayout {
// Wrapping happens at kTextWidth, so the label must have that same width and this font, or the
// measured height does not fit what is drawn.
int textHeight(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font);
    return fm.boundingRect(QRect(0, 0, kTextWidth, 1400), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
        .height();
}
} // namespace ShowMsgLayout

ShowMSG* ShowMSG::instance()
{
    if (!current())
        current() = new ShowMSG;
    return current();
}

ShowMSG* ShowMSG::existing()
{
    return current();
}

ShowMSG::ShowMSG()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x1C, 0x1C, 0x1C));
    setPalette(pal);
    setAutoFillBackground(true);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setTextFormat(Qt::PlainText);
    // Must match the word wrap used in textHeight.
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_->setTextInteractionFlags(Qt::NoTextInteraction);
    message_->setAttribute(Qt::WA_TranslucentBackground);
    QPalette lp = message_->palette();
    lp.setColor(QPalette::WindowText, QColor(0xD6, 0xD6, 0xD6));
    message_->setPalette(lp);
    QFont f = QApplication::font();
    f.setPointSize(14);
    message_->setFont(f);
    message_->setGeometry(kLabelLeft, kLabelTop, ShowMsgLayout::kTextWidth, 221);

    pushClose_ = new QPushButton(QStringLiteral("OK"), this);
    pushClose_->setObjectName(QStringLiteral("PushClose"));
    pushClose_->setAutoDefault(false);
    pushClose_->setDefault(false);
    // The filter sees the button's key presses before the button does.
    pushClose_->installEventFilter(this);
    connect(pushClose_, &QPushButton::clicked, this, &ShowMSG::PushClose_Action);

    // A starting size only; setTextHeight replaces it for each message.
    setFixedSize(ShowMsgLayout::kWidth, 290);
    placeButton();
}

void ShowMSG::setTextHeight(int t)
{
    setFixedSize(ShowMsgLayout::kWidth, ShowMsgLayout::windowHeight(t));
    message_->setGeometry(kLabelLeft, kLabelTop, ShowMsgLayout::kTextWidth, t);
    placeButton();
}

void ShowMSG::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeButton();
}

// For a text 100 pixels high the window is 153 high, the label ends at 116 and the button sits at
// (309, 122).
void ShowMSG::placeButton()
{
    // The button keeps its distance to the bottom edge, centred under the label.
    pushClose_->setGeometry((ShowMsgLayout::kWidth - kButtonWidth) / 2, height() - kButtonBottomGap - kButtonHeight,
                            kButtonWidth, kButtonHeight);
}

// Escape is consumed here; other keys go on to the button, so Space still presses it. The cast
// relies on the event type having been tested first.
bool ShowMSG::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == pushClose_ && e->type() == QEvent::KeyPress)
        return PushClose_KeyDown(static_cast<QKeyEvent*>(e)->key());
    return QWidget::eventFilter(watched, e);
}

void ShowMSG::PushClose_Action()
{
    close();
}

// Reached through the filter only while the button has the focus.
bool ShowMSG::PushClose_KeyDown(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

namespace globalsModule {
void ShowMessage(const QString& text)
{
    ShowMSG* w = ShowMSG::instance();
    const int t = ShowMsgLayout::textHeight(w->message()->font(), text);
    w->setTextHeight(t);
    w->message()->setText(text);
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace globalsModule
