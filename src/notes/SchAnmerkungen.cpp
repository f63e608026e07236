#include "notes/SchAnmerkungen.h"

#include "controls/AutoButton.h"
#include "controls/BildFeld.h"
#include "controls/Tastknopf.h"
#include "controls/Zeilenhoehe.h"
#include "notes/AnmDruck.h"
#include "notes/AnmImport.h"
#include "notes/AnmerkungDatei.h"
#include "shared/Bilder.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/Lesefehler.h"
#include "shared/NurLesen.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/Settings.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"
#include "ui/Eingabefenster.h"
#include "ui/Factories.h"
#include "ui/ListControls.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"
#include "ui/ShowMSG.h"
#include "ui/Textersatz.h"
#include "ui/WindowHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
constexpr int kBreite = 989;
constexpr int kHoehe = 587;
constexpr int kMinGroesse = 2;
const QColor kRot(210, 6, 11);
const QColor kBlau(0, 0, 255);
const QColor kDunkelrot(128, 0, 0);
const QColor kZeileGerade(0xFF, 0xEB, 0xE8);
const QString kAnhangFilter = QStringLiteral("RTF- und Textdateien (*.rtf *.asc *.ascii *.text *.txt)");

// The window's wait cursor for as long as the object lives, also when an
// exception leaves the block.
class Wartecursor {
public:
    explicit Wartecursor(QWidget* w) : m_w(w) { m_w->setCursor(Qt::WaitCursor); }
    ~Wartecursor() { m_w->unsetCursor(); }
    Wartecursor(const Wartecursor&) = delete;
    Wartecursor& operator=(const Wartecursor&) = delete;

private:
    QWidget* m_w;
};
} // namespace

SchAnmerkungen::SchAnmerkungen()
    : SingleWindow(QStringLiteral("SchAnmerkungen"), QStringLiteral("Anmerkungen zu den Schülern"),
                   ui::kWindowFrame | Qt::WindowMaximizeButtonHint)
{
    CreateControls();
    // A note that could not be read is read again when the pupil is chosen again.
    MenueListboxPopup::beiErneuterWahl(m_SchuelerList, [this](QTreeWidgetItem*) {
        if (m_zustand.lesefehler)
            neuLaden();
    });
    m_zustand.speichern = [this] { return Speichern(); };
    SchuelerList_Open();
    Event_Open();
}

SchAnmerkungen::~SchAnmerkungen() = default;

QString SchAnmerkungen::infoAnmerkungen()
{
    return QStringLiteral("\nDie Anmerkungen der Fachlehrer beginnen mit '* ', gefolgt vom Namen des Faches und dem "
                          "Kürzel des Fachlehrers, also z.B. '* Deutsch (QZ):'.\nDie Kennzeichnung '* ' benutzt das "
                          "Programm für die Formatierung beim Druck der Anmerkungen.\n");
}

QString SchAnmerkungen::infoImport()
{
    return QStringLiteral(
        "\nEs werden alle Anmerkungen von Kurslehrern zu Schülern der Klasse gelesen, die mit dem Programm "
        "'Morvanta' geschrieben wurden.\n\nWählen Sie ein übergeordnetes Verzeichnis aus, in dem sich Ordner mit "
        "Anmerkungen der Kurslehrer befinden.\n\nDie Bezeichnung der Anmerkungsordner der Kurslehrer haben die "
        "Bezeichnung 'Anm-082 Che (ZQ)' o.ä.\n\nDie Anmerkungen werden im ausgewählten Anmerkungsordner der Klasse "
        "(Bezeichnung 'Anm 8a-2' o.ä.) gesichert. Die Anmerkungen werden dabei mit dem Namen des Faches an eine "
        "eventuell bestehende Anmerkung angehängt. Es werden keine Anmerkungen gelöscht.\n");
}

// ---- Layout

void SchAnmerkungen::CreateControls()
{
    using ui::B, ui::L, ui::R, ui::T;
    // The layout's size is also its least: smaller, the controls locked right
    // would slide over those locked left. A small screen makes it scroll.
    QWidget* c = ui::content(this, QSize(kBreite, kHoehe), false);
    QMenuBar* leiste = ui::installMenuBar(this);
    resize(kBreite, kHoehe + (leiste ? leiste->sizeHint().height() : 0));
    setMaximumSize(32000, 32000);
    auto* plan = new ui::Placement(c, QSize(kBreite, kHoehe));
    auto label = [&](const char* name, const QString& text, const ui::Look& look, const QRect& r, unsigned halt) {
        return plan->place(ui::label(c, QLatin1String(name), text, look), r, halt);
    };
    auto knopf = [&](const char* name, const QPixmap* bild, const QRect& r, unsigned halt) {
        return plan->place(ui::iconButton(c, QLatin1String(name), bild), r, halt);
    };
    auto bild = [&](const char* name, const QPixmap* p, const QRect& r, unsigned halt) {
        return plan->place(ui::picture(c, QLatin1String(name), p), r, halt);
    };
    const Qt::Alignment mitte = Qt::AlignHCenter | Qt::AlignTop;

    m_EditField1 = plan->place(ui::textEdit(c, QStringLiteral("EditField1"), ui::Pruefung::Rechtschreibung), 201, 33,
                               628, 503, L | T | R | B);
    m_EditField1->setAcceptRichText(false);
    QFont f = m_EditField1->font();
    f.setPointSize(m_size);
    m_EditField1->setFont(f);
    // Nothing to type into until a pupil is shown: such text would have no file.
    m_EditField1->setReadOnly(true);
    connect(m_EditField1, &QTextEdit::textChanged, this, [this] { m_zustand.change = true; });

    m_PopCode = plan->place(new QComboBox(c), 884, 305, 87, 20, T | R);
    m_PopCode->setObjectName(QStringLiteral("PopCode"));
    m_PopCode->addItems(
        {QStringLiteral("UTF-8"), QStringLiteral("WindowsLatin1"), QStringLiteral("ANSI"), QStringLiteral("MacRoman")});
    m_PopCode->setCurrentIndex(0);
    m_StaticText9 = label("StaticText9", QStringLiteral("Einzelnen Text beim\nSchüler anhängen\n(.txt / .rtf)"),
                          {.pixels = 11, .bold = true, .colour = kBlau, .align = mitte}, {837, 241, 143, 41}, T | R);
    m_StaticText15 = label("StaticText15", QStringLiteral("Codierung"), {.pixels = 11, .colour = kBlau, .align = mitte},
                           {887, 288, 76, 14}, T | R);
    m_StaticText91 = label("StaticText91", QStringLiteral("Anmerkung\nsichern:"),
                           {.pixels = 11, .bold = true, .colour = kRot, .align = Qt::AlignRight | Qt::AlignTop},
                           {712, 547, 74, 29}, R | B);
    m_Label1 = label("Label1", QStringLiteral("Anmerkungen zum Schüler:"), {.bold = true, .colour = kRot},
                     {241, 7, 192, 18}, L | T);
    m_Name = label("Name", QString(), {.bold = true, .colour = kRot}, {438, 11, 246, 14}, L | T);
    m_Canvas1 = bild("Canvas1", Bilder::minus2mini(), {916, 478, 26, 26}, R | B);
    connect(m_Canvas1, &BildFeld::MouseDown, this, &SchAnmerkungen::Canvas1_MouseDown);
    m_Canvas2 = bild("Canvas2", Bilder::plus2mini(), {878, 478, 26, 26}, R | B);
    connect(m_Canvas2, &BildFeld::MouseDown, this, &SchAnmerkungen::Canvas2_MouseDown);
    m_StaticText71 = label("StaticText71", QStringLiteral("Schriftgröße"), {.pixels = 11, .bold = true, .align = mitte},
                           {870, 507, 80, 21}, R | B);
    m_ReplaceButton = plan->place(ui::button(c, QStringLiteral("ReplaceButton"), QStringLiteral("Alle ersetzen"), 11),
                                  853, 93, 102, 20, T | R);
    connect(m_ReplaceButton, &QPushButton::clicked, this, &SchAnmerkungen::ReplaceButton_Action);
    m_StaticText20 = label("StaticText20", QStringLiteral("Ersetze durch:"), {.pixels = 11}, {841, 49, 84, 16}, T | R);
    m_SearchText = plan->place(ui::lineEdit(c, QStringLiteral("SearchText"), 11), 837, 27, 134, 22, T | R);
    connect(m_SearchText, &QLineEdit::textChanged, this, &SchAnmerkungen::SearchText_TextChange);
    m_StaticText21 = label("StaticText21", QStringLiteral("Suche :"), {.pixels = 11}, {840, 10, 45, 16}, T | R);
    m_ReplaceText = plan->place(ui::lineEdit(c, QStringLiteral("ReplaceText"), 11), 837, 66, 134, 22, T | R);

    m_SchuelerList = plan->place(MenueListboxPopup::schuelerListe(c), 9, 10, 180, 415, L | T | B);
    m_SchuelerList->header()->setSectionsMovable(false);
    connect(m_SchuelerList, &QTreeWidget::itemSelectionChanged, this, &SchAnmerkungen::SchuelerList_Change);

    // The folder panel; the controls on it go with it when the window grows.
    m_Rectangle2 =
        plan->place(ui::filled(c, QStringLiteral("Rectangle2"), QColor(255, 158, 168)), 5, 431, 187, 141, L | B);
    m_PfadBem1 = plan->place(ui::textEdit(c, QStringLiteral("PfadBem1"), ui::Pruefung::Rechtschreibung), 11, 523, 175,
                             40, L | B);
    m_PfadBem1->setReadOnly(true);
    m_PfadBem1->setFont(ui::pixelFont(9));
    m_BevelButton1 = plan->place(ui::button(c, QStringLiteral("BevelButton1"), QStringLiteral("wählen"), 11), 14, 463,
                                 69, 22, L | B);
    Tastknopf::tastbar(m_BevelButton1);
    connect(m_BevelButton1, &QPushButton::clicked, this, &SchAnmerkungen::BevelButton1_Action);
    m_AnmOrdnerName = plan->place(ui::lineEdit(c, QStringLiteral("AnmOrdnerName")), 11, 494, 175, 22, L | B);
    m_AnmOrdnerName->setReadOnly(true);
    m_StaticText912 = label("StaticText912", QStringLiteral("Ordner: Schüleranmerkungen"),
                            {.pixels = 10, .bold = true, .align = mitte}, {11, 437, 175, 14}, L | B);
    m_BevelButton2 = plan->place(ui::button(c, QStringLiteral("BevelButton2"), QStringLiteral("Standardpfad"), 11), 95,
                                 463, 91, 22, L | B);
    Tastknopf::tastbar(m_BevelButton2);
    connect(m_BevelButton2, &QPushButton::clicked, this, &SchAnmerkungen::BevelButton2_Action);

    m_StaticText13 =
        label("StaticText13", QStringLiteral("Text löschen"),
              {.pixels = 10, .bold = true, .colour = kDunkelrot, .align = mitte}, {198, 569, 78, 14}, L | B);
    m_InfoKomp1121 = bild("InfoKomp1121", Bilder::InfominiRot2(), {204, 5, 20, 20}, L | T);
    connect(m_InfoKomp1121, &BildFeld::MouseDown, this, &SchAnmerkungen::InfoKomp1121_MouseDown);

    // The import panel.
    m_Rectangle1 =
        plan->place(ui::filled(c, QStringLiteral("Rectangle1"), QColor(255, 255, 191)), 838, 337, 141, 129, R | B);
    m_InfoKomp112 = bild("InfoKomp112", Bilder::InfominiRot2(), {898, 440, 20, 20}, R | B);
    connect(m_InfoKomp112, &BildFeld::MouseDown, this, &SchAnmerkungen::InfoKomp112_MouseDown);
    m_StaticText913 = label("StaticText913", QStringLiteral("Alle Anmerkungen\nzu den Schülern laden"),
                            {.pixels = 11, .bold = true, .colour = kRot, .align = mitte}, {839, 392, 139, 41}, R | B);
    m_alleListen = knopf("alleListen", Bilder::Ordnerinin(), {894, 348, 32, 36}, R | B);
    connect(m_alleListen, &AutoButton::Action, this, &SchAnmerkungen::alleListen_Action);

    m_AutoButton2 = knopf("AutoButton2", Bilder::Print(), {643, 548, 30, 27}, R | B);
    connect(m_AutoButton2, &AutoButton::Action, this, &SchAnmerkungen::AutoButton2_Action);
    m_AutoButton3 = knopf("AutoButton3", Bilder::Screen1(), {603, 548, 28, 25}, R | B);
    connect(m_AutoButton3, &AutoButton::Action, this, &SchAnmerkungen::AutoButton3_Action);
    m_StaticText9131 =
        label("StaticText9131", QStringLiteral("Bei allen ausgewählten Schülern die Anmerkungen"),
              {.pixels = 10, .bold = true, .colour = kRot, .align = mitte, .wrap = true}, {837, 136, 143, 42}, T | R);
    m_PushButton1 =
        plan->place(ui::button(c, QStringLiteral("PushButton1"), QStringLiteral("löschen")), 855, 182, 106, 20, T | R);
    connect(m_PushButton1, &QPushButton::clicked, this, &SchAnmerkungen::PushButton1_Action);
    m_Loesch2 = knopf("Loesch2", Bilder::close(), {222, 539, 26, 26}, L | B);
    connect(m_Loesch2, &AutoButton::Action, this, &SchAnmerkungen::Loesch2_Action);
    m_export = knopf("export", Bilder::txtout(), {795, 547, 29, 32}, R | B);
    connect(m_export, &AutoButton::Action, this, &SchAnmerkungen::export_Action);
    m_StyledTextLaden = knopf("StyledTextLaden", Bilder::txtin(), {845, 295, 29, 32}, T | R);
    connect(m_StyledTextLaden, &AutoButton::Action, this, &SchAnmerkungen::StyledTextLaden_Action);
    m_steuerz = plan->place(ui::checkBox(c, QStringLiteral("steuerz"), QStringLiteral("zeige Zeilenumbrüche"), 11), 337,
                            552, 143, 20, L | B);
    connect(m_steuerz, &QCheckBox::toggled, this, &SchAnmerkungen::steuerz_Action);
    m_Ausgang11 = knopf("Ausgang11", Bilder::Exit1(), {937, 548, 29, 22}, R | B);
    connect(m_Ausgang11, &AutoButton::Action, this, &SchAnmerkungen::Ausgang11_Action);
    // No smaller than the controls work in, where they would lie on each other.
    c->setMinimumSize(c->minimumSize().expandedTo(plan->mindestgroesse()));
    // Column by column: the list and its folder, the note with the strip
    // below it, the tools on the right.
    ui::tabFolge({m_SchuelerList, m_BevelButton1, m_BevelButton2,  m_AnmOrdnerName, m_PfadBem1,        m_InfoKomp1121,
                  m_EditField1,   m_Loesch2,      m_steuerz,       m_AutoButton3,   m_AutoButton2,     m_export,
                  m_SearchText,   m_ReplaceText,  m_ReplaceButton, m_PushButton1,   m_StyledTextLaden, m_PopCode,
                  m_alleListen,   m_InfoKomp112,  m_Canvas2,       m_Canvas1,       m_Ausgang11});
    plan->arrange();
}

// ---- Opening and closing

void SchAnmerkungen::SchuelerList_Open()
{
    const QSignalBlocker stumm(m_SchuelerList);
    m_SchuelerList->clear();
    QList<Anmerkungen::Zeile> zeilen;
    // An empty list would look like a class without pupils.
    if (const Ergebnis r = Anmerkungen::schuelerListe(zeilen); r.fehlgeschlagen())
        Lesefehler::melden(QStringLiteral("Die Schülerliste"), r);
    // The rows come in at once: the list lays itself out and is measured once.
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < zeilen.size(); ++i) {
        auto* it =
            new QTreeWidgetItem(QStringList{QString::number(zeilen[i].nummer), zeilen[i].name, zeilen[i].vorname});
        if (i % 2 == 0)
            for (int col = 0; col < 3; ++col)
                it->setBackground(col, kZeileGerade);
        rows << it;
    }
    m_SchuelerList->addTopLevelItems(rows);
}

void SchAnmerkungen::Event_Open()
{
    m_size = 12;
    m_zustand.change = false;
    const QString& stufe = globalsModule::stufe;
    zeigeOrdner(Anmerkungen::ordnerBeimOeffnen(stufe));
    m_zustand.ordner = DateiverwaltungUa::anmOrdnerFuer(stufe);
    DateiverwaltungUa::WindowToCenter(this);
}

bool SchAnmerkungen::eingabenAbschliessen(bool)
{
    return m_zustand.schliessen();
}

void SchAnmerkungen::closeEvent(QCloseEvent* e)
{
    // The close box asks as the exit button does.
    if (!darfSchliessen()) {
        e->ignore();
        return;
    }
    e->accept();
    SingleWindow::closeEvent(e);
}

void SchAnmerkungen::Ausgang11_Action()
{
    if (!m_zustand.gesichert())
        return;
    schliessenFreigeben();
    close();
}

// ---- Pupils

int SchAnmerkungen::ersteGewaehlte() const
{
    for (int r = 0; r < m_SchuelerList->topLevelItemCount(); ++r)
        if (m_SchuelerList->topLevelItem(r)->isSelected())
            return r;
    return -1;
}

int SchAnmerkungen::nummer(int row) const
{
    QTreeWidgetItem* it = m_SchuelerList->topLevelItem(row);
    return it ? it->text(0).toInt() : 0;
}

QList<int> SchAnmerkungen::ausgewaehlt() const
{
    QList<int> nummern;
    for (int r = 0; r < m_SchuelerList->topLevelItemCount(); ++r)
        if (m_SchuelerList->topLevelItem(r)->isSelected())
            nummern << nummer(r);
    return nummern;
}

QString SchAnmerkungen::code() const
{
    return Textwerkzeuge::codeAusPopup(m_PopCode->currentText());
}

void SchAnmerkungen::SchuelerList_Change()
{
    const int row = ersteGewaehlte();
    switch (m_zustand.auswahl(row < 0 ? 0 : nummer(row))) {
    case AnmZustand::Wechsel::Nichts:
        return;
    case AnmZustand::Wechsel::Zurueck:
        markiereGezeigten();
        return;
    case AnmZustand::Wechsel::Laden:
        zeigeSchueler(row);
        return;
    }
}

void SchAnmerkungen::markiereGezeigten()
{
    QTreeWidgetItem* gezeigt = nullptr;
    for (int r = 0; r < m_SchuelerList->topLevelItemCount() && !gezeigt; ++r)
        if (nummer(r) == m_zustand.SchNumber)
            gezeigt = m_SchuelerList->topLevelItem(r);
    MenueListboxPopup::zurueckAuf(m_SchuelerList, gezeigt);
}

void SchAnmerkungen::zeigeSchueler(int row)
{
    QTreeWidgetItem* it = m_SchuelerList->topLevelItem(row);
    if (!it)
        return;
    ladeNotiz(nummer(row), it->text(2) + QLatin1Char(' ') + it->text(1));
}

void SchAnmerkungen::ladeNotiz(int nr, const QString& name)
{
    globalsModule::SchNumber = nr;
    if (!Anmerkungen::ordnerDa(m_zustand.ordner))
        Dialogs::message(QStringLiteral("Anmerkungsordner existiert nicht"));
    QString text;
    // Whose note it is, read with it (a failed read fails the note's read too).
    SchuelerIdentitaet::Angaben angaben;
    SchuelerIdentitaet::lies(globalsModule::SekIDB, nr, m_zustand.schueler, &angaben);
    m_zustand.klasse = angaben.klasse;
    const Ergebnis gelesen = Anmerkungen::lade(nr, code(), text, m_zustand.ort());
    QString datei;
    const Ergebnis r = gelesen.fehlgeschlagen() ? gelesen : Anmerkungen::dateiname(nr, datei);
    // Nothing is saved over a note that was not read: it gets no file name.
    m_zustand.lesefehler = gelesen.fehlgeschlagen();
    m_zustand.Name2 = name;
    m_EditField1->setPlainText(text);
    m_Name->setText(m_zustand.lesefehler ? name : globalsModule::Schuelername2(nr));
    m_zustand.geladen(nr, datei);
    // A pupil without a file name of his own, or whose note could not be
    // read, gets nothing to type: it could not be saved.
    m_EditField1->setReadOnly(datei.isEmpty());
    if (m_zustand.lesefehler)
        Lesefehler::melden(QStringLiteral("Die Anmerkung von ") + name, r);
    else if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
}

void SchAnmerkungen::neuLaden()
{
    if (m_zustand.Name1.isEmpty() && !m_zustand.lesefehler)
        return;
    ladeNotiz(m_zustand.SchNumber, m_zustand.Name2);
}

// ---- Saving, text size, info texts

bool SchAnmerkungen::Speichern()
{
    // Only for the pupil the note was loaded for, and into his file as it is
    // named now: a rename since loading has moved it.
    Ergebnis r = SchuelerIdentitaet::nochDerselbe(globalsModule::SekIDB, m_zustand.schueler);
    QString datei;
    if (r.erledigt())
        r = Anmerkungen::dateiname(m_zustand.SchNumber, datei);
    // An empty note is saved as no file: a stored note is deleted only when the teacher says so.
    if (r.erledigt() && Anmerkungen::speicherText(m_EditField1->toPlainText()).isEmpty()) {
        const QStringList dateien =
            Anmerkungen::gefuellteDateien(datei, m_zustand.ordner, globalsModule::stufe, m_zustand.klasse);
        QStringList namen;
        for (const QString& d : dateien)
            namen << Textwerkzeuge::inAnfuehrung(QDir::toNativeSeparators(d));
        if (!dateien.isEmpty() &&
            !DateiverwaltungUa::ConfirmDelete(
                QStringLiteral(" die gespeicherte Anmerkung von ") + m_zustand.Name2,
                QStringLiteral("Die Anmerkung ist jetzt leer, und eine leere Anmerkung wird ohne Datei gesichert. "
                               "Gelöscht würde:\n") +
                    namen.join(QLatin1Char('\n')) +
                    QStringLiteral("\n\n„Abbruch“ sichert nichts: die leere Anmerkung bleibt ungesichert stehen.")))
            return false;
    }
    if (r.erledigt())
        r = Anmerkungen::speichere(datei, m_EditField1->toPlainText(), m_zustand.ordner, globalsModule::stufe,
                                   m_zustand.klasse);
    if (r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return false;
    }
    m_zustand.Name1 = datei;
    return true;
}

void SchAnmerkungen::export_Action()
{
    if (m_zustand.lesefehler) {
        Dialogs::message(Lesefehler::text(QStringLiteral("Die Anmerkung von ") + m_zustand.Name2),
                         QStringLiteral("Es wurde nichts gespeichert. Bitte wählen Sie den Schüler noch einmal aus, "
                                        "sobald sie gelesen werden kann."));
        return;
    }
    if (m_zustand.Name1.isEmpty())
        return;
    m_zustand.gespeichert(Speichern());
}

void SchAnmerkungen::Groesse(bool groesser)
{
    m_size = std::max(kMinGroesse, m_size + (groesser ? 1 : -1));
    QFont f = m_EditField1->font();
    f.setPointSize(m_size);
    m_EditField1->setFont(f);
}

void SchAnmerkungen::Canvas1_MouseDown()
{
    Groesse(false);
}

void SchAnmerkungen::Canvas2_MouseDown()
{
    Groesse(true);
}

void SchAnmerkungen::InfoKomp1121_MouseDown()
{
    globalsModule::ShowMessage(infoAnmerkungen(), this);
}

void SchAnmerkungen::InfoKomp112_MouseDown()
{
    globalsModule::ShowMessage(infoImport(), this);
}

// ---- Folder

void SchAnmerkungen::zeigeOrdner(const QString& pfad)
{
    m_PfadBem1->setPlainText(pfad);
    m_AnmOrdnerName->setText(pfad.isEmpty() ? QString() : QFileInfo(pfad).fileName());
}

bool SchAnmerkungen::getipptOhneOrdner() const
{
    return m_zustand.change && !m_zustand.lesefehler && !m_zustand.Name1.isEmpty() &&
           !Anmerkungen::ordnerDa(m_zustand.ordner);
}

void SchAnmerkungen::ordnerGewechselt(bool getippt)
{
    m_zustand.ordner = DateiverwaltungUa::anmOrdnerFuer(globalsModule::stufe);
    zeigeOrdner(m_zustand.ordner);
    if (getippt)
        getipptAnnehmen();
    else
        neuLaden();
}

void SchAnmerkungen::getipptAnnehmen()
{
    QString da;
    if (const Ergebnis r = Anmerkungen::lade(m_zustand.SchNumber, code(), da, m_zustand.ort()); r.fehlgeschlagen()) {
        // The typed note stays on screen, unsaved: nothing is saved over a note that was not read.
        Lesefehler::melden(QStringLiteral("Die Anmerkung von ") + m_zustand.Name2, r);
        return;
    }
    if (Anmerkungen::speicherText(da).isEmpty()) {
        m_zustand.gespeichert(Speichern());
        return;
    }
    // The folder holds a note of this pupil already: neither is written over.
    const bool marken = m_steuerz->isChecked();
    const QString alt = marken ? Textwerkzeuge::markenEin(da) : da;
    const QString trenner = marken ? QString(Textwerkzeuge::kMarke) + QLatin1Char('\n') : QStringLiteral("\n");
    ui::Textersatz::ersetze(m_EditField1, alt + trenner + m_EditField1->toPlainText());
    Dialogs::message(QStringLiteral("Im Ordner \"") + QFileInfo(m_zustand.ordner).fileName() +
                         QStringLiteral("\" gibt es schon eine Anmerkung von ") + m_zustand.Name2 + QStringLiteral("."),
                     QStringLiteral("Sie steht jetzt über Ihrem getippten Text. Beides ist noch nicht gesichert: "
                                    "Bitte prüfen und dann sichern."));
}

void SchAnmerkungen::BevelButton1_Action()
{
    // A note typed while the window had no folder could not be saved: it
    // goes into the folder chosen now, without a question first.
    const bool getippt = getipptOhneOrdner();
    const QString ordner =
        Dialogs::service().chooseFolder(QStringLiteral("Ordner mit Anmerkungen wählen"), m_zustand.ordner,
                                        QStringLiteral("Ordner mit Anmerkungen wählen"));
    // The edit goes into the folder it was loaded from before the new one is read.
    if (ordner.isEmpty() || !DateiverwaltungUa::pfadWaehlbar(ordner) || (!getippt && !m_zustand.gesichert()))
        return;
    Anmerkungen::ordnerSetzen(ordner, globalsModule::stufe);
    ordnerGewechselt(getippt);
}

void SchAnmerkungen::BevelButton2_Action()
{
    // The folder the teacher chose is replaced only when he says so, before anything else is asked.
    if (!Anmerkungen::standardordnerErlaubt(globalsModule::stufe))
        return;
    const bool getippt = getipptOhneOrdner();
    if ((!getippt && !m_zustand.gesichert()) || !Anmerkungen::standardordnerSetzen(globalsModule::stufe))
        return;
    ordnerGewechselt(getippt);
}

// ---- Tools

void SchAnmerkungen::SearchText_TextChange()
{
    m_ReplaceButton->setEnabled(!m_SearchText->text().isEmpty());
}

void SchAnmerkungen::ReplaceButton_Action()
{
    const QString alt = m_EditField1->toPlainText();
    const QString neu = Textwerkzeuge::ersetzeAlle(alt, m_SearchText->text(), m_ReplaceText->text());
    if (neu != alt)
        ui::Textersatz::ersetze(m_EditField1, neu); // Ctrl+Z takes it back
}

void SchAnmerkungen::PushButton1_Action()
{
    if (NurLesen::verweigert())
        return; // said before the question, which would promise a deletion
    Question q;
    q.message = QStringLiteral("Sollen die Anmerkungen wirklich bei allen ausgewählten Schülern gelöscht werden?");
    q.actionCaption = QStringLiteral("Löschen");
    q.cancelCaption = QStringLiteral("Abbruch");
    q.defaultCaption = q.cancelCaption; // Enter deletes nothing
    if (!Dialogs::ask(q))
        return;
    const QList<int> nummern = ausgewaehlt();
    Anmerkungen::loesche(nummern, m_zustand.ort());
    // The shown note is one of them: the screen shows what is left of it, so
    // that a save does not write the deleted note back.
    if (m_zustand.SchNumber >= 1 && nummern.contains(m_zustand.SchNumber))
        neuLaden();
}

void SchAnmerkungen::Loesch2_Action()
{
    // One edit of the note's own: Ctrl+Z brings the text back.
    if (!m_zustand.Name1.isEmpty() && !m_EditField1->isReadOnly())
        ui::Textersatz::leere(m_EditField1);
}

void SchAnmerkungen::StyledTextLaden_Action()
{
    if (m_zustand.Name1.isEmpty())
        return;
    const QString pfad = Dialogs::service().openFile(QStringLiteral("Text anhängen"), kAnhangFilter, QString());
    if (pfad.isEmpty())
        return;
    QString text;
    if (!Anmerkungen::anhangLesen(pfad, m_PopCode->currentText(), text)) {
        Dialogs::message(QStringLiteral("Die Datei konnte nicht gelesen werden."), pfad);
        return;
    }
    ui::Textersatz::ersetze(m_EditField1,
                            Anmerkungen::angehaengt(m_EditField1->toPlainText(), text, m_steuerz->isChecked()));
    if (QFileInfo(pfad).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
        m_EditField1->moveCursor(QTextCursor::Start);
    else
        m_EditField1->moveCursor(QTextCursor::End);
}

void SchAnmerkungen::steuerz_Action()
{
    // Only the view changes: the note a save stores stays the same, so does
    // the flag, and Ctrl+Z still takes back the last edit.
    const bool vorher = m_zustand.change;
    const QString t = m_EditField1->toPlainText();
    ui::Textersatz::zeigeAnders(
        m_EditField1, m_steuerz->isChecked() ? Textwerkzeuge::markenEin(t) : Textwerkzeuge::markenAus(t), m_steuerz);
    m_zustand.change = vorher;
}

// ---- Import and report

void SchAnmerkungen::alleListen_Action()
{
    // The shown note is answered for first: the import rewrites its file, which
    // is then shown again, so that a later save keeps the new entries.
    if (!m_zustand.gesichert())
        return;
    {
        Wartecursor warten(this);
        AnmImport().fuer(m_zustand.ort()).ausfuehren();
    }
    neuLaden();
}

void SchAnmerkungen::drucke(bool vorschau)
{
    // Its messages stand over this window, whichever the window manager has active.
    const Dialogs::FragendesFenster fragt(this);
    // The printout reads what is stored: a typed note is saved first or left out knowingly.
    if (m_zustand.change && !m_zustand.lesefehler && !m_zustand.Name1.isEmpty() &&
        !ui::vorDemDruckSichern(this, QStringLiteral("Anmerkungen"), [this] {
            const bool ok = Speichern();
            m_zustand.gespeichert(ok);
            return ok;
        }))
        return;
    AnmDruck::drucke(ausgewaehlt(), vorschau, m_zustand.ort());
}

void SchAnmerkungen::AutoButton3_Action()
{
    drucke(true);
}

void SchAnmerkungen::AutoButton2_Action()
{
    drucke(false);
}
