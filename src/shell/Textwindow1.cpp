#include "shell/Textwindow1.h"

#include "controls/AutoButton.h"
#include "printing/Druck.h"
#include "richtext/PagedTextView.h"
#include "shared/Bilder.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shell/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<Textwindow1>& offen()
{
    static QPointer<Textwindow1> w;
    return w;
}

// The page until a loaded document states its own: 8.5 x 11 inches, 1-inch margins.
QPageLayout briefSeite()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(72, 72, 72, 72),
                       QPageLayout::Point);
}

QLabel* unterschrift(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f = l->font();
    f.setPixelSize(11);
    l->setFont(f);
    return l;
}
} // namespace

Textwindow1* Textwindow1::get()
{
    if (!offen())
        offen() = new Textwindow1();
    return offen();
}

bool Textwindow1::isOpen()
{
    return !offen().isNull();
}

Textwindow1::Textwindow1()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Textwindow1"));
    setWindowTitle(QStringLiteral(" "));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    inhalt_ = new QWidget(this);
    inhalt_->setObjectName(QStringLiteral("inhalt"));
    inhalt_->setMinimumSize(300, 300);
    layout->addWidget(inhalt_);
    MenuBar1::instance().installIn(this);

    TestDisplay = new richtext::PagedTextView(inhalt_);
    TestDisplay->setObjectName(QStringLiteral("TestDisplay"));
    TestDisplay->setDefaultPageLayout(briefSeite());
    TestDisplay->setFocusPolicy(Qt::StrongFocus);
    // The menu bar's undo, redo, cut, copy and paste reach the focused display
    // by slot name; its clear knows only the standard text controls.
    if (QAction* loeschen = MenuBar1::instance().item(QStringLiteral("EditClear")))
        connect(loeschen, &QAction::triggered, TestDisplay, [this] {
            if (QApplication::focusWidget() == TestDisplay)
                TestDisplay->deleteSelection();
        });

    AutoButton1 = new AutoButton(inhalt_);
    AutoButton1->setObjectName(QStringLiteral("AutoButton1"));
    if (const QPixmap* bild = Bilder::Print())
        AutoButton1->setBackdrop(*bild);
    Label1 = unterschrift(inhalt_, "Label1", QStringLiteral("Drucken"));
    Ausgang1 = new AutoButton(inhalt_);
    Ausgang1->setObjectName(QStringLiteral("Ausgang1"));
    if (const QPixmap* bild = Bilder::ausgang())
        Ausgang1->setBackdrop(*bild);
    StaticText2 = unterschrift(inhalt_, "StaticText2", QStringLiteral("Ausgang"));
    connect(AutoButton1, &AutoButton::Action, this, &Textwindow1::AutoButton1_Action);
    connect(Ausgang1, &AutoButton::Action, this, &Textwindow1::Ausgang1_Action);

    // 792 x 842 of content, but never larger than the screen.
    QSize groesse(792, 842);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QSize frei = s->availableGeometry().size() - QSize(20, 60);
        groesse = groesse.boundedTo(frei).expandedTo(QSize(300, 300));
    }
    inhalt_->resize(groesse);
    resize(groesse + QSize(0, layout->menuBar() ? layout->menuBar()->sizeHint().height() : 0));
    placeControls();
    Event_Open();
}

void Textwindow1::Event_Open()
{
    TestDisplay->setFocus();
    DateiverwaltungUa::WindowToCenter(this);
}

void Textwindow1::placeControls()
{
    // Layout of 792 x 842; the display follows every edge, the buttons the
    // right and bottom edges.
    const int w = inhalt_->width(), h = inhalt_->height();
    const int dw = w - 792, dh = h - 842;
    TestDisplay->setGeometry(20, 12, std::max(50, 752 + dw), std::max(50, 747 + dh));
    AutoButton1->setGeometry(652 + dw, 778 + dh, 30, 27);
    Label1->setGeometry(639 + dw, 809 + dh, 58, 14);
    Ausgang1->setGeometry(741 + dw, 784 + dh, 26, 20);
    StaticText2->setGeometry(729 + dw, 809 + dh, 50, 14);
}

void Textwindow1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeControls();
}

void Textwindow1::AutoButton1_Action()
{
    Druck::PrinterSetup setup;
    if (!Druck::DruckerSetup(setup))
        setup = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(*setup);
    if (!Dialogs::service().printDialog(printer))
        return;
    if (!TestDisplay->print(&printer, -1, -1))
        Dialogs::message(QStringLiteral("Der Druck ist nicht gelungen."),
                         QStringLiteral("Die gewählten Seiten gibt es nicht, oder der Drucker ist nicht bereit."));
}

void Textwindow1::Ausgang1_Action()
{
    close();
}

void Textwindow1::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // Closed is gone: the next use of the getter builds a new window.
    if (offen() == this)
        offen() = nullptr;
}
