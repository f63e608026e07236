/*
 * Composes a report text from prepared blocks and appends it to the remarks of the pupil shown in
 * the remarks window. Construction only builds the controls; Event_Open later fixes the block
 * folder, captions the category buttons and reads the first block file. From there a category
 * button fills the list, a click or key on a row appends that block to m_Gesamttext, and
 * placeholders are replaced there before the takeover. The composed text lives only in that field;
 * m_uebernommen remembers its state at the last successful takeover, and closing compares the two
 * to decide whether to ask.
 */
#include "remarks/BemerkungBausteine.h"

#include "controls/AutoButton.h"
#include "controls/BildFeld.h"
#include "controls/Tastknopf.h"
#include "remarks/BemEinfuegen.h"
#include "remarks/Bemerkungen.h"
#include "remarks/BemerkungenText.h"
#include "shared/Bilder.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/Textwerkzeuge.h"
#include "ui/Factories.h"
#include "ui/Placement.h"
#include "ui/Schliesstasten.h"
#include "ui/Textersatz.h"
#include "ui/WindowHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace {
// The control positions in CreateControls are measured in a window of this size. The same two
// numbers go to resize and to the Placement, so a change here without moving the controls shifts
// the whole layout.
constexpr int kBreite0 = 998;
constexpr int kHoehe0 = 660;
// Bounds in points for the size of the block list and the composed text; setzeGroesse clamps to
// them.
constexpr int kMinGroesse = 6;
constexpr int kMaxGroesse = 72;
// The category buttons' captions, in pixels.
constexpr int kMaxKnopfSchrift = 11;
constexpr int kMinKnopfSchrift = 8;
const QColor kMarke(0xFF, 0x66, 0x66);
// Names of the dynamic properties on the category buttons. Writer and reader must use the same
// name, since a misspelt one yields an invalid QVariant, read as false or "".
const char* const kMarkiert = "markiert";
const char* const kKategorie = "kategorie";

// The block list's rows: striped, with a thin dotted line below each.
class ZeilenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The order matters: the stripe goes down first so that the text drawn by the base class lies
    // on it, then the dotted line, and the ring last, on top of all. The pen is changed between
    // save and restore because the view uses one painter for many rows.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->fillRect(option.rect, Bausteine::zeilenFarbe(index.row(), option.state & QStyle::State_Selected));
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        QPen stift(QColor(0xA0, 0xA0, 0xA0));
        stift.setStyle(Qt::DotLine);
        p->setPen(stift);
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
        Tastknopf::zellenRing(*p, option);
    }
};
} // namespace

BemerkungBausteine::BemerkungBausteine()
    : SingleWindow(QStringLiteral("BemerkungBausteine"), QStringLiteral("Bericht zur Lernentwicklung"),
                   ui::kWindowFrame | Qt::WindowMaximizeButtonHint)
{
    resize(kBreite0, kHoehe0);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    CreateControls();
}

void BemerkungBausteine::CreateControls()
{
    using ui::B, ui::L, ui::R, ui::T;
    auto* plan = new ui::Placement(this, QSize(kBreite0, kHoehe0));
    auto label = [&](const char* name, const QString& text, const ui::Look& look, const QRect& r) {
        return plan->place(ui::label(this, QLatin1String(name), text, look), r, R | B);
    };

    // The tools at the right move with the corner, the replacement field too:
    // grown to the left it would slide under the text.
    m_Ersetz = plan->place(ui::lineEdit(this, QStringLiteral("Ersetz")), 815, 502, 170, 22, R | B);
    m_StaticText1 = label("StaticText1", QStringLiteral("Platzhalter"), {.colour = Qt::black}, {815, 459, 76, 21});
    m_StaticText2 = label("StaticText2", QStringLiteral("ersetzen durch:"), {.colour = Qt::black}, {815, 479, 103, 20});

    m_Platzh = plan->place(ui::toolButton(this, QStringLiteral("Platzh"), QIcon()), 920, 463, 65, 22, R | B);
    m_Platzh->setFont(ui::pixelFont(12));
    m_Platzh->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_Platzh->setPopupMode(QToolButton::InstantPopup);
    // The menu is still empty here; Event_Open adds its entries. One handler serves them all,
    // since the chosen action's text is itself the placeholder.
    m_Platzh->setMenu(new QMenu(m_Platzh));
    connect(m_Platzh->menu(), &QMenu::triggered, this, [this](QAction* a) { Platzh_Action(a->text()); });

    m_PushButton1 = plan->place(ui::button(this, QStringLiteral("PushButton1"), QStringLiteral("übernehmen"), 0, true),
                                816, 620, 111, 20, R | B);
    connect(m_PushButton1, &QPushButton::clicked, this, &BemerkungBausteine::PushButton1_Action);

    m_Gesamttext = plan->place(ui::textEdit(this, QStringLiteral("Gesamttext"), ui::Pruefung::Rechtschreibung), 18, 465,
                               786, 175, L | T | R | B);

    m_PushButton2 = plan->place(ui::button(this, QStringLiteral("PushButton2"), QStringLiteral("ersetzen")), 892, 533,
                                93, 20, R | B);
    connect(m_PushButton2, &QPushButton::clicked, this, &BemerkungBausteine::PushButton2_Action);

    // The list is tied to the top but not the bottom, so a taller window gives its extra height to
    // the composed text below, which is tied to all four edges.
    m_KurseList = plan->place(new QListWidget(this), 17, 96, 968, 361, L | T | R);
    m_KurseList->setObjectName(QStringLiteral("KurseList"));
    m_KurseList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_KurseList->setDragEnabled(false);
    m_KurseList->setWordWrap(true);
    m_KurseList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_KurseList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_KurseList->setItemDelegate(new ZeilenDelegate(m_KurseList));
    // A click appends its block and selects nothing; Space or Enter append
    // the block the arrows reached.
    m_KurseList->viewport()->installEventFilter(this);
    Tastknopf::zellenTaster(m_KurseList, [this](const QModelIndex& i) { KurseList_CellClick(i.row()); });

    // The tab order below reaches up to m_Bevel[29], so Bausteine::kKnoepfe must be at least 30.
    // StaticText3 is made once, on the pass for button 24.
    for (int i = 0; i < Bausteine::kKnoepfe; ++i) {
        if (i == 24) {
            m_StaticText3 = label("StaticText3", QStringLiteral("Text"),
                                  {.pixels = 11,
                                   .bold = true,
                                   .colour = QColor(0xFF, 0x00, 0x00),
                                   .align = Qt::AlignHCenter | Qt::AlignTop,
                                   .underline = true},
                                  {815, 571, 111, 16});
        }
        QToolButton* b =
            plan->place(ui::toolButton(this, QStringLiteral("Bevel%1").arg(i), QIcon()), Bausteine::knopfPlatz(i), 0);
        b->setFont(ui::pixelFont(kMaxKnopfSchrift));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoFillBackground(true);
        // The index is captured by value; a reference to i would dangle once the loop is over.
        connect(b, &QToolButton::clicked, this, [this, i] { Bevel_Action(i); });
        m_Bevel[i] = b;
    }

    m_Canvas2 = plan->place(ui::picture(this, QStringLiteral("Canvas2"), Bilder::plus2mini()), 815, 533, 26, 26, R | B);
    connect(m_Canvas2, &BildFeld::MouseDown, this, &BemerkungBausteine::Canvas2_MouseDown);
    m_Canvas1 =
        plan->place(ui::picture(this, QStringLiteral("Canvas1"), Bilder::minus2mini()), 843, 533, 26, 26, R | B);
    connect(m_Canvas1, &BildFeld::MouseDown, this, &BemerkungBausteine::Canvas1_MouseDown);
    m_StaticText5 = label(
        "StaticText5", QStringLiteral("löschen"),
        {.pixels = 10, .bold = true, .colour = QColor(0x80, 0x00, 0x00), .align = Qt::AlignHCenter | Qt::AlignTop},
        {864, 594, 51, 21});
    m_Loesch2 = plan->place(ui::iconButton(this, QStringLiteral("Loesch2"), Bilder::close()), 838, 590, 26, 26, R | B);
    connect(m_Loesch2, &AutoButton::Action, this, &BemerkungBausteine::Loesch2_Action);
    // The category buttons row by row (the last two columns end each row),
    // the list, the text, then the tools beside it from top to bottom.
    QList<QWidget*> folge;
    // Each pass takes eight buttons in rising order, then two from the end columns, whose numbers
    // fall as the row rises: row 0 gives 0 to 7, 26, 29; row 1 gives 8 to 15, 25, 28; row 2 gives
    // 16 to 23, 24, 27. All 30 appear exactly once.
    for (int zeile = 0; zeile < 3; ++zeile) {
        for (int i = 0; i < 8; ++i)
            folge << m_Bevel[zeile * 8 + i];
        folge << m_Bevel[26 - zeile] << m_Bevel[29 - zeile];
    }
    ui::tabFolge(folge + QList<QWidget*>{m_KurseList, m_Gesamttext, m_Platzh, m_Ersetz, m_Canvas2, m_Canvas1,
                                         m_PushButton2, m_Loesch2, m_PushButton1});
    // No smaller than the layout works in: the controls would come to lie on each other.
    setMinimumSize(minimumSize().expandedTo(plan->mindestgroesse()));
    // It has no exit button and no menu bar: Esc and Ctrl+W close it, asking
    // about a text not taken over as its close box does.
    ui::schliesstMitTasten(this);
}

// ---- Opening

void BemerkungBausteine::Event_Open()
{
    m_Platzh->menu()->addAction(QStringLiteral("YYY"));
    m_Platzh->menu()->addAction(QStringLiteral("ZZZ"));
    DateiverwaltungUa::WindowToCenter(this);
    m_g = DateiverwaltungUa::OrdnBausteine;
    // An empty folder setting is kept apart, because QDir with an empty path means the current
    // directory and a "Verhalten" folder lying there by chance would be taken.
    const QString verhalten = m_g.isEmpty() ? QString() : QDir(m_g).filePath(QStringLiteral("Verhalten"));
    if (verhalten.isEmpty() || !QFileInfo(verhalten).isDir()) {
        Dialogs::message(QStringLiteral("Bausteine nicht gefunden"));
        // Clears every caption before the window goes. The composed text is still empty at this
        // point, so eingabenAbschliessen has nothing to ask about.
        beschrifte({});
        close();
        return;
    }
    const QStringList kategorien = Bausteine::kategorienIn(verhalten);
    beschrifte(kategorien);
    // With 12 categories, buttons 0 to 11 show and the rest are hidden. Categories beyond kKnoepfe
    // get no button.
    for (int i = 0; i < Bausteine::kKnoepfe; ++i)
        m_Bevel[i]->setVisible(i < kategorien.size());
    setzeGroesse(11);
    // Read without a press on a button, so no category is marked, and a failed read leaves the
    // list empty without a message.
    BausteineLesen(QStringLiteral("Verhalten.txt"), false);
}

// ---- Categories and blocks

void BemerkungBausteine::BausteineLesen(const QString& name, bool melden)
{
    // Read into a local list first, so that the shown list is only cleared once the new blocks are
    // there.
    QStringList bloecke;
    const Ergebnis r =
        Bausteine::lesen(QDir(m_g).filePath(QStringLiteral("Verhalten")), name, DateiverwaltungUa::Codierung, bloecke);
    if (!r.erledigt()) {
        // The list keeps the category it shows.
        if (melden)
            Dialogs::message(r.nichtsGefunden() ? QStringLiteral("Die Bausteindatei \"") + name +
                                                      QStringLiteral("\" wurde nicht gefunden.")
                                                : r.grund());
        return;
    }
    m_KurseList->clear();
    m_KurseList->addItems(bloecke);
}

// Loads the category and marks its button. Nothing here takes a mark away, so every button pressed
// stays red, not just the latest.
void BemerkungBausteine::Bevel_Action(int index)
{
    QToolButton* b = Bevel(index);
    if (!b)
        return;
    BausteineLesen(kategorie(index), true);
    // Only the button colour is changed in a copy of the palette, so the other colours stay as
    // they were. The fill shows through autoFillBackground, set in CreateControls.
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, kMarke);
    b->setPalette(pal);
    b->setProperty(kMarkiert, true);
}

// The captions are the categories' names without ".txt", all in one size: the
// largest at which each of them shows whole. A name too long even at the
// smallest size does not hold the others back; it is shortened in the middle.
// The button keeps the whole file name for reading.
void BemerkungBausteine::beschrifte(const QStringList& kategorien)
{
    // The width of button 0, less 8 pixels, stands for all buttons.
    const int platz = Bausteine::knopfPlatz(0).width() - 8;
    auto passt = [&](int pixel, const QString& name) {
        return QFontMetrics(ui::pixelFont(pixel)).horizontalAdvance(name) <= platz;
    };
    // The size only ever falls. If the first name fits at 9 pixels, it drops from 11 to 9; a later
    // name that would fit at 10 leaves it at 9. A name that does not fit even at kMinKnopfSchrift
    // fails the middle condition and changes nothing.
    int pixel = kMaxKnopfSchrift;
    for (const QString& kategorie : kategorien) {
        const QString name = Bausteine::beschriftung(kategorie);
        while (pixel > kMinKnopfSchrift && passt(kMinKnopfSchrift, name) && !passt(pixel, name))
            --pixel;
    }
    const QFont f = ui::pixelFont(pixel);
    for (int i = 0; i < Bausteine::kKnoepfe; ++i) {
        // value(i) gives "" past the end of the list, so surplus buttons lose an earlier caption
        // and category.
        const QString name = kategorien.value(i);
        m_Bevel[i]->setProperty(kKategorie, name);
        m_Bevel[i]->setFont(f);
        m_Bevel[i]->setText(QFontMetrics(f).elidedText(Bausteine::beschriftung(name), Qt::ElideMiddle, platz));
    }
}

// Reads the property rather than the caption, which lacks ".txt" and may be shortened.
QString BemerkungBausteine::kategorie(int i) const
{
    const QToolButton* b = Bevel(i);
    return b ? b->property(kKategorie).toString() : QString();
}

bool BemerkungBausteine::markiert(int i) const
{
    const QToolButton* b = Bevel(i);
    return b && b->property(kMarkiert).toBool();
}

bool BemerkungBausteine::eventFilter(QObject* o, QEvent* e)
{
    // Qt sends a double click in place of the second press, so both types are handled and two
    // quick clicks append the block twice.
    if (o == m_KurseList->viewport() &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            const QModelIndex i = m_KurseList->indexAt(m->position().toPoint());
            if (i.isValid())
                KurseList_CellClick(i.row());
            // Swallowed even below the last row, so the list never sees a left press and selects
            // nothing. Other mouse buttons pass on.
            return true;
        }
    }
    return SingleWindow::eventFilter(o, e);
}

void BemerkungBausteine::KurseList_CellClick(int zeile)
{
    const QListWidgetItem* it = m_KurseList->item(zeile);
    if (!it)
        return;
    // The joined text must begin with the present one, since the first bisher.size() characters
    // are cut off: with 40 characters standing and 62 joined, the last 22 are inserted. The
    // separate cursor leaves a selection in the field from being overwritten.
    const QString bisher = m_Gesamttext->toPlainText();
    QTextCursor c(m_Gesamttext->document());
    c.movePosition(QTextCursor::End);
    // Only the new part is inserted: what stands (and its undo steps) stays.
    c.insertText(Bausteine::angefuegt(bisher, it->text()).mid(bisher.size()));
}

// ---- Composed text

void BemerkungBausteine::Platzh_Action(const QString& platzhalter)
{
    // The button's text doubles as the stored choice; PushButton2_Action reads it back as the
    // search text and does nothing while it is empty.
    m_Platzh->setText(platzhalter);
}

void BemerkungBausteine::PushButton2_Action()
{
    const QString such = m_Platzh->text();
    if (such.isEmpty())
        return;
    ui::Textersatz::ersetze(m_Gesamttext,
                            Textwerkzeuge::ersetzeAlle(m_Gesamttext->toPlainText(), such, m_Ersetz->text()));
}

// An edit of the text's own: Ctrl+Z brings the composed text back.
void BemerkungBausteine::Loesch2_Action()
{
    ui::Textersatz::leere(m_Gesamttext);
}

// Replaces "XYZ" only in the copy handed to the remarks window, so the field keeps its placeholder
// and the same text can be taken over for another pupil.
void BemerkungBausteine::PushButton1_Action()
{
    // Only into a pupil's remarks: a text where no pupil is shown could not be saved.
    Bemerkungen* w = Bemerkungen::existing();
    if (!w) {
        Dialogs::message(QStringLiteral("Es ist kein Schüler ausgewählt."));
        return;
    }
    const QString vorname = BemEinfuegen::vorname(w->SchNumber());
    // Remembered only on success, and as it stands in the field with "XYZ" unreplaced, because
    // eingabenAbschliessen compares it with the field.
    if (w->haengeAnBericht(Textwerkzeuge::ersetzeAlle(m_Gesamttext->toPlainText(), QStringLiteral("XYZ"), vorname)))
        m_uebernommen = m_Gesamttext->toPlainText();
}

// The question comes last and is reached only for a text that is not blank and differs from the
// one taken over. Editing it and then restoring it exactly asks nothing. The argument is not used,
// so the program's end is treated like a close.
bool BemerkungBausteine::eingabenAbschliessen(bool)
{
    const QString text = m_Gesamttext->toPlainText();
    return text.trimmed().isEmpty() || text == m_uebernommen || ui::weiterOhneSichern(this);
}

// A refused close is ignored and not passed to the base class, so the window stays open with its
// text.
void BemerkungBausteine::closeEvent(QCloseEvent* e)
{
    if (!darfSchliessen()) {
        e->ignore();
        return;
    }
    SingleWindow::closeEvent(e);
}

void BemerkungBausteine::Groesse(bool groesser)
{
    setzeGroesse(m_size + (groesser ? 1 : -1));
}

// The clamped value is what gets stored, so presses at a limit do not pile up: at 72 a further
// plus stays at 72, and the next minus gives 71 at once.
void BemerkungBausteine::setzeGroesse(int groesse)
{
    m_size = std::clamp(groesse, kMinGroesse, kMaxGroesse);
    for (QWidget* t : {static_cast<QWidget*>(m_Gesamttext), static_cast<QWidget*>(m_KurseList)}) {
        QFont f = t->font();
        f.setPointSize(m_size);
        t->setFont(f);
    }
}
