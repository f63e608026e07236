#include "shell/Textwindow1.h"

#include "controls/AutoButton.h"
#include "printing/Druckdatei.h"
#include "richtext/PagedTextView.h"
#include "shared/Bilder.h"
#include "shared/Dialogs.h"
#include "shell/MenuBar1.h"
#include "ui/Factories.h"
#include "ui/Placement.h"
#include "ui/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPageSize>
#include <QPrinter>
#include <QScrollBar>

Textwindow1::Textwindow1() : SingleWindow(QStringLiteral("Textwindow1"), QStringLiteral(" "), {})
{
    QWidget* inhalt = ui::content(this, QSize(300, 300), false);
    MenuBar1::instance().installIn(this);
    // Laid out for 792 x 842; the display follows every edge, the buttons the
    // right and bottom edges.
    auto* plan = new ui::Placement(inhalt, QSize(792, 842));

    TestDisplay = plan->place(new richtext::PagedTextView(inhalt), 20, 12, 752, 747, ui::L | ui::T | ui::R | ui::B);
    TestDisplay->setObjectName(QStringLiteral("TestDisplay"));
    TestDisplay->setFocusPolicy(Qt::StrongFocus);
    // The menu bar's undo, redo, cut, copy and paste reach the focused display
    // by slot name; its clear knows only the standard text controls.
    if (QAction* loeschen = MenuBar1::instance().item(QStringLiteral("EditClear")))
        connect(loeschen, &QAction::triggered, TestDisplay, [this] {
            if (QApplication::focusWidget() == TestDisplay)
                TestDisplay->deleteSelection();
        });

    const ui::Look unterschrift{.pixels = 11, .align = Qt::AlignHCenter | Qt::AlignTop};
    AutoButton1 = plan->place(ui::iconButton(inhalt, QStringLiteral("AutoButton1"), Bilder::Print()), 652, 778, 30, 27,
                              ui::R | ui::B);
    Label1 = plan->place(ui::label(inhalt, QStringLiteral("Label1"), QStringLiteral("Drucken"), unterschrift), 639, 809,
                         58, 14, ui::R | ui::B);
    Ausgang1 = plan->place(ui::iconButton(inhalt, QStringLiteral("Ausgang1"), Bilder::ausgang()), 741, 784, 26, 20,
                           ui::R | ui::B);
    StaticText2 = plan->place(ui::label(inhalt, QStringLiteral("StaticText2"), QStringLiteral("Ausgang"), unterschrift),
                              729, 809, 50, 14, ui::R | ui::B);
    connect(AutoButton1, &AutoButton::Action, this, &Textwindow1::AutoButton1_Action);
    connect(Ausgang1, &AutoButton::Action, this, &Textwindow1::Ausgang1_Action);
    ui::tabFolge({TestDisplay, AutoButton1, Ausgang1});

    // 792 x 842 of content; centring fits the window into the screen.
    const QSize groesse(792, 842);
    inhalt->resize(groesse);
    resize(groesse + QSize(0, layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0));
    plan->arrange();
    Event_Open();
}

void Textwindow1::Event_Open()
{
    TestDisplay->setFocus();
    DateiverwaltungUa::WindowToCenter(this);
}

void Textwindow1::AutoButton1_Action()
{
    // On the page it is shown on (the view's A4 until the file states its own):
    // the pages break where the screen shows them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(TestDisplay->pageLayout());
    if (!Dialogs::service().printDialog(printer))
        return;
    Druckdatei datei(printer);
    if (!datei.bereit())
        return;
    if (!TestDisplay->print(&printer, -1, -1))
        Dialogs::message(QStringLiteral("Der Druck ist nicht gelungen."),
                         QStringLiteral("Die gewählten Seiten gibt es nicht, oder der Drucker ist nicht bereit."));
    else
        datei.abschliessen();
}

void Textwindow1::seiteEinpassen()
{
    TestDisplay->setZoom(TestDisplay->zoomToFitWidth());
    TestDisplay->verticalScrollBar()->setValue(0);
    TestDisplay->horizontalScrollBar()->setValue(0);
}

void Textwindow1::Ausgang1_Action()
{
    close();
}
