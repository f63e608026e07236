#include "remarks/Bemerkungen.h"

#include "controls/AutoButton.h"
#include "controls/GUDialogs.h"
#include "controls/Tastknopf.h"
#include "remarks/Bausteine.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/BemerkungenDaten.h"
#include "remarks/BemerkungenDruck.h"
#include "shared/Bilder.h"
#include "shared/Dateianlage.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/Lesefehler.h"
#include "shared/NurLesen.h"
#include "shared/ProgramFolder.h"
#include "shared/PupilLists.h"
#include "shared/RemarkReader.h"
#include "shared/TextCodec.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"
#include "ui/Factories.h"
#include "ui/ListControls.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"
#include "ui/Preview1.h"
#include "ui/ShowMSG.h"
#include "ui/Textersatz.h"
#include "ui/WindowHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {
const QColor kUeberschriftFarbe(239, 0, 0);
const QColor kZeileGerade(255, 235, 232);
constexpr int kBreite0 = 1022;
constexpr int kHoehe0 = 610;
constexpr int kMinGroesse = 6;
constexpr int kMaxGroesse = 72;

const QString kTitelVorjahr = QStringLiteral("Zeugnisbemerkung im letzten Halbjahr");
const QString kTextFilter = QStringLiteral("Textdateien (*.asc *.ascii *.text *.txt);;Alle Dateien (*)");

// The remark texts themselves keep their size in points, which the size
// buttons change.
QFont textSchrift(const QFont& basis, int punkte)
{
    QFont f = basis;
    f.setPointSize(punkte);
    return f;
}
} // namespace

Bemerkungen::Bemerkungen() : SingleWindow(QStringLiteral("Bemerkungen"), QStringLiteral("Zeugnisbemerkungen"))
{
    setMaximumSize(32000, 32000);
    CreateControls();
    // Remarks that could not be read are read again when the pupil is chosen again.
    MenueListboxPopup::beiErneuterWahl(m_SchuelerList, [this](QTreeWidgetItem*) {
        if (m_zustand.lesefehler)
            SchuelerList_Change();
    });
    // The controls' own opening, then the window's.
    SchuelerList_Open();
    m_zustand.change = false; // TabPanel1_Open
    bemerkuNeig.standard();   // ComboNeig_Open
    zeigeBox(m_ComboNeig, bemerkuNeig);
    bemerkuLeist.standard(); // ComboLeist_Open
    zeigeBox(m_ComboLeist, bemerkuLeist);
    Event_Open();
}

Bemerkungen::~Bemerkungen() = default;

// ---- Layout

void Bemerkungen::CreateControls()
{
    using ui::B, ui::L, ui::R, ui::T;
    // The controls lie below the shared menu bar; the layout's size is that
    // area's, and its least: smaller, the controls locked right would slide
    // over those locked left. A small screen makes the area scroll instead.
    m_inhalt = ui::content(this, QSize(kBreite0, kHoehe0), false);
    const QMenuBar* leiste = ui::installMenuBar(this);
    resize(kBreite0, kHoehe0 + (leiste ? leiste->sizeHint().height() : 0));
    auto* plan = new ui::Placement(m_inhalt, QSize(kBreite0, kHoehe0));
    // Labels with room for two or more lines wrap; one-line labels keep their text whole.
    auto label = [&](const char* name, const QString& text, int pixel, bool fett, const QColor& farbe,
                     Qt::Alignment ausr, const QRect& r, unsigned halt) {
        QLabel* l =
            plan->place(ui::label(m_inhalt, QLatin1String(name), text,
                                  {.pixels = pixel, .bold = fett, .colour = farbe, .align = ausr | Qt::AlignTop}),
                        r, halt);
        l->setWordWrap(r.height() >= 2 * l->font().pixelSize() + 4);
        return l;
    };
    auto knopf = [&](const char* name, const QPixmap* bild, const QRect& r, unsigned halt) {
        return plan->place(ui::iconButton(m_inhalt, QLatin1String(name), bild), r, halt);
    };
    auto taste = [&](const char* name, const QString& text, int pixel, const QRect& r, unsigned halt) {
        return plan->place(ui::button(m_inhalt, QLatin1String(name), text, pixel), r, halt);
    };
    auto bild = [&](const char* name, const QPixmap* p, const QRect& r, unsigned halt) {
        return plan->place(ui::picture(m_inhalt, QLatin1String(name), p), r, halt);
    };
    auto textfeld = [&](const char* name, const QRect& r, unsigned halt) {
        QTextEdit* t = plan->place(ui::textEdit(m_inhalt, QLatin1String(name), ui::Pruefung::Rechtschreibung), r, halt);
        t->setFont(textSchrift(font(), 12));
        return t;
    };
    const QColor schwarz(Qt::black);
    const QColor blau(0x00, 0x00, 0xFF);
    const QColor blau2(0x05, 0x11, 0xFF);
    const QColor rot(0xFF, 0x00, 0x00);
    const QColor braun(0x80, 0x00, 0x00);

    // 1
    m_SchuelerList = plan->place(MenueListboxPopup::schuelerListe(m_inhalt), 17, 13, 175, 468, L | T | B);
    m_SchuelerList->setDragEnabled(false);
    m_SchuelerList->installEventFilter(this);
    connect(m_SchuelerList, &QTreeWidget::itemSelectionChanged, this, &Bemerkungen::SchuelerList_Change);
    // 2, 3, 4
    m_PopCode = new QComboBox(m_inhalt);
    m_PopCode->setObjectName(QStringLiteral("PopCode"));
    m_PopCode->addItems({QStringLiteral("UTF-8"), QStringLiteral("WindowsLatin1"), QStringLiteral("MacRoman")});
    m_PopCode->setFont(ui::pixelFont(11));
    m_PopCode->setCurrentIndex(0);
    // Wider than laid out where "WindowsLatin1" needs it; the label beside it begins at 637.
    plan->place(m_PopCode, 515, 542, std::clamp(ui::breiteFuerEintraege(m_PopCode), 74, 637 - 515 - 4), 18, L | B);
    m_Label1[4] =
        label("Label14", QStringLiteral("Codierung"), 11, true, schwarz, Qt::AlignHCenter, {510, 565, 79, 13}, L | B);
    // In 11 pixels its two lines would run under the save box beside it; 10 keep them clear.
    m_Label1[1] = label("Label11", QStringLiteral("Einzelnen Bemerkungstext importieren (alle Felder)"), 10, false,
                        blau, Qt::AlignLeft, {637, 571, 154, 35}, L | R | B);
    // 5, 6, 7, 8
    m_AutoButton1 = knopf("AutoButton1", Bilder::plus2mini(), {950, 537, 26, 26}, R | B);
    connect(m_AutoButton1, &AutoButton::Action, this, &Bemerkungen::AutoButton1_Action);
    m_AutoButton2 = knopf("AutoButton2", Bilder::minus2mini(), {979, 537, 26, 26}, R | B);
    connect(m_AutoButton2, &AutoButton::Action, this, &Bemerkungen::AutoButton2_Action);
    m_Neigungskurse = taste("Neigungskurse", QStringLiteral("Neigungskurse"), 11, {76, 549, 98, 20}, L | B);
    m_Label1[2] = label("Label12", QStringLiteral("Alle Bemer-kungen\nergänzen (Import):"), 10, false, blau2,
                        Qt::AlignRight, {0, 524, 66, 56}, L | B);
    // 9 .. 15
    m_AutoButton3 = knopf("AutoButton3", Bilder::Print(), {911, 565, 30, 27}, R | B);
    connect(m_AutoButton3, &AutoButton::Action, this, &Bemerkungen::AutoButton3_Action);
    m_vierminus1 = taste("vierminus1", QStringLiteral("Text"), 11, {431, 540, 72, 20}, L | B);
    m_InfoKomp112 = bild("InfoKomp112", Bilder::InfominiRot(), {186, 572, 25, 25}, L | B);
    m_Label1[3] = label("Label13", QStringLiteral("Bei ausgewählten Schülern externen Text einfügen:"), 10, false,
                        blau2, Qt::AlignRight, {326, 540, 100, 40}, L | B);
    const QRect feldPlatz[4] = {{}, {431, 565, 82, 20}, {346, 584, 77, 20}, {431, 585, 82, 20}};
    for (int i = 1; i <= 3; ++i)
        m_feld[i] = plan->place(
            ui::checkBox(m_inhalt, QStringLiteral("feld%1").arg(i), QStringLiteral("für Feld %1").arg(i), 11),
            feldPlatz[i], L | B);
    // 16, 17, 18: the save box
    m_Rectangle2 = plan->place(ui::filled(m_inhalt, QStringLiteral("Rectangle2"), QColor(0xFF, 0xFF, 0xBF)), 782, 542,
                               117, 52, R | B);
    m_StaticText11 = label("StaticText11", QStringLiteral("Bemerkung des Schülers sichern"), 10, true, rot,
                           Qt::AlignHCenter, {786, 549, 76, 36}, R | B);
    m_Speichern = knopf("Speichern", Bilder::DataIn(), {864, 556, 26, 26}, R | B);
    connect(m_Speichern, &AutoButton::Action, this, &Bemerkungen::Speichern_Action);
    // 19: the tab panel; its pages stay empty, the controls of a page lie above it.
    m_TabPanel1 = plan->place(new QTabWidget(m_inhalt), 208, 4, 800, 526, L | T | R | B);
    m_TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    m_TabPanel1->addTab(new QWidget, QStringLiteral("Eingaben"));
    m_TabPanel1->addTab(new QWidget, QStringLiteral("Textfenster"));
    m_TabPanel1->setCurrentIndex(0);
    connect(m_TabPanel1, &QTabWidget::currentChanged, this, &Bemerkungen::TabPanel1_Change);
    // 20 .. 31
    m_outputfield[2] = textfeld("outputfield2", {215, 260, 664, 221}, L | T | R | B);
    m_Label2 =
        label("Label2", QStringLiteral("Keine Bemerkungen zur individuellen Lernentwicklung in Klasse 9 und 10."), 0,
              true, blau, Qt::AlignHCenter, {279, 347, 522, 20}, L | T);
    m_Label2->setAutoFillBackground(true);
    m_outputfield[0] = textfeld("outputfield0", {216, 72, 663, 49}, L | T | R);
    m_StaticText3 = label("StaticText3", QString(), 11, true, blau, Qt::AlignLeft, {215, 47, 264, 20}, T);
    // The longest heading must fit its 272 pixels with the fonts found here.
    m_StaticText5 = label("StaticText5", QString(), 10, true, blau, Qt::AlignLeft, {218, 237, 272, 18}, L | T);
    // The "Feld löschen" labels move with their delete buttons.
    m_StaticText12 = label("StaticText12", QStringLiteral("Feld löschen"), 10, true, braun, Qt::AlignHCenter,
                           {502, 238, 66, 14}, T | R);
    m_stundpla = plan->place(new QToolButton(m_inhalt), 886, 267, 116, 26, R | B);
    m_stundpla->setObjectName(QStringLiteral("stundpla"));
    m_stundpla->setText(QStringLiteral("  Textbausteine"));
    m_stundpla->setFont(ui::pixelFont(10, true));
    m_stundpla->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (const QPixmap* p = Bilder::ArrowButtonRmin())
        m_stundpla->setIcon(QIcon(*p));
    Tastknopf::tastbar(m_stundpla);
    m_PushButton6 = taste("PushButton6", QStringLiteral("letztes Halbjahr ?"), 11, {886, 461, 113, 20}, R | B);
    connect(m_PushButton6, &QPushButton::clicked, this, &Bemerkungen::PushButton6_Action);
    m_ComboNeig = plan->place(new QComboBox(m_inhalt), 890, 47, 108, 20, T | R);
    m_ComboNeig->setObjectName(QStringLiteral("ComboNeig"));
    m_StaticText131 = label("StaticText131", QStringLiteral("Feld löschen"), 10, true, braun, Qt::AlignHCenter,
                            {502, 50, 66, 11}, T | R);
    m_InfoKomp113 = bild("InfoKomp113", Bilder::InfominiRot2(), {894, 80, 20, 20}, T | R);
    connect(m_InfoKomp113, &BildFeld::MouseDown, this, &Bemerkungen::InfoKomp113_MouseDown);
    m_TextSpeichern = taste("TextSpeichern", QStringLiteral("<- Text speichern"), 11, {886, 365, 115, 20}, R | B);
    connect(m_TextSpeichern, &QPushButton::clicked, this, &Bemerkungen::TextSpeichern_Action);
    // 32 .. 38
    m_EditField1 = textfeld("EditField1", {218, 40, 780, 479}, L | T | R | B);
    m_InfoKomp114 = bild("InfoKomp114", Bilder::InfominiRot2(), {895, 185, 20, 20}, T | R);
    connect(m_InfoKomp114, &BildFeld::MouseDown, this, &Bemerkungen::InfoKomp114_MouseDown);
    m_ComboLeist = plan->place(new QComboBox(m_inhalt), 893, 155, 106, 20, T | R);
    m_ComboLeist->setObjectName(QStringLiteral("ComboLeist"));
    m_StaticText13 = label("StaticText13", QStringLiteral("Feld löschen"), 10, true, braun, Qt::AlignHCenter,
                           {502, 141, 66, 13}, T | R);
    m_outputfield[1] = textfeld("outputfield1", {216, 163, 663, 60}, L | T | R);
    m_StaticText4 = label("StaticText4", QString(), 11, true, blau, Qt::AlignLeft, {216, 141, 257, 20}, L | T);
    m_StaticText71 =
        label("StaticText71",
              QStringLiteral("Vermerke zum Abschluss/zur Prognose und zu Versetzungen in Klasse 6 (Gymn.) und 10 "
                             "werden im Quandel-Programm automatisch erstellt. Besondere zusätzliche Vermerke (zum "
                             "Zusammenfassen von Noten, bilingualen Kursen u.ä.) können dort automatisch generiert "
                             "werden."),
              9, true, rot, Qt::AlignLeft, {217, 493, 737, 27}, B);
    for (QComboBox* c : {m_ComboNeig, m_ComboLeist}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->setFont(ui::pixelFont(11));
        ui::listeNachEintraegen(c);
    }
    // 39 .. 49
    m_Import = knopf("Import", Bilder::txtin(), {923, 76, 29, 32}, T | R);
    connect(m_Import, &AutoButton::Action, this, &Bemerkungen::Import_Action);
    m_Import1 = knopf("Import1", Bilder::txtin(), {923, 181, 29, 32}, T | R);
    connect(m_Import1, &AutoButton::Action, this, &Bemerkungen::Import1_Action);
    m_loesch0 = knopf("loesch0", Bilder::close(), {574, 42, 26, 26}, T | R);
    connect(m_loesch0, &AutoButton::Action, this, &Bemerkungen::loesch0_Action);
    m_Loesch1 = knopf("Loesch1", Bilder::close(), {574, 134, 26, 26}, T | R);
    connect(m_Loesch1, &AutoButton::Action, this, &Bemerkungen::Loesch1_Action);
    m_Loesch2 = knopf("Loesch2", Bilder::close(), {574, 232, 26, 26}, T | R);
    connect(m_Loesch2, &AutoButton::Action, this, &Bemerkungen::Loesch2_Action);
    m_AutoButton4 = knopf("AutoButton4", Bilder::applications(), {891, 116, 16, 16}, T | R);
    connect(m_AutoButton4, &AutoButton::Action, this, &Bemerkungen::AutoButton4_Action);
    m_TextEinfueg1 = taste("TextEinfueg1", QStringLiteral("einfügen"), 0, {912, 114, 85, 20}, T | R);
    m_AutoButton5 = knopf("AutoButton5", Bilder::applications(), {891, 221, 16, 16}, T | R);
    connect(m_AutoButton5, &AutoButton::Action, this, &Bemerkungen::AutoButton5_Action);
    m_TextEinfueg11 = taste("TextEinfueg11", QStringLiteral("einfügen"), 0, {912, 219, 85, 20}, T | R);
    m_TexteSichernNeig = knopf("TexteSichernNeig", Bilder::txtout(), {961, 76, 29, 32}, T | R);
    connect(m_TexteSichernNeig, &AutoButton::Action, this, &Bemerkungen::TexteSichernNeig_Action);
    m_TexteSichernLeist = knopf("TexteSichernLeist", Bilder::txtout(), {964, 181, 29, 32}, T | R);
    connect(m_TexteSichernLeist, &AutoButton::Action, this, &Bemerkungen::TexteSichernLeist_Action);
    // 50 .. 60: the lower strip
    m_steuerz =
        plan->place(ui::checkBox(m_inhalt, QStringLiteral("steuerz"), QStringLiteral("zeige Zeilenumbrüche"), 11), 602,
                    539, 143, 20, R | B);
    connect(m_steuerz, &QCheckBox::toggled, this, &Bemerkungen::steuerz_Action);
    m_Label1[5] =
        label("Label15", QStringLiteral("(Erwartet wird Fließtext)\nDie Überschriften dürfen nicht verändert werden!"),
              10, false, blau2, Qt::AlignHCenter, {612, 555, 138, 45}, L | R | B);
    m_SearchText = plan->place(ui::lineEdit(m_inhalt, QStringLiteral("SearchText"), 11), 192, 554, 134, 22, L | B);
    connect(m_SearchText, &QLineEdit::textChanged, this, &Bemerkungen::SearchText_TextChange);
    m_ReplaceText = plan->place(ui::lineEdit(m_inhalt, QStringLiteral("ReplaceText"), 11), 338, 554, 134, 22, L | B);
    m_s1 = label("s1", QStringLiteral("Suche :"), 11, false, schwarz, Qt::AlignLeft, {195, 537, 45, 16}, L | B);
    m_s2 = label("s2", QStringLiteral("Ersetze durch:"), 11, false, schwarz, Qt::AlignLeft, {342, 537, 84, 16}, L | B);
    m_ReplaceButton = taste("ReplaceButton", QStringLiteral("Alle ersetzen"), 11, {484, 554, 102, 20}, L | B);
    connect(m_ReplaceButton, &QPushButton::clicked, this, &Bemerkungen::ReplaceButton_Action);
    m_Neigungskurse1 = taste("Neigungskurse1", QStringLiteral("Förderkurse"), 11, {76, 523, 98, 20}, L | B);
    m_OpenTXT1 = knopf("OpenTXT1", Bilder::txtin(), {601, 570, 29, 32}, L | B);
    connect(m_OpenTXT1, &AutoButton::Action, this, &Bemerkungen::OpenTXT1_Action);
    m_Neigungskurse2 = taste("Neigungskurse2", QStringLiteral("Projektkurse"), 11, {76, 575, 98, 20}, L | B);
    m_Ausgang111 = knopf("Ausgang111", Bilder::Exit1(), {973, 572, 29, 22}, R | B);
    connect(m_Ausgang111, &AutoButton::Action, this, &Bemerkungen::Ausgang111_Action);

    // "Feld löschen" in bold is a little wider than its place: it grows about
    // its centre, which still leaves it clear of the delete button.
    for (QLabel* l : {m_StaticText12, m_StaticText131, m_StaticText13}) {
        const QFontMetrics fm(l->font());
        QRect r = plan->layoutRect(l);
        const int mehr = fm.horizontalAdvance(l->text()) + 2 - r.width();
        if (mehr > 0)
            r.adjust(-(mehr + 1) / 2, 0, mehr / 2, 0);
        r.setHeight(std::max({r.height(), fm.height(), fm.boundingRect(r, int(l->alignment()), l->text()).height()}));
        plan->move(l, r);
    }
    // No smaller than the layout works in: the controls would come to lie on each other.
    m_inhalt->setMinimumSize(m_inhalt->minimumSize().expandedTo(plan->mindestgroesse()));

    // Left to right: the list, then each view's text before the tools that
    // act on it (a teacher tabbing to a field lands in it, not on a button
    // that empties it): the text view's text and its search and replace, the
    // three fields from top to bottom, each before its delete button. No
    // button that writes into many pupils' stored remarks lies between two
    // text fields: the library tools follow the fields and the second
    // library's entry, the two "einfügen" come after both, and the strip
    // below goes from left to right.
    ui::tabFolge({m_SchuelerList,   m_TabPanel1,         m_EditField1,     m_SearchText,     m_ReplaceText,
                  m_ReplaceButton,  m_steuerz,           m_outputfield[0], m_loesch0,        m_outputfield[1],
                  m_Loesch1,        m_outputfield[2],    m_Loesch2,        m_ComboNeig,      m_InfoKomp113,
                  m_Import,         m_TexteSichernNeig,  m_AutoButton4,    m_ComboLeist,     m_InfoKomp114,
                  m_Import1,        m_TexteSichernLeist, m_AutoButton5,    m_TextEinfueg1,   m_TextEinfueg11,
                  m_stundpla,       m_TextSpeichern,     m_PushButton6,    m_Neigungskurse1, m_Neigungskurse,
                  m_Neigungskurse2, m_InfoKomp112,       m_feld[1],        m_feld[2],        m_feld[3],
                  m_PopCode,        m_vierminus1,        m_OpenTXT1,       m_Speichern,      m_AutoButton3,
                  m_AutoButton1,    m_AutoButton2,       m_Ausgang111});

    for (int i = 0; i < 3; ++i)
        connect(m_outputfield[i], &QTextEdit::textChanged, this, [this] { m_zustand.change = true; });
    connect(m_EditField1, &QTextEdit::textChanged, this, [this] { m_zustand.change = true; });
    // Ctrl+Z in a field reaches the last insertion once the field has nothing of its own to take back.
    for (QTextEdit* t : {m_outputfield[0], m_outputfield[1], m_outputfield[2], m_EditField1})
        t->installEventFilter(this);

    m_seiteEingaben = {m_outputfield[2], m_Label2,        m_outputfield[0],   m_StaticText3,      m_StaticText5,
                       m_StaticText12,   m_stundpla,      m_PushButton6,      m_ComboNeig,        m_StaticText131,
                       m_InfoKomp113,    m_TextSpeichern, m_InfoKomp114,      m_ComboLeist,       m_StaticText13,
                       m_outputfield[1], m_StaticText4,   m_StaticText71,     m_Import,           m_Import1,
                       m_loesch0,        m_Loesch1,       m_Loesch2,          m_AutoButton4,      m_TextEinfueg1,
                       m_AutoButton5,    m_TextEinfueg11, m_TexteSichernNeig, m_TexteSichernLeist};
    m_textGruppe = {m_s1, m_SearchText, m_s2, m_ReplaceText, m_ReplaceButton, m_steuerz, m_Label1[5]};
    m_feldGruppe = {m_Label1[1], m_Label1[2],   m_Label1[3], m_Label1[4],   m_feld[1],  m_feld[2],
                    m_feld[3],   m_InfoKomp112, m_PopCode,   m_AutoButton3, m_OpenTXT1, m_vierminus1};
    connect(m_Neigungskurse, &QPushButton::clicked, this, &Bemerkungen::Neigungskurse_Action);
    connect(m_Neigungskurse1, &QPushButton::clicked, this, &Bemerkungen::Neigungskurse1_Action);
    connect(m_Neigungskurse2, &QPushButton::clicked, this, &Bemerkungen::Neigungskurse2_Action);
    connect(m_vierminus1, &QPushButton::clicked, this, &Bemerkungen::vierminus1_Action);
    connect(m_InfoKomp112, &BildFeld::MouseDown, this, &Bemerkungen::InfoKomp112_MouseDown);
    connect(m_TextEinfueg1, &QPushButton::clicked, this, &Bemerkungen::TextEinfueg1_Action);
    connect(m_TextEinfueg11, &QPushButton::clicked, this, &Bemerkungen::TextEinfueg11_Action);
    connect(m_stundpla, &QToolButton::clicked, this, &Bemerkungen::stundpla_Action);
}

void Bemerkungen::seitenSichtbarkeit()
{
    const bool felder = m_TabPanel1->currentIndex() == 0;
    for (QWidget* w : std::as_const(m_seiteEingaben))
        w->setVisible(felder && (w != m_Label2 || m_label2Gewuenscht));
    m_EditField1->setVisible(!felder);
    for (QWidget* w : std::as_const(m_textGruppe))
        w->setVisible(!felder);
    for (QWidget* w : std::as_const(m_feldGruppe))
        w->setVisible(felder);
}

void Bemerkungen::setzeLabel2(bool sichtbar)
{
    m_label2Gewuenscht = sichtbar;
    m_Label2->setVisible(sichtbar && m_TabPanel1->currentIndex() == 0);
}

// ---- Opening and closing

void Bemerkungen::Event_Open()
{
    using namespace globalsModule;
    setzeLabel2(KlStufe > 8 && !IVK);
    seitenSichtbarkeit(); // the text view's tools are hidden on "Eingaben"
    m_StaticText3->setText(QStringLiteral("1. Bemerkungen (z.B. Neigungskurse):"));
    m_StaticText5->setText(QStringLiteral("3. Bericht zur individuellen Lernentwicklung:"));
    m_StaticText4->setText(QStringLiteral("2. Bemerkungen zu den Noten:"));
    bemOrdnerSetzen();
    m_zustand.change = false;
    m_size = 11;
    QString& bausteine = DateiverwaltungUa::OrdnBausteine;
    if ((bausteine.isEmpty() || !QFileInfo(bausteine).isDir()) && !OrdnKlasse.isEmpty())
        bausteine = QDir(OrdnKlasse).filePath(QStringLiteral("Bausteine"));
    Bemlesen(QStringLiteral("Neigung.txt"), m_ComboNeig, bemerkuNeig);
    Bemlesen(QStringLiteral("Leistung.txt"), m_ComboLeist, bemerkuLeist);
    DateiverwaltungUa::WindowToCenter(this);
}

void Bemerkungen::bemOrdnerSetzen()
{
    globalsModule::BemOrdner = globalsModule::BemOrdnerDerKlasse();
}

bool Bemerkungen::eingabenAbschliessen(bool)
{
    return m_zustand.schliessen();
}

void Bemerkungen::closeEvent(QCloseEvent* e)
{
    if (!darfSchliessen()) {
        e->ignore();
        return;
    }
    e->accept();
    // The previous half-year's remarks shown beside belong to this window's
    // half-year: after a switch of it they would stand for the wrong one.
    if (Preview1* p = Preview1::existing(); p && p->windowTitle() == kTitelVorjahr)
        p->close();
    SingleWindow::closeEvent(e);
}

void Bemerkungen::Ausgang111_Action()
{
    if (!m_zustand.gesichert())
        return;
    schliessenFreigeben();
    close();
}

// ---- Pupil list

void Bemerkungen::SchuelerList_Open()
{
    int anzahl = 0;
    MenueListboxPopup::ListFuellSch(m_SchuelerList, anzahl);
    for (int r = 0; r < m_SchuelerList->topLevelItemCount(); r += 2)
        for (int c = 0; c < 3; ++c)
            m_SchuelerList->topLevelItem(r)->setBackground(c, kZeileGerade);
}

int Bemerkungen::ersteGewaehlte() const
{
    int beste = -1;
    for (QTreeWidgetItem* it : m_SchuelerList->selectedItems()) {
        const int r = m_SchuelerList->indexOfTopLevelItem(it);
        if (r >= 0 && (beste < 0 || r < beste))
            beste = r;
    }
    return beste < 0 ? 0 : m_SchuelerList->topLevelItem(beste)->text(0).toInt();
}

int Bemerkungen::zeileVon(int schNummer) const
{
    for (int r = 0; r < m_SchuelerList->topLevelItemCount(); ++r)
        if (m_SchuelerList->topLevelItem(r)->text(0).toInt() == schNummer)
            return r;
    return -1;
}

void Bemerkungen::SchuelerList_Change()
{
    const int n = ersteGewaehlte();
    switch (m_zustand.auswahl(n)) {
    case BemerkungenZustand::Wechsel::Nichts:
        return;
    case BemerkungenZustand::Wechsel::Zurueck: {
        const int r = m_zustand.SchNumber != 0 ? zeileVon(m_zustand.SchNumber) : -1;
        MenueListboxPopup::zurueckAuf(m_SchuelerList, r >= 0 ? m_SchuelerList->topLevelItem(r) : nullptr);
        return;
    }
    case BemerkungenZustand::Wechsel::Laden:
        break;
    }
    using namespace globalsModule;
    setzeLabel2(KlStufe > 8 && !Inklusionsschueler(n) && !IVK);
    SchBemerkungLesen(n);
    m_zustand.geladen(n);
}

bool Bemerkungen::SchuelerList_KeyDown(const QString& key)
{
    return MenueListboxPopup::LocateSchueler(m_SchuelerList, key);
}

bool Bemerkungen::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_SchuelerList && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Up && k->key() != Qt::Key_Down && !(k->modifiers() & Qt::ControlModifier))
            return SchuelerList_KeyDown(k->text());
    }
    // A text field takes Ctrl+Z for itself: it reaches the insertion only through here.
    if (e->type() == QEvent::KeyPress && o != m_SchuelerList && einfuegungTaste(static_cast<QKeyEvent*>(e), true))
        return true;
    return QWidget::eventFilter(o, e);
}

bool Bemerkungen::event(QEvent* e)
{
    // Ctrl+Z on a button or in the list: the key comes here, not to the menu
    // bar's "Widerrufen", which would find no text to take back there.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        if (einfuegungTaste(static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress)) {
            e->accept();
            return true;
        }
    }
    return SingleWindow::event(e);
}

// ---- Loading and saving

void Bemerkungen::SchBemerkungLesen(int schNummer)
{
    // Another pupil's text starts without undo steps: Ctrl+Z must not bring
    // the last pupil's text into his fields.
    for (QTextEdit* f : m_outputfield)
        f->setPlainText(QString());
    setzeTextansicht(QString());
    // The half-year's remark files are in its own folder.
    bemOrdnerSetzen();
    SchuelerIdentitaet::lies(globalsModule::SekIDB, schNummer, m_zustand.schueler);
    const BemDaten::Geladen g = BemDaten::ladeSchueler(schNummer, globalsModule::stufe);
    m_zustand.zeile = g.zeile;
    m_zustand.lesefehler = g.ergebnis.fehlgeschlagen();
    // Empty fields of a pupil whose row could not be read would look like
    // "no remarks", and a save would write over the stored ones.
    for (QTextEdit* f : m_outputfield)
        f->setReadOnly(m_zustand.lesefehler);
    m_EditField1->setReadOnly(m_zustand.lesefehler);
    if (m_zustand.lesefehler) {
        Lesefehler::melden(QStringLiteral("Die Zeugnisbemerkung von ") + angezeigterName(schNummer), g.ergebnis);
        return;
    }
    // A file several pupils could claim is shown for none: the teacher learns why the fields are empty.
    if (!g.hinweis.isEmpty())
        Dialogs::message(g.hinweis);
    // Both views, though one is shown: each keeps its own undo steps from
    // here on, and a change of page brings the other one into step by an
    // edit Ctrl+Z there takes back. The headings are shown also for a pupil
    // without remarks, so that the text typed under them can be saved.
    const auto& a = g.abschnitte;
    for (int i = 0; i < 3; ++i)
        m_outputfield[i]->setPlainText(a ? (*a)[i] : QString());
    setzeTextansicht(BemText::zusammensetzen(a.value_or(BemText::Abschnitte{})));
}

bool Bemerkungen::abschnitte(BemText::Abschnitte& a, globalsModule::BemZerlegung* zerlegung)
{
    if (m_TabPanel1->currentIndex() == 0) {
        for (int i = 0; i < 3; ++i)
            a[i] = m_outputfield[i]->toPlainText().trimmed();
        return true;
    }
    QString text = m_EditField1->toPlainText();
    if (m_steuerz->isChecked())
        text = Textwerkzeuge::markenAus(text);
    const BemText::Aufteilung t = BemText::zerlege(text, a);
    if (!t.ok) {
        Dialogs::message(QStringLiteral("Der Text kann nicht in die drei Abschnitte aufgeteilt werden."),
                         t.grund + QStringLiteral(" Jede der drei Überschriften muss einmal am Anfang einer Zeile "
                                                  "stehen. Der Text wurde nicht übernommen."));
        return false;
    }
    if (zerlegung)
        *zerlegung = t.zerlegung;
    // The text view keeps it until another pupil or page is shown.
    if (!t.hinweis.isEmpty())
        Dialogs::message(t.hinweis);
    return true;
}

void Bemerkungen::Speichern_Action()
{
    sichern();
}

void Bemerkungen::sichern()
{
    // The sections on screen belong to the pupil last loaded, whatever the
    // list's selection is now.
    const int n = m_zustand.SchNumber;
    if (n == 0) {
        Dialogs::message(QStringLiteral("Es ist kein Schüler ausgewählt."));
        return;
    }
    if (m_zustand.lesefehler) {
        nichtGelesenMelden();
        return;
    }
    BemText::Abschnitte a;
    if (!abschnitte(a))
        return;
    // Only while the number still names the pupil they were loaded for.
    if (const Ergebnis r = SchuelerIdentitaet::nochDerselbe(globalsModule::SekIDB, m_zustand.schueler);
        r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        m_zustand.gespeichert(false);
        return;
    }
    if (!leerenErlaubt(n, a)) {
        m_zustand.gespeichert(false);
        return;
    }
    const bool ok = BemDaten::speichern(n, globalsModule::stufe, a, m_zustand.zeile);
    // A save is the last edit now: what was taken back is not brought again over it.
    if (ok)
        m_zurueckgenommen.clear();
    m_zustand.gespeichert(ok);
}

bool Bemerkungen::leerenErlaubt(int schNummer, const BemText::Abschnitte& a)
{
    if (!a.s1.isEmpty() && !a.s2.isEmpty() && !a.s3.isEmpty())
        return true;
    // What is stored: the row, else the remark file the fields were filled from.
    const BemDaten::Geladen g = BemDaten::ladeSchueler(schNummer, globalsModule::stufe);
    const QList<int> felder = BemDaten::geleert(a, g.abschnitte);
    if (felder.isEmpty())
        return true;
    const QLabel* ueberschrift[3] = {m_StaticText3, m_StaticText4, m_StaticText5};
    QStringList namen;
    for (int i : felder)
        namen << Textwerkzeuge::inAnfuehrung(ueberschrift[i]->text());
    return DateiverwaltungUa::ConfirmDelete(
        QStringLiteral(" der gespeicherte Text von ") + angezeigterName(schNummer) + QStringLiteral(" unter ") +
            Textwerkzeuge::aufzaehlung(namen),
        (namen.size() == 1 ? QStringLiteral("Das Feld ist jetzt leer.")
                           : QStringLiteral("Die Felder sind jetzt leer.")) +
            QStringLiteral(" „Abbruch“ sichert nichts: die Eingaben bleiben ungesichert stehen."));
}

QString Bemerkungen::angezeigterName(int schNummer) const
{
    // From the list: the table that holds the name may be the one that cannot be read.
    const int r = zeileVon(schNummer);
    if (r < 0)
        return QString::number(schNummer);
    const QTreeWidgetItem* it = m_SchuelerList->topLevelItem(r);
    return it->text(2) + QLatin1Char(' ') + it->text(1);
}

void Bemerkungen::nichtGelesenMelden()
{
    Dialogs::message(
        Lesefehler::text(QStringLiteral("Die Zeugnisbemerkung von ") + angezeigterName(m_zustand.SchNumber)),
        QStringLiteral("Es wurde nichts gespeichert. Bitte wählen Sie den Schüler noch einmal aus, "
                       "sobald sie gelesen werden kann."));
}

// ---- Field view and text view

void Bemerkungen::setzeTextansicht(const QString& text, bool bearbeitung)
{
    const QString gezeigt = m_steuerz->isChecked() ? Textwerkzeuge::markenEin(text) : text;
    if (bearbeitung) {
        if (m_EditField1->toPlainText() == gezeigt)
            return;
        ui::Textersatz::ersetze(m_EditField1, gezeigt);
        faerbeUeberschriften();
        return;
    }
    m_EditField1->setPlainText(gezeigt);
    faerbeUeberschriften();
    // A text loaded anew has nothing to take back, its colours neither.
    m_EditField1->document()->clearUndoRedoStacks();
}

void Bemerkungen::faerbeUeberschriften()
{
    const QString text = m_EditField1->toPlainText();
    QTextCursor c(m_EditField1->document());
    // Part of the edit just made: one Ctrl+Z takes back the text and its colours.
    c.joinPreviousEditBlock();
    QTextCharFormat normal;
    normal.setForeground(QColor(Qt::black));
    c.select(QTextCursor::Document);
    c.setCharFormat(normal);
    QTextCharFormat rot;
    rot.setForeground(kUeberschriftFarbe);
    for (const auto& [start, laenge] : BemText::ueberschriftStellen(text)) {
        c.setPosition(start);
        c.setPosition(start + laenge, QTextCursor::KeepAnchor);
        c.mergeCharFormat(rot);
    }
    c.endEditBlock();
}

// Each view keeps its own undo steps: a change of page brings the other
// view into step only where it says something else, as one edit of its own
// that Ctrl+Z there takes back. Looking at the other view costs no step.
void Bemerkungen::TabPanel1_Change()
{
    const bool vorher = m_zustand.change;
    if (m_TabPanel1->currentIndex() == 1) {
        BemText::Abschnitte a;
        for (int i = 0; i < 3; ++i)
            a[i] = m_outputfield[i]->toPlainText();
        QTextDocument* doc = m_EditField1->document();
        if (doc->isEmpty() && !doc->isUndoAvailable()) {
            setzeTextansicht(BemText::zusammensetzen(a)); // never filled yet
        } else {
            QString text = m_EditField1->toPlainText();
            if (m_steuerz->isChecked())
                text = Textwerkzeuge::markenAus(text);
            BemText::Abschnitte b;
            bool gleich = BemText::zerlege(text, b).ok;
            for (int i = 0; i < 3 && gleich; ++i)
                gleich = b[i] == a[i].trimmed();
            if (!gleich)
                setzeTextansicht(BemText::zusammensetzen(a), true);
        }
    } else {
        BemText::Abschnitte a;
        const QSignalBlocker block(m_TabPanel1);
        m_TabPanel1->setCurrentIndex(1); // the split reads the text view
        const bool ok = abschnitte(a);
        if (ok) {
            m_TabPanel1->setCurrentIndex(0);
            for (int i = 0; i < 3; ++i)
                if (m_outputfield[i]->toPlainText().trimmed() != a[i])
                    ui::Textersatz::ersetze(m_outputfield[i], a[i]);
        }
    }
    m_zustand.change = vorher;
    seitenSichtbarkeit();
}

void Bemerkungen::Groesse(bool groesser)
{
    m_size = std::clamp(m_size + (groesser ? 1 : -1), kMinGroesse, kMaxGroesse);
    auto setze = [this](QTextEdit* t) {
        QFont f = t->font();
        f.setPointSize(m_size);
        t->setFont(f);
    };
    if (m_TabPanel1->currentIndex() == 0) {
        for (QTextEdit* t : m_outputfield)
            setze(t);
    } else {
        setze(m_EditField1);
    }
}

// An edit of the field's own: Ctrl+Z there brings the text back.
void Bemerkungen::loesch0_Action()
{
    ui::Textersatz::leere(m_outputfield[0]);
}

void Bemerkungen::Loesch1_Action()
{
    ui::Textersatz::leere(m_outputfield[1]);
}

void Bemerkungen::Loesch2_Action()
{
    ui::Textersatz::leere(m_outputfield[2]);
}

void Bemerkungen::steuerz_Action()
{
    // Only the view changes: the sections a save stores stay the same, so
    // does the flag, and Ctrl+Z still takes back the last edit.
    const bool vorher = m_zustand.change;
    const QString text = m_EditField1->toPlainText();
    const QString neu = m_steuerz->isChecked() ? Textwerkzeuge::markenEin(text) : Textwerkzeuge::markenAus(text);
    ui::Textersatz::zeigeAnders(m_EditField1, neu, m_steuerz, [this] { faerbeUeberschriften(); });
    m_zustand.change = vorher;
}

void Bemerkungen::SearchText_TextChange()
{
    m_ReplaceButton->setEnabled(!m_SearchText->text().isEmpty());
}

void Bemerkungen::ReplaceButton_Action()
{
    const QString such = m_SearchText->text();
    if (such.isEmpty())
        return;
    ui::Textersatz::ersetze(m_EditField1,
                            Textwerkzeuge::ersetzeAlle(m_EditField1->toPlainText(), such, m_ReplaceText->text()));
    faerbeUeberschriften();
}

// ---- Block libraries

void Bemerkungen::zeigeBox(QComboBox* box, const Bausteinliste& liste)
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(liste.box);
    box->setCurrentIndex(liste.boxIndex);
}

void Bemerkungen::Bemlesen(const QString& name, QComboBox* box, Bausteinliste& liste)
{
    if (BemBibliothek::lesen(DateiverwaltungUa::OrdnVorlagen, name, liste))
        zeigeBox(box, liste);
}

void Bemerkungen::TexteSichern(Bausteinliste& liste, QComboBox* box, const QString& name, int feld)
{
    const QString label = box->currentText();
    const int zeile = liste.zielZeile(label, box->currentIndex());
    if (zeile == Bausteinliste::kKeiner)
        return;
    if (zeile == Bausteinliste::kUngueltig) {
        Dialogs::message(QStringLiteral("Bitte wählen Sie in der Auswahlbox einen Eintrag aus."),
                         QStringLiteral("Ein Eintrag beginnt mit seiner Nummer und einem Doppelpunkt, z.B. 4:Sport."));
        return;
    }
    // A block stored there is overwritten only when the teacher says so.
    if (!BemBibliothek::ersetzenErlaubt(liste, zeile, label, m_outputfield[feld]->toPlainText(), name))
        return;
    liste.setzeBlock(zeile, label, m_outputfield[feld]->toPlainText());
    if (BemBibliothek::speichern(DateiverwaltungUa::OrdnVorlagen, name, liste))
        Bemlesen(name, box, liste);
}

void Bemerkungen::TexteSichernNeig_Action()
{
    TexteSichern(bemerkuNeig, m_ComboNeig, QStringLiteral("Neigung.txt"), 0);
}

void Bemerkungen::TexteSichernLeist_Action()
{
    TexteSichern(bemerkuLeist, m_ComboLeist, QStringLiteral("Leistung.txt"), 1);
}

void Bemerkungen::AutoButton4_Action()
{
    DateiverwaltungUa::textfenster1(QStringLiteral("Bemerkungen"), bemerkuNeig.auflistung(), 655, 350, false);
}

void Bemerkungen::AutoButton5_Action()
{
    DateiverwaltungUa::textfenster1(QStringLiteral("Bemerkungen zu den Noten"), bemerkuLeist.auflistung(), 655, 350,
                                    false);
}

void Bemerkungen::InfoKomp113_MouseDown()
{
    globalsModule::ShowMessage(BemBibliothek::hilfetext(true), this);
}

void Bemerkungen::InfoKomp114_MouseDown()
{
    globalsModule::ShowMessage(BemBibliothek::hilfetext(false), this);
}

// ---- Previous half-year, printing, single files

void Bemerkungen::PushButton6_Action()
{
    using namespace globalsModule;
    const QString vorher = globalsModule::vorigeStufe(globalsModule::stufe);
    BemText::Abschnitte a;
    const BemDaten::Gelesen g = BemDaten::lesen(m_zustand.SchNumber, vorher);
    if (g.ergebnis.fehlgeschlagen()) {
        Lesefehler::melden(QStringLiteral("Die Zeugnisbemerkung des letzten Halbjahres von ") +
                               angezeigterName(m_zustand.SchNumber),
                           g.ergebnis);
        return;
    }
    if (g.zeile) {
        a = *g.zeile;
    } else {
        const QString datei = Dialogs::service().openFile(
            QStringLiteral("Bemerkungstext des letzten Halbjahres wählen"), QString(), QString());
        if (!datei.isEmpty()) {
            QString weggelassen;
            const Ergebnis r = BemerkungsdateiWaehlen(datei, a.s1, a.s2, a.s3, m_PopCode->currentText(), &weggelassen);
            if (r.fehlgeschlagen()) {
                Dialogs::message(r.grund());
                return;
            }
            if (!weggelassen.isEmpty())
                Dialogs::message(weggelassen);
        }
    }
    DateiverwaltungUa::textfenster1(kTitelVorjahr, BemText::vorjahrText(a), 655, 450, false);
}

void Bemerkungen::AutoButton3_Action()
{
    BemText::Abschnitte a;
    for (int i = 0; i < 3; ++i)
        a[i] = m_outputfield[i]->toPlainText();
    BemDruck::drucke(a);
}

void Bemerkungen::OpenTXT1_Action()
{
    if (m_zustand.lesefehler) {
        nichtGelesenMelden();
        return;
    }
    const QString code = m_PopCode->currentText(); // the row chosen, "UTF-8" too
    const QString datei =
        Dialogs::service().openFile(QStringLiteral("Einzelnen Bemerkungstext importieren"), kTextFilter, QString());
    if (datei.isEmpty())
        return;
    const QString endung = GUString::getSuffix(QFileInfo(datei).fileName());
    if (endung.compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0 ||
        endung.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0) {
        Dialogs::message(QStringLiteral("Die Datei hat das falsche Format. Es muss ein reines Text-Format sein."));
        return;
    }
    BemText::Abschnitte a;
    QString weggelassen;
    std::array<bool, 3> gefunden{};
    // The shown text is replaced only by a file that could be read and holds
    // sections: one without headings would empty every field. A field whose
    // heading the file lacks keeps its text, since the file says nothing of it.
    if (const Ergebnis r =
            globalsModule::BemerkungsdateiWaehlen(datei, a.s1, a.s2, a.s3, code, &weggelassen, &gefunden);
        r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (gefunden[i])
            ui::Textersatz::ersetze(m_outputfield[i], a[i]);
    QStringList hinweise{BemText::teilweiseUebernommen(gefunden), weggelassen};
    hinweise.removeAll(QString());
    if (!hinweise.isEmpty())
        Dialogs::message(hinweise.join(QStringLiteral("\n\n")));
}

void Bemerkungen::TextSpeichern_()
{
    const QString text = m_outputfield[2]->toPlainText();
    if (text.isEmpty() || NurLesen::verweigert())
        return;
    const QString ordner = ProgramFolder::child(QStringLiteral("Bemerkungen_Vorlagen"));
    // The folder's reason named: a full or write-protected disk, missing rights.
    if (const Ergebnis r = Dateianlage::ordnerAnlegen(ordner); r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return;
    }
    const QString datei =
        Dialogs::service().saveFile(QStringLiteral("Bericht zur individuellen Lernentwicklung sichern"), kTextFilter,
                                    ordner, QStringLiteral("Bemerkungstext"));
    if (datei.isEmpty())
        return;
    const Ergebnis r = TextCodec::writeFile(datei, text + QLatin1Char('\n'), TextEncoding::Utf8);
    if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
}

// ---- Insertion into many pupils' remarks

QList<int> Bemerkungen::schuelerNummern(bool nurGewaehlte) const
{
    QList<int> n;
    for (int r = 0; r < m_SchuelerList->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = m_SchuelerList->topLevelItem(r);
        if (!nurGewaehlte || it->isSelected())
            n << it->text(0).toInt();
    }
    return n;
}

// The runs write the table, not the fields: the pupil shown is loaded again,
// so that the inserted text shows and a later save does not overwrite it. The
// shown pupil stays the one a save stores. The run is one step: Ctrl+Z takes
// it back for every pupil it wrote into, Ctrl+Shift+Z brings it again.
void Bemerkungen::nachEinfuegen(const BemEinfuegen::Lauf& lauf)
{
    const bool zuruecknehmbar = !lauf.aenderungen.isEmpty();
    if (zuruecknehmbar) {
        m_einfuegungen << lauf;
        m_zurueckgenommen.clear();
    }
    const int n = m_zustand.SchNumber;
    if (n != 0) {
        SchBemerkungLesen(n);
        m_zustand.geladen(n);
    }
    const QString meldung = lauf.meldung();
    if (!meldung.isEmpty())
        Dialogs::message(meldung, zuruecknehmbar
                                      ? QStringLiteral("Strg+Z nimmt die Einfügung bei allen diesen Schülern zurück.")
                                      : QString());
}

QList<QTextEdit*> Bemerkungen::gezeigteFelder() const
{
    if (m_TabPanel1->currentIndex() == 0)
        return {m_outputfield[0], m_outputfield[1], m_outputfield[2]};
    return {m_EditField1};
}

bool Bemerkungen::einfuegungUmstellbar(bool zurueck) const
{
    if ((zurueck ? m_einfuegungen : m_zurueckgenommen).isEmpty())
        return false;
    for (const QTextEdit* f : gezeigteFelder())
        if (f->document()->isUndoAvailable() || (!zurueck && f->document()->isRedoAvailable()))
            return false;
    return true;
}

bool Bemerkungen::einfuegungTaste(QKeyEvent* k, bool ausfuehren)
{
    const bool zurueck = k->matches(QKeySequence::Undo);
    if (!zurueck && !k->matches(QKeySequence::Redo))
        return false;
    if (!einfuegungUmstellbar(zurueck))
        return false;
    if (ausfuehren)
        einfuegungUmstellen(zurueck);
    return true;
}

void Bemerkungen::einfuegungUmstellen(bool zurueck)
{
    QList<BemEinfuegen::Lauf>& von = zurueck ? m_einfuegungen : m_zurueckgenommen;
    QList<BemEinfuegen::Lauf>& nach = zurueck ? m_zurueckgenommen : m_einfuegungen;
    BemEinfuegen::Lauf lauf = von.takeLast();
    const BemEinfuegen::Umstellung u = BemEinfuegen::umstellen(lauf, zurueck);
    // A database error changed nothing: the same key tries again.
    (u.ergebnis.fehlgeschlagen() ? von : nach) << lauf;
    if (u.umgestellt > 0 && m_zustand.SchNumber != 0) {
        const int n = m_zustand.SchNumber;
        SchBemerkungLesen(n);
        m_zustand.geladen(n);
    }
    QString weiter;
    if (!u.ergebnis.fehlgeschlagen())
        weiter = zurueck ? QStringLiteral("Strg+Umschalt+Z fügt sie wieder ein.")
                         : QStringLiteral("Strg+Z nimmt sie wieder zurück.");
    Dialogs::message(u.meldung(), weiter);
}

void Bemerkungen::kursBemerkungen(BemEinfuegen::Kurs kurs)
{
    // The text names what to choose on the chooser's action button as well.
    const QString ordner = Dialogs::service().chooseFolder(BemEinfuegen::ordnerTitel(kurs), globalsModule::OrdnKlasse,
                                                           BemEinfuegen::ordnerTitel(kurs));
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return;
    if (!m_zustand.gesichert())
        return;
    const auto lauf = BemEinfuegen::kursDateien(ordner, kurs, schuelerNummern(false), globalsModule::stufe);
    nachEinfuegen(lauf);
}

void Bemerkungen::vierminus1_Action()
{
    int feld = -1;
    for (int i = 3; i >= 1; --i)
        if (m_feld[i]->isChecked())
            feld = i - 1;
    if (feld < 0) {
        Dialogs::message(QStringLiteral("In welches Feld soll der Text eingefügt werden?"));
        return;
    }
    const QString datei =
        Dialogs::service().openFile(QStringLiteral("Wählen Sie den gewünschten Text für die ausgewählten Schüler"),
                                    QString(), globalsModule::OrdnKlasse);
    if (datei.isEmpty())
        return;
    QString inhalt;
    const Ergebnis gelesen = BemEinfuegen::leseTextDatei(datei, m_PopCode->currentText(), inhalt);
    if (gelesen.fehlgeschlagen()) {
        Dialogs::message(gelesen.grund());
        return;
    }
    if (!m_zustand.gesichert())
        return;
    nachEinfuegen(BemEinfuegen::textDatei(inhalt, feld, schuelerNummern(true), globalsModule::stufe));
}

void Bemerkungen::InfoKomp112_MouseDown()
{
    globalsModule::ShowMessage(BemEinfuegen::hilfetext(), this);
}

void Bemerkungen::bibliothekEinfuegen(const Bausteinliste& liste, QComboBox* box, int feld)
{
    const int zeile = box->currentIndex();
    const QString block = zeile >= 0 && zeile < liste.zeilen.size() ? liste.zeilen[zeile].text : QString();
    if (block.isEmpty()) {
        Dialogs::message(QStringLiteral("Bitte wählen Sie einen Text aus der Liste aus."));
        return;
    }
    const QList<int> schueler = schuelerNummern(true);
    if (schueler.isEmpty()) {
        Dialogs::message(QStringLiteral("Es ist kein Schüler ausgewählt."));
        return;
    }
    Question q;
    q.message = QStringLiteral("Soll bei allen ausgewählten Schülern der Text >") + block +
                QStringLiteral("< eingefügt werden?");
    // How far it reaches: a selection of the whole list is easily made by Ctrl+A.
    if (schueler.size() == 1)
        q.explanation =
            QStringLiteral("Ausgewählt ist ein Schüler: ") + angezeigterName(schueler.first()) + QLatin1Char('.');
    else if (schueler.size() == m_SchuelerList->topLevelItemCount())
        q.explanation = QStringLiteral("Ausgewählt sind alle %1 Schüler der Liste.").arg(schueler.size());
    else
        q.explanation = QStringLiteral("Ausgewählt sind %1 Schüler.").arg(schueler.size());
    q.actionCaption = QStringLiteral("Einfügen");
    q.cancelCaption = QStringLiteral("Abbruch");
    if (!Dialogs::ask(q) || !m_zustand.gesichert())
        return;
    nachEinfuegen(BemEinfuegen::bibliotheksBlock(block, feld, schueler, globalsModule::stufe));
}

void Bemerkungen::stundpla_Action()
{
    // The text-block window stays beside this one; none opens without its blocks.
    if (BemerkungBausteine* w = BemerkungBausteine::get()) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

bool Bemerkungen::haengeAnBericht(const QString& text)
{
    if (m_zustand.SchNumber == 0) {
        Dialogs::message(QStringLiteral("Es ist kein Schüler ausgewählt."));
        return false;
    }
    if (m_zustand.lesefehler) {
        nichtGelesenMelden();
        return false;
    }
    if (m_TabPanel1->currentIndex() == 0) {
        // Joined as the text-block window joins a block: after one blank.
        const QString bisher = m_outputfield[2]->toPlainText();
        QTextCursor c(m_outputfield[2]->document());
        c.movePosition(QTextCursor::End);
        c.insertText(Bausteine::angefuegt(bisher, text).mid(bisher.size()));
        return true;
    }
    // The text view: after the last line of section 3, wherever it stands.
    BemText::Abschnitte a;
    globalsModule::BemZerlegung z;
    if (!abschnitte(a, &z))
        return false;
    // Lines of the view's plain text, whose positions are the document's.
    const QString roh = m_EditField1->toPlainText();
    const auto anfang = [&](int zeile) {
        qsizetype p = 0;
        for (int i = 0; i < zeile && p >= 0; ++i)
            if ((p = roh.indexOf(QLatin1Char('\n'), p)) >= 0)
                ++p;
        return p < 0 ? roh.size() : p;
    };
    const auto ende = [&](int zeile) {
        const qsizetype e = roh.indexOf(QLatin1Char('\n'), anfang(zeile));
        return e < 0 ? roh.size() : e;
    };
    const auto leer = [&](int zeile) {
        return Textwerkzeuge::markenAus(roh.mid(anfang(zeile), ende(zeile) - anfang(zeile)) + QLatin1Char('\n'))
            .trimmed()
            .isEmpty();
    };
    qsizetype stelle = roh.size(); // a view of nothing but blanks
    bool neueZeile = false;
    if (z.zeile[2] >= 0) {
        int zeile = z.ende[2] - 1;
        while (zeile > z.zeile[2] && leer(zeile))
            --zeile;
        if (zeile == z.zeile[2] && a.s3.isEmpty()) {
            // An empty section is written on the line below its heading.
            if (z.ende[2] > z.zeile[2] + 1) {
                stelle = ende(zeile + 1);
            } else {
                stelle = ende(zeile);
                neueZeile = true;
            }
        } else {
            stelle = ende(zeile);
        }
        // The paragraph mark stays at the line's end.
        if (m_steuerz->isChecked() && stelle > 0 && roh[stelle - 1] == Textwerkzeuge::kMarke)
            --stelle;
    }
    // Joined to the section's last line as the text-block window joins a block.
    const QString davor = neueZeile ? QStringLiteral("\n") : roh.left(stelle);
    QString stueck = Bausteine::angefuegt(davor, text).mid(davor.size());
    if (m_steuerz->isChecked())
        stueck = Textwerkzeuge::markenEin(stueck);
    if (neueZeile)
        stueck.prepend(QLatin1Char('\n'));
    QTextCursor c(m_EditField1->document());
    c.setPosition(int(stelle));
    c.insertText(stueck);
    faerbeUeberschriften();
    return true;
}
