#include "competence/Kompetenzen.h"

#include "competence/KompetenzBogen.h"
#include "competence/KompetenzImport.h"
#include "competence/KompetenzZeilen.h"
#include "competence/KompetenzenWidgets.h"
#include "competence/RasterDatei.h"
#include "controls/AutoButton.h"
#include "controls/Kalender.h"
#include "controls/SelectCellLB.h"
#include "controls/imSplitter.h"
#include "printing/Druck.h"
#include "shared/Bilder.h"
#include "shared/Dialogs.h"
#include "shared/DruckState.h"
#include "shared/GridFiles.h"
#include "shared/PupilLists.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "ui/Factories.h"
#include "ui/ListControls.h"
#include "ui/Placement.h"
#include "ui/Preview1.h"
#include "ui/ShowMSG.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScreen>
#include <QTextEdit>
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
    alpha_->openList();
    PopupMenu1_Open();
    for (int i = 1; i <= 4; ++i)
        splitter_[i]->openBar();
    Event_Open();
    show();
}

Kompetenzen::Kompetenzen() : SingleWindow(QStringLiteral("Kompetenzen"), QStringLiteral("Kompetenzen der Schüler"))
{
    Preview1::setCompetenceTop(&fensterOben);
    Layout();
    CreateControls();
}

Kompetenzen::~Kompetenzen() = default;

void Kompetenzen::Layout()
{
    // The shared menu bar belongs to the shell; on this platform the start
    // window carries it.
    resize(kBreite, kHoehe);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    m_place = new ui::Placement(this, QSize(kBreite, kHoehe));
}

void Kompetenzen::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
}

// Header row, area lists, balls, splitter bars.
void Kompetenzen::_CreateControls0()
{
    ui::Placement& p = *m_place;
    const QRect kopf(348, 6, 189, 18), name(544, 6, 418, 18);
    p.place(
        label(this, QStringLiteral("StaticText111"), QStringLiteral("Kompetenzeinschätzungen:"), kopf, 12, true, kRot),
        kopf);
    schName_ = p.place(label(this, QStringLiteral("SchName"), QString(), name, 13, true, kRot), name);

    mittelwert1_ = p.place(ui::button(this, QStringLiteral("Mittelwert1"), QString(), 10), 101, 33, 60, 14);
    mittelwert1_->setFocusPolicy(Qt::NoFocus);
    if (const QPixmap* icon = Bilder::Mittelwert()) {
        mittelwert1_->setIcon(QIcon(*icon));
        mittelwert1_->setIconSize(QSize(56, 12));
    }
    connect(mittelwert1_, &QPushButton::clicked, this, &Kompetenzen::Mittelwert1_Action);
    const QRect ges(164, 32, 48, 14);
    gesamt_ = p.place(label(this, QStringLiteral("gesamt"), QStringLiteral("gesamt:"), ges, 11, true,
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
            auto* k = p.place(new KugelFeld(b, i, &stand_, this), kugelLeft[b][i], kugelTop[b], 14, 14);
            connect(k, &KugelFeld::MouseDown, this, &Kompetenzen::Gesmt_MouseDown);
            gesmt_[b][i] = k;
        }
    }

    const QRect listen[5] = {{}, {20, 55, 283, 585}, {317, 55, 283, 585}, {613, 55, 283, 585}, {910, 54, 283, 585}};
    for (int b = 1; b <= 4; ++b) {
        auto* l = p.place(new BereichListe(b, &raster_, &stand_, this), listen[b]);
        connect(l, &BereichListe::CellClick, this, [this, b](int z, int s) { Libo_CellClick(b, z, s); });
        libo_[b] = l;
    }

    const QRect bars[5] = {{}, {304, 55, 10, 590}, {898, 56, 10, 588}, {602, 57, 10, 587}, {1193, 56, 10, 590}};
    for (int n = 1; n <= 4; ++n) {
        auto* s = p.place(new imSplitter(this), bars[n]);
        s->setObjectName(QStringLiteral("imSplitter%1").arg(n));
        s->setDockBeforeSize(40);
        s->setDockAfterSize(40);
        s->setMinBeforeArea(20);
        s->setMinAfterArea(20);
        s->setDoubleClickAction(1);
        connect(s, &imSplitter::Open, this, [this, n] { splitterOpen(n); });
        splitter_[n] = s;
    }
    rectangle1_ = p.place(ui::filled(this, QStringLiteral("Rectangle1"), QColor(0xE8, 0xE8, 0xE8)), 1205, 52, 3, 576);
}

// Bottom band, left half: pupils, letters, grid choice, heading, margins, date.
// The band keeps its distance to the window's bottom edge.
void Kompetenzen::_CreateControls1()
{
    using ui::B, ui::L, ui::T;
    ui::Placement& p = *m_place;
    auto unten = [&](QLabel* l, const QRect& r) { return p.place(l, r, L | B); };

    schuelerList_ = p.place(new QTreeWidget(this), 20, 652, 181, 102, L | T | B);
    schuelerList_->setObjectName(QStringLiteral("SchuelerList"));
    schuelerList_->setColumnCount(3);
    schuelerList_->setHeaderLabels({QString(), QStringLiteral("Name"), QStringLiteral("Vorname")});
    schuelerList_->setRootIsDecorated(false);
    schuelerList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    schuelerList_->setColumnWidth(0, 0);
    schuelerList_->setColumnHidden(0, true);
    schuelerList_->setColumnWidth(1, 90);
    schuelerList_->header()->setStretchLastSection(true);
    schuelerList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    schuelerList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    schuelerList_->setFont(ui::pixelFont(12));
    connect(schuelerList_, &QTreeWidget::itemSelectionChanged, this, &Kompetenzen::SchuelerList_Change);

    auswaehlen_ = p.place(ui::button(this, QStringLiteral("Auswaehlen"), QStringLiteral("Alle auswählen")), 210, 648,
                          147, 20, L | B);
    connect(auswaehlen_, &QPushButton::clicked, this, &Kompetenzen::Auswaehlen_Action);

    // Letter cells: 2 rows of 13, one cell picked at a time.
    alpha_ = p.place(new SelectCellLB(this), 207, 681, 199, 30, L | B);
    alpha_->setObjectName(QStringLiteral("Alpha"));
    alpha_->setColumnCount(13);
    alpha_->horizontalHeader()->hide();
    alpha_->verticalHeader()->hide();
    alpha_->horizontalHeader()->setMinimumSectionSize(4);
    alpha_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    alpha_->verticalHeader()->setMinimumSectionSize(10);
    alpha_->verticalHeader()->setDefaultSectionSize(14);
    alpha_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alpha_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alpha_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    alpha_->setFont(ui::pixelFont(11, true));
    connect(alpha_, &SelectCellLB::Open, this, &Kompetenzen::Alpha_Open);
    connect(alpha_, &SelectCellLB::CellClick, this,
            [this](int row, int column, int, int) { Alpha_CellClick(row, column); });

    infoKomp_ = p.place(ui::picture(this, QStringLiteral("InfoKomp"), Bilder::InfominiRot2()), 210, 725, 20, 20, L | B);
    connect(infoKomp_, &BildFeld::MouseDown, this, &Kompetenzen::InfoKomp_MouseDown);

    const QRect raster(230, 715, 54, 47);
    unten(label(this, QStringLiteral("StaticText11"), QStringLiteral("Kompe-\ntenz-\nraster"), raster, 11, true, kRot,
                Qt::AlignHCenter | Qt::AlignTop),
          raster);
    rectangle2_ =
        p.place(ui::filled(this, QStringLiteral("Rectangle2"), QColor(0xDC, 0x3A, 0x3E)), 283, 719, 235, 34, L | B);
    popupMenu1_ = new QComboBox(rectangle2_);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu1_->setGeometry(7, 7, 221, 20);
    connect(popupMenu1_, &QComboBox::currentIndexChanged, this, &Kompetenzen::PopupMenu1_Change);

    const QRect ueber(394, 647, 32, 22);
    unten(label(this, QStringLiteral("StaticText5211"), QStringLiteral("Über-\nschrift"), ueber, 9, true), ueber);
    titel_ = p.place(ui::lineEdit(this, QStringLiteral("titel"), 11), 434, 647, 406, 22, L | B);

    const QRect raender(538, 678, 44, 14), oben(538, 698, 29, 20), links(538, 721, 30, 20);
    unten(label(this, QStringLiteral("StaticText27"), QStringLiteral("Ränder:"), raender, 11, true), raender);
    unten(label(this, QStringLiteral("At"), QStringLiteral("oben"), oben, 11), oben);
    unten(label(this, QStringLiteral("StaticText26"), QStringLiteral("links"), links, 11), links);
    const QString randHilfe = QStringLiteral("Ein Wert von 3 ergibt etwas mehr als 1 mm.");
    raOben2_ = p.place(ui::lineEdit(this, QStringLiteral("RaOben2"), 11), 572, 696, 26, 22, L | B);
    raOben2_->setToolTip(randHilfe);
    raLinks2_ = p.place(ui::lineEdit(this, QStringLiteral("RaLinks2"), 11), 572, 719, 26, 22, L | B);
    raLinks2_->setToolTip(randHilfe);
    connect(raLinks2_, &QLineEdit::textChanged, this, &Kompetenzen::RaLinks2_TextChange);

    zeugnis1_ = p.place(ui::checkBox(this, QStringLiteral("zeugnis1"), QStringLiteral("Anlage Zeugn."), 11), 605, 673,
                        99, 20, L | B);
    connect(zeugnis1_, &QCheckBox::toggled, this, &Kompetenzen::zeugnis1_Action);
    ausgabe_ = p.place(ui::lineEdit(this, QStringLiteral("Ausgabe"), 11), 606, 696, 94, 22, L | B);
    // Day, month and year as the short date form writes them.
    ausgabe_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]{0,10}")), ausgabe_));
    ausgabe_->installEventFilter(this);
    const QRect zeugnis(607, 719, 93, 14);
    st_[68] = unten(label(this, QStringLiteral("st68"), QStringLiteral("Zeugnisausgabe"), zeugnis, 11, false,
                          QColor(0xFF, 0, 0), Qt::AlignHCenter | Qt::AlignTop),
                    zeugnis);
    kurz_ =
        p.place(ui::checkBox(this, QStringLiteral("kurz"), QStringLiteral("kurz"), 11, true), 609, 736, 47, 20, L | B);
    fett_ =
        p.place(ui::checkBox(this, QStringLiteral("fett"), QStringLiteral("fett"), 11, false), 661, 736, 43, 20, L | B);
}

// Bottom band, right half: print buttons, cross-subject group, remarks, save, exit.
void Kompetenzen::_CreateControls2()
{
    using ui::B, ui::L, ui::R;
    ui::Placement& p = *m_place;
    auto unten = [&](QLabel* l, const QRect& r) { return p.place(l, r, L | B); };
    auto knopf = [&](const char* name, const QPixmap* bild, const QRect& r, unsigned halt) {
        return p.place(ui::iconButton(this, QLatin1String(name), bild), r, halt);
    };

    autoButton2_ = knopf("AutoButton2", Bilder::Print(), {717, 691, 30, 27}, L | B);
    connect(autoButton2_, &AutoButton::Action, this, &Kompetenzen::AutoButton2_Action);
    autoButton3_ = knopf("AutoButton3", Bilder::Screen1(), {719, 725, 28, 25}, L | B);
    connect(autoButton3_, &AutoButton::Action, this, &Kompetenzen::AutoButton3_Action);

    const QRect lesen(922, 649, 77, 44);
    st_[74] =
        unten(label(this, QStringLiteral("st74"), QStringLiteral("fachübergr. Kompetenzen lesen"), lesen, 11), lesen);
    zusatz_ = p.place(ui::button(this, QStringLiteral("Zusatz"), QStringLiteral("Anmerkungen"), 11), 929, 698, 106, 20,
                      L | B);
    connect(zusatz_, &QPushButton::clicked, this, &Kompetenzen::Zusatz_Action);
    const QRect hinweis(920, 722, 129, 37);
    st_[67] = unten(label(this, QStringLiteral("st67"),
                          QStringLiteral("Sichern der Anmerkungen nur bei im Hintergrund geöffnetem Textfenster."),
                          hinweis, 9, false, QColor(0xFF, 0, 0), Qt::AlignHCenter | Qt::AlignTop),
                    hinweis);
    st_[67]->setWordWrap(true);
    import_ = knopf("Import", Bilder::txtin(), {1009, 649, 29, 32}, L | B);
    connect(import_, &AutoButton::Action, this, &Kompetenzen::Import_Action);
    infoKomp1_ =
        p.place(ui::picture(this, QStringLiteral("InfoKomp1"), Bilder::InfominiRot2()), 1051, 657, 20, 20, L | B);
    connect(infoKomp1_, &BildFeld::MouseDown, this, &Kompetenzen::InfoKomp1_MouseDown);
    const QRect sichern(1051, 729, 47, 15), fachdaten(1083, 672, 106, 26);
    st_[66] = unten(label(this, QStringLiteral("st66"), QStringLiteral("sichern"), sichern, 11, true, Qt::black,
                          Qt::AlignHCenter | Qt::AlignTop),
                    sichern);
    st_[75] = unten(label(this, QStringLiteral("st75"), QStringLiteral("aus gespeicherten Fachdaten bilden"), fachdaten,
                          11, false, Qt::black, Qt::AlignHCenter | Qt::AlignTop),
                    fachdaten);
    st_[75]->setWordWrap(true);
    mittelwDaten_ = p.place(ui::button(this, QStringLiteral("MittelwDaten"), QStringLiteral("Mittelwert "), 11), 1099,
                            649, 69, 20, L | B);
    connect(mittelwDaten_, &QPushButton::clicked, this, &Kompetenzen::MittelwDaten_Action);
    schSpeichern_ = knopf("SchSpeichern", Bilder::DataIn(), {1101, 723, 26, 26}, L | B);
    connect(schSpeichern_, &AutoButton::Action, this, &Kompetenzen::SchSpeichern_Action);
    ausgang11_ = knopf("Ausgang11", Bilder::Exit1(), {1171, 728, 29, 22}, R | B);
    connect(ausgang11_, &AutoButton::Action, this, &Kompetenzen::Ausgang11_Action);
}

void Kompetenzen::splitterOpen(int n)
{
    imSplitter* s = splitter_[n];
    auto nachher = [s](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws)
            s->AddControlNoResize(w, false);
    };
    switch (n) {
    case 1:
        s->AddControl(libo_[1], true);
        nachher({libo_[2], libo_[3], splitter_[2], libo_[4], splitter_[3], splitter_[4], rectangle1_});
        break;
    case 3:
        s->AddControl(libo_[2], true);
        nachher({libo_[3], libo_[4], splitter_[2], splitter_[4], rectangle1_});
        break;
    case 2:
        s->AddControl(libo_[3], true);
        nachher({libo_[4], splitter_[4], rectangle1_});
        break;
    case 4:
        s->AddControl(libo_[4], true);
        nachher({rectangle1_});
        break;
    }
}

KugelFeld* Kompetenzen::Gesmt(int bereich, int index) const
{
    if (bereich < 1 || bereich > 4 || index < 1 || index > 5)
        return nullptr;
    return gesmt_[bereich][index];
}

void Kompetenzen::Event_Open()
{
    st_[68]->hide();
    ausgabe_->hide();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        const QRect frei = screens.first()->availableGeometry();
        move(int(frei.width() / 2.0 - width() / 2.0), int(frei.height() / 2.0 - height() / 2.0 + 30));
    }
}

// ---- Pupils

void Kompetenzen::SchuelerList_Open()
{
    int anzahl = 0;
    MenueListboxPopup::ListFuellSch(schuelerList_, anzahl);
    for (int i = 0; i < schuelerList_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = schuelerList_->topLevelItem(i);
        const QBrush b = i % 2 == 0 ? QBrush(QColor(255, 235, 232)) : QBrush(Qt::white);
        for (int c = 0; c < 3; ++c)
            it->setBackground(c, b);
    }
    // A pupil chosen earlier in this window (the number survives closing) is
    // taken over when the class lists him, with his name shown.
    const int frueher = globalsModule::SchNumber;
    for (int i = 0; frueher >= 1 && i < schuelerList_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = schuelerList_->topLevelItem(i);
        if (it->text(0).toInt() == frueher) {
            schNummer_ = frueher;
            schName_->setText(it->text(2) + QLatin1Char(' ') + it->text(1));
            break;
        }
    }
}

void Kompetenzen::SchuelerList_Change()
{
    if (auswahlLaeuft_)
        return;
    int erste = -1;
    for (QTreeWidgetItem* it : schuelerList_->selectedItems()) {
        const int i = schuelerList_->indexOfTopLevelItem(it);
        if (i >= 0 && (erste < 0 || i < erste))
            erste = i;
    }
    if (erste >= 0) {
        QTreeWidgetItem* it = schuelerList_->topLevelItem(erste);
        schNummer_ = it->text(0).toInt();
        globalsModule::SchNumber = schNummer_;
        schName_->setText(it->text(2) + QLatin1Char(' ') + it->text(1));
    }
    KompDaten();
}

void Kompetenzen::Auswaehlen_Action()
{
    // Selecting all is for printing and means; the pupil on screen stays.
    auswahlLaeuft_ = true;
    schuelerList_->selectAll();
    auswahlLaeuft_ = false;
}

void Kompetenzen::Alpha_Open()
{
    alpha_->clearContents();
    alpha_->setRowCount(2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 13; ++c) {
            auto* it = new QTableWidgetItem(QString(QChar(char16_t((r == 0 ? 65 : 78) + c))));
            it->setTextAlignment(Qt::AlignCenter);
            alpha_->setItem(r, c, it);
        }
    }
}

void Kompetenzen::Alpha_CellClick(int row, int column)
{
    const QChar letter(char16_t((row == 0 ? 65 : 78) + column));
    LocateSchueler(schuelerList_, QString(letter));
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
        const QSignalBlocker block(popupMenu1_);
        MenueListboxPopup::Kompetenzraster(popupMenu1_);
        kompetenzListe_ =
            globalsModule::IVKI ? QStringLiteral("KompetenzIVK.txt") : QStringLiteral("KompetenzenFueb.txt");
        fachueb_ = !globalsModule::IVKI;
        popupMenu1_->setCurrentIndex(popupMenu1_->findText(kompetenzListe_, Qt::MatchFixedString));
    }
    RasterDatei::KompetenzenLesen(kompetenzListe_, raster_);
    KompetenzEintrag();
    if (fachueb_)
        stand_.kugelnWeiss();
    setzeFachuebSichtbar();
    if (popupMenu1_->currentIndex() >= 0)
        setzeTitel();
    KompDaten();
}

void Kompetenzen::PopupMenu1_Change()
{
    if (popupMenu1_->currentIndex() < 0)
        return; // an emptied choice reads nothing
    const QString vorher = kompetenzListe_;
    kompetenzListe_ = popupMenu1_->currentText();
    if (!RasterDatei::KompetenzenLesen(kompetenzListe_, raster_)) {
        // The grid on screen stays, and so does its entry.
        kompetenzListe_ = vorher;
        const QSignalBlocker block(popupMenu1_);
        popupMenu1_->setCurrentIndex(popupMenu1_->findText(vorher, Qt::MatchFixedString));
        return;
    }
    fachueb_ = kompetenzListe_.compare(QLatin1String("KompetenzenFueb.txt"), Qt::CaseInsensitive) == 0;
    KompetenzEintrag();
    KompDaten();
    if (fachueb_) {
        // Balls that never had a face would ignore every click.
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 5; ++c)
                if (stand_.kugel[b][c] == Kugel::Keine)
                    stand_.kugel[b][c] = Kugel::Weiss;
    }
    setzeFachuebSichtbar();
    setzeTitel();
    neuZeichnen();
}

void Kompetenzen::setzeTitel()
{
    // The headline reads on in small letters after "für".
    const QString name = raster_.Kompetenzname.trimmed();
    if (name.startsWith(QStringLiteral("Über"), Qt::CaseInsensitive))
        raster_.Kompetenzname = QStringLiteral("ü") + name.mid(1);
    titel_->setText(QStringLiteral("Einschätzungsbogen für ") + raster_.Kompetenzname);
}

void Kompetenzen::KompetenzEintrag()
{
    stand_.listenVorbereiten();
    neuZeichnen();
}

void Kompetenzen::setzeFachuebSichtbar()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{st_[74], st_[75], import_, infoKomp1_, mittelwert1_, gesamt_, mittelwDaten_})
        w->setVisible(fachueb_);
    for (int b = 1; b <= 4; ++b)
        for (int i = 1; i <= 5; ++i)
            gesmt_[b][i]->setVisible(fachueb_);
}

void Kompetenzen::neuZeichnen()
{
    for (int b = 1; b <= 4; ++b) {
        libo_[b]->update();
        for (int i = 1; i <= 5; ++i)
            gesmt_[b][i]->update();
    }
}

// ---- Marks and overall levels

void Kompetenzen::Libo_CellClick(int bereich, int row, int column)
{
    const bool ivk = kompetenzListe_.compare(QLatin1String("KompetenzIVK.txt"), Qt::CaseInsensitive) == 0;
    stand_.klick(bereich, row, column, ivk);
    if (bereich >= 1 && bereich <= 4)
        libo_[bereich]->update();
}

void Kompetenzen::Gesmt_MouseDown(int bereich, int index)
{
    stand_.kugelKlick(bereich, index);
    neuZeichnen();
}

void Kompetenzen::Mittelwert1_Action()
{
    stand_.mittelwert();
    neuZeichnen();
}

// ---- Rows and the additional text

bool Kompetenzen::zeigtEigenenZusatz() const
{
    Preview1* p = Preview1::existing();
    return p && p == textfenster_ && p->windowTitle() == textfensterTitel_;
}

void Kompetenzen::zeigeZusatz(const QString& title, bool zeigen)
{
    Preview1* p = zeigen ? Preview1::instance() : Preview1::existing();
    if (!p)
        return;
    p->TextArea1()->setPlainText(zusatztext_);
    p->setWindowTitle(title);
    textfenster_ = p;
    textfensterTitel_ = title;
    if (zeigen) {
        p->show();
        p->raise();
    }
}

void Kompetenzen::KompDaten()
{
    globalsModule::FuebZusatz = true;
    if (schNummer_ < 1 || raster_.KompArt.isEmpty())
        return;
    stand_.unmarkieren();
    stand_.kugelnWeiss();
    const QString titel = QStringLiteral("Zusatztext: ") + globalsModule::Schuelername2(schNummer_);
    const auto zeile = KompetenzZeilen::lesen(globalsModule::SekIDB, schNummer_, globalsModule::stufe, raster_.KompArt);
    if (!zeile)
        showDatabaseError(globalsModule::SekIDB.lastError());
    if (zeile && zeile->gefunden) {
        zusatztext_ = zeile->zusatz;
        if (globalsModule::windowisopen)
            zeigeZusatz(titel, false);
        else if (!zusatztext_.isEmpty())
            zeigeZusatz(titel, true);
        stand_.laden(zeile->komp);
    } else {
        zusatztext_.clear();
        if (globalsModule::windowisopen)
            zeigeZusatz(titel, false);
    }
    neuZeichnen();
}

void Kompetenzen::Zusatz_Action()
{
    zeigeZusatz(QStringLiteral("Zusatztext: "), true);
}

void Kompetenzen::SchSpeichern_Action()
{
    // Only this window's own additional text: an info text another window
    // shows meanwhile in the text window is not taken.
    if (globalsModule::windowisopen && zeigtEigenenZusatz())
        zusatztext_ = textfenster_->TextArea1()->toPlainText();
    sichern();
}

void Kompetenzen::sichern()
{
    if (schNummer_ > 0)
        KompSpeichern();
}

void Kompetenzen::KompSpeichern()
{
    if (raster_.KompArt.isEmpty()) {
        Dialogs::message(QStringLiteral("Es ist kein Kompetenzraster gewählt: es wurde nichts gesichert."));
        return;
    }
    KompetenzZeilen::speichern(globalsModule::SekIDB, schNummer_, globalsModule::stufe, raster_.KompArt,
                               stand_.auswerten(raster_.kompetenz), zusatztext_);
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
    globalsModule::ShowMessage(hilfeTextA());
}

void Kompetenzen::InfoKomp1_MouseDown()
{
    globalsModule::ShowMessage(hilfeTextB());
}

void Kompetenzen::zeugnis1_Action()
{
    st_[68]->setVisible(zeugnis1_->isChecked());
    ausgabe_->setVisible(zeugnis1_->isChecked());
}

void Kompetenzen::RaLinks2_TextChange()
{
    Druck::RaLi = DateiverwaltungUa::zahlAusWert(raLinks2_->text());
}

bool Kompetenzen::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ausgabe_ && e->type() == QEvent::MouseButtonPress)
        Kalender::datum(ausgabe_);
    return QWidget::eventFilter(watched, e);
}

// ---- Printed sheets, import and means

QList<Kompetenzen::Auswahl> Kompetenzen::ausgewaehlt() const
{
    QList<Auswahl> r;
    for (int i = 0; i < schuelerList_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = schuelerList_->topLevelItem(i);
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
    kompetenzListe_ = popupMenu1_->currentText();
    Druck::RaOb = DateiverwaltungUa::zahlAusWert(raOben2_->text());
    Druck::RaLi = DateiverwaltungUa::zahlAusWert(raLinks2_->text());
    Druck::factor = vorschau ? 2 : 1;
    if (!Druck::printerOk())
        return;
    QString datum;
    if (zeugnis1_->isChecked()) {
        const auto d = Datum::parseDate(ausgabe_->text());
        if (!d) {
            Dialogs::message(QStringLiteral("Zeugnisdatum nicht korrekt"));
            return;
        }
        datum = Datum::shortDate(*d);
    }
    // The grid once for the run; every sheet starts from its salutations.
    KompetenzRaster raster;
    if (!RasterDatei::KompetenzenLesen(kompetenzListe_, raster))
        return;
    QList<BogenDaten> boegen;
    for (const Auswahl& a : ausgewaehlt()) {
        auto d = KompetenzBogen::lade(globalsModule::SekIDB, a.nummer, globalsModule::stufe, raster);
        if (!d)
            continue; // reported; the other pupils are printed
        d->datum = datum;
        d->titel = titel_->text();
        d->fett = fett_->isChecked();
        d->kurz = kurz_->isChecked();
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
} // namespace

void Kompetenzen::Import_Action()
{
    QStringList ohneDaten;
    // The row count is read again on every pass.
    for (int i = 0; i < schuelerList_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = schuelerList_->topLevelItem(i);
        if (!it->isSelected())
            continue;
        const int nummer = it->text(0).toInt();
        const QString datei = QStringLiteral("KompFueb ") + globalsModule::NameFuerSchDat(it->text(1), it->text(2));
        const QString ordner = Dialogs::service().chooseFolder(
            QStringLiteral("Verzeichnis mit den Kompetenzordnern der Kurse wählen"), QString());
        if (ordner.isEmpty())
            continue;
        const KompetenzImport::Funde f = KompetenzImport::lies(ordner, datei);
        bool ok = true;
        if (f.dateien == 0)
            ohneDaten << it->text(2) + QLatin1Char(' ') + it->text(1);
        else
            KompetenzImport::schreibe(globalsModule::SekIDB, nummer, globalsModule::stufe, f, ok);
        QCoreApplication::processEvents();
    }
    ohneDatenMelden(ohneDaten, QStringLiteral("Für diese Schüler wurden keine Kompetenzdateien der Kurse gefunden; "
                                              "ihre gespeicherten Einschätzungen bleiben unverändert:"));
}

void Kompetenzen::MittelwDaten_Action()
{
    QStringList ohneDaten;
    for (int i = 0; i < schuelerList_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = schuelerList_->topLevelItem(i);
        if (!it->isSelected())
            continue;
        bool ok = true;
        if (!KompetenzImport::mittelAusFachdaten(globalsModule::SekIDB, it->text(0).toInt(), globalsModule::stufe,
                                                 ok) &&
            ok)
            ohneDaten << it->text(2) + QLatin1Char(' ') + it->text(1);
        QCoreApplication::processEvents();
    }
    ohneDatenMelden(ohneDaten, QStringLiteral("Für diese Schüler gibt es keine gespeicherten Fachdaten; "
                                              "ihre gespeicherten Einschätzungen bleiben unverändert:"));
}
