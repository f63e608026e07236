#include "texteditor/TestWindow.h"

#include "controls/AutoButton.h"
#include "controls/BildFeld.h"
#include "controls/GUDialogs.h"
#include "printing/Druckdatei.h"
#include "richtext/PagedTextView.h"
#include "richtext/Pagination.h"
#include "richtext/TextObjects.h"
#include "shared/Bilder.h"
#include "shared/Dateianlage.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/FileTypes.h"
#include "shared/Programmtexte.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "texteditor/Dokumentstile.h"
#include "texteditor/FTGraph.h"
#include "texteditor/Farbfeld.h"
#include "texteditor/TextDateien.h"
#include "ui/Factories.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"
#include "ui/Preview1.h"
#include "ui/Speicherziel.h"
#include "ui/WindowHelpers.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QToolButton>

namespace {
constexpr double kPointsPerInch = 72.0;
const QColor kRot(0xD2, 0x06, 0x0B);
const QColor kBlau(0x05, 0x11, 0xFF);

// The wait cursor for the length of a file's work, however it ends.
class Wartecursor {
public:
    Wartecursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Wartecursor() { QApplication::restoreOverrideCursor(); }
    Wartecursor(const Wartecursor&) = delete;
    Wartecursor& operator=(const Wartecursor&) = delete;
};

// A load or save after a file chooser, done without the event loop. The
// chooser's place is painted once the chooser is gone: the window manager
// takes its frame away after a round trip of its own, so the window's paint
// and window events are handled now and then while the work goes on (timers
// wait). What the teacher clicks, types or drops meanwhile is dropped, also
// what is still queued when the work ends: a click on the picture the
// chooser left, or a key meant for it, would land in the document
// afterwards, and nothing reaches a document half read.
class LangeArbeit : public QObject {
public:
    explicit LangeArbeit(QWidget* fenster) : m_fenster(fenster)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        qApp->installEventFilter(this);
        // What the window system sends in the moment after the chooser went
        // (the frame taken away, the window exposed) is handled first: a
        // text or XML file is read in one go, with no look in between.
        constexpr qint64 kRuheMs = 8, kHoechstensMs = 40;
        QElapsedTimer uhr, ruhe;
        uhr.start();
        ruhe.start();
        while (ruhe.elapsed() < kRuheMs && uhr.elapsed() < kHoechstensMs) {
            if (abarbeiten())
                ruhe.restart();
            else
                QThread::msleep(1);
        }
        m_fenster->repaint();
    }
    ~LangeArbeit() override
    {
        abarbeiten();
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
    LangeArbeit(const LangeArbeit&) = delete;
    LangeArbeit& operator=(const LangeArbeit&) = delete;

    // Called now and then while the work goes on (every megabyte or few):
    // handles what came meanwhile, which costs nothing when nothing did.
    void zwischendurch() { abarbeiten(); }

protected:
    bool eventFilter(QObject* ziel, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close: // the window's close box: asked about after the work, when pressed again
            return true;
        default:
            return QObject::eventFilter(ziel, e);
        }
    }

private:
    // Everything queued, the window system's events as they are read in;
    // whether there was anything.
    static bool abarbeiten()
    {
        QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
        int i = 0;
        while (d && i < 8 && d->processEvents(QEventLoop::X11ExcludeTimers))
            ++i;
        return i > 0;
    }

    QWidget* m_fenster;
};

// How far a long save is, shown over the bottom of the page while the window
// takes no input (as while a long file is read).
class Sicherungsfortschritt {
public:
    explicit Sicherungsfortschritt(QWidget* ueber, LangeArbeit& arbeit) : m_ueber(ueber), m_arbeit(arbeit) {}
    ~Sicherungsfortschritt() { delete m_balken; }
    Sicherungsfortschritt(const Sicherungsfortschritt&) = delete;
    Sicherungsfortschritt& operator=(const Sicherungsfortschritt&) = delete;

    void zeige(qint64 geschrieben, qint64 ganz)
    {
        m_arbeit.zwischendurch();
        // A save of a few megabytes is over before a bar could be read.
        constexpr qint64 kAbLaenge = qint64(8) << 20;
        if (ganz < kAbLaenge || !m_ueber)
            return;
        const int prozent = int(std::clamp<qint64>(geschrieben * 100 / ganz, 0, 100));
        if (!m_balken) {
            m_balken = new QProgressBar(m_ueber);
            m_balken->setObjectName(QStringLiteral("Sicherungsfortschritt"));
            m_balken->setRange(0, 100);
            m_balken->setFormat(QStringLiteral("Das Dokument wird gesichert: %p %"));
            const int breite = std::min(m_ueber->width() - 20, 360), hoehe = 22;
            m_balken->setGeometry((m_ueber->width() - breite) / 2, m_ueber->height() - hoehe - 12, breite, hoehe);
            m_balken->show();
        } else if (prozent == m_balken->value()) {
            return;
        }
        m_balken->setValue(prozent);
        m_balken->repaint();
    }

private:
    QWidget* m_ueber;
    LangeArbeit& m_arbeit;
    QProgressBar* m_balken = nullptr;
};

// A flag that is set for a while, and cleared however the while ends.
class Solange {
public:
    explicit Solange(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Solange() { m_flag = false; }
    Solange(const Solange&) = delete;
    Solange& operator=(const Solange&) = delete;

private:
    bool& m_flag;
};

// A bevel button: style 0 raised, style 3 flat; with a picture or a caption.
QToolButton* bevel(QWidget* parent, const QString& name, const QPixmap* picture, bool flach, bool umschalten = false)
{
    QToolButton* b = ui::toolButton(parent, name, picture ? QIcon(*picture) : QIcon());
    b->setAutoRaise(flach && picture);
    b->setCheckable(umschalten);
    return b;
}

QToolButton* bevelText(QWidget* parent, const QString& name, const QString& text, const QFont& font, bool umschalten)
{
    QToolButton* b = ui::toolButton(parent, name, QIcon());
    b->setText(text);
    b->setFont(font);
    b->setCheckable(umschalten);
    return b;
}

// A bevel button with a pop-up menu; its rows and caption come later.
QToolButton* popup(QWidget* parent, const QString& name)
{
    QToolButton* b = ui::toolButton(parent, name, QIcon());
    b->setMenu(new QMenu(b));
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QFont schrift(int pixels, bool bold = false, bool italic = false, bool underline = false)
{
    QFont f = ui::pixelFont(pixels, bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QString dateiname(const QString& pfad)
{
    return QFileInfo(pfad).fileName();
}

// Where the choosers start: beside the document's file, else in the class folder.
QString startOrdner(const QString& datei)
{
    return datei.isEmpty() ? globalsModule::OrdnKlasse : QFileInfo(datei).absolutePath();
}
} // namespace

// No title until a document names it: the title bar shows the program's name
// alone (a blank title would show as a lone dash before it).
TestWindow::TestWindow()
    : SingleWindow(QStringLiteral("TestWindow"), QString(),
                   Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint)
{
    setMaximumSize(32000, 32000);
    CreateControls();
    // 792 x 662 below the menu bar.
    resize(792, 662 + (m_leiste ? m_leiste->sizeHint().height() : 0));
    TestDisplay_Open();
    Event_Open();
}

void TestWindow::CreateControls()
{
    QWidget* area = ui::content(this, QSize(792, 662), false);
    m_leiste = ui::installMenuBar(this);
    QMenuBar* leiste = m_leiste;
    auto* plan = new ui::Placement(area, QSize(792, 662));
    using ui::B;
    using ui::L;
    using ui::R;
    using ui::T;
    // The tools at the right: down to "Seitenränder" they keep to the top
    // edge, the selection's tools from its colours down to the bottom edge,
    // so that the window's growing opens a gap between the two groups.
    const unsigned oben = T | R, unten = R | B, links = L | B;
    auto text = [&](const char* name, const QString& s, const ui::Look& look) {
        return ui::label(area, QString::fromLatin1(name), s, look);
    };
    const Qt::Alignment mitte = Qt::AlignHCenter | Qt::AlignTop;

    // 1 to 3: the text area; its scroll bars are its own.
    m_TestDisplay = plan->place(new richtext::PagedTextView(area), 20, 12, 620, 567, L | T | R | B);
    m_TestDisplay->setObjectName(QStringLiteral("TestDisplay"));
    m_Schrift = plan->place(popup(area, QStringLiteral("Schrift")), 649, 131, 131, 20, oben);
    m_ColorButton = plan->place(new Farbfeld(area), 744, 158, 36, 24, oben);
    m_ColorButton->setObjectName(QStringLiteral("ColorButton"));
    m_SizeMenu = plan->place(popup(area, QStringLiteral("SizeMenu")), 684, 158, 43, 24, oben);
    m_StaticText6 =
        plan->place(text("StaticText6", QStringLiteral("Text-\ngröße"), {.pixels = 10}), 652, 158, 31, 26, oben);
    m_UnderlineButton1 = plan->place(
        bevelText(area, QStringLiteral("UnderlineButton1"), QStringLiteral("I"), schrift(13, false, true), true), 703,
        194, 24, 24, oben);
    m_UnderlineButton = plan->place(
        bevelText(area, QStringLiteral("UnderlineButton"), QStringLiteral("U"), schrift(13, false, false, true), true),
        676, 194, 24, 24, oben);
    m_BoldButton =
        plan->place(bevelText(area, QStringLiteral("BoldButton"), QStringLiteral("F"), schrift(13, true), true), 649,
                    194, 24, 24, oben);
    m_StaticText81 =
        plan->place(text("StaticText81", QStringLiteral("Text löschen"), {.pixels = 11}), 665, 562, 69, 14, unten);
    m_TextLoesch =
        plan->place(bevel(area, QStringLiteral("TextLoesch"), Bilder::close(), true), 742, 558, 24, 21, unten);
    m_AlignCenter =
        plan->place(bevel(area, QStringLiteral("AlignCenter"), Bilder::alignzent(), false), 676, 227, 24, 20, oben);
    m_AlignLeft =
        plan->place(bevel(area, QStringLiteral("AlignLeft"), Bilder::alignlinks(), false), 649, 227, 24, 20, oben);
    m_SizeMenu1 = plan->place(popup(area, QStringLiteral("SizeMenu1")), 649, 280, 52, 24, oben);
    m_StaticText61 =
        plan->place(text("StaticText61", QStringLiteral("Zeilen-\nabstand"), {.pixels = 10, .align = mitte}), 652, 305,
                    41, 28, oben);
    m_ReplaceButton = plan->place(ui::button(area, QStringLiteral("ReplaceButton"), QStringLiteral("Ersetzen"), 11),
                                  720, 99, 63, 20, oben);
    m_ReplaceText = plan->place(ui::lineEdit(area, QStringLiteral("ReplaceText"), 11), 649, 70, 134, 22, oben);
    m_StaticText20 =
        plan->place(text("StaticText20", QStringLiteral("Ersetze durch:"), {.pixels = 11}), 653, 53, 84, 16, oben);
    m_SearchText = plan->place(ui::lineEdit(area, QStringLiteral("SearchText"), 11), 649, 31, 134, 22, oben);
    m_StaticText21 =
        plan->place(text("StaticText21", QStringLiteral("Suche :"), {.pixels = 11}), 652, 14, 45, 16, oben);
    m_FindButton = plan->place(ui::button(area, QStringLiteral("FindButton"), QStringLiteral("Suchen"), 11), 652, 99,
                               58, 20, oben);
    m_StyledTextLaden =
        plan->place(bevel(area, QStringLiteral("StyledTextLaden"), Bilder::txtin(), false), 25, 591, 30, 34, links);
    m_export = plan->place(bevel(area, QStringLiteral("export"), Bilder::txtout(), false), 275, 590, 30, 34, links);
    m_StaticText16 = plan->place(
        text("StaticText16", QStringLiteral("RTF-Text umwandeln"), {.pixels = 11, .bold = true, .colour = kRot}), 326,
        598, 126, 14, links);
    m_PushButton1 = plan->place(ui::button(area, QStringLiteral("PushButton1"), QStringLiteral("-> reiner Text")), 331,
                                617, 113, 20, links);
    m_Rectangle1 =
        plan->place(ui::filled(area, QStringLiteral("Rectangle1"), QColor(0xFF, 0xFF, 0xB5)), 464, 589, 165, 61, unten);
    m_export1 = plan->place(bevel(area, QStringLiteral("export1"), Bilder::txtout(), false), 575, 610, 34, 37, unten);
    // Two captions get a little more room around their centre than the layout
    // gives them, so that their bold words show whole.
    m_StaticText9 = plan->place(text("StaticText9", QStringLiteral("Zeugnis-\nbemerkungen\nu.ä."),
                                     {.pixels = 11, .bold = true, .colour = kRot, .align = mitte}),
                                467, 611, 95, 39, unten);
    m_StaticText13 = plan->place(text("StaticText13", QStringLiteral("Als reinen Text sichern:"),
                                      {.pixels = 12, .bold = true, .colour = kRot, .align = mitte, .underline = true}),
                                 464, 591, 157, 17, unten);
    m_StaticText82 =
        plan->place(text("StaticText82", QStringLiteral("Text laden"), {.pixels = 11, .bold = true, .align = mitte}), 4,
                    636, 72, 14, links);
    m_StaticText161 = plan->place(text("StaticText161", QStringLiteral("Als RTF-Text speichern:"),
                                       {.pixels = 11, .colour = kRot, .align = mitte, .wrap = true}),
                                  207, 588, 59, 42, links);
    m_Label1 = plan->place(text("Label1", QStringLiteral("Drucken"), {.pixels = 11}), 642, 629, 58, 14, unten);
    m_AutoButton1 =
        plan->place(ui::iconButton(area, QStringLiteral("AutoButton1"), Bilder::Print()), 655, 597, 30, 27, unten);
    m_StaticText2 =
        plan->place(text("StaticText2", QStringLiteral("Ausgang"), {.pixels = 11}), 729, 629, 50, 14, unten);
    m_Ausgang1 = plan->place(bevel(area, QStringLiteral("Ausgang1"), Bilder::ausgang(), true), 738, 595, 32, 30, unten);
    m_SizeMenu11 = plan->place(popup(area, QStringLiteral("SizeMenu11")), 728, 280, 52, 24, oben);
    m_StaticText611 =
        plan->place(text("StaticText611", QStringLiteral("Zoom"), {.pixels = 11}), 734, 307, 41, 15, oben);
    m_SuperscriptButton11 = plan->place(bevel(area, QStringLiteral("SuperscriptButton11"), Bilder::hoch(), false, true),
                                        730, 194, 24, 24, oben);
    m_SubsriptButton =
        plan->place(bevel(area, QStringLiteral("SubsriptButton"), Bilder::tief(), false, true), 756, 194, 24, 24, oben);
    m_steuerz =
        plan->place(ui::checkBox(area, QStringLiteral("steuerz"), QStringLiteral("zeige Steuerzeichen"), 11, true), 649,
                    334, 130, 20, oben);
    m_Kleinschrift =
        plan->place(bevelText(area, QStringLiteral("Kleinschrift"), QStringLiteral("abc"), schrift(11, true), true),
                    711, 227, 30, 20, oben);
    m_Grussschrift =
        plan->place(bevelText(area, QStringLiteral("Grussschrift"), QStringLiteral("ABC"), schrift(11, true), true),
                    748, 227, 30, 20, oben);
    m_StaticText6111 =
        plan->place(text("StaticText6111", QStringLiteral("Auswahl"), {.pixels = 11, .bold = true, .colour = kBlau}),
                    651, 507, 57, 16, unten);
    m_FindButton1 = plan->place(ui::button(area, QStringLiteral("FindButton1"), QStringLiteral("aufheben"), 11), 711,
                                505, 68, 20, unten);
    m_FindButton11 =
        plan->place(ui::button(area, QStringLiteral("FindButton11"), QStringLiteral("alles auswählen"), 11), 649, 476,
                    131, 20, unten);
    m_FindButton111 =
        plan->place(ui::button(area, QStringLiteral("FindButton111"), QStringLiteral("Seitenumbruch"), 11), 649, 359,
                    131, 20, oben);
    m_FindButton1111 = plan->place(
        ui::button(area, QStringLiteral("FindButton1111"), QStringLiteral("HTML-Export"), 11), 209, 633, 99, 20, links);
    m_raender = plan->place(ui::button(area, QStringLiteral("raender"), QStringLiteral("Absatzformat"), 11), 648, 252,
                            131, 20, oben);
    m_Undo1 = plan->place(bevel(area, QStringLiteral("Undo1"), Bilder::undo(), true), 690, 532, 24, 21, unten);
    m_Redo1 = plan->place(bevel(area, QStringLiteral("Redo1"), Bilder::redo(), true), 756, 532, 24, 21, unten);
    m_StaticText61111 = plan->place(text("StaticText61111", QStringLiteral("Undo"), {.pixels = 11, .align = mitte}),
                                    649, 536, 34, 16, unten);
    m_StaticText611111 = plan->place(text("StaticText611111", QStringLiteral("Redo"), {.pixels = 11, .align = mitte}),
                                     716, 536, 34, 16, unten);
    m_ColorButton1 = plan->place(new Farbfeld(area), 744, 417, 36, 24, unten);
    m_ColorButton1->setObjectName(QStringLiteral("ColorButton1"));
    m_StaticText6112 = plan->place(text("StaticText6112", QStringLiteral("Hintergrundfarbe\nfür Auswahl"),
                                        {.pixels = 10, .colour = kBlau, .align = mitte}),
                                   649, 417, 87, 24, unten);
    m_ColorButton11 = plan->place(new Farbfeld(area), 744, 445, 36, 24, unten);
    m_ColorButton11->setObjectName(QStringLiteral("ColorButton11"));
    m_StaticText61121 = plan->place(text("StaticText61121", QStringLiteral("Auswahl farbig\nunterstreichen"),
                                         {.pixels = 10, .colour = kBlau, .align = mitte}),
                                    649, 445, 87, 24, unten);
    m_raender1 = plan->place(ui::button(area, QStringLiteral("raender1"), QStringLiteral("Seitenränder"), 11), 649, 388,
                             131, 20, oben);
    m_PopCode = plan->place(new QComboBox(area), 82, 611, 115, 19, links);
    m_PopCode->setObjectName(QStringLiteral("PopCode"));
    m_PopCode->setFont(ui::pixelFont(11)); // "WindowsLatin1" whole beside the arrow
    m_PopCode->addItems({QStringLiteral("UTF-8"), QStringLiteral("WindowsLatin1"), QStringLiteral("MacRoman")});
    m_PopCode->setCurrentIndex(0);
    m_StaticText15 = plan->place(
        text("StaticText15", QStringLiteral("Codierung (.txt)"), {.pixels = 11, .bold = true, .colour = kRot}), 82, 591,
        115, 16, links);
    m_InfoKomp1211 =
        plan->place(ui::picture(area, QStringLiteral("InfoKomp1211"), Bilder::InfominiRot2()), 702, 604, 20, 20, unten);

    // No smaller than the layout works in: the tools would come to lie on each other.
    area->setMinimumSize(plan->mindestgroesse());

    // Tab goes as one reads: the text, the tools on the right from the top, the strip below it.
    ui::tabFolge({m_TestDisplay,    m_SearchText,      m_ReplaceText,      m_FindButton,
                  m_ReplaceButton,  m_Schrift,         m_SizeMenu,         m_ColorButton,
                  m_BoldButton,     m_UnderlineButton, m_UnderlineButton1, m_SuperscriptButton11,
                  m_SubsriptButton, m_AlignLeft,       m_AlignCenter,      m_Kleinschrift,
                  m_Grussschrift,   m_raender,         m_SizeMenu1,        m_SizeMenu11,
                  m_steuerz,        m_FindButton111,   m_raender1,         m_ColorButton1,
                  m_ColorButton11,  m_FindButton11,    m_FindButton1,      m_Undo1,
                  m_Redo1,          m_TextLoesch,      m_StyledTextLaden,  m_PopCode,
                  m_export,         m_FindButton1111,  m_PushButton1,      m_export1,
                  m_AutoButton1,    m_InfoKomp1211,    m_Ausgang1});
    // The captions over the yellow box let it show.
    for (QLabel* l : {m_StaticText9, m_StaticText13})
        l->setAttribute(Qt::WA_TranslucentBackground);

    connect(m_StyledTextLaden, &QToolButton::clicked, this, &TestWindow::StyledTextLaden_Action);
    connect(m_export, &QToolButton::clicked, this, &TestWindow::export_Action);
    connect(m_export1, &QToolButton::clicked, this, &TestWindow::export1_Action);
    connect(m_AutoButton1, &AutoButton::Action, this, &TestWindow::AutoButton1_Action);
    connect(m_Ausgang1, &QToolButton::clicked, this, &TestWindow::Ausgang1_Action);
    connect(m_FindButton1111, &QPushButton::clicked, this, &TestWindow::FindButton1111_Action);
    ui::onMouseDown(m_InfoKomp1211, [this] { return InfoKomp1211_MouseDown(0, 0); });
    verbindeWerkzeuge();

    // Undo, redo, cut, copy and paste of the menu bar reach the focused text by
    // slot name; its clear knows only the standard text controls.
    if (leiste)
        for (QAction* menu : leiste->actions())
            if (menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (a->objectName().compare(QLatin1String("EditClear"), Qt::CaseInsensitive) == 0)
                        connect(a, &QAction::triggered, m_TestDisplay, [this] {
                            if (QApplication::focusWidget() == m_TestDisplay)
                                m_TestDisplay->deleteSelection();
                        });
}

QScrollBar* TestWindow::VScrollbar() const
{
    return m_TestDisplay->verticalScrollBar();
}

QScrollBar* TestWindow::HScrollbar() const
{
    return m_TestDisplay->horizontalScrollBar();
}

// The text area's settings; then the page it starts with is noted (in inches).
void TestWindow::TestDisplay_Open()
{
    richtext::PagedTextView* v = m_TestDisplay;
    // A new document is on A4 (the dialog's first row) with margins in centimetres.
    const QPageLayout a4 = richtext::defaultPageLayout();
    v->setDefaultPageLayout(a4);
    v->setPageLayout(a4);
    v->setDefaultTabStop(0.5 * kPointsPerInch);
    v->setDefaultTextFont(QFont(QStringLiteral("Arial"), 12));
    v->setReadOnly(false);
    v->setAllowPictures(true);
    v->setAcceptTabs(true);
    v->setCaretColor(Qt::black);
    richtext::PagedDocument::ScreenAids aids;
    aids.invisibles = true;
    aids.pilcrows = true;
    aids.invisiblesColor = QColor(0x52, 0x6A, 0xFF);
    aids.marginGuides = true;
    aids.marginGuideColor = QColor(0xCA, 0xCA, 0xCA);
    v->setScreenAids(aids);
    v->setBackdropColor(QColor(0xA0, 0xAD, 0xCD));
    v->setBorderColor(QColor(0xA0, 0xA0, 0xA0));
    v->setPageNumberFont(QStringLiteral("Arial"));
    v->setPostPageDraw([this](QPainter& g, const richtext::PageInfo& page) { TestDisplay_PostPageDraw(g, page); });
    v->setClipboardXml({TextDateien::xmlKennung(), [this](const QString& name, const QXmlStreamAttributes& a) {
                            return TestDisplay_XmlObjectCreate(name, a);
                        }});
    v->document()->clearUndoRedoStacks();
    connect(v, &richtext::PagedTextView::textChanged, this, &TestWindow::TestDisplay_TextChanged);
    connect(v, &richtext::PagedTextView::pointerEntered, this, [this] { inControl = true; });
    connect(v, &richtext::PagedTextView::pointerLeft, this, [this] { inControl = false; });

    const QSizeF paper = richtext::paperPoints(v->pageLayout());
    const QMarginsF m = richtext::marginPoints(v->pageLayout());
    leftMargin = m.left() / kPointsPerInch;
    rightMargin = m.right() / kPointsPerInch;
    topMargin = m.top() / kPointsPerInch;
    bottomMargin = m.bottom() / kPointsPerInch;
    pageWidth = paper.width() / kPointsPerInch;
    pageHeight = paper.height() / kPointsPerInch;
}

void TestWindow::Event_Open()
{
    m_TestDisplay->setFocus();
    DateiverwaltungUa::WindowToCenter(this);
    seiteEinpassen();
}

void TestWindow::seiteEinpassen()
{
    const double zoom = m_TestDisplay->zoomToFitWidth(m_gewaehlterZoom);
    m_TestDisplay->setZoom(zoom);
    m_SizeMenu11->setText(QString::number(qRound(zoom * 100)) + QLatin1Char('%'));
}

richtext::TextObjectPtr TestWindow::TestDisplay_XmlObjectCreate(const QString& name,
                                                                const QXmlStreamAttributes& element)
{
    // The graph and the link; every other element yields nothing.
    return textobjektAusElement(name, element);
}

void TestWindow::TestDisplay_PostPageDraw(QPainter& g, const richtext::PageInfo& page)
{
    if (!m_TestDisplay->isPageViewMode())
        return;
    richtext::drawPageNumber(g, page, QStringLiteral("Arial"));
}

void TestWindow::TestDisplay_TextChanged()
{
    if (!m_dirty)
        markDirty(true);
}

// ---- Names, the changed flag and the title

QString TestWindow::getName() const
{
    return TextDateien::getName(m_currentFolderItem);
}

void TestWindow::markDirty(bool value)
{
    if (m_inhibitDirty)
        return;
    const QString name = m_currentFolderItem.isEmpty() ? QStringLiteral("Untitled") : dateiname(m_currentFolderItem);
    if (windowTitle().compare(name, Qt::CaseInsensitive) != 0)
        setWindowTitle(name);
    m_dirty = value;
}

void TestWindow::loadCharacterStyles()
{
    Dokumentstile::loadCharacterStyles(m_TestDisplay->document());
}

void TestWindow::loadParagraphStyles()
{
    Dokumentstile::loadParagraphStyles(m_TestDisplay->document());
}

// ---- Loading

bool TestWindow::darfVerwerfen(const QString& explanation, const QString& verb)
{
    return !m_dirty || GUDialogs::showChoice(QStringLiteral("Das Dokument wurde verändert."), explanation, verb);
}

void TestWindow::StyledTextLaden_Action()
{
    // A changed document is not replaced unasked.
    if (!darfVerwerfen(QStringLiteral("Soll trotzdem ein anderes Dokument geladen werden?"), QStringLiteral("Laden")))
        return;
    const QString start =
        !m_currentFolderItem.isEmpty() ? QFileInfo(m_currentFolderItem).absolutePath() : globalsModule::OrdnKlasse;
    const QString pfad = Dialogs::service().openFile(QStringLiteral("Text laden"),
                                                     fileTypeFilter(QStringLiteral("FTC RTF;FTC TEXT;FTC XML")), start);
    if (pfad.isEmpty())
        return;
    // Said before a byte is read: the class file is opened by no one else
    // (closing a descriptor of it drops SQLite's locks), a huge file not read whole.
    if (const Ergebnis r = TextDateien::ladbar(pfad); r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return;
    }
    const QString nichtLesbar = QStringLiteral("Kann Datei nicht öffnen \"") + dateiname(pfad) + QStringLiteral("\".");
    std::unique_ptr<QTextDocument> doc = m_TestDisplay->newDocument();
    QPageLayout seite = m_TestDisplay->defaultPageLayout();
    QStringList abgelehnt;
    Ergebnis geladen = Ergebnis::Erledigt;
    {
        // The page as it is, painted where the chooser stood (the shown
        // document's pictures still decoded), and kept as a still picture
        // while the reading goes on.
        m_TestDisplay->showStill();
        LangeArbeit arbeit(this);
        // Never two documents' pictures at once: the shown one's decoded
        // copies are let go before the new one is read (drawn again should it
        // fail, they are decoded again from their bytes).
        richtext::releasePictureCopies(m_TestDisplay->document());
        // Read into a new document: the shown one and its file change only on success.
        bool ersteSeite = false;
        geladen = TextDateien::liesDatei(
            pfad, m_PopCode->currentText(), doc.get(), seite,
            [this](const QString& name, const QXmlStreamAttributes& a) { return TestDisplay_XmlObjectCreate(name, a); },
            &abgelehnt,
            // A document of photos shows its first page while the rest is
            // read; the window is painted on until the end.
            [&](QTextDocument* gelesen, const QPageLayout& s) {
                if (!ersteSeite)
                    ersteSeite =
                        m_TestDisplay->showFirstPageOf(gelesen, s, m_TestDisplay->zoomToFitWidth(m_gewaehlterZoom, s));
                arbeit.zwischendurch();
                return false;
            });
        m_TestDisplay->dropFirstPage();
        if (geladen.erledigt()) {
            Dokumentstile::loadCharacterStyles(doc.get());
            Dokumentstile::loadParagraphStyles(doc.get());
            m_currentFolderItem = pfad;
            m_TestDisplay->takeDocument(std::move(doc), seite);
            QTextCursor anfang(m_TestDisplay->document());
            m_TestDisplay->setTextCursor(anfang);
            m_dirty = false;
            // The window names the document it shows, not the one before.
            setWindowTitle(dateiname(pfad));
            seiteEinpassen();
            // Where page 1 stood while the rest was read: the caret before a
            // first photo taller than the view would scroll its top away.
            VScrollbar()->setValue(0);
            HScrollbar()->setValue(0);
        }
    }
    // The German reason where there is one (a pipe chosen, a file cut off);
    // the error box for content that is not of its kind.
    if (geladen.fehlgeschlagen() && !geladen.grund().isEmpty()) {
        Dialogs::message(geladen.grund());
        return;
    }
    if (!geladen.erledigt()) {
        GUDialogs::showError(nichtLesbar, QString());
        return;
    }
    richtext::reportRefusedDocumentPictures(abgelehnt);
}

// ---- Saving

bool TestWindow::schreibe(const QString& pfad, const QByteArray& bytes)
{
    Ergebnis r;
    {
        const LangeArbeit arbeit(this);
        // Through a temporary file: on any failure the old file stays as it was.
        r = TextDateien::speichereText(pfad, bytes);
    }
    // A German message; the error box titled "Error" stays with a file that cannot be opened or converted.
    if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
    return r.erledigt();
}

QString TestWindow::speicherZiel(const QString& title, const QString& types, const QString& vorschlag,
                                 const QStringList& endungen)
{
    return Speicherziel::fertig(
        Dialogs::service().saveFile(title, fileTypeFilter(types), startOrdner(m_currentFolderItem), vorschlag),
        endungen);
}

void TestWindow::gesichert(const QString& pfad)
{
    m_currentFolderItem = pfad;
    m_dirty = false;
    setWindowTitle(dateiname(pfad));
}

bool TestWindow::export_Action()
{
    const QTextDocument* doc = m_TestDisplay->document();
    const QPageLayout seite = m_TestDisplay->pageLayout();
    // A document "Text laden" would refuse is refused before a name is chosen.
    Ergebnis r;
    {
        const Wartecursor warten;
        r = TextDateien::rtfSicherbar(doc, seite);
    }
    if (r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return false;
    }
    const QString pfad = speicherZiel(QStringLiteral("Als RTF-Text speichern:"), QStringLiteral("FTC RTF"),
                                      getName() + QStringLiteral(".rtf"), {QStringLiteral("rtf")});
    if (pfad.isEmpty())
        return false;
    {
        LangeArbeit arbeit(this);
        Sicherungsfortschritt fortschritt(m_TestDisplay, arbeit);
        r = TextDateien::speichereRtf(pfad, doc, seite,
                                      [&](qint64 geschrieben, qint64 ganz) { fortschritt.zeige(geschrieben, ganz); });
    }
    if (r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return false;
    }
    gesichert(pfad);
    return true;
}

void TestWindow::export1_Action()
{
    Speichern(QStringLiteral("txt"));
}

void TestWindow::Speichern(const QString& kind)
{
    const QString zeile = m_PopCode->currentText();
    if (zeile != QLatin1String("UTF-8")) {
        Question q;
        q.message = QStringLiteral("Soll in der Codierung ") + zeile + QStringLiteral(" gespeichert werden?");
        q.explanation =
            QStringLiteral("Texte für das Programm (Zeugnisbemerkungen u.ä.) müssen in UTF-8 gespeichert werden.");
        q.actionCaption = QStringLiteral("Speichern");
        q.cancelCaption = QStringLiteral("Abbruch");
        if (Dialogs::question(q) == QLatin1String("Abbruch"))
            return;
    }
    if (kind.compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
        return;
    const QString pfad = speicherZiel(QStringLiteral("Als reinen Text sichern:"), QStringLiteral("FTC TEXT"),
                                      getName() + QStringLiteral(".txt"), {QStringLiteral("txt")});
    if (pfad.isEmpty())
        return;
    // Paragraphs separated by CR, objects give nothing, no byte-order mark.
    if (!schreibe(pfad, TextDateien::alsText(m_TestDisplay->document(), TextDateien::codierungVon(zeile))))
        return;
    gesichert(pfad);
}

void TestWindow::FindButton1111_Action()
{
    // An export: the document keeps its file, title and changed flag.
    const QString pfad =
        speicherZiel(QStringLiteral("HTML-Export"), QStringLiteral("HTML"), getName() + QStringLiteral(".html"),
                     {QStringLiteral("html"), QStringLiteral("htm")});
    if (pfad.isEmpty())
        return;
    schreibe(pfad, TextDateien::alsHtml(m_TestDisplay->document()));
}

// ---- Printing

void TestWindow::AutoButton1_Action()
{
    // Laying the document out for the paper is no change of it.
    const Solange keineAenderung(m_inhibitDirty);
    // Printed on the page it is shown on, not on the class's page format:
    // the pages break where the screen shows them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_TestDisplay->pageLayout());
    if (!Dialogs::service().printDialog(printer))
        return;
    Druckdatei datei(printer);
    if (!datei.bereit())
        return;
    if (!m_TestDisplay->print(&printer, -1, -1))
        Dialogs::message(QStringLiteral("Der Druck ist nicht gelungen."),
                         QStringLiteral("Die gewählten Seiten gibt es nicht, oder der Drucker ist nicht bereit."));
    else
        datei.abschliessen();
}

// ---- Info and closing

bool TestWindow::InfoKomp1211_MouseDown(int, int)
{
    DateiverwaltungUa::textfenster1(QStringLiteral("Info Bilder"), Programmtexte::infoBilder(), 500, 300, false);
    return false;
}

void TestWindow::Ausgang1_Action()
{
    close(); // the close event asks
}

bool TestWindow::eingabenAbschliessen(bool programmEnde)
{
    if (!programmEnde)
        return darfVerwerfen(QStringLiteral("Soll das Fenster wirklich geschlossen werden?"),
                             QStringLiteral("Schließen"));
    if (!m_dirty)
        return true;
    Question q;
    q.message = QStringLiteral("Das Dokument wurde verändert.");
    q.explanation = QStringLiteral("Soll es vor dem Beenden als RTF-Text gespeichert werden?");
    q.actionCaption = QStringLiteral("Speichern");
    q.alternateCaption = QStringLiteral("Verwerfen");
    // Esc goes back to the document and so cancels the end.
    q.cancelCaption = QStringLiteral("Zurück");
    const QString antwort = Dialogs::question(q);
    if (antwort.compare(q.alternateCaption, Qt::CaseInsensitive) == 0)
        return true;
    return antwort.compare(q.actionCaption, Qt::CaseInsensitive) == 0 && export_Action();
}

void TestWindow::closeEvent(QCloseEvent* e)
{
    if (!darfSchliessen()) {
        e->ignore();
        return;
    }
    SingleWindow::closeEvent(e);
}
