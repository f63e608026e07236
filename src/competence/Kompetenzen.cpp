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
#include "shared/ui/Preview1.h"
#include "shared/ui/ShowMSG.h"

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

QPointer<KompetenzenFenster>& offen()
{
    static QPointer<KompetenzenFenster> w;
    return w;
}

// The text window asks for this window's top edge (building it when needed).
int fensterOben()
{
    return Kompetenzen()->y();
}

QFont pixelFont(int pixels, bool bold = false)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect g, int pixels = 13, bool bold = false,
              QColor farbe = Qt::black, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(g);
    l->setFont(pixelFont(pixels, bold));
    l->setAlignment(align);
    l->setWordWrap(text.contains(QLatin1Char('\n')) || g.height() > 2 * pixels);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, farbe);
    l->setPalette(p);
    return l;
}

AutoButton* iconButton(QWidget* parent, const QString& name, const QPixmap* face, QRect g)
{
    auto* b = new AutoButton(parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    if (face)
        b->setBackdrop(*face);
    b->setGeometry(g);
    return b;
}

QFrame* rechteck(QWidget* parent, const QString& name, QRect g, QColor fill)
{
    auto* r = new QFrame(parent);
    r->setObjectName(name);
    r->setGeometry(g);
    r->setAutoFillBackground(true);
    QPalette p = r->palette();
    p.setColor(QPalette::Window, fill);
    r->setPalette(p);
    return r;
}

QLineEdit* feld(QWidget* parent, const QString& name, QRect g, int pixels = 11)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(g);
    e->setFont(pixelFont(pixels));
    return e;
}

QCheckBox* box(QWidget* parent, const QString& name, const QString& text, QRect g, bool an)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setGeometry(g);
    c->setFont(pixelFont(11));
    c->setChecked(an);
    return c;
}
} // namespace

KompetenzenFenster* Kompetenzen()
{
    return KompetenzenFenster::instance();
}

KompetenzenFenster* KompetenzenFenster::existing()
{
    return offen();
}

KompetenzenFenster* KompetenzenFenster::instance()
{
    if (!offen()) {
        auto* w = new KompetenzenFenster;
        offen() = w;
        // Construction order: attributes, controls, the controls' open
        // handlers, then the window's own open handler; shown at once.
        w->SchuelerList_Open();
        w->alpha_->openList();
        w->PopupMenu1_Open();
        for (int i = 1; i <= 4; ++i)
            w->splitter_[i]->openBar();
        w->Event_Open();
        w->show();
    }
    return offen();
}

KompetenzenFenster::Kompetenzen() : QWidget(nullptr, Qt::Window)
{
    Preview1::setCompetenceTop(&fensterOben);
    Layout();
    CreateControls();
}

KompetenzenFenster::~Kompetenzen() = default;

void KompetenzenFenster::Layout()
{
    // The shared menu bar belongs to the shell; on this platform the start
    // window carries it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kompetenzen der Schüler"));
    resize(kBreite, kHoehe);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

void KompetenzenFenster::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
}

// Header row, area lists, balls, splitter bars.
void KompetenzenFenster::_CreateControls0()
{
    label(this, QStringLiteral("StaticText111"), QStringLiteral("Kompetenzeinschätzungen:"), {348, 6, 189, 18}, 12,
          true, kRot);
    schName_ = label(this, QStringLiteral("SchName"), QString(), {544, 6, 418, 18}, 13, true, kRot);

    mittelwert1_ = new QPushButton(this);
    mittelwert1_->setObjectName(QStringLiteral("Mittelwert1"));
    mittelwert1_->setGeometry(101, 33, 60, 14);
    mittelwert1_->setFont(pixelFont(10));
    mittelwert1_->setFocusPolicy(Qt::NoFocus);
    if (const QPixmap* icon = Bilder::Mittelwert()) {
        mittelwert1_->setIcon(QIcon(*icon));
        mittelwert1_->setIconSize(QSize(56, 12));
    }
    connect(mittelwert1_, &QPushButton::clicked, this, &KompetenzenFenster::Mittelwert1_Action);
    gesamt_ = label(this, QStringLiteral("gesamt"), QStringLiteral("gesamt:"), {164, 32, 48, 14}, 11, true,
                    QColor(0x00, 0x80, 0x40), Qt::AlignRight | Qt::AlignTop);

    const int kugelTop[5] = {0, 33, 34, 35, 36};
    const int kugelLeft[5][6] = {{},
                                 {0, 220, 236, 252, 269, 287},
                                 {0, 517, 533, 549, 565, 583},
                                 {0, 813, 829, 845, 861, 878},
                                 {0, 1110, 1126, 1142, 1158, 1175}};
    for (int b = 1; b <= 4; ++b) {
        for (int i = 1; i <= 5; ++i) {
            auto* k = new KugelFeld(b, i, &stand_, this);
            k->setGeometry(kugelLeft[b][i], kugelTop[b], 14, 14);
            connect(k, &KugelFeld::MouseDown, this, &KompetenzenFenster::Gesmt_MouseDown);
            gesmt_[b][i] = k;
        }
    }

    const QRect listen[5] = {{}, {20, 55, 283, 585}, {317, 55, 283, 585}, {613, 55, 283, 585}, {910, 54, 283, 585}};
    for (int b = 1; b <= 4; ++b) {
        auto* l = new BereichListe(b, &raster_, &stand_, this);
        l->setGeometry(listen[b]);
        connect(l, &BereichListe::CellClick, this, [this, b](int z, int s) { Libo_CellClick(b, z, s); });
        libo_[b] = l;
    }

    const QRect bars[5] = {{}, {304, 55, 10, 590}, {898, 56, 10, 588}, {602, 57, 10, 587}, {1193, 56, 10, 590}};
    for (int n = 1; n <= 4; ++n) {
        auto* s = new imSplitter(this);
        s->setObjectName(QStringLiteral("imSplitter%1").arg(n));
        s->setGeometry(bars[n]);
        s->setDockBeforeSize(40);
        s->setDockAfterSize(40);
        s->setMinBeforeArea(20);
        s->setMinAfterArea(20);
        s->setDoubleClickAction(1);
        connect(s, &imSplitter::Open, this, [this, n] { splitterOpen(n); });
        splitter_[n] = s;
    }
    rectangle1_ = rechteck(this, QStringLiteral("Rectangle1"), {1205, 52, 3, 576}, QColor(0xE8, 0xE8, 0xE8));
}

// Bottom band, left half: pupils, letters, grid choice, heading, margins, date.
void KompetenzenFenster::_CreateControls1()
{
    schuelerList_ = new QTreeWidget(this);
    schuelerList_->setObjectName(QStringLiteral("SchuelerList"));
    schuelerList_->setGeometry(20, 652, 181, 102);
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
    schuelerList_->setFont(pixelFont(12));
    connect(schuelerList_, &QTreeWidget::itemSelectionChanged, this, &KompetenzenFenster::SchuelerList_Change);
    anker(schuelerList_, true, false, true);

    auswaehlen_ = new QPushButton(QStringLiteral("Alle auswählen"), this);
    auswaehlen_->setObjectName(QStringLiteral("Auswaehlen"));
    auswaehlen_->setGeometry(210, 648, 147, 20);
    connect(auswaehlen_, &QPushButton::clicked, this, &KompetenzenFenster::Auswaehlen_Action);
    anker(auswaehlen_, true, false);

    // Letter cells: 2 rows of 13, one cell picked at a time.
    alpha_ = new SelectCellLB(this);
    alpha_->setObjectName(QStringLiteral("Alpha"));
    alpha_->setGeometry(207, 681, 199, 30);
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
    alpha_->setFont(pixelFont(11, true));
    connect(alpha_, &SelectCellLB::Open, this, &KompetenzenFenster::Alpha_Open);
    connect(alpha_, &SelectCellLB::CellClick, this,
            [this](int row, int column, int, int) { Alpha_CellClick(row, column); });
    anker(alpha_, true, false);

    infoKomp_ = new BildFeld(this);
    infoKomp_->setObjectName(QStringLiteral("InfoKomp"));
    infoKomp_->setGeometry(210, 725, 20, 20);
    if (const QPixmap* p = Bilder::InfominiRot2())
        infoKomp_->setPixmap(*p);
    connect(infoKomp_, &BildFeld::MouseDown, this, &KompetenzenFenster::InfoKomp_MouseDown);
    anker(infoKomp_, true, false);

    anker(label(this, QStringLiteral("StaticText11"), QStringLiteral("Kompe-\ntenz-\nraster"), {230, 715, 54, 47}, 11,
                true, kRot, Qt::AlignHCenter | Qt::AlignTop),
          true, false);
    rectangle2_ = rechteck(this, QStringLiteral("Rectangle2"), {283, 719, 235, 34}, QColor(0xDC, 0x3A, 0x3E));
    anker(rectangle2_, true, false);
    popupMenu1_ = new QComboBox(rectangle2_);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu1_->setGeometry(7, 7, 221, 20);
    connect(popupMenu1_, &QComboBox::currentIndexChanged, this, &KompetenzenFenster::PopupMenu1_Change);

    anker(label(this, QStringLiteral("StaticText5211"), QStringLiteral("Über-\nschrift"), {394, 647, 32, 22}, 9, true),
          true, false);
    titel_ = feld(this, QStringLiteral("titel"), {434, 647, 406, 22});
    anker(titel_, true, false);

    anker(label(this, QStringLiteral("StaticText27"), QStringLiteral("Ränder:"), {538, 678, 44, 14}, 11, true), true,
          false);
    anker(label(this, QStringLiteral("At"), QStringLiteral("oben"), {538, 698, 29, 20}, 11), true, false);
    anker(label(this, QStringLiteral("StaticText26"), QStringLiteral("links"), {538, 721, 30, 20}, 11), true, false);
    const QString randHilfe = QStringLiteral("Ein Wert von 3 ergibt etwas mehr als 1 mm.");
    raOben2_ = feld(this, QStringLiteral("RaOben2"), {572, 696, 26, 22});
    raOben2_->setToolTip(randHilfe);
    anker(raOben2_, true, false);
    raLinks2_ = feld(this, QStringLiteral("RaLinks2"), {572, 719, 26, 22});
    raLinks2_->setToolTip(randHilfe);
    connect(raLinks2_, &QLineEdit::textChanged, this, &KompetenzenFenster::RaLinks2_TextChange);
    anker(raLinks2_, true, false);

    zeugnis1_ = box(this, QStringLiteral("zeugnis1"), QStringLiteral("Anlage Zeugn."), {605, 673, 99, 20}, false);
    connect(zeugnis1_, &QCheckBox::toggled, this, &KompetenzenFenster::zeugnis1_Action);
    anker(zeugnis1_, true, false);
    ausgabe_ = feld(this, QStringLiteral("Ausgabe"), {606, 696, 94, 22});
    // Day, month and year as the short date form writes them.
    ausgabe_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]{0,10}")), ausgabe_));
    ausgabe_->installEventFilter(this);
    anker(ausgabe_, true, false);
    st_[68] = label(this, QStringLiteral("st68"), QStringLiteral("Zeugnisausgabe"), {607, 719, 93, 14}, 11, false,
                    QColor(0xFF, 0, 0), Qt::AlignHCenter | Qt::AlignTop);
    anker(st_[68], true, false);
    kurz_ = box(this, QStringLiteral("kurz"), QStringLiteral("kurz"), {609, 736, 47, 20}, true);
    anker(kurz_, true, false);
    fett_ = box(this, QStringLiteral("fett"), QStringLiteral("fett"), {661, 736, 43, 20}, false);
    anker(fett_, true, false);
}

// Bottom band, right half: print buttons, cross-subject group, remarks, save, exit.
void KompetenzenFenster::_CreateControls2()
{
    autoButton2_ = iconButton(this, QStringLiteral("AutoButton2"), Bilder::Print(), {717, 691, 30, 27});
    connect(autoButton2_, &AutoButton::Action, this, &KompetenzenFenster::AutoButton2_Action);
    anker(autoButton2_, true, false);
    autoButton3_ = iconButton(this, QStringLiteral("AutoButton3"), Bilder::Screen1(), {719, 725, 28, 25});
    connect(autoButton3_, &AutoButton::Action, this, &KompetenzenFenster::AutoButton3_Action);
    anker(autoButton3_, true, false);

    st_[74] =
        label(this, QStringLiteral("st74"), QStringLiteral("fachübergr. Kompetenzen lesen"), {922, 649, 77, 44}, 11);
    anker(st_[74], true, false);
    zusatz_ = new QPushButton(QStringLiteral("Anmerkungen"), this);
    zusatz_->setObjectName(QStringLiteral("Zusatz"));
    zusatz_->setGeometry(929, 698, 106, 20);
    zusatz_->setFont(pixelFont(11));
    connect(zusatz_, &QPushButton::clicked, this, &KompetenzenFenster::Zusatz_Action);
    anker(zusatz_, true, false);
    st_[67] = label(this, QStringLiteral("st67"),
                    QStringLiteral("Sichern der Anmerkungen nur bei im Hintergrund geöffnetem Textfenster."),
                    {920, 722, 129, 37}, 9, false, QColor(0xFF, 0, 0), Qt::AlignHCenter | Qt::AlignTop);
    st_[67]->setWordWrap(true);
    anker(st_[67], true, false);
    import_ = iconButton(this, QStringLiteral("Import"), Bilder::txtin(), {1009, 649, 29, 32});
    connect(import_, &AutoButton::Action, this, &KompetenzenFenster::Import_Action);
    anker(import_, true, false);
    infoKomp1_ = new BildFeld(this);
    infoKomp1_->setObjectName(QStringLiteral("InfoKomp1"));
    infoKomp1_->setGeometry(1051, 657, 20, 20);
    if (const QPixmap* p = Bilder::InfominiRot2())
        infoKomp1_->setPixmap(*p);
    connect(infoKomp1_, &BildFeld::MouseDown, this, &KompetenzenFenster::InfoKomp1_MouseDown);
    anker(infoKomp1_, true, false);
    st_[66] = label(this, QStringLiteral("st66"), QStringLiteral("sichern"), {1051, 729, 47, 15}, 11, true, Qt::black,
                    Qt::AlignHCenter | Qt::AlignTop);
    anker(st_[66], true, false);
    st_[75] = label(this, QStringLiteral("st75"), QStringLiteral("aus gespeicherten Fachdaten bilden"),
                    {1083, 672, 106, 26}, 11, false, Qt::black, Qt::AlignHCenter | Qt::AlignTop);
    st_[75]->setWordWrap(true);
    anker(st_[75], true, false);
    mittelwDaten_ = new QPushButton(QStringLiteral("Mittelwert "), this);
    mittelwDaten_->setObjectName(QStringLiteral("MittelwDaten"));
    mittelwDaten_->setGeometry(1099, 649, 69, 20);
    mittelwDaten_->setFont(pixelFont(11));
    connect(mittelwDaten_, &QPushButton::clicked, this, &KompetenzenFenster::MittelwDaten_Action);
    anker(mittelwDaten_, true, false);
    schSpeichern_ = iconButton(this, QStringLiteral("SchSpeichern"), Bilder::DataIn(), {1101, 723, 26, 26});
    connect(schSpeichern_, &AutoButton::Action, this, &KompetenzenFenster::SchSpeichern_Action);
    anker(schSpeichern_, true, false);
    ausgang11_ = iconButton(this, QStringLiteral("Ausgang11"), Bilder::Exit1(), {1171, 728, 29, 22});
    connect(ausgang11_, &AutoButton::Action, this, &KompetenzenFenster::Ausgang11_Action);
    anker(ausgang11_, true, true);
}

void KompetenzenFenster::anker(QWidget* w, bool unten, bool rechts, bool hoehe)
{
    anker_.append({w, w->geometry(), unten, rechts, hoehe});
}

void KompetenzenFenster::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int dx = width() - kBreite;
    const int dy = height() - kHoehe;
    for (const Anker& a : anker_) {
        QRect g = a.start;
        if (a.hoehe)
            g.setHeight(qMax(0, a.start.height() + dy));
        else if (a.unten)
            g.moveTop(a.start.top() + dy);
        if (a.rechts)
            g.moveLeft(a.start.left() + dx);
        a.w->setGeometry(g);
    }
}

void KompetenzenFenster::splitterOpen(int n)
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

KugelFeld* KompetenzenFenster::Gesmt(int bereich, int index) const
{
    if (bereich < 1 || bereich > 4 || index < 1 || index > 5)
        return nullptr;
    return gesmt_[bereich][index];
}

void KompetenzenFenster::Event_Open()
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

void KompetenzenFenster::SchuelerList_Open()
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

void KompetenzenFenster::SchuelerList_Change()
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

void KompetenzenFenster::Auswaehlen_Action()
{
    // Selecting all is for printing and means; the pupil on screen stays.
    auswahlLaeuft_ = true;
    schuelerList_->selectAll();
    auswahlLaeuft_ = false;
}

void KompetenzenFenster::Alpha_Open()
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

void KompetenzenFenster::Alpha_CellClick(int row, int column)
{
    const QChar letter(char16_t((row == 0 ? 65 : 78) + column));
    LocateSchueler(schuelerList_, QString(letter));
}

void KompetenzenFenster::LocateSchueler(QTreeWidget* list, const QString& letter)
{
    MenueListboxPopup::LocateSchueler(list, letter);
}

void KompetenzenFenster::Ausgang11_Action()
{
    close();
}

// ---- Grid choice

void KompetenzenFenster::PopupMenu1_Open()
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

void KompetenzenFenster::PopupMenu1_Change()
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

void KompetenzenFenster::setzeTitel()
{
    // The headline reads on in small letters after "für".
    const QString name = raster_.Kompetenzname.trimmed();
    if (name.startsWith(QStringLiteral("Über"), Qt::CaseInsensitive))
        raster_.Kompetenzname = QStringLiteral("ü") + name.mid(1);
    titel_->setText(QStringLiteral("Einschätzungsbogen für ") + raster_.Kompetenzname);
}

void KompetenzenFenster::KompetenzEintrag()
{
    stand_.listenVorbereiten();
    neuZeichnen();
}

void KompetenzenFenster::setzeFachuebSichtbar()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{st_[74], st_[75], import_, infoKomp1_, mittelwert1_, gesamt_, mittelwDaten_})
        w->setVisible(fachueb_);
    for (int b = 1; b <= 4; ++b)
        for (int i = 1; i <= 5; ++i)
            gesmt_[b][i]->setVisible(fachueb_);
}

void KompetenzenFenster::neuZeichnen()
{
    for (int b = 1; b <= 4; ++b) {
        libo_[b]->update();
        for (int i = 1; i <= 5; ++i)
            gesmt_[b][i]->update();
    }
}

// ---- Marks and overall levels

void KompetenzenFenster::Libo_CellClick(int bereich, int row, int column)
{
    const bool ivk = kompetenzListe_.compare(QLatin1String("KompetenzIVK.txt"), Qt::CaseInsensitive) == 0;
    stand_.klick(bereich, row, column, ivk);
    if (bereich >= 1 && bereich <= 4)
        libo_[bereich]->update();
}

void KompetenzenFenster::Gesmt_MouseDown(int bereich, int index)
{
    stand_.kugelKlick(bereich, index);
    neuZeichnen();
}

void KompetenzenFenster::Mittelwert1_Action()
{
    stand_.mittelwert();
    neuZeichnen();
}

// ---- Rows and the additional text

bool KompetenzenFenster::zeigtEigenenZusatz() const
{
    Preview1* p = Preview1::existing();
    return p && p == textfenster_ && p->windowTitle() == textfensterTitel_;
}

void KompetenzenFenster::zeigeZusatz(const QString& title, bool zeigen)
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

void KompetenzenFenster::KompDaten()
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

void KompetenzenFenster::Zusatz_Action()
{
    zeigeZusatz(QStringLiteral("Zusatztext: "), true);
}

void KompetenzenFenster::SchSpeichern_Action()
{
    // Only this window's own additional text: an info text another window
    // shows meanwhile in the text window is not taken.
    if (globalsModule::windowisopen && zeigtEigenenZusatz())
        zusatztext_ = textfenster_->TextArea1()->toPlainText();
    sichern();
}

void KompetenzenFenster::sichern()
{
    if (schNummer_ > 0)
        KompSpeichern();
}

void KompetenzenFenster::KompSpeichern()
{
    if (raster_.KompArt.isEmpty()) {
        Dialogs::message(QStringLiteral("Es ist kein Kompetenzraster gewählt: es wurde nichts gesichert."));
        return;
    }
    KompetenzZeilen::speichern(globalsModule::SekIDB, schNummer_, globalsModule::stufe, raster_.KompArt,
                               stand_.auswerten(raster_.kompetenz), zusatztext_);
}

// ---- Help texts, certificate date, margins

QString KompetenzenFenster::hilfeTextA()
{
    return QStringLiteral("\nDie Kompetenzen sind aufsteigend mit  den Ausprägungen:\n"
                          " 1 = sehr schwach, 2 = schwach, 3 = mittel, 4 = stark, 5 = sehr stark\n"
                          "zu lesen.\n\n"
                          "Es können eigene Kompetenzraster angelegt werden.\n"
                          "Siehe dazu das Merkblatt 'Info Kompetenzraster'");
}

QString KompetenzenFenster::hilfeTextB()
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

void KompetenzenFenster::InfoKomp_MouseDown()
{
    globalsModule::ShowMessage(hilfeTextA());
}

void KompetenzenFenster::InfoKomp1_MouseDown()
{
    globalsModule::ShowMessage(hilfeTextB());
}

void KompetenzenFenster::zeugnis1_Action()
{
    st_[68]->setVisible(zeugnis1_->isChecked());
    ausgabe_->setVisible(zeugnis1_->isChecked());
}

void KompetenzenFenster::RaLinks2_TextChange()
{
    Druck::RaLi = DateiverwaltungUa::zahlAusWert(raLinks2_->text());
}

bool KompetenzenFenster::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ausgabe_ && e->type() == QEvent::MouseButtonPress)
        Kalender::datum(ausgabe_);
    return QWidget::eventFilter(watched, e);
}

// ---- Printed sheets, import and means

QList<KompetenzenFenster::Auswahl> KompetenzenFenster::ausgewaehlt() const
{
    QList<Auswahl> r;
    for (int i = 0; i < schuelerList_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = schuelerList_->topLevelItem(i);
        if (it->isSelected())
            r << Auswahl{it->text(0).toInt(), it->text(1), it->text(2)};
    }
    return r;
}

void KompetenzenFenster::AutoButton2_Action()
{
    Druck(false);
}

void KompetenzenFenster::AutoButton3_Action()
{
    Druck(true);
}

void KompetenzenFenster::Druck(bool vorschau)
{
    kompetenzListe_ = popupMenu1_->currentText();
    Druck::RaOb = DateiverwaltungUa::zahlAusWert(raOben2_->text());
    Druck::RaLi = DateiverwaltungUa::zahlAusWert(raLinks2_->text());
    Druck::factor = vorschau ? 2 : 1;
    if (!Druck::printerOk())
        return;
    QString datum;
    if (zeugnis1_->isChecked()) {
        const auto d = Kalender::parseDate(ausgabe_->text());
        if (!d) {
            Dialogs::message(QStringLiteral("Zeugnisdatum nicht korrekt"));
            return;
        }
        datum = Kalender::shortDate(*d);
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

QString anzeigeName(const QTreeWidgetItem* it)
{
    return it->text(2) + QLatin1Char(' ') + it->text(1);
}

// A bulk run stops at the first database error: one message that says how far
// it got (the pupils before are stored, the failed one is rolled back).
void abbruchMelden(const Ergebnis& r, int fertig, int ausgewaehlt, const QString& bei, const QStringList& ohneDaten)
{
    QString wie = QStringLiteral("Gespeichert sind die Schüler vor %1 (%2 von %3 ausgewählten). Bei %1 wurde "
                                 "abgebrochen, ohne etwas zu ändern; die übrigen Schüler wurden nicht bearbeitet.")
                      .arg(bei)
                      .arg(fertig)
                      .arg(ausgewaehlt);
    if (!ohneDaten.isEmpty())
        wie += QStringLiteral("\nOhne Daten blieben unverändert: ") + ohneDaten.join(QStringLiteral(", "));
    Dialogs::message(r.grund(), wie);
}

int ausgewaehlte(const QTreeWidget* list)
{
    int n = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        n += list->topLevelItem(i)->isSelected() ? 1 : 0;
    return n;
}
} // namespace

void KompetenzenFenster::Import_Action()
{
    QStringList ohneDaten;
    const int ausgewaehlt = ausgewaehlte(schuelerList_);
    int fertig = 0;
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
        const Ergebnis r = KompetenzImport::schreibe(globalsModule::SekIDB, nummer, globalsModule::stufe, f);
        if (r.fehlgeschlagen()) {
            abbruchMelden(r, fertig, ausgewaehlt, anzeigeName(it), ohneDaten);
            return;
        }
        if (r.nichtsGefunden())
            ohneDaten << anzeigeName(it);
        ++fertig;
        QCoreApplication::processEvents();
    }
    ohneDatenMelden(ohneDaten, QStringLiteral("Für diese Schüler wurden keine Kompetenzdateien der Kurse gefunden; "
                                              "ihre gespeicherten Einschätzungen bleiben unverändert:"));
}

void KompetenzenFenster::MittelwDaten_Action()
{
    QStringList ohneDaten;
    const int ausgewaehlt = ausgewaehlte(schuelerList_);
    int fertig = 0;
    for (int i = 0; i < schuelerList_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = schuelerList_->topLevelItem(i);
        if (!it->isSelected())
            continue;
        const Ergebnis r =
            KompetenzImport::mittelAusFachdaten(globalsModule::SekIDB, it->text(0).toInt(), globalsModule::stufe);
        if (r.fehlgeschlagen()) {
            abbruchMelden(r, fertig, ausgewaehlt, anzeigeName(it), ohneDaten);
            return;
        }
        if (r.nichtsGefunden())
            ohneDaten << anzeigeName(it);
        ++fertig;
        QCoreApplication::processEvents();
    }
    ohneDatenMelden(ohneDaten, QStringLiteral("Für diese Schüler gibt es keine gespeicherten Fachdaten; "
                                              "ihre gespeicherten Einschätzungen bleiben unverändert:"));
}
