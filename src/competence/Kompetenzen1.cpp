/*
 * Lets a teacher mark one pupil at a time, per subject, on a competence grid, and starts the
 * printing and the import of such marks for the selected pupils. The shown pupil, the grid, the
 * marks and the flag for unsaved changes live in m_z. A choice of pupil, grid or subject is first
 * offered to m_z. If it answers false, the handler puts the control back to the former choice,
 * otherwise the lists are redrawn from the new state. The constructor only builds the controls,
 * and opened() fills them in a fixed order. The subject list and print settings are shared with
 * the rest of the program through globalsModule and Druck.
 */
#include "competence/Kompetenzen1.h"

#include "competence/FachBogen.h"
#include "competence/FachImport.h"
#include "competence/FachZeilen.h"
#include "competence/KompetenzenWidgets.h"
#include "controls/AutoButton.h"
#include "controls/BildFeld.h"
#include "controls/Bildschirm.h"
#include "controls/Kalender.h"
#include "controls/SelectCellLB.h"
#include "controls/imSplitter.h"
#include "shared/Bilder.h"
#include "shared/DruckState.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "ui/Eingabefenster.h"
#include "ui/Factories.h"
#include "ui/ListControls.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"
#include "ui/ShowMSG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

namespace {
// The coordinates handed to m_place are meant for an area of this size. The exit button, for
// example, starts at x 1173, is 29 wide and so ends at 1202 of 1219.
constexpr int kBreite = 1219;
constexpr int kHoehe = 761;
const QColor kRot(210, 6, 11);
const QColor kRosa(255, 235, 232);
} // namespace

// Only builds the controls. Pupils, grids and subjects are filled in by opened(), so until then
// the handlers have nothing to work on.
Kompetenzen1::Kompetenzen1()
    : SingleWindow(QStringLiteral("Kompetenzen1"), QStringLiteral("Kompetenzen der Schüler in den Fächern"))
{
    CreateControls();
}

Kompetenzen1::~Kompetenzen1() = default;

// The grid is chosen before the subject popup is filled, so PopupMenu1_Open passes an empty
// subject. Event_Open comes last because the texts it sets run change handlers, which refill the
// subject popup and write shared settings.
void Kompetenzen1::opened()
{
    // The controls' open handlers, then the window's own; shown at once.
    SchuelerList_Open();
    m_Alpha->openList();
    PopupMenu1_Open();
    FachPopup_Open();
    for (int i = 1; i <= 4; ++i)
        m_Splitter[i]->openBar();
    Event_Open();
    show();
}

void Kompetenzen1::CreateControls()
{
    // The shared menu bar above the controls; the layout's size is the area below it.
    m_inhalt = ui::content(this, QSize(kBreite, kHoehe), false);
    const QMenuBar* leiste = ui::installMenuBar(this);
    // The menu bar's height is added so that the controls keep the full layout height. With a bar
    // 25 pixels high the window becomes 1219 x 786; without a bar nothing is added.
    resize(kBreite, kHoehe + (leiste ? leiste->sizeHint().height() : 0));
    setMaximumSize(32000, 32000);
    // Must exist before the two _CreateControls methods, since both place their controls through
    // it.
    m_place = new ui::Placement(m_inhalt, QSize(kBreite, kHoehe));
    _CreateControls0();
    _CreateControls1();
    // Worked out only now, when both methods have placed their controls in m_place.
    m_inhalt->setMinimumSize(KompetenzFenster::mindestInhalt(*m_place, kBreite));
    // The four lists, then column by column along the bottom strip, from the
    // pupil list on.
    ui::tabFolge({m_Libo[1],   m_Libo[2],     m_Libo[3],      m_Libo[4], m_SchuelerList, m_Auswaehlen,
                  m_Alpha,     m_PopupMenu1,  m_Klasse1,      m_Hj1,     m_Import,       m_InfoKomp1,
                  m_FachPopup, m_TextArea1,   m_SchSpeichern, m_Import1, m_titel,        m_RaOben2,
                  m_RaLinks2,  m_AutoButton1, m_AutoButton2,  m_fett1,   m_Ausgabe,      m_Ausgang11});
}

// The pupils, the headings, the four area lists and their bars.
void Kompetenzen1::_CreateControls0()
{
    using ui::B, ui::L, ui::T;
    QWidget* c = m_inhalt;
    ui::Placement& p = *m_place;

    m_Auswaehlen = p.place(ui::button(c, QStringLiteral("Auswaehlen"), QStringLiteral("Alle auswählen")), 210, 648, 147,
                           20, L | B);
    m_Auswaehlen->setAutoDefault(false);
    connect(m_Auswaehlen, &QPushButton::clicked, this, &Kompetenzen1::Auswaehlen_Action);

    m_SchuelerList = p.place(MenueListboxPopup::schuelerListe(c), 20, 640, 181, 112, KompetenzFenster::kSchuelerHalt);
    connect(m_SchuelerList, &QTreeWidget::itemSelectionChanged, this, &Kompetenzen1::SchuelerList_Change);
    // itemSelectionChanged is not sent when the row clicked is already the only one selected, so a
    // repeated choice needs its own route. The pupil is shown again only if nochmalGewaehlt
    // answers true.
    MenueListboxPopup::beiErneuterWahl(m_SchuelerList, [this](QTreeWidgetItem* it) {
        if (m_z.nochmalGewaehlt(it->text(0).toInt(), fachAnzeige())) {
            zeigeSchueler();
            neuZeichnen();
        }
    });

    m_Kom3 = p.place(
        ui::label(c, QStringLiteral("Kom3"), QString(), {.pixels = 11, .colour = QColor(145, 4, 1), .underline = true}),
        788, 51, 184, 20);

    // The lists get pointers to the grid and the marks inside m_z, not copies. That is why
    // neuZeichnen() only has to repaint them after m_z has changed. Each click comes back with its
    // area number, row and column.
    const auto listen = KompetenzFenster::bereichsListen(c, p, 46, &m_z.raster, &m_z.stand,
                                                         [this](int b, int z, int s) { Libo_CellClick(b, z, s); });
    // Areas are numbered 1 to 4 throughout, so the loops start at 1 and the index equals the area
    // number.
    for (int b = 1; b <= 4; ++b)
        m_Libo[b] = listen[b];

    m_SchName = KompetenzFenster::kopfzeile(c, p);
    m_Rectangle1 = p.place(ui::filled(c, QStringLiteral("Rectangle1"), QColor(232, 232, 232)), 1205, 43, 3, 576,
                           KompetenzFenster::kBereichHalt);

    m_Alpha = KompetenzFenster::buchstabenLeiste(c, p);
    connect(m_Alpha, &SelectCellLB::Open, this, &Kompetenzen1::Alpha_Open);
    connect(m_Alpha, &SelectCellLB::CellClick, this,
            [this](int row, int column, int, int) { Alpha_CellClick(row, column); });

    // The bars share the lists' top position, 46, and call splitterOpen with their own number from
    // 1 to 4 when they open.
    const auto leisten = KompetenzFenster::splitterLeisten(c, p, 46, [this](int n) { splitterOpen(n); });
    for (int n = 1; n <= 4; ++n)
        m_Splitter[n] = leisten[n];
}

// The bottom strip: report date, subject list, heading, margins, grid and
// subject choice, the buttons.
void Kompetenzen1::_CreateControls1()
{
    using ui::B, ui::L, ui::R;
    QWidget* c = m_inhalt;
    ui::Placement& p = *m_place;
    // Short form for the labels of the bottom strip, all held with L | B. Among the buttons made
    // with knopf only the exit button is held with R | B instead.
    auto unten = [&](QLabel* l, int x, int y, int w, int h) { return p.place(l, x, y, w, h, L | B); };
    auto knopf = [&](const char* name, const QPixmap* bild, int x, int y, int w, int h, unsigned halt) {
        return p.place(ui::iconButton(c, QLatin1String(name), bild), x, y, w, h, halt);
    };

    m_fett1 = p.place(ui::checkBox(c, QStringLiteral("fett1"), QStringLiteral("Anlage Zeugnis"), 11), 1039, 683, 112,
                      20, L | B);
    connect(m_fett1, &QCheckBox::toggled, this, &Kompetenzen1::fett1_Action);
    m_Ausgabe = p.place(ui::lineEdit(c, QStringLiteral("Ausgabe")), 1040, 706, 101, 22, L | B);
    KompetenzFenster::alsDatumsfeld(m_Ausgabe);
    // A line edit has no click signal, so eventFilter() watches for the mouse press that brings up
    // the calendar.
    m_Ausgabe->installEventFilter(this);
    m_Label2 = unten(ui::label(c, QStringLiteral("Label2"), QStringLiteral("Zeugnisausgabe"),
                               {.pixels = 11, .bold = true, .colour = QColor(255, 0, 0), .align = Qt::AlignHCenter}),
                     1039, 730, 104, 14);

    m_TextArea1 =
        p.place(ui::textEdit(c, QStringLiteral("TextArea1"), ui::Pruefung::Rechtschreibung), 488, 695, 288, 41, L | B);
    connect(m_TextArea1, &QTextEdit::textChanged, this, &Kompetenzen1::TextArea1_TextChange);
    m_titel = p.place(ui::lineEdit(c, QStringLiteral("titel"), 11), 908, 649, 269, 22, L | B);
    unten(ui::label(c, QStringLiteral("StaticText5211"), QStringLiteral("Über-\nschrift"),
                    {.pixels = 9, .bold = true, .wrap = true}),
          868, 649, 36, 22);
    unten(ui::label(c, QStringLiteral("Label3"), QStringLiteral("Kompeten-\nzen lesen"), {.pixels = 11, .wrap = true}),
          491, 655, 68, 26);
    m_InfoKomp1 = p.place(ui::picture(c, QStringLiteral("InfoKomp1"), Bilder::InfominiRot2()), 602, 661, 20, 20, L | B);
    connect(m_InfoKomp1, &BildFeld::MouseDown, this, &Kompetenzen1::InfoKomp1_MouseDown);

    // The second rectangle is given relative to the first: 261 - 255 and 725 - 719 put the popup 6
    // pixels in from the left and the top of its box.
    m_PopupMenu1 = KompetenzFenster::rasterWahl(c, p, {255, 719, 214, 34}, {261 - 255, 725 - 719, 200, 20});
    connect(m_PopupMenu1, &QComboBox::currentIndexChanged, this, &Kompetenzen1::PopupMenu1_Change);

    m_AutoButton2 = knopf("AutoButton2", Bilder::Print(), 989, 706, 30, 27, L | B);
    connect(m_AutoButton2, &AutoButton::Action, this, &Kompetenzen1::AutoButton2_Action);
    m_AutoButton1 = knopf("AutoButton1", Bilder::Screen1(), 949, 706, 28, 25, L | B);
    connect(m_AutoButton1, &AutoButton::Action, this, &Kompetenzen1::AutoButton1_Action);

    unten(ui::label(c, QStringLiteral("StaticText11"), QStringLiteral("Raster"),
                    {.pixels = 11, .bold = true, .colour = kRot}),
          210, 721, 44, 31);
    unten(ui::label(c, QStringLiteral("StaticText27"), QStringLiteral("Ränder:"), {.pixels = 11, .bold = true}), 868,
          680, 52, 14);
    unten(ui::label(c, QStringLiteral("StaticText26"), QStringLiteral("links"), {.pixels = 11}), 868, 721, 30, 20);
    const QString randHilfe = QStringLiteral("Ein Wert von 3 ergibt etwas mehr als 1 mm.");
    // Wide enough for a margin such as "12.7".
    m_RaLinks2 = p.place(ui::lineEdit(c, QStringLiteral("RaLinks2")), 905, 719, 36, 22, L | B);
    m_RaLinks2->setToolTip(randHilfe);
    // Only the left margin reaches its shared value while it is typed. The top margin is read from
    // its field when it is needed, in Import1_Action() and Druck().
    connect(m_RaLinks2, &QLineEdit::textChanged, this, &Kompetenzen1::RaLinks2_TextChange);
    unten(ui::label(c, QStringLiteral("At"), QStringLiteral("oben"), {.pixels = 11}), 868, 697, 29, 20);
    m_RaOben2 = p.place(ui::lineEdit(c, QStringLiteral("RaOben2")), 905, 695, 36, 22, L | B);
    m_RaOben2->setToolTip(randHilfe);
    unten(ui::label(c, QStringLiteral("Label1"), QStringLiteral("Kompeten-\nzen im Fach\nsichern"),
                    {.pixels = 9, .bold = true, .align = Qt::AlignRight | Qt::AlignTop, .wrap = true}),
          745, 651, 63, 35);
    m_Klasse1 = p.place(ui::lineEdit(c, QStringLiteral("Klasse1")), 372, 647, 45, 22, L | B);
    m_Klasse1->setReadOnly(true);
    unten(ui::label(c, QStringLiteral("StaticText51"), QStringLiteral("Hj"),
                    {.pixels = 11, .colour = QColor(0, 0, 255), .align = Qt::AlignHCenter}),
          420, 649, 19, 14);
    m_Hj1 = p.place(ui::lineEdit(c, QStringLiteral("Hj1")), 441, 647, 24, 22, L | B);
    m_Hj1->setReadOnly(true);
    unten(ui::label(c, QStringLiteral("Label4"), QStringLiteral("Liste sichern"),
                    {.pixels = 9, .align = Qt::AlignHCenter}),
          776, 742, 65, 13);
    unten(ui::label(c, QStringLiteral("Label5"),
                    QStringLiteral("Fächerliste für Eingabe und Druck (Trennzeichen Komma)"),
                    {.pixels = 9, .bold = true, .align = Qt::AlignHCenter}),
          470, 742, 305, 13);

    m_Import = knopf("Import", Bilder::txtin(), 560, 651, 29, 32, L | B);
    connect(m_Import, &AutoButton::Action, this, &Kompetenzen1::Import_Action);
    m_SchSpeichern = knopf("SchSpeichern", Bilder::DataIn(), 820, 654, 26, 26, L | B);
    connect(m_SchSpeichern, &AutoButton::Action, this, &Kompetenzen1::SchSpeichern_Action);
    m_Import1 = knopf("Import1", Bilder::txtoutPref(), 791, 695, 30, 35, L | B);
    connect(m_Import1, &AutoButton::Action, this, &Kompetenzen1::Import1_Action);
    m_Ausgang11 = knopf("Ausgang11", Bilder::Exit1(), 1173, 723, 29, 22, R | B);
    connect(m_Ausgang11, &AutoButton::Action, this, &Kompetenzen1::Ausgang11_Action);

    // The subject choice in its yellow box, which goes with the bottom strip.
    QFrame* rechteck3 =
        p.place(ui::filled(c, QStringLiteral("Rectangle3"), QColor(255, 255, 191)), 634, 638, 100, 50, L | B);
    // Children of the yellow box are positioned from its corner, not from the window's. So the
    // window position 666, 671 becomes 32, 33 here, and the popup below at 650, 648 becomes 16,
    // 10.
    ui::label(rechteck3, QStringLiteral("StaticText521"), QStringLiteral("Fach"),
              {.pixels = 11, .bold = true, .align = Qt::AlignHCenter})
        ->setGeometry(666 - 634, 671 - 638, 37, 14);
    m_FachPopup = new QComboBox(rechteck3);
    m_FachPopup->setObjectName(QStringLiteral("FachPopup"));
    m_FachPopup->setGeometry(650 - 634, 648 - 638, 65, 20);
    connect(m_FachPopup, &QComboBox::currentIndexChanged, this, &Kompetenzen1::FachPopup_Change);
    // The subject chosen again, its row unchanged: marks that could not be read are read again.
    connect(m_FachPopup, &QComboBox::activated, this, [this] {
        // Reads the mark and clears it in one step. For a new subject, currentIndexChanged has
        // already run FachPopup_Change, the mark is true and nothing more happens. For the same
        // subject that handler did not run, the mark is false and m_z is asked whether there is
        // something to show again.
        if (!std::exchange(m_fachGewechselt, false) && m_z.nochmalGewaehlt(m_z.SchNumber, fachAnzeige()))
            neuZeichnen();
    });
}

void Kompetenzen1::splitterOpen(int n)
{
    // Slot 0 is filled with nullptr so that list and bar n stand at index n.
    splitterOeffnen({{nullptr, m_Libo[1], m_Libo[2], m_Libo[3], m_Libo[4]},
                     {nullptr, m_Splitter[1], m_Splitter[2], m_Splitter[3], m_Splitter[4]},
                     m_Rectangle1},
                    n);
}

void Kompetenzen1::Event_Open()
{
    // The date field and its label belong together; fett1_Action() shows or hides both with the
    // check box.
    m_Label2->hide();
    m_Ausgabe->hide();
    m_Klasse1->setText(globalsModule::Klasse);
    m_Hj1->setText(QString::number(globalsModule::Hj));
    // The settings read at log-in are held in memory and kept there by every
    // writer; reading the file again here would ask for the page format again.
    if (!globalsModule::ueberschrift.isEmpty())
        m_titel->setText(globalsModule::ueberschrift);
    // Sends textChanged, so TextArea1_TextChange() runs here, takes the text back into the shared
    // list and fills the subject popup once more.
    m_TextArea1->setPlainText(globalsModule::faecherliste);
    // The margins every printout uses, so that printing and "Liste sichern"
    // keep them instead of taking empty fields as 0.
    m_RaOben2->setText(QString::number(Druck::RaOb));
    // Runs RaLinks2_TextChange(), which sets Druck::RaLi again from the text just entered.
    m_RaLinks2->setText(QString::number(Druck::RaLi));
    Bildschirm::unterDerMitte(this);
}

// The subject as m_z gets it for loading and saving. It is empty while the blank first row of the
// popup is chosen, which stands for no subject.
QString Kompetenzen1::fachAnzeige() const
{
    return m_FachPopup->currentText();
}

void Kompetenzen1::neuZeichnen()
{
    for (int b = 1; b <= 4; ++b)
        m_Libo[b]->update();
}

// ---- Pupils

void Kompetenzen1::SchuelerList_Open()
{
    // Nothing counts as unsaved while the list is being filled.
    m_z.changedat = false;
    int anzahl = 0;
    MenueListboxPopup::ListFuellSch(m_SchuelerList, anzahl);
    // Tints rows 0, 2, 4 and so on across their three columns, so that long lists are easier to
    // read along.
    for (int i = 0; i < m_SchuelerList->topLevelItemCount(); i += 2)
        for (int c = 0; c < 3; ++c)
            m_SchuelerList->topLevelItem(i)->setBackground(c, kRosa);
}

void Kompetenzen1::zeigeSchueler()
{
    // Without a pupil (number 0) the heading keeps the text it has.
    if (m_z.SchNumber > 0)
        m_SchName->setText(globalsModule::SchuelerName3(m_z.SchNumber));
}

void Kompetenzen1::SchuelerList_Change()
{
    if (m_auswahlLaeuft)
        return;
    // Several rows may be selected for printing or import, but only one pupil can be shown, so a
    // single row is picked from the selection. With nothing selected the index is negative, and
    // m_z gets number 0 and an empty name.
    const int erste = KompetenzFenster::ersteAuswahl(m_SchuelerList);
    const QTreeWidgetItem* it = erste >= 0 ? m_SchuelerList->topLevelItem(erste) : nullptr;
    const int nummer = it ? it->text(0).toInt() : 0;
    // Column 2 goes before column 1: a row with 7, "Muster", "Eva" gives number 7 and the name
    // "Eva Muster".
    const QString name = it ? it->text(2) + QLatin1Char(' ') + it->text(1) : QString();
    if (!m_z.schuelerWaehlen(nummer, fachAnzeige(), name)) {
        // The marks could not be saved: the shown pupil stays chosen.
        KompetenzFenster::nurAuswaehlen(m_SchuelerList, m_z.SchNumber);
        return;
    }
    // Reached only when m_z has accepted the new pupil, so the heading and the marks change
    // together.
    zeigeSchueler();
    neuZeichnen();
}

void Kompetenzen1::Auswaehlen_Action()
{
    // Selecting all is for printing and importing; the pupil shown stays.
    m_auswahlLaeuft = true;
    // selectAll() sends itemSelectionChanged. Without the flag set around it,
    // SchuelerList_Change() would switch to a pupil picked from the whole list, although the user
    // only wanted to select.
    m_SchuelerList->selectAll();
    m_auswahlLaeuft = false;
}

void Kompetenzen1::Alpha_Open()
{
    MenueListboxPopup::fuelleAlphabet(m_Alpha);
}

void Kompetenzen1::Alpha_CellClick(int row, int column)
{
    MenueListboxPopup::LocateSchueler(m_SchuelerList, MenueListboxPopup::buchstabe(row, column));
}

// ---- Marks

void Kompetenzen1::Libo_CellClick(int bereich, int row, int column)
{
    // Changes the marks in m_z only; storing them is left to sichern(). A click concerns one area,
    // so just that list is repainted, and only if klick answers true.
    if (m_z.klick(bereich, row, column))
        m_Libo[bereich]->update();
}

// ---- Grid, subjects and print settings

void Kompetenzen1::PopupMenu1_Open()
{
    {
        // Filling an empty combo box makes its first entry current. The blocker keeps that from
        // running PopupMenu1_Change() before m_z knows a grid.
        const QSignalBlocker block(m_PopupMenu1);
        MenueListboxPopup::Kompetenzraster(m_PopupMenu1);
    }
    // The name is set before rasterWaehlen is called, so it is also there when the grid cannot be
    // read. PopupMenu1_Change() later uses it to find the entry to go back to.
    m_z.KompetenzListe = m_PopupMenu1->currentText();
    if (!m_z.KompetenzListe.isEmpty() && !m_z.rasterWaehlen(m_z.KompetenzListe, QString()))
        m_z.KompetenzEintrag(); // the lists get their rows also when the grid cannot be read
    neuZeichnen();
}

void Kompetenzen1::PopupMenu1_Change()
{
    const QString name = m_PopupMenu1->currentText();
    if (name.isEmpty())
        return;
    // The current subject goes along because the marks on screen belong to pupil, subject and grid
    // together.
    if (!m_z.rasterWaehlen(name, fachAnzeige())) {
        // Not read, or the unsaved marks could not be saved: the grid shown stays.
        const QSignalBlocker block(m_PopupMenu1);
        // The signals are blocked so that going back does not count as another choice of grid.
        // MatchFixedString compares without regard to case.
        m_PopupMenu1->setCurrentIndex(m_PopupMenu1->findText(m_z.KompetenzListe, Qt::MatchFixedString));
        return;
    }
    neuZeichnen();
}

void Kompetenzen1::fachPopupFuellen()
{
    {
        // Clearing and refilling change the current index several times. Unblocked, each change
        // would run FachPopup_Change() with a subject the user never chose.
        const QSignalBlocker block(m_FachPopup);
        m_FachPopup->clear();
        // The blank row moves the subjects down by one: m_faecher[0] is row 1 of the popup, and
        // three subjects give four rows.
        m_FachPopup->addItem(QString());
        for (const QString& f : m_faecher)
            m_FachPopup->addItem(FachZeilen::fachCode(f));
        m_FachPopup->setCurrentIndex(0);
    }
    // No subject chosen now: nothing is loaded, the marks stay.
    m_z.fachWaehlen(QString());
    // Keeps the index to return to in step with the new list; an old index could point to another
    // subject or past the end.
    m_fachIndex = 0;
}

void Kompetenzen1::FachPopup_Open()
{
    // The subjects are kept twice, in the window for the popup and for printing and in
    // globalsModule for the rest of the program. Both must be set together, here and in
    // TextArea1_TextChange().
    m_faecher = FachZeilen::faecher(globalsModule::faecherliste);
    globalsModule::faecherL = m_faecher;
    fachPopupFuellen();
}

// Runs with every change of the text, not just when typing is finished. Each keystroke therefore
// updates the shared list, rebuilds the popup and sets the subject choice back to blank. The
// settings themselves are written only by Import1_Action().
void Kompetenzen1::TextArea1_TextChange()
{
    globalsModule::faecherliste = m_TextArea1->toPlainText();
    m_faecher = FachZeilen::faecher(globalsModule::faecherliste);
    globalsModule::faecherL = m_faecher;
    fachPopupFuellen();
}

void Kompetenzen1::FachPopup_Change()
{
    if (!m_z.fachWaehlen(fachAnzeige())) {
        const QSignalBlocker block(m_FachPopup);
        // m_fachIndex is the last row m_z accepted. If row 2 is shown and the change to row 3 is
        // refused, the popup returns to 2, with signals blocked so that this is not taken as a new
        // choice.
        m_FachPopup->setCurrentIndex(m_fachIndex);
    } else {
        // Noted only after m_z has agreed, so that a later refusal leads back to the subject
        // really shown.
        m_fachIndex = m_FachPopup->currentIndex();
        neuZeichnen();
    }
    // A choice in the popup sends "activated" right after this (no message
    // comes between); a change by the program sends none, so the mark goes
    // with the next turn of events.
    m_fachGewechselt = true;
    QTimer::singleShot(0, this, [this] { m_fachGewechselt = false; });
}

void Kompetenzen1::fett1_Action()
{
    m_Ausgabe->setVisible(m_fett1->isChecked());
    m_Label2->setVisible(m_fett1->isChecked());
}

bool Kompetenzen1::eventFilter(QObject* watched, QEvent* e)
{
    // The press is not swallowed: it goes on to the base class, so the field still gets it as
    // usual.
    if (watched == m_Ausgabe && e->type() == QEvent::MouseButtonPress)
        Kalender::datum(m_Ausgabe);
    return SingleWindow::eventFilter(watched, e);
}

QString Kompetenzen1::hilfeText()
{
    return QStringLiteral(
        "\nKompetenzeinschätzungen der Kurslehrer für ihre Schüler können im Programm 'Morvanta' eingegeben werden.\n"
        "Die Daten der Schüler eines Kurses müssen dabei in einem Extra-Kursordner gespeichert werden "
        "und diese Ordner der Kurse wiederum in einem gemeinsamen Ordner gesammelt werden.\n"
        "Dieser gemeinsame Ordner ist beim Import auszuwählen.\n"
        "Alle Daten der ausgewählten Schüler werden dann aus den Ordnern gelesen und können nach Auswahl eines Faches "
        "für einen ausgewählten Schüler angezeigt werden.\n"
        "Für die eingetragenen Fächer kann eine Übersicht mit den Einschätzungen der Lehrer gedruckt werden. ");
}

void Kompetenzen1::InfoKomp1_MouseDown()
{
    globalsModule::ShowMessage(hilfeText(), this);
}

void Kompetenzen1::RaLinks2_TextChange()
{
    // Before the double colon C++ looks only for namespaces and types, so Druck here is not the
    // method Druck() of this class.
    Druck::RaLi = DateiverwaltungUa::randAusWert(m_RaLinks2->text());
}

void Kompetenzen1::SchSpeichern_Action()
{
    m_z.sichern(fachAnzeige());
}

void Kompetenzen1::Import1_Action()
{
    // prefspeichern() gets no arguments, so the fields must be put into the shared values first. A
    // value assigned after the call would not be part of what it saves.
    Druck::RaOb = DateiverwaltungUa::randAusWert(m_RaOben2->text());
    Druck::RaLi = DateiverwaltungUa::randAusWert(m_RaLinks2->text());
    globalsModule::faecherliste = m_TextArea1->toPlainText();
    globalsModule::ueberschrift = m_titel->text();
    DateiverwaltungUa::prefspeichern();
}

void Kompetenzen1::Ausgang11_Action()
{
    close();
}

// It makes no difference here whether the program ends or only this window closes, so the argument
// stays unnamed.
bool Kompetenzen1::eingabenAbschliessen(bool)
{
    return m_z.schliessen(fachAnzeige());
}

void Kompetenzen1::closeEvent(QCloseEvent* e)
{
    // The window stays when the asked-for save failed.
    if (!darfSchliessen()) {
        // Without ignore() Qt would go on and close the window, and the unsaved marks would be
        // lost with it.
        e->ignore();
        return;
    }
    SingleWindow::closeEvent(e);
}

// ---- Printing and import

void Kompetenzen1::AutoButton1_Action()
{
    Druck(true);
}

void Kompetenzen1::AutoButton2_Action()
{
    Druck(false);
}

// Collects the whole job in a, then deals with unsaved marks, then prints. The question about
// saving comes only if there are unsaved marks that were read without error and the shown pupil is
// among those to print: with pupil 12 shown and 3 and 5 selected, nobody is asked. If the question
// is not settled, the run ends before anything is printed.
void Kompetenzen1::Druck(bool vorschau)
{
    // Its messages stand over this window, whichever the window manager has active.
    const Dialogs::FragendesFenster fragt(this);
    FachBogen::Auftrag a;
    a.vorschau = vorschau;
    a.kompetenzListe = m_PopupMenu1->currentText();
    a.titel = m_titel->text();
    a.anlage = m_fett1->isChecked();
    a.ausgabe = m_Ausgabe->text();
    a.raOben = DateiverwaltungUa::randAusWert(m_RaOben2->text());
    a.raLinks = DateiverwaltungUa::randAusWert(m_RaLinks2->text());
    a.faecher = m_faecher;
    a.stufe = globalsModule::stufe;
    // Goes through the list from top to bottom, so the sheets come in list order, whatever the
    // order in which the rows were clicked.
    for (int i = 0; i < m_SchuelerList->topLevelItemCount(); ++i)
        if (m_SchuelerList->topLevelItem(i)->isSelected())
            a.schueler << m_SchuelerList->topLevelItem(i)->text(0).toInt();
    if (a.schueler.isEmpty()) {
        Dialogs::message(QStringLiteral("Es ist kein Schüler ausgewählt."));
        return;
    }
    // The sheets show what is stored: the shown pupil's unsaved marks are
    // saved first or passed over knowingly.
    if (m_z.changedat && !m_z.lesefehler && a.schueler.contains(m_z.SchNumber) &&
        !ui::vorDemDruckSichern(this, QStringLiteral("Kompetenzen"), [this] { return m_z.sichern(fachAnzeige()); }))
        return;
    // The question before printing may have saved the marks, so the lists are drawn from the
    // present state.
    neuZeichnen();
    // The sheets keep their own pupil and subject: the shown ones stay.
    FachBogen::drucke(a);
}

void Kompetenzen1::Import_Action()
{
    QList<FachImport::Schueler> auswahl;
    // Number, column 1 and column 2 are handed over for each selected row, in list order.
    for (int i = 0; i < m_SchuelerList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = m_SchuelerList->topLevelItem(i);
        if (it->isSelected())
            auswahl << FachImport::Schueler{it->text(0).toInt(), it->text(1), it->text(2)};
    }
    if (auswahl.isEmpty())
        return;
    // The same stage code serves for the comparison below and for the import, so both speak of the
    // same rows.
    const QString& stufe = globalsModule::stufe;
    // The shown marks not saved are compared in place of their stored row,
    // and asked about after the import's own question.
    std::optional<KompetenzImport::Ungesichert> gezeigt;
    // The shown marks matter to the import only if they would be stored in a row it may write:
    // same stage code and same grid kind. Otherwise, or with nothing unsaved or no target to save
    // to, gezeigt stays empty and the import compares with stored rows alone.
    if (const auto ziel = m_z.sicherungsZiel(fachAnzeige());
        m_z.changedat && ziel && ziel->stufe == stufe && ziel->kompArt == m_z.raster.KompArt)
        gezeigt = KompetenzImport::Ungesichert{ziel->schNummer, ziel->fach, m_z.KompAuswerten()};
    // The shown marks are replaced by what the import stores.
    if (FachImport::importiere(
            globalsModule::SekIDB, stufe, m_z.raster.KompArt, auswahl, gezeigt,
            [this] { return m_z.gesichert(fachAnzeige()); }, windowTitle()) > 0 &&
        m_z.SchNumber > 0 && !fachAnzeige().isEmpty())
        m_z.KompDaten(fachAnzeige());
    // The marks are loaded again only if the import returned more than 0 and both a pupil and a
    // subject are chosen. In the other cases those on screen stay as they are; the lists are
    // redrawn either way.
    neuZeichnen();
}
