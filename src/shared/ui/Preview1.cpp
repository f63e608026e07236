/*
 * Shows a plain text in a single reusable window with two buttons for the text size. textfenster1
 * fetches the open window or has one built, then replaces its text, title, hint and size. Opening
 * and closing are mirrored in globalsModule: windowisopen is set while the window is there, and
 * FuebZusatz, read on opening, is cleared on closing. Whoever wants the placement above the
 * competence window must therefore set FuebZusatz before the window is created. The geometry is
 * worked out in Preview1Layout from sizes alone, without touching a widget.
 */
#include "shared/ui/Preview1.h"

#include "controls/AutoButton.h"
#include "shared/Bilder.h"
#include "shared/DialogHelpers.h"
#include "shared/globalsModule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>

namespace {
// The window deletes itself on closing; the QPointer then turns null by itself, so the next
// instance() builds a new one.
QPointer<Preview1>& current()
{
    static QPointer<Preview1> w;
    return w;
}

// Null until setCompetenceTop is called; Event_Open centres the window in that case.
Preview1::CompetenceTop& competenceTop()
{
    static Preview1::CompetenceTop f = nullptr;
    return f;
}

// Label sizes are pixels: the boxes are laid out for text of that many pixels.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int pixels, QColor colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// The button takes no focus, so a click on it leaves the keyboard in the text. Without a picture
// it stays without a backdrop.
AutoButton* sizeButton(QWidget* parent, const QString& name, const QPixmap* face)
{
    auto* b = new AutoButton(parent);
    b->setObjectName(name);
    b->setToggle(false);
    b->setToggleOn(false);
    b->setButtonType(0);
    b->setFocusPolicy(Qt::NoFocus);
    if (face)
        b->setBackdrop(*face);
    return b;
}
} // namespace

namespace Preview1Layout {
// The text area grows with the window while the other four keep their distance to the right and
// bottom edges. At 748 x 546 the text is 718 x 488 and ends at y 493, and the 368 pixel wide box
// starts at (209, 499). The rectangles are assigned by position, so their order must match the
// members of Places.
Places places(QSize c)
{
    const int w = c.width();
    const int h = c.height();
    return {
        QRect(18, 5, w - 30, h - 58),  QRect(w - 118, h - 43, 40, 31),  QRect(w - 46, h - 41, 26, 26),
        QRect(w - 77, h - 41, 26, 26), QRect(w - 539, h - 47, 368, 45),
    };
}

// Centred across the screen and 50 pixels above the given top edge: on a screen 1920 wide starting
// at 0, a window of 748 gets x 586, and a top edge of 300 gives y 250.
QPoint aboveCompetenceWindow(const QRect& screen, QSize window, int competenceTop)
{
    return {screen.x() + int((screen.width() - window.width()) / 2.0), competenceTop - 50};
}

// Steps of two points with a lower limit but no upper one.
int nextTextSize(int size, bool larger)
{
    return qMax(kMinTextSize, size + (larger ? 2 : -2));
}
} // namespace Preview1Layout

// Event_Open runs between construction and show(), so the window has its place and text size
// before it becomes visible.
Preview1* Preview1::instance()
{
    if (!current()) {
        current() = new Preview1;
        current()->Event_Open();
        current()->show();
    }
    return current();
}

Preview1* Preview1::existing()
{
    return current();
}

void Preview1::setCompetenceTop(CompetenceTop f)
{
    competenceTop() = f;
}

Preview1::Preview1() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Textfeld"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    textArea1_ = new QTextEdit(this);
    textArea1_->setObjectName(QStringLiteral("TextArea1"));
    textArea1_->setAcceptRichText(false);
    textArea1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An always visible bar keeps the wrapping width the same for short and long texts.
    textArea1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textArea1_->setLineWrapMode(QTextEdit::WidgetWidth);
    // Fixed colours keep the text black on white under a dark system theme too.
    QPalette tp = textArea1_->palette();
    tp.setColor(QPalette::Base, Qt::white);
    tp.setColor(QPalette::Text, Qt::black);
    textArea1_->setPalette(tp);

    staticText1_ = label(this, QStringLiteral("StaticText1"), QStringLiteral("Schrift größe"), 11, QColor(0x80, 0, 0));
    staticText1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    autoButton1_ = sizeButton(this, QStringLiteral("AutoButton1"), Bilder::minus2mini());
    autoButton2_ = sizeButton(this, QStringLiteral("AutoButton2"), Bilder::plus2mini());
    label2_ = label(this, QStringLiteral("Label2"),
                    QStringLiteral("Sichern nur im Fenster 'Kompetenzen'; dieses Fenster muss dabei geöffnet bleiben!"),
                    14, QColor(0xFF, 0, 0));
    label2_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    connect(autoButton1_, &AutoButton::Action, this, &Preview1::AutoButton1_Action);
    connect(autoButton2_, &AutoButton::Action, this, &Preview1::AutoButton2_Action);

    resize(748, 546);
    // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
    // done here directly.
    placeControls();
}

// Covers a window deleted without a close event. closed_ prevents a second reset, which could wipe
// flags set anew between closing and deletion.
Preview1::~Preview1()
{
    if (!closed_)
        Event_Close();
}

// The hint and the place above the competence window both depend on FuebZusatz. The place also
// needs the callback and at least one screen; otherwise the window is centred.
void Preview1::Event_Open()
{
    setTextSize(14);
    label2_->setVisible(globalsModule::FuebZusatz);
    globalsModule::windowisopen = true;
    const CompetenceTop top = competenceTop();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (globalsModule::FuebZusatz && top && !screens.isEmpty())
        move(Preview1Layout::aboveCompetenceWindow(screens.first()->geometry(), size(), top()));
    else
        DateiverwaltungUa::WindowToCenter(this);
}

// False lets the close go on; closeEvent would ignore the event on true.
bool Preview1::Event_CancelClose()
{
    globalsModule::windowisopen = false;
    return false;
}

void Preview1::Event_Close()
{
    closed_ = true;
    globalsModule::windowisopen = false;
    globalsModule::FuebZusatz = false;
}

void Preview1::closeEvent(QCloseEvent* e)
{
    if (Event_CancelClose()) {
        e->ignore();
        return;
    }
    Event_Close();
    e->accept();
}

// pointSize() is -1 for a font set in pixels; Event_Open sets a size in points first, so the
// buttons have a real value to step from.
int Preview1::textSize() const
{
    return textArea1_->font().pointSize();
}

void Preview1::setTextSize(int points)
{
    QFont f = textArea1_->font();
    f.setPointSize(qMax(Preview1Layout::kMinTextSize, points));
    textArea1_->setFont(f);
}

// The "-" face makes the text smaller, the "+" face larger.
void Preview1::AutoButton1_Action()
{
    setTextSize(Preview1Layout::nextTextSize(textSize(), false));
}
void Preview1::AutoButton2_Action()
{
    setTextSize(Preview1Layout::nextTextSize(textSize(), true));
}

void Preview1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeControls();
}

void Preview1::placeControls()
{
    const auto p = Preview1Layout::places(size());
    textArea1_->setGeometry(p.TextArea1);
    staticText1_->setGeometry(p.StaticText1);
    autoButton1_->setGeometry(p.AutoButton1);
    autoButton2_->setGeometry(p.AutoButton2);
    label2_->setGeometry(p.Label2);
}

namespace DateiverwaltungUa {
// A window already open is reused and keeps the text size chosen in it. For a new one, Event_Open
// has set the hint from FuebZusatz, and showHint overrides that here.
void textfenster1(const QString& title, const QString& text, int width, int height, bool showHint)
{
    Preview1* w = Preview1::instance();
    w->TextArea1()->setPlainText(text);
    w->setWindowTitle(title);
    w->Label2()->setVisible(showHint);
    // The top-left corner stays where the window was placed.
    w->resize(width, height);
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace DateiverwaltungUa
