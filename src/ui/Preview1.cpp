#include "ui/Preview1.h"

#include <algorithm>

#include "controls/AutoButton.h"
#include "controls/Bildschirm.h"
#include "shared/Bilder.h"
#include "shared/globalsModule.h"
#include "ui/Factories.h"
#include "ui/Placement.h"
#include "ui/Schliesstasten.h"
#include "ui/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTextEdit>

namespace {
Preview1::CompetenceTop& competenceTop()
{
    static Preview1::CompetenceTop f = nullptr;
    return f;
}

// The window a text window built now belongs to.
QPointer<QWidget>& besitzerBeimBau()
{
    static QPointer<QWidget> w;
    return w;
}

// Its owner's native window is there before the text window's: X names it
// as the owner when the text window is shown.
Qt::WindowFlags alsFensterVon(QWidget* besitzer)
{
    if (!besitzer)
        return Qt::Window;
    besitzer->winId();
    return Qt::Dialog;
}

constexpr QSize kLayout(748, 546);
// Laid out for 748 x 546: the text follows every edge, the rest the bottom right corner.
const QRect kTextArea1(18, 5, 718, 488), kStaticText1(630, 503, 40, 31), kAutoButton1(702, 505, 26, 26),
    kAutoButton2(671, 505, 26, 26), kLabel2(209, 499, 368, 45);
constexpr unsigned kEcke = ui::R | ui::B;
constexpr unsigned kRundum = ui::L | ui::T | ui::R | ui::B;

// Label sizes are pixels: the boxes are laid out for text of that many pixels.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int pixels, QColor colour, Qt::Alignment align)
{
    QLabel* l = ui::label(parent, name, text, {.pixels = pixels, .colour = colour, .align = align, .wrap = true});
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}
} // namespace

namespace Preview1Layout {
Places places(QSize c)
{
    const QSize mehr = c - kLayout;
    return {ui::anchored(kTextArea1, kRundum, mehr), ui::anchored(kStaticText1, kEcke, mehr),
            ui::anchored(kAutoButton1, kEcke, mehr), ui::anchored(kAutoButton2, kEcke, mehr),
            ui::anchored(kLabel2, kEcke, mehr)};
}

QPoint aboveCompetenceWindow(const QRect& screen, QSize window, int competenceTop)
{
    // Never above the screen's top: a competence window at the top would
    // otherwise put the text window's title bar out of reach.
    return {screen.x() + int((screen.width() - window.width()) / 2.0), std::max(screen.y(), competenceTop - 50)};
}

int nextTextSize(int size, bool larger)
{
    return qMax(kMinTextSize, size + (larger ? 2 : -2));
}
} // namespace Preview1Layout

void Preview1::opened()
{
    Event_Open();
    show();
}

void Preview1::setCompetenceTop(CompetenceTop f)
{
    competenceTop() = f;
}

Preview1* Preview1::instanceFuer(QWidget* besitzer)
{
    besitzerBeimBau() = besitzer;
    Preview1* p = get();
    besitzerBeimBau() = nullptr;
    p->gehoertZu(besitzer);
    return p;
}

Preview1::Preview1() : SingleWindow(QStringLiteral("Preview1"), QStringLiteral("Textfeld"), Qt::Window)
{
    // Not yet shown: no native window to change.
    if (QWidget* b = besitzerBeimBau())
        setParent(b, alsFensterVon(b));
    // Shown in front of its owner, the keyboard stays with the owner.
    setAttribute(Qt::WA_ShowWithoutActivating, parentWidget() != nullptr);
    setMaximumSize(32000, 32000);
    resize(kLayout);
    m_plan = new ui::Placement(this, kLayout);
    ui::Placement* plan = m_plan;

    m_textArea1 = plan->place(ui::textEdit(this, QStringLiteral("TextArea1"), ui::Pruefung::Rechtschreibung),
                              kTextArea1, kRundum);
    m_staticText1 = plan->place(label(this, QStringLiteral("StaticText1"), QStringLiteral("Schrift größe"), 11,
                                      QColor(0x80, 0, 0), Qt::AlignLeft | Qt::AlignTop),
                                kStaticText1, kEcke);
    m_autoButton1 =
        plan->place(ui::iconButton(this, QStringLiteral("AutoButton1"), Bilder::minus2mini()), kAutoButton1, kEcke);
    m_autoButton2 =
        plan->place(ui::iconButton(this, QStringLiteral("AutoButton2"), Bilder::plus2mini()), kAutoButton2, kEcke);
    m_label2 = plan->place(
        label(this, QStringLiteral("Label2"),
              QStringLiteral("Sichern nur im Fenster 'Kompetenzen'; dieses Fenster muss dabei geöffnet bleiben!"), 14,
              QColor(0xFF, 0, 0), Qt::AlignHCenter | Qt::AlignTop),
        kLabel2, kEcke);
    connect(m_autoButton1, &AutoButton::Action, this, &Preview1::AutoButton1_Action);
    connect(m_autoButton2, &AutoButton::Action, this, &Preview1::AutoButton2_Action);
    ui::tabFolge({m_textArea1, m_autoButton1, m_autoButton2});
    // No exit button and no menu bar: Esc and Ctrl+W close it as its close
    // box does (the competence window still asks about its text then).
    ui::schliesstMitTasten(this);
    // The notice is hidden for most texts: only while it is shown does it
    // need its room at the bottom.
    m_label2->installEventFilter(this);
    mindestgroesseAnpassen();
}

void Preview1::mindestgroesseAnpassen()
{
    setMinimumSize(m_plan->mindestgroesse(ui::Placement::Verborgene::auslassen));
}

bool Preview1::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_label2 && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent))
        mindestgroesseAnpassen();
    return SingleWindow::eventFilter(watched, e);
}

Preview1::~Preview1()
{
    if (!m_closed)
        Event_Close();
}

void Preview1::Event_Open()
{
    setTextSize(14);
    m_label2->setVisible(globalsModule::FuebZusatz);
    globalsModule::windowisopen = true;
    const CompetenceTop top = competenceTop();
    if (globalsModule::FuebZusatz && top)
        Bildschirm::einpassen(this, Preview1Layout::aboveCompetenceWindow(Bildschirm::verfuegbar(), size(), top()));
    else
        DateiverwaltungUa::WindowToCenter(this);
}

bool Preview1::Event_CancelClose()
{
    globalsModule::windowisopen = false;
    return false;
}

void Preview1::Event_Close()
{
    m_closed = true;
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
    SingleWindow::closeEvent(e);
}

QEvent::Type Preview1::ersetzenEvent()
{
    static const auto typ = static_cast<QEvent::Type>(QEvent::registerEventType());
    return typ;
}

void Preview1::gehoertZu(QWidget* fenster)
{
    if (parentWidget() == fenster)
        return;
    const bool gezeigt = isVisible();
    const QRect ort = geometry();
    // A dialog window of its owner: X names the owner's window for it.
    setParent(fenster, alsFensterVon(fenster));
    setAttribute(Qt::WA_ShowWithoutActivating, fenster != nullptr);
    setGeometry(ort);
    if (gezeigt)
        show();
}

int Preview1::textSize() const
{
    return m_textArea1->font().pointSize();
}

void Preview1::setTextSize(int points)
{
    QFont f = m_textArea1->font();
    f.setPointSize(qMax(Preview1Layout::kMinTextSize, points));
    m_textArea1->setFont(f);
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

namespace DateiverwaltungUa {
void textfenster1(const QString& title, const QString& text, int width, int height, bool showHint)
{
    // The window may hold text typed for another window (the competence
    // window's additional text): its owner is asked before it is replaced.
    if (Preview1* alt = Preview1::existing()) {
        QEvent frage(Preview1::ersetzenEvent());
        frage.setAccepted(true);
        QCoreApplication::sendEvent(alt, &frage);
        if (!frage.isAccepted())
            return;
    }
    Preview1* w = Preview1::instance();
    // Another window's text: no longer in front of the competence window only.
    w->gehoertZu(nullptr);
    w->TextArea1()->setPlainText(text);
    w->setWindowTitle(title);
    w->Label2()->setVisible(showHint);
    // The top-left corner stays where the window was placed, as far as the
    // screen allows.
    w->resize(width, height);
    Bildschirm::einpassen(w);
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace DateiverwaltungUa
