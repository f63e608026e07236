#include "competence/Kompetenzen.h"

#include "competence/KompetenzBogen.h"
#include "competence/KompetenzImport.h"
#include "competence/KompetenzZeilen.h"
#include "competence/KompetenzenWidgets.h"
#include "competence/RasterDatei.h"
#include "controls/AutoButton.h"
#include "controls/Bildschirm.h"
#include "controls/Kalender.h"
#include "controls/SelectCellLB.h"
#include "controls/Tastknopf.h"
#include "controls/imSplitter.h"
#include "printing/Druck.h"
#include "shared/Bilder.h"
#include "shared/Dialogs.h"
#include "shared/DruckState.h"
#include "shared/Ersetzfrage.h"
#include "shared/GridFiles.h"
#include "shared/Lesefehler.h"
#include "shared/PupilLists.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "ui/Factories.h"
#include "ui/ListControls.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"
#include "ui/Preview1.h"
#include "ui/ShowMSG.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {
constexpr int kBreite = 1219;
constexpr int kHoehe = 761;
const QColor kRot(0xD2, 0x06, 0x0B);

// The text window asks for this window's top edge (building it when needed).
int fensterOben()
{
    return Kompetenzen::get()->y();
}

// Captions: plain text, wrapped when they break their lines or have room for two.
QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect g, int pixels = 13, bool bold = false,
              QColor farbe = Qt::black, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    return ui::label(parent, name, text,
                     {.pixels = pixels,
                      .bold = bold,
                      .colour = farbe,
                      .align = align,
                      .wrap = text.contains(QLatin1Char('\n')) || g.height() > 2 * pixels});
}
} // namespace

void Kompetenzen::opened()
{
    // Construction order: attributes, controls, the controls' open handlers,
    // then the window's own open handler; shown at once.
    SchuelerList_Open();
    m_alpha->openList();
    PopupMenu1_Open();
    for (int i = 1; i <= 4; ++i)
        m_splitter[i]->openBar();
    Event_Open();
    show();
    // The remembered pupil's additional text was shown while the grid was
    // still hidden: it comes in front again, as a click on "Anmerkungen" shows it.
    m_zusatzNachVorn = zeigtEigenenZusatz() && m_textfenster->isVisible();
    zusatzNachVorn();
}

void Kompetenzen::zusatzNachVorn()
{
    // In front, but the keyboard stays in the grid: keys meant for the pupil
    // list must not go into the text.
    if (zeigtEigenenZusatz() && m_textfenster->isVisible())
        m_textfenster->raise();
}

void Kompetenzen::fokusBehalten(QWidget* fokus)
{
    if (!fokus || fokus->window() != this)
        return;
    // A window manager (or platform) that activates a newly shown window
    // anyway does so a moment later: the grid takes the keyboard back then.
    m_fokusZurueck = fokus;
    m_fokusFrist.setRemainingTime(1000);
}

void Kompetenzen::keyPressEvent(QKeyEvent* e)
{
    // Esc in the grid closes the text window shown in front of it, which
    // does not take the keyboard.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && zeigtEigenenZusatz() &&
        m_textfenster->isVisible()) {
        m_textfenster->close();
        return;
    }
    SingleWindow::keyPressEvent(e);
}

void Kompetenzen::changeEvent(QEvent* e)
{
    SingleWindow::changeEvent(e);
    // The opener shows, raises and activates the grid after it was built, and
    // the window manager does so only once the grid is mapped: the text goes
    // in front again when the grid has become the active window.
    if (e->type() == QEvent::ActivationChange && m_zusatzNachVorn && isActiveWindow()) {
        m_zusatzNachVorn = false;
        zusatzNachVorn();
    }
}

Kompetenzen::Kompetenzen() : SingleWindow(QStringLiteral("Kompetenzen"), QStringLiteral("Kompetenzen der Schüler"))
{
    Preview1::setCompetenceTop(&fensterOben);
    Layout();
    CreateControls();
}

Kompetenzen::~Kompetenzen() = default;

void Kompetenzen::closeEvent(QCloseEvent* e)
{
    if (!darfSchliessen()) {
        e->ignore();
        return;
    }
    SingleWindow::closeEvent(e);
    if (!e->isAccepted())
        return;
    // Left open, the text window would keep FuebZusatz set, and the next text
    // window anywhere would bring this window back above the teacher's work.
    if (zeigtEigenenZusatz()) {
        // Asked about with the rest already.
        m_textfenster->removeEventFilter(this);
        m_textfenster->close();
    }
    globalsModule::FuebZusatz = false;
}

void Kompetenzen::Layout()
{
    // The shared menu bar above the controls; the layout's size is the area below it.
    m_inhalt = ui::content(this, QSize(kBreite, kHoehe), false);
    const QMenuBar* leiste = ui::installMenuBar(this);
    resize(kBreite, kHoehe + (leiste ? leiste->sizeHint().height() : 0));
    setMaximumSize(32000, 32000);
    m_place = new ui::Placement(m_inhalt, QSize(kBreite, kHoehe));
}

void Kompetenzen::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    m_inhalt->setMinimumSize(KompetenzFenster::mindestInhalt(*m_place, kBreite));
    // The header row's balls, the button that replaces them (after the fields
    // it acts on), the four lists, then column by column along the bottom
    // band, from the pupil list on.
    QList<QWidget*> folge;
    for (int b = 1; b <= 4; ++b)
        for (int i = 1; i <= 5; ++i)
            folge << m_gesmt[b][i];
    folge << m_mittelwert1;
    for (int b = 1; b <= 4; ++b)
        folge << m_libo[b];
    ui::tabFolge(folge + QList<QWidget*>{m_schuelerList, m_auswaehlen, m_alpha,        m_infoKomp,     m_popupMenu1,
                                         m_titel,        m_raOben2,    m_raLinks2,     m_zeugnis1,     m_ausgabe,
                                         m_kurz,         m_fett,       m_autoButton2,  m_autoButton3,  m_zusatz,
                                         m_import,       m_infoKomp1,  m_mittelwDaten, m_schSpeichern, m_ausgang11});
    // The window opens in the pupil list, not on the first button.
    m_schuelerList->setFocus(Qt::OtherFocusReason);
}

// Header row, area lists, balls, splitter bars.
void Kompetenzen::_CreateControls0()
{
    ui::Placement& p = *m_place;
    m_schName = KompetenzFenster::kopfzeile(m_inhalt, p);

    m_mittelwert1 = p.place(ui::button(m_inhalt, QStringLiteral("Mittelwert1"), QString(), 10), 101, 33, 60, 14);
    Tastknopf::tastbar(m_mittelwert1);
    if (const QPixmap* icon = Bilder::Mittelwert()) {
        m_mittelwert1->setIcon(QIcon(*icon));
        m_mittelwert1->setIconSize(QSize(56, 12));
    }
    connect(m_mittelwert1, &QPushButton::clicked, this, &Kompetenzen::Mittelwert1_Action);
    // A few pixels more than the layout gives, so the caption shows whole.
    const QRect ges(161, 32, 51, 14);
    m_gesamt = p.place(label(m_inhalt, QStringLiteral("gesamt"), QStringLiteral("gesamt:"), ges, 11, true,
                             QColor(0x00, 0x80, 0x40), Qt::AlignRight | Qt::AlignTop),
                       ges);

    const int kugelTop[5] = {0, 33, 34, 35, 36};
    const int kugelLeft[5][6] = {{},
                                 {0, 220, 236, 252, 269, 287},
                                 {0, 517, 533, 549, 565, 583},
                                 {0, 813, 829, 845, 861, 878},
                                 {0, 1110, 1126, 1142, 1158, 1175}};
    for (int b = 1; b <= 4; ++b) {
        for (int i = 1; i <= 5; ++i) {
            auto* k = p.place(new KugelFeld(b, i, &m_stand, m_inhalt), kugelLeft[b][i], kugelTop[b], 14, 14);
            connect(k, &KugelFeld::MouseDown, this, &Kompetenzen::Gesmt_MouseDown);
            m_gesmt[b][i] = k;
        }
    }

    const auto listen = KompetenzFenster::bereichsListen(m_inhalt, p, 55, &m_raster, &m_stand,
                                                         [this](int b, int z, int s) { Libo_CellClick(b, z, s); });
    const auto leisten = KompetenzFenster::splitterLeisten(m_inhalt, p, 55, [this](int n) { splitterOpen(n); });
    for (int i = 1; i <= 4; ++i) {
        m_libo[i] = listen[i];
        m_splitter[i] = leisten[i];
    }
    m_rectangle1 = p.place(ui::filled(m_inhalt, QStringLiteral("Rectangle1"), QColor(0xE8, 0xE8, 0xE8)), 1205, 52, 3,
                           576, KompetenzFenster::kBereichHalt);
}

// Bottom band, left half: pupils, letters, grid choice, heading, margins, date.
// The band keeps its distance to the window's bottom edge.
void Kompetenzen::_CreateControls1()
{
    using ui::B, ui::L, ui::T;
    ui::Placement& p = *m_place;
    auto unten = [&](QLabel* l, const QRect& r) { return p.place(l, r, L | B); };

    m_schuelerList =
        p.place(MenueListboxPopup::schuelerListe(m_inhalt), 20, 652, 181, 102, KompetenzFenster::kSchuelerHalt);
    m_schuelerList->setFont(ui::pixelFont(12));
    connect(m_schuelerList, &QTreeWidget::itemSelectionChanged, this, &Kompetenzen::SchuelerList_Change);
    // Marks that could not be read are read again when the pupil is chosen again.
    MenueListboxPopup::beiErneuterWahl(m_schuelerList, [this](QTreeWidgetItem*) {
        if (m_lesefehler)
            SchuelerList_Change();
    });

    m_auswaehlen = p.place(ui::button(m_inhalt, QStringLiteral("Auswaehlen"), QStringLiteral("Alle auswählen")), 210,
                           648, 147, 20, L | B);
    connect(m_auswaehlen, &QPushButton::clicked, this, &Kompetenzen::Auswaehlen_Action);

    m_alpha = KompetenzFenster::buchstabenLeiste(m_inhalt, p);
    connect(m_alpha, &SelectCellLB::Open, this, &Kompetenzen::Alpha_Open);
    connect(m_alpha, &SelectCellLB::CellClick, this,
            [this](int row, int column, int, int) { Alpha_CellClick(row, column); });

    m_infoKomp =
        p.place(ui::picture(m_inhalt, QStringLiteral("InfoKomp"), Bilder::InfominiRot2()), 210, 725, 20, 20, L | B);
    connect(m_infoKomp, &BildFeld::MouseDown, this, &Kompetenzen::InfoKomp_MouseDown);

    const QRect raster(230, 715, 54, 47);
    unten(label(m_inhalt, QStringLiteral("StaticText11"), QStringLiteral("Kompe-\ntenz-\nraster"), raster, 11, true,
                kRot, Qt::AlignHCenter | Qt::AlignTop),
          raster);
    m_popupMenu1 = KompetenzFenster::rasterWahl(m_inhalt, p, {283, 719, 235, 34}, {7, 7, 221, 20});
    connect(m_popupMenu1, &QComboBox::currentIndexChanged, this, &Kompetenzen::PopupMenu1_Change);

    const QRect ueber(394, 647, 36, 22);
    unten(label(m_inhalt, QStringLiteral("StaticText5211"), QStringLiteral("Über-\nschrift"), ueber, 9, true), ueber);
    m_titel = p.place(ui::lineEdit(m_inhalt, QStringLiteral("titel"), 11), 434, 647, 406, 22, L | B);

    const QRect raender(538, 678, 50, 14), oben(538, 698, 29, 20), links(538, 721, 30, 20);
    unten(label(m_inhalt, QStringLiteral("StaticText27"), QStringLiteral("Ränder:"), raender, 11, true), raender);
    unten(label(m_inhalt, QStringLiteral("At"), QStringLiteral("oben"), oben, 11), oben);
    unten(label(m_inhalt, QStringLiteral("StaticText26"), QStringLiteral("links"), links, 11), links);
    const QString randHilfe = QStringLiteral("Ein Wert von 3 ergibt etwas mehr als 1 mm.");
    // Wide enough for a margin such as "12.7".
    m_raOben2 = p.place(ui::lineEdit(m_inhalt, QStringLiteral("RaOben2"), 11), 569, 696, 36, 22, L | B);
    m_raOben2->setToolTip(randHilfe);
    m_raLinks2 = p.place(ui::lineEdit(m_inhalt, QStringLiteral("RaLinks2"), 11), 569, 719, 36, 22, L | B);
    m_raLinks2->setToolTip(randHilfe);
    connect(m_raLinks2, &QLineEdit::textChanged, this, &Kompetenzen::RaLinks2_TextChange);

    m_zeugnis1 = p.place(ui::checkBox(m_inhalt, QStringLiteral("zeugnis1"), QStringLiteral("Anlage Zeugn."), 11), 605,
                         673, 101, 20, L | B);
    connect(m_zeugnis1, &QCheckBox::toggled, this, &Kompetenzen::zeugnis1_Action);
    m_ausgabe = p.place(ui::lineEdit(m_inhalt, QStringLiteral("Ausgabe"), 11), 606, 696, 94, 22, L | B);
    KompetenzFenster::alsDatumsfeld(m_ausgabe);
    m_ausgabe->installEventFilter(this);
    const QRect zeugnis(607, 719, 93, 14);
    m_st[68] = unten(label(m_inhalt, QStringLiteral("st68"), QStringLiteral("Zeugnisausgabe"), zeugnis, 11, false,
                           QColor(0xFF, 0, 0), Qt::AlignHCenter | Qt::AlignTop),
                     zeugnis);
    m_kurz = p.place(ui::checkBox(m_inhalt, QStringLiteral("kurz"), QStringLiteral("kurz"), 11, true), 609, 736, 47, 20,
                     L | B);
    m_fett = p.place(ui::checkBox(m_inhalt, QStringLiteral("fett"), QStringLiteral("fett"), 11, false), 661, 736, 43,
                     20, L | B);
}

// Bottom band, right half: print buttons, cross-subject group, remarks, save, exit.
void Kompetenzen::_CreateControls2()
{
    using ui::B, ui::L, ui::R;
    ui::Placement& p = *m_place;
    auto unten = [&](QLabel* l, const QRect& r) { return p.place(l, r, L | B); };
    auto knopf = [&](const char* name, const QPixmap* bild, const QRect& r, unsigned halt) {
        return p.place(ui::iconButton(m_inhalt, QLatin1String(name), bild), r, halt);
    };

    m_autoButton2 = knopf("AutoButton2", Bilder::Print(), {717, 691, 30, 27}, L | B);
    connect(m_autoButton2, &AutoButton::Action, this, &Kompetenzen::AutoButton2_Action);
    m_autoButton3 = knopf("AutoButton3", Bilder::Screen1(), {719, 725, 28, 25}, L | B);
    connect(m_autoButton3, &AutoButton::Action, this, &Kompetenzen::AutoButton3_Action);

    const QRect lesen(922, 649, 77, 44);
    m_st[74] = unten(
        label(m_inhalt, QStringLiteral("st74"), QStringLiteral("fachübergr. Kompetenzen lesen"), lesen, 11), lesen);
    m_zusatz = p.place(ui::button(m_inhalt, QStringLiteral("Zusatz"), QStringLiteral("Anmerkungen"), 11), 929, 698, 106,
                       20, L | B);
    connect(m_zusatz, &QPushButton::clicked, this, &Kompetenzen::Zusatz_Action);
    const QRect hinweis(920, 722, 129, 37);
    m_st[67] = unten(label(m_inhalt, QStringLiteral("st67"),
                           QStringLiteral("Sichern der Anmerkungen nur bei im Hintergrund geöffnetem Textfenster."),
                           hinweis, 9, false, QColor(0xFF, 0, 0), Qt::AlignHCenter | Qt::AlignTop),
                     hinweis);
    m_st[67]->setWordWrap(true);
    m_import = knopf("Import", Bilder::txtin(), {1009, 649, 29, 32}, L | B);
    connect(m_import, &AutoButton::Action, this, &Kompetenzen::Import_Action);
    m_infoKomp1 =
        p.place(ui::picture(m_inhalt, QStringLiteral("InfoKomp1"), Bilder::InfominiRot2()), 1051, 657, 20, 20, L | B);
    connect(m_infoKomp1, &BildFeld::MouseDown, this, &Kompetenzen::InfoKomp1_MouseDown);
    const QRect sichern(1051, 729, 47, 15), fachdaten(1083, 672, 106, 26);
    m_st[66] = unten(label(m_inhalt, QStringLiteral("st66"), QStringLiteral("sichern"), sichern, 11, true, Qt::black,
                           Qt::AlignHCenter | Qt::AlignTop),
                     sichern);
    m_st[75] = unten(label(m_inhalt, QStringLiteral("st75"), QStringLiteral("aus gespeicherten Fachdaten bilden"),
                           fachdaten, 11, false, Qt::black, Qt::AlignHCenter | Qt::AlignTop),
                     fachdaten);
    m_st[75]->setWordWrap(true);
    m_mittelwDaten = p.place(ui::button(m_inhalt, QStringLiteral("MittelwDaten"), QStringLiteral("Mittelwert "), 11),
                             1099, 649, 69, 20, L | B);
    connect(m_mittelwDaten, &QPushButton::clicked, this, &Kompetenzen::MittelwDaten_Action);
    m_schSpeichern = knopf("SchSpeichern", Bilder::DataIn(), {1101, 723, 26, 26}, L | B);
    connect(m_schSpeichern, &AutoButton::Action, this, &Kompetenzen::SchSpeichern_Action);
    m_ausgang11 = knopf("Ausgang11", Bilder::Exit1(), {1171, 728, 29, 22}, R | B);
    connect(m_ausgang11, &AutoButton::Action, this, &Kompetenzen::Ausgang11_Action);
}

void Kompetenzen::splitterOpen(int n)
{
    splitterOeffnen({{nullptr, m_libo[1], m_libo[2], m_libo[3], m_libo[4]},
                     {nullptr, m_splitter[1], m_splitter[2], m_splitter[3], m_splitter[4]},
                     m_rectangle1},
                    n);
}

KugelFeld* Kompetenzen::Gesmt(int bereich, int index) const
{
    if (bereich < 1 || bereich > 4 || index < 1 || index > 5)
        return nullptr;
    return m_gesmt[bereich][index];
}

void Kompetenzen::Event_Open()
{
    m_st[68]->hide();
    m_ausgabe->hide();
    Bildschirm::unterDerMitte(this);
}

// ---- Pupils

void Kompetenzen::SchuelerList_Open()
{
    int anzahl = 0;
    MenueListboxPopup::ListFuellSch(m_schuelerList, anzahl);
    for (int i = 0; i < m_schuelerList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = m_schuelerList->topLevelItem(i);
        const QBrush b = i % 2 == 0 ? QBrush(QColor(255, 235, 232)) : QBrush(Qt::white);
        for (int c = 0; c < 3; ++c)
            it->setBackground(c, b);
    }
    // A pupil chosen earlier in this window (the number survives closing) is
    // taken over when the class lists him, with his name shown.
    const int frueher = globalsModule::SchNumber;
    for (int i = 0; frueher >= 1 && i < m_schuelerList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = m_schuelerList->topLevelItem(i);
        if (it->text(0).toInt() == frueher) {
            m_schNummer = frueher;
            m_schName->setText(it->text(2) + QLatin1Char(' ') + it->text(1));
            break;
        }
    }
}

void Kompetenzen::SchuelerList_Change()
{
    if (m_auswahlLaeuft)
        return;
    const int erste = KompetenzFenster::ersteAuswahl(m_schuelerList);
    const int nummer = erste >= 0 ? m_schuelerList->topLevelItem(erste)->text(0).toInt() : 0;
    if (ungesichert()) {
        // The shown pupil stays (a row added to or taken from the selection):
        // his input stays as it is.
        if (nummer < 1 || nummer == m_schNummer)
            return;
        if (!eingabenAbschliessen(false)) {
            // The input could not be saved: the shown pupil stays chosen.
            KompetenzFenster::nurAuswaehlen(m_schuelerList, m_schNummer);
            return;
        }
    }
    if (erste >= 0) {
        QTreeWidgetItem* it = m_schuelerList->topLevelItem(erste);
        m_schNummer = nummer;
        globalsModule::SchNumber = m_schNummer;
        m_schName->setText(it->text(2) + QLatin1Char(' ') + it->text(1));
    }
    KompDaten();
}

void Kompetenzen::Auswaehlen_Action()
{
    // Selecting all is for printing and means; the pupil on screen stays.
    m_auswahlLaeuft = true;
    m_schuelerList->selectAll();
    m_auswahlLaeuft = false;
}

void Kompetenzen::Alpha_Open()
{
    MenueListboxPopup::fuelleAlphabet(m_alpha);
}

void Kompetenzen::Alpha_CellClick(int row, int column)
{
    LocateSchueler(m_schuelerList, MenueListboxPopup::buchstabe(row, column));
}

void Kompetenzen::LocateSchueler(QTreeWidget* list, const QString& letter)
{
    MenueListboxPopup::LocateSchueler(list, letter);
}

void Kompetenzen::Ausgang11_Action()
{
    close();
}

// ---- Grid choice

void Kompetenzen::PopupMenu1_Open()
{
    {
        const QSignalBlocker block(m_popupMenu1);
        MenueListboxPopup::Kompetenzraster(m_popupMenu1);
        m_kompetenzListe =
            globalsModule::IVKI ? QStringLiteral("KompetenzIVK.txt") : QStringLiteral("KompetenzenFueb.txt");
        m_fachueb = !globalsModule::IVKI;
        m_popupMenu1->setCurrentIndex(m_popupMenu1->findText(m_kompetenzListe, Qt::MatchFixedString));
    }
    // Without a grid (its folder missing, the folder choice cancelled) the
    // cross-subject controls have nothing to work on: they stay hidden.
    if (!RasterDatei::KompetenzenLesen(m_kompetenzListe, m_raster))
        m_fachueb = false;
    KompetenzEintrag();
    if (m_fachueb)
        m_stand.kugelnWeiss();
    setzeFachuebSichtbar();
    if (m_popupMenu1->currentIndex() >= 0)
        setzeTitel();
    KompDaten();
}

void Kompetenzen::PopupMenu1_Change()
{
    if (m_popupMenu1->currentIndex() < 0)
        return; // an emptied choice reads nothing
    // Read first: a grid that cannot be read changes nothing and asks
    // nothing. The question saves under the grid on screen.
    KompetenzRaster neu = m_raster;
    if (!RasterDatei::KompetenzenLesen(m_popupMenu1->currentText(), neu) || !eingabenAbschliessen(false)) {
        // The grid on screen stays, and so does its entry.
        const QSignalBlocker block(m_popupMenu1);
        m_popupMenu1->setCurrentIndex(m_popupMenu1->findText(m_kompetenzListe, Qt::MatchFixedString));
        return;
    }
    m_raster = neu;
    m_kompetenzListe = m_popupMenu1->currentText();
    m_fachueb = m_kompetenzListe.compare(QLatin1String("KompetenzenFueb.txt"), Qt::CaseInsensitive) == 0;
    KompetenzEintrag();
    KompDaten();
    if (m_fachueb) {
        // Balls that never had a face would ignore every click.
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 5; ++c)
                if (m_stand.kugel[b][c] == Kugel::Keine)
                    m_stand.kugel[b][c] = Kugel::Weiss;
    }
    setzeFachuebSichtbar();
    setzeTitel();
    neuZeichnen();
}

void Kompetenzen::setzeTitel()
{
    // The headline reads on in small letters after "für".
    const QString name = m_raster.Kompetenzname.trimmed();
    if (name.startsWith(QStringLiteral("Über"), Qt::CaseInsensitive))
        m_raster.Kompetenzname = QStringLiteral("ü") + name.mid(1);
    m_titel->setText(QStringLiteral("Einschätzungsbogen für ") + m_raster.Kompetenzname);
}

void Kompetenzen::KompetenzEintrag()
{
    m_stand.listenVorbereiten();
    neuZeichnen();
}

void Kompetenzen::setzeFachuebSichtbar()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_st[74], m_st[75], m_import, m_infoKomp1, m_mittelwert1,
                                                      m_gesamt, m_mittelwDaten})
        w->setVisible(m_fachueb);
    for (int b = 1; b <= 4; ++b)
        for (int i = 1; i <= 5; ++i)
            m_gesmt[b][i]->setVisible(m_fachueb);
}

void Kompetenzen::neuZeichnen()
{
    for (int b = 1; b <= 4; ++b) {
        m_libo[b]->update();
        for (int i = 1; i <= 5; ++i)
            m_gesmt[b][i]->update();
    }
}

// ---- Marks and overall levels

void Kompetenzen::Libo_CellClick(int bereich, int row, int column)
{
    if (m_lesefehler)
        return; // nothing of his was read: nothing to mark
    const bool ivk = m_kompetenzListe.compare(QLatin1String("KompetenzIVK.txt"), Qt::CaseInsensitive) == 0;
    m_stand.klick(bereich, row, column, ivk);
    if (bereich >= 1 && bereich <= 4)
        m_libo[bereich]->update();
}

void Kompetenzen::Gesmt_MouseDown(int bereich, int index)
{
    if (m_lesefehler)
        return;
    m_stand.kugelKlick(bereich, index);
    neuZeichnen();
}

void Kompetenzen::Mittelwert1_Action()
{
    // Overall levels set before are replaced only after a question naming them.
    if (const QStringList ersetzt = m_stand.ersetzteGesamtstufen(m_fachueb);
        !ersetzt.isEmpty() && !KompetenzFrage::gesamtErsetzen(m_schName->text(), ersetzt))
        return;
    m_stand.mittelwert();
    neuZeichnen();
}

// ---- Rows and the additional text

bool Kompetenzen::zeigtEigenenZusatz() const
{
    Preview1* p = Preview1::existing();
    return p && p == m_textfenster && p->windowTitle() == m_textfensterTitel;
}

QString Kompetenzen::zusatzTitel() const
{
    const QString titel = QStringLiteral("Zusatztext: ");
    return m_schNummer >= 1 ? titel + globalsModule::Schuelername2(m_schNummer) : titel;
}

void Kompetenzen::zeigeZusatz(const QString& title, bool zeigen, bool mitFokus)
{
    // In front of the grid whatever the window manager does with the grid.
    Preview1* p = zeigen ? Preview1::instanceFuer(this) : Preview1::existing();
    if (!p)
        return;
    p->gehoertZu(this);
    p->TextArea1()->setPlainText(m_zusatztext);
    p->setWindowTitle(title);
    m_textfenster = p;
    // Its close asks about the text typed there (eventFilter).
    p->installEventFilter(this);
    m_textfensterTitel = title;
    m_gesichertZusatz = p->TextArea1()->toPlainText();
    if (zeigen) {
        // Shown beside the work, the keyboard staying where it was; the
        // button "Anmerkungen" asks for the text and gives it the keyboard.
        QWidget* fokus = isActiveWindow() && !mitFokus ? QApplication::focusWidget() : nullptr;
        p->show();
        p->raise();
        if (mitFokus)
            p->activateWindow();
        else
            fokusBehalten(fokus);
    }
}

void Kompetenzen::KompDaten()
{
    globalsModule::FuebZusatz = true;
    m_geladen.reset();
    m_lesefehler = false;
    if (m_schNummer < 1 || m_raster.KompArt.isEmpty())
        return;
    m_stand.unmarkieren();
    m_stand.kugelnWeiss();
    SchuelerIdentitaet::lies(globalsModule::SekIDB, m_schNummer, m_schueler);
    const QString titel = zusatzTitel();
    const auto zeile =
        KompetenzZeilen::lesen(globalsModule::SekIDB, m_schNummer, globalsModule::stufe, m_raster.KompArt);
    m_geladen = zeile;
    m_geladenFuer = geladenFuer();
    if (!zeile) {
        // Empty marks would look like "nothing assessed", and a save would
        // write over the stored ones: nothing is shown or saved for him.
        m_lesefehler = true;
        const Ergebnis grund = Lesefehler::ausDatenbank(globalsModule::SekIDB);
        m_zusatztext.clear();
        if (globalsModule::windowisopen)
            zeigeZusatz(titel, false); // not the previous pupil's text
        alsGesichertMerken();
        neuZeichnen();
        Lesefehler::melden(QStringLiteral("Die Kompetenzeinschätzung von ") + m_schName->text(), grund);
        return;
    }
    if (zeile->gefunden) {
        m_zusatztext = zeile->zusatz;
        if (globalsModule::windowisopen)
            zeigeZusatz(titel, false);
        else if (!m_zusatztext.isEmpty())
            zeigeZusatz(titel, true);
        m_stand.laden(zeile->komp);
    } else {
        m_zusatztext.clear();
        if (globalsModule::windowisopen)
            zeigeZusatz(titel, false);
    }
    alsGesichertMerken();
    neuZeichnen();
}

void Kompetenzen::Zusatz_Action()
{
    // Titled as when a pupil's text opens on loading: whose text it is.
    zeigeZusatz(zusatzTitel(), true, true);
}

void Kompetenzen::zusatzUebernehmen()
{
    // Only this window's own additional text: an info text another window
    // shows meanwhile in the text window is not taken.
    if (globalsModule::windowisopen && zeigtEigenenZusatz())
        m_zusatztext = m_textfenster->TextArea1()->toPlainText();
}

void Kompetenzen::SchSpeichern_Action()
{
    zusatzUebernehmen();
    sichern();
}

bool Kompetenzen::sichern()
{
    return m_schNummer < 1 || KompSpeichern();
}

bool Kompetenzen::KompSpeichern()
{
    if (m_lesefehler) {
        Dialogs::message(Lesefehler::text(QStringLiteral("Die Kompetenzeinschätzung von ") + m_schName->text()),
                         QStringLiteral("Es wurde nichts gespeichert. Bitte wählen Sie den Schüler noch einmal aus, "
                                        "sobald die Klassen-Datenbank wieder gelesen werden kann."));
        return false;
    }
    if (m_raster.KompArt.isEmpty()) {
        Dialogs::message(QStringLiteral("Es ist kein Kompetenzraster gewählt: es wurde nichts gesichert."));
        return false;
    }
    // Only while the number still names the pupil they were loaded for.
    if (const Ergebnis r = SchuelerIdentitaet::nochDerselbe(globalsModule::SekIDB, m_schueler); r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return false;
    }
    // Compared only with the row loaded under the same key.
    std::optional<KompetenzZeilen::Zeile> geladen = m_geladenFuer == geladenFuer() ? m_geladen : std::nullopt;
    if (!KompetenzZeilen::speichern(globalsModule::SekIDB, m_schNummer, globalsModule::stufe, m_raster.KompArt,
                                    m_stand.auswerten(m_raster.kompetenz), m_zusatztext, &geladen))
        return false; // reported or declined; the input stays unsaved on screen
    m_geladen = geladen;
    m_geladenFuer = geladenFuer();
    alsGesichertMerken();
    return true;
}

QString Kompetenzen::geladenFuer() const
{
    return QString::number(m_schNummer) + QLatin1Char('/') + globalsModule::stufe + QLatin1Char('/') + m_raster.KompArt;
}

void Kompetenzen::alsGesichertMerken()
{
    m_gesichertKomp = m_stand.auswerten(m_raster.kompetenz);
    if (globalsModule::windowisopen && zeigtEigenenZusatz())
        m_gesichertZusatz = m_textfenster->TextArea1()->toPlainText();
}

bool Kompetenzen::ungesichert() const
{
    if (m_schNummer < 1 || m_raster.KompArt.isEmpty() || m_lesefehler)
        return false;
    if (!m_gesichertKomp || m_stand.auswerten(m_raster.kompetenz) != *m_gesichertKomp)
        return true;
    return zusatzUngesichert();
}

bool Kompetenzen::zusatzUngesichert() const
{
    return m_schNummer >= 1 && !m_raster.KompArt.isEmpty() && globalsModule::windowisopen && zeigtEigenenZusatz() &&
           m_textfenster->TextArea1()->toPlainText() != m_gesichertZusatz;
}

bool Kompetenzen::eingabenAbschliessen(bool)
{
    if (!ungesichert())
        return true;
    return KompetenzFrage::abschliessen([this] {
        zusatzUebernehmen();
        return sichern();
    });
}

// ---- Help texts, certificate date, margins

QString Kompetenzen::hilfeTextA()
{
    return QStringLiteral("\nDie Kompetenzen sind aufsteigend mit  den Ausprägungen:\n"
                          " 1 = sehr schwach, 2 = schwach, 3 = mittel, 4 = stark, 5 = sehr stark\n"
                          "zu lesen.\n\n"
                          "Es können eigene Kompetenzraster angelegt werden.\n"
                          "Siehe dazu das Merkblatt 'Info Kompetenzraster'");
}

QString Kompetenzen::hilfeTextB()
{
    return QStringLiteral(
        "\nKompetenzeinschätzungen der Kurslehrer für ihre Schüler können im Programm 'Morvanta' eingegeben werden.\n"
        "Die Daten der Schüler eines Kurses müssen dabei in einem Extra-Kursordner gespeichert werden "
        "und diese Ordner der Kurse wiederum in einem gemeinsamen Ordner gesammelt werden.\n"
        "Dieser gemeinsame Ordner ist beim Import auszuwählen.\n"
        "Alle Daten der ausgewählten Schüler werden dann aus den Ordnern gelesen und für jede Kompetenz "
        "ein Mittelwert berechnet. Zusätzlich werden die Einschätzungen im Fach in der Datenbank gesichert; sie "
        "können in 'fächerübergr. Kompetenzen in den Kursen' eingesehen werden.");
}

void Kompetenzen::InfoKomp_MouseDown()
{
    globalsModule::ShowMessage(hilfeTextA(), this);
}

void Kompetenzen::InfoKomp1_MouseDown()
{
    globalsModule::ShowMessage(hilfeTextB(), this);
}

void Kompetenzen::zeugnis1_Action()
{
    m_st[68]->setVisible(m_zeugnis1->isChecked());
    m_ausgabe->setVisible(m_zeugnis1->isChecked());
}

void Kompetenzen::RaLinks2_TextChange()
{
    Druck::RaLi = DateiverwaltungUa::randAusWert(m_raLinks2->text());
}

bool Kompetenzen::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_ausgabe && e->type() == QEvent::MouseButtonPress)
        Kalender::datum(m_ausgabe);
    // The text window closed on its own (close box, Alt+F4) with the
    // additional text changed there: asked like this window's other input,
    // unless the program's end has asked already.
    if (e->type() == QEvent::Close && watched == m_textfenster && !freigegeben() && zusatzUngesichert() &&
        !eingabenAbschliessen(false)) {
        e->ignore();
        return true;
    }
    if (e->type() == QEvent::WindowActivate && watched == m_textfenster && m_fokusZurueck &&
        !m_fokusFrist.hasExpired()) {
        QPointer<QWidget> fokus = m_fokusZurueck;
        m_fokusZurueck = nullptr;
        QTimer::singleShot(0, this, [this, fokus] {
            if (!fokus || !isVisible())
                return;
            activateWindow();
            fokus->setFocus(Qt::ActiveWindowFocusReason);
        });
    }
    // Esc closes the text window (asking about a changed text as above).
    if (e->type() == QEvent::KeyPress && watched == m_textfenster &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        m_textfenster->close();
        return true;
    }
    // Another window's text is about to replace it: asked the same way.
    if (e->type() == Preview1::ersetzenEvent() && watched == m_textfenster && zusatzUngesichert() &&
        !eingabenAbschliessen(false)) {
        e->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// ---- Printed sheets, import and means

QList<Kompetenzen::Auswahl> Kompetenzen::ausgewaehlt() const
{
    QList<Auswahl> r;
    for (int i = 0; i < m_schuelerList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = m_schuelerList->topLevelItem(i);
        if (it->isSelected())
            r << Auswahl{it->text(0).toInt(), it->text(1), it->text(2)};
    }
    return r;
}

void Kompetenzen::AutoButton2_Action()
{
    Druck(false);
}

void Kompetenzen::AutoButton3_Action()
{
    Druck(true);
}

void Kompetenzen::Druck(bool vorschau)
{
    // Its messages stand over this window, whichever the window manager has active.
    const Dialogs::FragendesFenster fragt(this);
    if (ausgewaehlt().isEmpty()) {
        Dialogs::message(QStringLiteral("Es ist kein Schüler ausgewählt."));
        return;
    }
    // The sheets show what is stored: the shown pupil's unsaved input is
    // saved first or passed over knowingly.
    if (gezeigterAusgewaehlt() && ungesichert() && !ui::vorDemDruckSichern(this, QStringLiteral("Kompetenzen"), [this] {
            zusatzUebernehmen();
            return sichern();
        }))
        return;
    m_kompetenzListe = m_popupMenu1->currentText();
    Druck::RaOb = DateiverwaltungUa::randAusWert(m_raOben2->text());
    Druck::RaLi = DateiverwaltungUa::randAusWert(m_raLinks2->text());
    Druck::factor = vorschau ? 2 : 1;
    if (!Druck::printerOk())
        return;
    QString datum;
    if (m_zeugnis1->isChecked()) {
        const auto d = Datum::parseDate(m_ausgabe->text());
        if (!d) {
            Dialogs::message(QStringLiteral("Zeugnisdatum nicht korrekt"));
            return;
        }
        datum = Datum::shortDate(*d);
    }
    // The grid once for the run; every sheet starts from its salutations.
    KompetenzRaster raster;
    if (!RasterDatei::KompetenzenLesen(m_kompetenzListe, raster))
        return;
    // The level pictures once for the run; one that is there but cannot be
    // drawn is named before anything is printed.
    const auto stufenbilder = std::make_shared<Stufenbilder>();
    stufenbilder->lies(raster);
    if (!stufenbilder->gruende().isEmpty())
        Dialogs::message(QStringLiteral("Diese Bilder der Kompetenzstufen werden nicht gedruckt:"),
                         stufenbilder->gruende().join(QLatin1Char('\n')));
    const QString stufe = globalsModule::stufe;
    QList<BogenDaten> boegen;
    for (const Auswahl& a : ausgewaehlt()) {
        auto d = KompetenzBogen::lade(globalsModule::SekIDB, a.nummer, stufe, raster);
        if (!d)
            continue; // reported; the other pupils are printed
        d->datum = datum;
        d->titel = m_titel->text();
        d->fett = m_fett->isChecked();
        d->kurz = m_kurz->isChecked();
        d->stufenbilder = stufenbilder;
        boegen << *d;
        QCoreApplication::processEvents();
    }
    Druck::Druckauftrag auftrag;
    auftrag.vorschau = vorschau;
    auftrag.vorschauEinheiten = int(boegen.size());
    auftrag.druckEinheiten = int(boegen.size());
    auftrag.zeichne = [&boegen](Druck::Surface& g, int i, int w, int h) {
        KompetenzBogen::SchuelerKomp(g, w, h, boegen.at(i));
    };
    auftrag.seitenFuss = [](Druck::Graphics& g, int seite, int seiten, int, int h) {
        KompetenzBogen::seitenFuss(g, seite, seiten, h);
    };
    Druck::drucke(auftrag);
}

namespace {
// The pupils the teacher is told about: they had no data, their stored
// assessment stayed as it was.
void ohneDatenMelden(const QStringList& namen, const QString& text)
{
    if (!namen.isEmpty())
        Dialogs::message(text, namen.join(QLatin1Char('\n')));
}

QString anzeigeName(const QTreeWidgetItem* it)
{
    return it->text(2) + QLatin1Char(' ') + it->text(1);
}

// The selected pupils in list order, as a run names them.
QList<KompetenzImport::Auswahl> importAuswahl(const QTreeWidget* list)
{
    QList<KompetenzImport::Auswahl> r;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* it = list->topLevelItem(i); it->isSelected())
            r << KompetenzImport::Auswahl{it->text(0).toInt(), anzeigeName(it)};
    return r;
}

// The shown pupil's marks while they are not saved: a run over him compares
// with them, and names them as such.
std::optional<KompetenzImport::Ungesichert> gezeigt(const Kompetenzen& w)
{
    if (!w.gezeigterAusgewaehlt() || !w.ungesichert())
        return std::nullopt;
    const auto komp = w.stand().auswerten(w.raster().kompetenz);
    return KompetenzImport::Ungesichert{w.schNummer(), QString(), komp};
}
} // namespace

bool Kompetenzen::gezeigterAusgewaehlt() const
{
    for (int i = 0; m_schNummer >= 1 && i < m_schuelerList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = m_schuelerList->topLevelItem(i);
        if (it->isSelected() && it->text(0).toInt() == m_schNummer)
            return true;
    }
    return false;
}

bool Kompetenzen::vorDemSchreiben()
{
    return !gezeigterAusgewaehlt() || eingabenAbschliessen(false);
}

void Kompetenzen::nachDemSchreiben()
{
    if (gezeigterAusgewaehlt())
        KompDaten();
}

void Kompetenzen::Import_Action()
{
    const QList<KompetenzImport::Auswahl> auswahl = importAuswahl(m_schuelerList);
    const int ausgewaehlt = int(auswahl.size());
    if (ausgewaehlt == 0)
        return;
    // One folder for the whole run: cancelled, nothing is read or written.
    const QString ordner = KompetenzImport::ordnerWaehlen();
    if (ordner.isEmpty())
        return;
    // Everything is read first: the question names whose marks change.
    const KompetenzImport::Lauf g =
        KompetenzImport::leseAlle(globalsModule::SekIDB, ordner, QStringLiteral("KompFueb "), auswahl, true);
    if (g.ergebnis.fehlgeschlagen()) {
        Dialogs::message(g.ergebnis.grund());
        return;
    }
    // The stage's rows are read once for the whole run.
    KompetenzBestand bestand(globalsModule::SekIDB, globalsModule::stufe);
    if (const Ergebnis r = bestand.aktualisieren(); r.fehlgeschlagen()) {
        Dialogs::message(r.grund(), QStringLiteral("Es wurden keine Kompetenzen übernommen."));
        return;
    }
    const std::optional<KompetenzImport::Ungesichert> u = gezeigt(*this);
    QList<Ersetzfrage::Ersetzt> ersetzt;
    for (const KompetenzImport::Lauf::Schueler& s : g.schueler)
        if (s.art == KompetenzImport::Lauf::Art::Schreiben)
            if (const QStringList was = KompetenzImport::ersetzt(bestand, s.auswahl.nummer, s.funde, u); !was.isEmpty())
                ersetzt << Ersetzfrage::Ersetzt{s.auswahl.anzeige, was};
    const bool schreiben = !g.namen(KompetenzImport::Lauf::Art::Schreiben).isEmpty();
    if (schreiben &&
        (!KompetenzImport::importFragen(ersetzt, globalsModule::stufe, windowTitle()) || !vorDemSchreiben()))
        return;
    int fertig = 0;
    int mitDaten = 0;
    for (const KompetenzImport::Lauf::Schueler& s : g.schueler) {
        if (s.art == KompetenzImport::Lauf::Art::Schreiben) {
            const Ergebnis r = KompetenzImport::schreibe(bestand, s.auswahl.nummer, s.funde);
            if (r.fehlgeschlagen()) {
                nachDemSchreiben();
                KompetenzImport::abbruchMelden(r, fertig, ausgewaehlt, s.auswahl.anzeige,
                                               g.namen(KompetenzImport::Lauf::Art::OhneDaten, fertig));
                KompetenzImport::uebergangenMelden(g);
                return;
            }
            ++mitDaten;
        }
        ++fertig;
        QCoreApplication::processEvents();
    }
    if (schreiben)
        nachDemSchreiben();
    KompetenzImport::uebergangenMelden(g);
    KompetenzImport::ergebnisMelden(mitDaten, ausgewaehlt, g.namen(KompetenzImport::Lauf::Art::OhneDaten));
}

void Kompetenzen::MittelwDaten_Action()
{
    QStringList ohneDaten;
    const QList<KompetenzImport::Auswahl> auswahl = importAuswahl(m_schuelerList);
    const int ausgewaehlt = int(auswahl.size());
    if (ausgewaehlt == 0)
        return;
    KompetenzBestand bestand(globalsModule::SekIDB, globalsModule::stufe);
    if (const Ergebnis r = bestand.aktualisieren(); r.fehlgeschlagen()) {
        Dialogs::message(r.grund(), QStringLiteral("Es wurden keine Mittelwerte gebildet."));
        return;
    }
    // The stored marks of the selected pupils, report ratings among them, are
    // replaced at once: asked first, naming whose change and how; then the
    // shown pupil's unsaved input.
    const std::optional<KompetenzImport::Ungesichert> u = gezeigt(*this);
    QList<Ersetzfrage::Ersetzt> ersetzt;
    for (const KompetenzImport::Auswahl& a : auswahl)
        if (const QStringList was = KompetenzImport::mittelErsetzt(bestand, a.nummer, u); !was.isEmpty())
            ersetzt << Ersetzfrage::Ersetzt{a.anzeige, was};
    if (!KompetenzImport::mittelwertFragen(ersetzt, globalsModule::stufe, windowTitle()) || !vorDemSchreiben())
        return;
    int fertig = 0;
    for (const KompetenzImport::Auswahl& a : auswahl) {
        const Ergebnis r = KompetenzImport::mittelAusFachdaten(bestand, a.nummer);
        if (r.fehlgeschlagen()) {
            nachDemSchreiben();
            KompetenzImport::abbruchMelden(r, fertig, ausgewaehlt, a.anzeige, ohneDaten);
            return;
        }
        if (r.nichtsGefunden())
            ohneDaten << a.anzeige;
        ++fertig;
        QCoreApplication::processEvents();
    }
    nachDemSchreiben();
    ohneDatenMelden(ohneDaten, QStringLiteral("Für diese Schüler gibt es keine gespeicherten Fachdaten; "
                                              "ihre gespeicherten Einschätzungen bleiben unverändert:"));
}
