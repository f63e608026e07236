#include "competence/Kompetnz.h"

#include "competence/KompetnzDruck.h"
#include "controls/AutoButton.h"
#include "controls/ListBoxHeader.h"
#include "controls/ListHover.h"
#include "controls/Tastknopf.h"
#include "printing/RandFelder.h"
#include "shared/Bilder.h"
#include "shared/Dialogs.h"
#include "shared/Ersetzfrage.h"
#include "shared/Lesefehler.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/Zeilenschueler.h"
#include "shared/globalsModule.h"
#include "ui/Eingabefenster.h"
#include "ui/Factories.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"
#include "ui/WindowHelpers.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTableWidget>

namespace {
constexpr int kBreite = 876;
constexpr int kHoehe = 545;
// The grid keeps room for a few rows when the window is made low.
constexpr int kMindestHoehe = kHoehe - 424 + 5 * 26;
const QColor kRot(0xDE, 0x00, 0x00);
const QColor kZeileGerade(0xE5, 0xFC, 0xFF);
const QColor kBereichHell(0xFF, 0xFA, 0xEA);
const QColor kBereichGelb(0xFF, 0xFF, 0xDC);

// Only the name cell shows the selected row: the rating and spacer cells
// keep their colours. They have no items of their own (a year group's grid
// would need tens of thousands), so their selection is left out here.
class Zellenmaler : public CellBackgroundDelegate {
public:
    using CellBackgroundDelegate::CellBackgroundDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        if (index.column() != 0)
            o.state &= ~QStyle::State_Selected;
        CellBackgroundDelegate::paint(p, o, index);
    }
};

const char* const kKoepfe[KompetnzDaten::kSpalten] = {"Name", " ", "--", "-", "o",  "+", "++", " ", "--", "-",
                                                      "o",    "+", "++", " ", "--", "-", "o",  "+", "++"};
} // namespace

Kompetnz::Kompetnz() : SingleWindow(QStringLiteral("Kompetnz"), QStringLiteral("Kompetenzen (Zeugnis)"))
{
    CreateControls();
}

Kompetnz::~Kompetnz()
{
    m_Listb->disconnect(this);
}

void Kompetnz::opened()
{
    // The grid's own open handler, then the window's.
    Listb_Open();
    Event_Open();
}

QLineEdit* Kompetnz::RandLinks2() const
{
    return m_rand->links();
}

QLineEdit* Kompetnz::RandOben2() const
{
    return m_rand->oben();
}

void Kompetnz::CreateControls()
{
    using ui::B, ui::L, ui::T;
    QWidget* c = ui::content(this, QSize(kBreite, kHoehe), false);
    const QMenuBar* leiste = ui::installMenuBar(this);
    // As wide as laid out, as high as the teacher likes; it opens as laid out.
    c->setMinimumSize(kBreite, kMindestHoehe);
    c->setMaximumWidth(kBreite);
    layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
    resize(kBreite, kHoehe + (leiste ? leiste->sizeHint().height() : 0));
    m_place = new ui::Placement(c, QSize(kBreite, kHoehe));
    ui::Placement& p = *m_place;

    auto kopf = [&](const char* name, const QString& text, int x, int w) {
        return p.place(ui::label(c, QLatin1String(name), text, {.bold = true, .colour = kRot}), x, 14, w, 18);
    };
    m_StaticText1 = kopf("StaticText1", QStringLiteral("Selbstsicht und Motivation"), 184, 195);
    m_StaticText3 = kopf("StaticText3", QStringLiteral("Soz.-kommun. Kompetenz"), 398, 187);
    m_StaticText7 = kopf("StaticText7", QStringLiteral("Lernmethod. Kompetenz"), 611, 182);

    m_StaticText9 = p.place(ui::label(c, QStringLiteral("StaticText9"), QStringLiteral("sichern"),
                                      {.pixels = 10, .bold = true, .colour = Qt::black}),
                            716, 520, 61, 17, L | B);
    m_StaticText11 =
        p.place(ui::label(c, QStringLiteral("StaticText11"), QStringLiteral("Vor dem Drucken bitte die Daten sichern."),
                          {.pixels = 11, .bold = true, .colour = Qt::black, .wrap = true}),
                55, 489, 117, 52, L | B);

    m_rand =
        new RandFelder(c, QStringLiteral("Rand oben"), QStringLiteral("Rand links"), Qt::AlignHCenter | Qt::AlignTop);
    p.place(m_rand->links(), 308, 502, 41, 22, L | B);
    p.place(m_rand->linksText(), 264, 500, 40, 32, L | B);
    p.place(m_rand->oben(), 391, 502, 42, 22, L | B);
    // A few pixels wider to the left than laid out: the wider fonts need them.
    p.place(m_rand->obenText(), 352, 500, 37, 31, L | B);

    m_AutoButton2 = p.place(ui::iconButton(c, QStringLiteral("AutoButton2"), Bilder::Print()), 222, 501, 30, 27, L | B);
    connect(m_AutoButton2, &AutoButton::Action, this, &Kompetnz::AutoButton2_Action);
    m_AutoButton3 =
        p.place(ui::iconButton(c, QStringLiteral("AutoButton3"), Bilder::Screen1()), 184, 501, 28, 25, L | B);
    connect(m_AutoButton3, &AutoButton::Action, this, &Kompetnz::AutoButton3_Action);

    m_Listb = p.place(new QTableWidget(c), 55, 56, 758, 424, L | T | B);
    m_Listb->setObjectName(QStringLiteral("Listb"));
    m_Listb->setColumnCount(KompetnzDaten::kSpalten);
    m_Listb->setFont(ui::pixelFont(12));
    m_Listb->horizontalHeader()->hide();
    m_Listb->verticalHeader()->hide();
    m_Listb->verticalHeader()->setMinimumSectionSize(10);
    m_Listb->verticalHeader()->setDefaultSectionSize(26);
    m_Listb->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Name 120 and the spacers 8 wide; the fifteen rating columns share the rest.
    QHeaderView* spalten = m_Listb->horizontalHeader();
    spalten->setMinimumSectionSize(4);
    for (int i = 0; i < KompetnzDaten::kSpalten; ++i) {
        const bool fest = KompetnzDaten::bereich(i) == 0;
        spalten->setSectionResizeMode(i, fest ? QHeaderView::Fixed : QHeaderView::Stretch);
        if (fest)
            m_Listb->setColumnWidth(i, i == 0 ? 120 : 8);
    }
    m_Listb->setGridStyle(Qt::DotLine);
    m_Listb->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Listb->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Listb->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Listb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Listb->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_Listb->setDragEnabled(false);
    m_Listb->setItemDelegate(new Zellenmaler(
        [this](QPainter* painter, const QRect& r, int row, int col, bool sel) { paintCell(painter, r, row, col, sel); },
        m_Listb));
    connect(m_Listb, &QTableWidget::cellPressed, this, &Kompetnz::Listb_CellClick);
    // Space or Enter on the ringed current cell rate as a click on it does.
    Tastknopf::zellenTaster(m_Listb, [this](const QModelIndex& i) { Listb_CellClick(i.row(), i.column()); });
    QList<int> spacer;
    for (int i = 1; i < KompetnzDaten::kSpalten; ++i)
        if (KompetnzDaten::bereich(i) == 0)
            spacer << i;
    ui::ohneTastenhalt(m_Listb, spacer);

    // The strip places itself over the grid whenever it is attached.
    m_ListBoxHeader1 = new ListBoxHeader(c);
    m_ListBoxHeader1->setObjectName(QStringLiteral("ListBoxHeader1"));
    m_ListBoxHeader1->setGeometry(55, 36, 756, 20);

    m_Speichern = p.place(ui::iconButton(c, QStringLiteral("Speichern"), Bilder::DataIn()), 733, 492, 26, 26, L | B);
    connect(m_Speichern, &AutoButton::Action, this, &Kompetnz::Speichern_Action);
    m_Ausgang1 = p.place(ui::iconButton(c, QStringLiteral("Ausgang1"), Bilder::Exit1()), 825, 502, 29, 22, L | B);
    connect(m_Ausgang1, &AutoButton::Action, this, &Kompetnz::Ausgang1_Action);
    m_Import = p.place(ui::iconButton(c, QStringLiteral("Import"), Bilder::txtin()), 651, 497, 29, 32, L | B);
    connect(m_Import, &AutoButton::Action, this, &Kompetnz::Import_Action);
    // The table, then the strip below it from left to right ("Rand links"
    // stands left of "Rand oben").
    ui::tabFolge(
        {m_Listb, m_AutoButton3, m_AutoButton2, m_rand->links(), m_rand->oben(), m_Import, m_Speichern, m_Ausgang1});
    m_StaticText111 =
        p.place(ui::label(c, QStringLiteral("StaticText111"),
                          QStringLiteral("Kompetenzen des letzten Halb-\njahres holen, ohne zu sichern - "
                                         "\nVorhandenes wird überschrieben."),
                          {.pixels = 11, .colour = Qt::black, .align = Qt::AlignHCenter | Qt::AlignTop, .wrap = true}),
                447, 492, 196, 43, L | B);
}

void Kompetnz::Listb_Open()
{
    m_ListBoxHeader1->Attach_to_Listbox(m_Listb);
    for (const char* h : kKoepfe)
        m_ListBoxHeader1->Add_Header(QLatin1String(h));
}

void Kompetnz::Event_Open()
{
    m_klass = globalsModule::Klasse;
    SchEintrag();
    m_sicher = true;
    m_rand->zeigen();
    // Typing goes nowhere by mistake: the margin fields are not the first stop.
    m_Listb->setFocus();
    DateiverwaltungUa::WindowToCenter(this);
}

void Kompetnz::resizeEvent(QResizeEvent* e)
{
    SingleWindow::resizeEvent(e);
    if (m_ListBoxHeader1)
        m_ListBoxHeader1->Attach_to_Listbox(m_Listb);
}

// ---- The grid

void Kompetnz::SchEintrag()
{
    m_schnu.clear();
    m_noten.clear();
    m_geladen.clear();
    m_schueler.clear();
    QList<int> nummern;
    QList<std::optional<KompetnzDaten::Noten>> werte;
    QList<SchuelerIdentitaet::Schueler> schueler;
    Ergebnis e = KompetnzDaten::schueler(globalsModule::SekIDB, globalsModule::Jhrg, m_klass, nummern);
    if (!e.fehlgeschlagen())
        e = Zeilenschueler::lade(globalsModule::SekIDB, nummern, schueler);
    if (!e.fehlgeschlagen())
        e = KompetnzDaten::noten(globalsModule::SekIDB, nummern, globalsModule::stufe, werte);
    m_lesefehler = e.fehlgeschlagen();
    if (m_lesefehler) {
        // An empty grid: a save then cannot clear ratings that were not read.
        Lesefehler::melden(was(), e);
    } else {
        m_schnu = nummern;
        m_schueler = schueler;
        for (const auto& w : werte)
            m_noten << w.value_or(KompetnzDaten::Noten{});
        m_geladen = werte;
    }
    zeilenFuellen();
    m_ListBoxHeader1->Attach_to_Listbox(m_Listb);
}

void Kompetnz::zeilenFuellen()
{
    m_Listb->clearContents();
    m_Listb->setRowCount(int(m_schnu.size()));
    // Short forms that coincide ("Müller, J.") show as much of the first name
    // as tells the pupils apart: of the pupils as loaded, not read once more
    // (a number without a pupil shows no name).
    QList<SchuelerIdentitaet::Schueler> benannt;
    QList<int> stelle;
    for (int i = 0; i < m_schueler.size(); ++i)
        if (!m_schueler[i].name.isEmpty() || !m_schueler[i].vorname.isEmpty()) {
            benannt << m_schueler[i];
            stelle << i;
        }
    QStringList namen(m_schnu.size());
    const QStringList kurz = SchuelerIdentitaet::kurzformen(benannt);
    for (int k = 0; k < kurz.size(); ++k)
        namen[stelle[k]] = kurz[k];
    for (int i = 0; i < m_schnu.size(); ++i) {
        auto* name = new QTableWidgetItem(namen.value(i));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setForeground(Qt::black);
        m_Listb->setItem(i, 0, name);
    }
}

void Kompetnz::Listb_CellClick(int row, int column)
{
    if (row < 0 || row >= m_noten.size())
        return;
    // The clicked row becomes the selected one; only its name cell shows it.
    m_Listb->selectionModel()->select(m_Listb->model()->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (const int b = KompetnzDaten::bereich(column); b > 0) {
        m_noten[row][b - 1] = KompetnzDaten::noteDerSpalte(column);
        m_Listb->viewport()->update();
    }
    m_sicher = false;
}

void Kompetnz::paintCell(QPainter* p, const QRect& r, int row, int column, bool selected) const
{
    if (!selected)
        p->fillRect(r.adjusted(1, 1, -1, -1), row % 2 == 0 ? kZeileGerade : QColor(Qt::white));
    const int b = KompetnzDaten::bereich(column);
    if (b == 0 && column != 0)
        p->fillRect(r, Qt::white);
    else if (b == 2)
        p->fillRect(r, kBereichGelb);
    else if (b != 0)
        p->fillRect(r, kBereichHell);
    if (b == 0 || row >= m_noten.size() || m_noten[row][b - 1] != KompetnzDaten::noteDerSpalte(column))
        return;
    p->fillRect(r, Qt::white);
    if (const QPixmap* kugel = Bilder::Kugelblau1()) {
        p->drawPixmap(8, 6, *kugel);
    } else { // without the picture a drawn ball of its size
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0x30, 0x60, 0xD0));
        p->drawEllipse(8, 6, 14, 14);
    }
}

// ---- Saving, take-over, closing

QString Kompetnz::was() const
{
    return QStringLiteral("Die Bewertungsliste der Klasse ") + m_klass;
}

void Kompetnz::Speichern_Action()
{
    sichern();
}

bool Kompetnz::sichern()
{
    if (m_lesefehler) {
        Dialogs::message(Lesefehler::text(was()), QStringLiteral("Es wurde nichts gespeichert."));
        return false;
    }
    // A row whose number names another child now is not saved for that child.
    QSet<int> fremd;
    QString nichtGespeichert;
    if (const Ergebnis r = Zeilenschueler::pruefe(globalsModule::SekIDB, m_schueler, fremd, nichtGespeichert);
        r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return false;
    }
    const Fremdaenderung::Ausgang e =
        KompetnzDaten::speichere(globalsModule::SekIDB, globalsModule::stufe, m_schnu, m_noten, m_geladen, fremd);
    // Nothing stored (an error, or the other program's ratings kept): the marks stay unsaved.
    if (e.ergebnis.fehlgeschlagen())
        Dialogs::message(e.ergebnis.grund());
    if (!e.gespeichert())
        return false;
    // What was marked for a row not saved stays unsaved.
    m_sicher = std::none_of(fremd.cbegin(), fremd.cend(), [this](int i) {
        return m_noten.value(i) != m_geladen.value(i).value_or(KompetnzDaten::Noten{});
    });
    if (!nichtGespeichert.isEmpty())
        Dialogs::message(nichtGespeichert);
    return true;
}

void Kompetnz::Import_Action()
{
    SchEintrag1();
}

void Kompetnz::SchEintrag1()
{
    if (m_schnu.isEmpty())
        return;
    const QString vorher = globalsModule::vorigeStufe(globalsModule::stufe);
    if (vorher.isEmpty()) {
        Dialogs::message(QStringLiteral("Vor dem Halbjahr %1 gibt es kein Halbjahr, dessen Bewertungen geholt werden "
                                        "könnten.")
                             .arg(globalsModule::StufeHj(globalsModule::stufe)));
        return;
    }
    QList<std::optional<KompetnzDaten::Noten>> werte;
    if (const Ergebnis e = KompetnzDaten::noten(globalsModule::SekIDB, m_schnu, vorher, werte); e.fehlgeschlagen()) {
        Dialogs::message(e.grund());
        return;
    }
    // A pupil without a row of the half-year before keeps what he has.
    const KompetnzDaten::Uebernahme u = KompetnzDaten::uebernahme(m_noten, m_geladen, werte);
    const QString alt = globalsModule::StufeHj(vorher);
    if (u.ersetzt == 0) {
        Dialogs::message(
            u.gefunden == 0
                ? QStringLiteral("Für das Halbjahr %1 sind keine Bewertungen dieser Schüler gespeichert.").arg(alt)
                : QStringLiteral("Die Bewertungen des Halbjahres %1 gleichen den angezeigten.").arg(alt),
            QStringLiteral("Es wurde nichts geändert."));
        return;
    }
    // Shown ratings, typed ones too, are replaced only after the question
    // naming them, Enter keeping them.
    QList<Ersetzfrage::Ersetzt> ersetzt;
    for (const KompetnzDaten::Uebernahme::Ersetzt& e : u.ersetzteZeilen) {
        const QTableWidgetItem* name = m_Listb->item(int(e.zeile), 0);
        ersetzt << Ersetzfrage::Ersetzt{name ? name->text() : QString(),
                                        e.ungesichert ? e.was + QStringList{QStringLiteral("nicht gesichert")} : e.was};
    }
    if (!Ersetzfrage::erlaubt({windowTitle(), QStringLiteral("die angezeigten Bewertungen"),
                               QStringLiteral("die des Halbjahres %1").arg(alt),
                               QStringLiteral("Die geholten Bewertungen werden nur angezeigt; gesichert wird erst mit "
                                              "\"sichern\". \"Zurück\" lässt alle Bewertungen, wie sie sind."),
                               QStringLiteral("Zurück")},
                              ersetzt))
        return;
    // What is taken over is shown only: unsaved, as a click would be.
    m_noten = u.noten;
    m_sicher = false;
    m_Listb->viewport()->update();
}

bool Kompetnz::eingabenAbschliessen(bool)
{
    return m_sicher || ui::weiterOhneSichern(this);
}

void Kompetnz::Ausgang1_Action()
{
    if (!eingabenAbschliessen(false))
        return;
    schliessenFreigeben();
    close();
}

void Kompetnz::closeEvent(QCloseEvent* e)
{
    if (!darfSchliessen()) {
        e->ignore();
        return;
    }
    e->accept();
    SingleWindow::closeEvent(e);
}

// ---- Printing

void Kompetnz::AutoButton2_Action()
{
    Druck(false);
}

void Kompetnz::AutoButton3_Action()
{
    Druck(true);
}

void Kompetnz::Druck(bool vorschau)
{
    // The stored ratings of the grid's half-year, not the grid: marks not
    // saved yet are saved first or passed over knowingly.
    if (!m_sicher && !ui::vorDemDruckSichern(this, QStringLiteral("Bewertungen"), [this] { return sichern(); }))
        return;
    KompetnzDruck::Tabelle t;
    const Ergebnis e =
        KompetnzDruck::lade(globalsModule::SekIDB, globalsModule::Jhrg, m_klass, globalsModule::stufe, t);
    if (e.fehlgeschlagen()) {
        Dialogs::message(e.grund());
        return;
    }
    KompetnzDruck::drucke(t, vorschau);
}
