#include "masterdata/Schuelerdaten.h"

#include "controls/AutoButton.h"
#include "masterdata/BildMulde.h"
#include "masterdata/SchuelerBild.h"
#include "masterdata/SchuelerTabelle.h"
#include "richtext/Rechtschreibung.h"
#include "shared/Bilder.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/Lesefehler.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/Schuelerwahl.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"
#include "ui/Eingabefenster.h"
#include "ui/Factories.h"
#include "ui/ListControls.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"
#include "ui/Preview1.h"
#include "ui/Textfeld.h"
#include "ui/WindowHelpers.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {
const QString kID = QStringLiteral("ID");
const QString kBildHilfe = QStringLiteral("Bildimport per 'drag and drop'");

// The text window of the shared services, closed with this window.
void textfensterSchliessen()
{
    if (globalsModule::windowisopen)
        if (Preview1* p = Preview1::existing())
            p->close();
}
} // namespace

Schuelerdaten::Schuelerdaten() : SingleWindow(QStringLiteral("Schuelerdaten"), QStringLiteral("Schüler"))
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    CreateControls();
    FuelleSchListbox(); // the list's opening
    Event_Open();
}

Schuelerdaten::~Schuelerdaten() = default;

QLabel* Schuelerdaten::st(int i) const
{
    return m_st.value(i);
}

// ---- Layout

void Schuelerdaten::CreateControls()
{
    using ui::B, ui::L, ui::R, ui::T;
    QWidget* c = ui::content(this, QSize(574, 521), true);
    ui::installMenuBar(this);
    auto* plan = new ui::Placement(c, c->size());
    const QColor rot(0xFF, 0x00, 0x00);
    auto beschriftung = [&](int index, const QString& text, const QRect& r, const ui::Look& look) {
        QLabel* l = plan->place(ui::label(c, QStringLiteral("st%1").arg(index), text, look), r);
        m_st.insert(index, l);
        return l;
    };
    auto feld = [&](const char* name, const QRect& r) { return plan->place(ui::lineEdit(c, QLatin1String(name)), r); };
    auto knopf = [&](const char* name, const QPixmap* bild, const QRect& r, unsigned halt) {
        return plan->place(ui::iconButton(c, QLatin1String(name), bild), r, halt);
    };

    m_TabPanel1 = plan->place(new QTabWidget(c), 201, 14, 353, 431);
    m_TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    m_TabPanel1->addTab(new QWidget, QStringLiteral("Schülerdaten"));
    connect(m_TabPanel1, &QTabWidget::currentChanged, this, &Schuelerdaten::TabPanel1_Change);

    // The controls of the tab's only page lie above it, in window coordinates.
    beschriftung(0, QStringLiteral("Name"), {216, 58, 78, 20}, {.colour = rot, .align = Qt::AlignVCenter});
    beschriftung(1, QStringLiteral("Vorname"), {216, 83, 78, 20}, {.colour = rot, .align = Qt::AlignVCenter});
    beschriftung(8, QStringLiteral("Klasse"), {244, 133, 47, 20}, {.colour = rot, .align = Qt::AlignVCenter});
    beschriftung(3, QStringLiteral("m/w"), {236, 107, 56, 20}, {.colour = rot, .align = Qt::AlignCenter});
    m_Status =
        plan->place(ui::checkBox(c, QStringLiteral("Status"), QStringLiteral("Inklusionsschüler")), 381, 139, 137, 20);
    m_SchName = feld("SchName", {296, 58, 220, 22});
    m_SchVorname = feld("SchVorname", {296, 82, 220, 22});
    m_SchKlasse = feld("SchKlasse", {296, 133, 54, 22});
    m_SchGeschl = feld("SchGeschl", {296, 106, 29, 22});
    beschriftung(38, QStringLiteral("Schüler\nlöschen"), {232, 392, 52, 33},
                 {.pixels = 11, .align = Qt::AlignHCenter | Qt::AlignTop});

    m_SchBild = plan->place(new BildMulde(c), 232, 180, 106, 118);
    m_SchBild->setObjectName(QStringLiteral("SchBild"));
    m_SchBild->setToolTip(kBildHilfe);
    connect(m_SchBild, &BildMulde::genommen, this, [this] { m_bildNeu = true; });
    m_BevelButton11 = plan->place(
        ui::toolButton(c, QStringLiteral("BevelButton11"), Bilder::txtout() ? QIcon(*Bilder::txtout()) : QIcon()), 340,
        261, 31, 35);
    m_BevelButton11->setToolTip(kBildHilfe);
    connect(m_BevelButton11, &QToolButton::clicked, this, &Schuelerdaten::BevelButton11_Action);
    m_StaticText11 = plan->place(ui::label(c, QStringLiteral("StaticText11"), QStringLiteral("Bild sichern"),
                                           {.pixels = 9,
                                            .bold = true,
                                            .colour = QColor(0x00, 0x80, 0x00),
                                            .align = Qt::AlignLeft | Qt::AlignVCenter,
                                            .wrap = true}),
                                 379, 275, 42, 20);
    m_StaticText11->setToolTip(kBildHilfe);
    // Its two lines need a little more room than the layout gives.
    if (const int h = m_StaticText11->heightForWidth(42); h > 20)
        plan->move(m_StaticText11, QRect(379, 275, 42, h));
    m_SchNummer = plan->place(ui::label(c, QStringLiteral("SchNummer"), kID, {.pixels = 11, .align = Qt::AlignCenter}),
                              340, 180, 43, 20);
    m_SchNummer->setEnabled(false);
    // The caption belongs to its button: a click on it starts a new pupil too
    // (else the names typed next would go over the pupil still shown).
    beschriftung(39, QStringLiteral("neuer Schüler"), {461, 243, 52, 33},
                 {.pixels = 11,
                  .bold = true,
                  .colour = QColor(0x00, 0x80, 0x40),
                  .align = Qt::AlignHCenter | Qt::AlignTop,
                  .wrap = true})
        ->installEventFilter(this);
    m_StaticText3 = plan->place(ui::label(c, QStringLiteral("StaticText3"), QStringLiteral("sichern"),
                                          {.pixels = 11, .bold = true, .align = Qt::AlignCenter}),
                                461, 395, 57, 14);
    m_SchSpeichern = knopf("SchSpeichern", Bilder::DataIn(), {474, 363, 26, 26}, L | B);
    m_SchLoesch = knopf("SchLoesch", Bilder::DataDel(), {244, 363, 26, 26}, L | B);
    m_SchNeu = knopf("SchNeu", Bilder::user_add(), {471, 212, 26, 26}, L | B);
    connect(m_SchSpeichern, &AutoButton::Action, this, &Schuelerdaten::SchSpeichern_Action);
    connect(m_SchLoesch, &AutoButton::Action, this, &Schuelerdaten::SchLoesch_Action);
    connect(m_SchNeu, &AutoButton::Action, this, &Schuelerdaten::SchNeu_Action);
    // Nothing is chosen yet: saving waits for a pupil or "neuer Schüler".
    m_SchSpeichern->setEnabled(false);

    m_SchuelerList = plan->place(MenueListboxPopup::schuelerListe(c), 13, 15, 176, 433, L | T | B);
    m_SchuelerList->setAlternatingRowColors(true);
    m_SchuelerList->installEventFilter(this);
    connect(m_SchuelerList, &QTreeWidget::itemSelectionChanged, this, &Schuelerdaten::SchuelerList_Change);
    // An entry that could not be read is read again when the pupil is chosen
    // again; so is a row the form no longer shows (after "neuer Schüler").
    MenueListboxPopup::beiErneuterWahl(m_SchuelerList, [this](QTreeWidgetItem* it) {
        if (m_lesefehler || it->text(0) != m_SchNummer->text())
            SchuelerList_Change();
    });

    m_Ausgang11 = knopf("Ausgang11", Bilder::Exit1(), {525, 479, 29, 22}, R | B);
    connect(m_Ausgang11, &AutoButton::Action, this, &Schuelerdaten::Ausgang11_Action);

    m_SchName->installEventFilter(this);
    m_SchVorname->installEventFilter(this);
    ui::tabFolge({m_SchuelerList, m_TabPanel1, m_SchName, m_SchVorname, m_SchGeschl, m_SchKlasse, m_Status, m_SchNeu,
                  m_BevelButton11, m_SchLoesch, m_SchSpeichern, m_Ausgang11});
    m_form.setFelder({m_SchName, m_SchVorname, m_SchGeschl, m_SchKlasse, m_Status});
    m_form.merken();
}

void Schuelerdaten::Event_Open()
{
    m_SchBild->setVisible(true);
    m_BevelButton11->setVisible(true);
    m_StaticText11->setVisible(true);
    m_SchuelerList->setFocus();
    adjustSize(); // the size the menu bar and the content give, before centring
    DateiverwaltungUa::WindowToCenter(this);
}

// ---- List

int Schuelerdaten::aktuelleZeile() const
{
    for (int i = 0; i < m_SchuelerList->topLevelItemCount(); ++i)
        if (m_SchuelerList->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

void Schuelerdaten::FuelleSchListbox()
{
    int anzahl = 0;
    MenueListboxPopup::ListFuellSch(m_SchuelerList, anzahl);
}

void Schuelerdaten::SchuelerList_Change()
{
    const int zeile = aktuelleZeile();
    const int nummer = zeile < 0 ? 0 : m_SchuelerList->topLevelItem(zeile)->text(0).toInt();
    // As in the other pupil windows: rows added to the selection while the
    // shown pupil stays its first keep him and his input; another first row
    // asks. A form of no pupil, a new one or one not read shows nobody.
    const int gezeigt = m_lesefehler ? 0 : m_SchNummer->text().toInt();
    switch (Schuelerwahl::wechsel(nummer, gezeigt, [this] { return eingabenAbschliessen(false); })) {
    case Schuelerwahl::Wechsel::Nichts:
        return;
    case Schuelerwahl::Wechsel::Zurueck: {
        // "Zurück": the list shows the pupil of the form again.
        QTreeWidgetItem* form = nullptr;
        for (int i = 0; i < m_SchuelerList->topLevelItemCount(); ++i)
            if (m_SchuelerList->topLevelItem(i)->text(0) == m_SchNummer->text())
                form = m_SchuelerList->topLevelItem(i);
        MenueListboxPopup::zurueckAuf(m_SchuelerList, form);
        return;
    }
    case Schuelerwahl::Wechsel::Laden:
        break;
    }
    SchNumber = nummer;
    SchClearData();
    const bool gelesen = SchDaten();
    m_form.merken();
    m_SchSpeichern->setEnabled(gelesen);
    // Chosen in the list again after "neuer Schüler" or a delete: the chosen
    // rows can be deleted, his photo saved.
    m_SchLoesch->setEnabled(true);
    m_BevelButton11->setEnabled(true);
}

bool Schuelerdaten::eingabenAbschliessen(bool)
{
    // "ID": no pupil and no new one; nothing typed there could be saved.
    return !ungesichert() || m_SchNummer->text() == kID || ui::weiterOhneSichern(this);
}

bool Schuelerdaten::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_st.value(39) && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        SchNeu_Action();
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return SingleWindow::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (watched == m_SchuelerList) {
        // A letter marks the pupils whose surname begins with it; arrows and
        // the other keys keep their usual meaning (Space and Enter pick the
        // row with the focus ring).
        return k->key() != Qt::Key_Up && k->key() != Qt::Key_Down &&
               MenueListboxPopup::LocateSchueler(m_SchuelerList, k->text());
    }
    if (watched == m_SchName && k->key() == Qt::Key_Down)
        m_SchVorname->setFocus();
    else if (watched == m_SchVorname && k->key() == Qt::Key_Up)
        m_SchName->setFocus();
    return false;
}

// ---- Form

void Schuelerdaten::SchClearData()
{
    m_SchName->clear();
    m_SchVorname->clear();
    m_SchGeschl->clear();
    m_SchKlasse->clear();
    m_SchNummer->clear();
    m_Status->setChecked(false);
    m_geladen.reset();
    m_SchBild->setBild(QImage()); // another child's photo is not the next one's
    m_bildNeu = false;
}

bool Schuelerdaten::SchDaten()
{
    m_lesefehler = false;
    formFrei(true);
    formBearbeitbar(true);
    const int zeile = aktuelleZeile();
    if (zeile < 0)
        return true;
    const QTreeWidgetItem* it = m_SchuelerList->topLevelItem(zeile);
    SchNumber = it->text(0).toInt();
    SchuelerTabelle::Schueler s;
    const Ergebnis r = SchuelerTabelle::lade(SchNumber, s);
    if (r.fehlgeschlagen()) {
        // Empty fields of no pupil would be saved as a new pupil: the form
        // shows "ID" (nothing chosen) and takes no input.
        m_lesefehler = true;
        m_SchNummer->setText(kID);
        formBearbeitbar(false);
        Lesefehler::melden(QStringLiteral("Der Eintrag von ") + it->text(2) + QLatin1Char(' ') + it->text(1), r);
        return false;
    }
    if (!r.erledigt())
        return true;
    m_geladen = s;
    SchNumber = s.nummer;
    m_SchNummer->setText(QString::number(s.nummer));
    m_SchName->setText(s.name);
    m_SchVorname->setText(SchuelerTabelle::vornameAnzeige(s.vorname));
    m_SchGeschl->setText(s.geschl);
    m_SchKlasse->setText(s.klasse);
    m_Status->setChecked(s.inklusion);
    // His photo, if one is his alone.
    QImage foto;
    QString hinweis;
    const Ergebnis b = SchuelerBild::lade({s.nummer, s.name, s.vorname}, foto, hinweis);
    m_SchBild->setBild(foto);
    if (b.fehlgeschlagen())
        Dialogs::message(b.grund());
    else if (!hinweis.isEmpty())
        Dialogs::message(hinweis);
    return true;
}

void Schuelerdaten::formBearbeitbar(bool ja)
{
    for (QLineEdit* f : {m_SchName, m_SchVorname, m_SchGeschl, m_SchKlasse})
        f->setReadOnly(!ja);
    m_Status->setEnabled(ja);
}

void Schuelerdaten::formFrei(bool ja)
{
    for (QWidget* f :
         std::initializer_list<QWidget*>{m_SchName, m_SchVorname, m_SchGeschl, m_SchKlasse, m_Status, m_SchBild})
        f->setEnabled(ja);
}

void Schuelerdaten::SchNeu_Action()
{
    if (!eingabenAbschliessen(false))
        return;
    m_lesefehler = false;
    formFrei(true);
    formBearbeitbar(true);
    SchClearData();
    // He joins the class he is entered in: without it he would stand in no
    // list of it (absences, ratings).
    m_SchKlasse->setText(globalsModule::Klasse);
    m_form.merken();
    // No row of the list is the form's now: a click or Space on the one
    // highlighted before loads that pupil again.
    {
        const QSignalBlocker still(m_SchuelerList);
        m_SchuelerList->clearSelection();
    }
    m_SchuelerList->viewport()->update();
    m_SchSpeichern->setEnabled(true);
    m_SchLoesch->setEnabled(false);
    m_BevelButton11->setEnabled(true);
}

void Schuelerdaten::SchSpeichern_Action()
{
    SchSpeichere();
}

void Schuelerdaten::SchSpeichere()
{
    if (m_TabPanel1->currentIndex() != 0)
        return;
    if (m_lesefehler) {
        Dialogs::message(Lesefehler::text(QStringLiteral("Der Eintrag des gewählten Schülers")),
                         QStringLiteral("Es wurde nichts gespeichert. Bitte wählen Sie ihn noch einmal aus, sobald "
                                        "die Klassen-Datenbank wieder gelesen werden kann."));
        return;
    }
    if (!DateiverwaltungUa::CheckEingabe({m_SchName, m_SchVorname},
                                         {QStringLiteral("Name"), QStringLiteral("Vorname")}))
        return;
    // Empty: a new pupil; a number: the shown pupil; "ID": nothing chosen.
    const QString label = m_SchNummer->text();
    const int n = label.toInt();
    if (!label.isEmpty() && n <= 0)
        return;
    // The absence and rating windows list the pupils of a class: one without
    // a class would be missing there without a word.
    if (m_SchKlasse->text().trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Bitte tragen Sie bei „Klasse“ die Klasse des Schülers ein (%1).")
                             .arg(Textwerkzeuge::inAnfuehrung(globalsModule::Klasse)),
                         QStringLiteral("Ohne Klasse fehlt er in den Listen der Klasse, etwa in „Versäumnisse“ und "
                                        "„Kompetenzen (Zeugnis)“. Es wurde nichts gespeichert."));
        return;
    }
    SchuelerTabelle::Schueler s;
    s.nummer = label.isEmpty() ? 0 : n;
    // A stored text the field shows unchanged is written back whole: the
    // field holds at most 32767 characters of it.
    namespace T = ui::Textfeld;
    const SchuelerTabelle::Schueler* g =
        m_geladen && s.nummer != 0 && m_geladen->nummer == s.nummer ? &*m_geladen : nullptr;
    const bool name = g && T::unveraendert(m_SchName, g->name);
    const bool vorname = g && T::unveraendert(m_SchVorname, SchuelerTabelle::vornameAnzeige(g->vorname));
    const bool geschl = g && T::unveraendert(m_SchGeschl, g->geschl);
    const bool klasse = g && T::unveraendert(m_SchKlasse, g->klasse);
    s.name = name ? g->name : m_SchName->text();
    s.vorname = vorname ? g->vorname : SchuelerTabelle::vornameAusFeld(m_SchVorname->text());
    s.geschl = geschl ? g->geschl : m_SchGeschl->text();
    s.klasse = klasse ? g->klasse : m_SchKlasse->text();
    s.inklusion = m_Status->isChecked();
    if (!T::laengenPruefen({{QStringLiteral("Name"), s.name, name, T::kName},
                            {QStringLiteral("Vorname"), s.vorname, vorname, T::kName},
                            {QStringLiteral("m/w"), s.geschl, geschl, T::kKuerzel},
                            {QStringLiteral("Klasse"), s.klasse, klasse, T::kKuerzel}}))
        return;
    // Another class than this one's ("7a7a" typed after the "7a" that stood
    // there) takes him out of its lists: said, with what refuses the save
    // anyway said first.
    if ((!g || s.klasse != g->klasse) && !globalsModule::Klasse.isEmpty() && s.klasse != globalsModule::Klasse) {
        if (const Ergebnis r = SchuelerTabelle::vorabPruefen(s, m_geladen); r.fehlgeschlagen()) {
            Dialogs::message(r.grund());
            return;
        }
        if (!andereKlasse(s))
            return;
    }
    if (g && (s.name != g->name || s.vorname != g->vorname)) {
        // A name that is not his corrected (SchuelerIdentitaet::korrigierterName)
        // makes another child of the pupil, with his rows and files: the
        // teacher says that is meant.
        // What refuses the save anyway is said before anything is asked and
        // before any window gives up its input.
        if (const Ergebnis r = SchuelerTabelle::vorabPruefen(s, m_geladen); r.fehlgeschlagen()) {
            Dialogs::message(r.grund());
            return;
        }
        if (!SchuelerIdentitaet::korrigierterName(g->name, g->vorname, s.name, s.vorname) && !beideNamenAendern(*g, s))
            return;
        // A window still showing him under the old name would save for him
        // under it, or name files that are gone.
        const Dialogs::FragendesFenster fragt(this); // not titled by the window that answered
        if (!ui::schuelerfensterSchliessen(this)) {
            Dialogs::message(ui::schuelerfensterOffen(
                Textwerkzeuge::inAnfuehrung(g->name + QStringLiteral(", ") + g->vorname) +
                QStringLiteral(" wurde nicht umbenannt; die Eingaben hier sind noch nicht gesichert.")));
            return;
        }
    }
    const SchuelerTabelle::Gespeichert e = SchuelerTabelle::speichere(s, globalsModule::Jhrg, m_geladen);
    if (e.ergebnis.fehlgeschlagen()) {
        Dialogs::message(e.ergebnis.grund());
        return;
    }
    if (e.abgebrochen)
        return; // the other program's data kept: what is typed stays unsaved
    m_form.merken();
    richtext::Rechtschreibung::instanz().klassenwoerterLesen();
    if (e.neu) {
        // The new pupil is now the shown one: a second save edits it.
        SchNumber = e.nummer;
        m_SchNummer->setText(QString::number(e.nummer));
    }
    // The list shows the saved names in their sorted place, the saved pupil chosen.
    const QSignalBlocker still(m_SchuelerList);
    FuelleSchListbox();
    for (int i = 0; i < m_SchuelerList->topLevelItemCount(); ++i)
        if (m_SchuelerList->topLevelItem(i)->text(0).toInt() == e.nummer) {
            m_SchuelerList->setCurrentItem(m_SchuelerList->topLevelItem(i));
            m_SchuelerList->scrollToItem(m_SchuelerList->topLevelItem(i));
        }
    // The saved pupil is the chosen one, a new one too.
    m_SchLoesch->setEnabled(true);
    if (!e.dateien.isEmpty())
        Dialogs::message(e.dateien);
}

bool Schuelerdaten::andereKlasse(const SchuelerTabelle::Schueler& s)
{
    const QString klasse = Textwerkzeuge::inAnfuehrung(s.klasse);
    Question q;
    q.message = QStringLiteral("Soll ") + Textwerkzeuge::inAnfuehrung(s.name + QStringLiteral(", ") + s.vorname) +
                QStringLiteral(" in der Klasse ") + klasse + QStringLiteral(" gesichert werden?");
    const QString diese = Textwerkzeuge::inAnfuehrung(globalsModule::Klasse);
    q.explanation = QStringLiteral("Die Klasse dieser Klassen-Datenbank ist ") + diese +
                    QStringLiteral(". Mit der Klasse ") + klasse + QStringLiteral(" fehlt er in den Listen von ") +
                    diese +
                    QStringLiteral(", etwa in „Versäumnisse“ und „Kompetenzen (Zeugnis)“. „Zurück“ sichert nichts, "
                                   "die Eingaben bleiben stehen.");
    q.actionCaption = QStringLiteral("In ") + klasse + QStringLiteral(" sichern");
    q.cancelCaption = QStringLiteral("Zurück");
    q.defaultCaption = q.cancelCaption; // Enter keeps him in the class
    return Dialogs::ask(q);
}

bool Schuelerdaten::beideNamenAendern(const SchuelerTabelle::Schueler& alt, const SchuelerTabelle::Schueler& neu)
{
    const auto text = [](const SchuelerTabelle::Schueler& s) {
        return QStringLiteral("„") + s.name + QStringLiteral(", ") + s.vorname + QStringLiteral("“");
    };
    Question q;
    q.message = QStringLiteral("Soll ") + text(alt) + QStringLiteral(" (Nr. %1) in ").arg(alt.nummer) + text(neu) +
                QStringLiteral(" umbenannt werden?");
    q.explanation = QStringLiteral("Der neue Name ist nicht nur anders geschrieben: Die Bemerkungen, Kompetenzen, "
                                   "Fehlzeiten und Dateien von ") +
                    text(alt) + QStringLiteral(" gehören dann zu ") + text(neu) +
                    QStringLiteral(". Für ein weiteres Kind wählen Sie „neuer Schüler“.");
    q.actionCaption = QStringLiteral("Umbenennen");
    q.cancelCaption = QStringLiteral("Abbrechen");
    q.defaultCaption = q.cancelCaption; // Enter renames nobody
    return Dialogs::ask(q);
}

void Schuelerdaten::SchLoesch_Action()
{
    QList<int> nummern;
    for (int i = 0; i < m_SchuelerList->topLevelItemCount(); ++i)
        if (m_SchuelerList->topLevelItem(i)->isSelected())
            nummern << m_SchuelerList->topLevelItem(i)->text(0).toInt();
    // The question says what goes with each pupil.
    SchuelerTabelle::LoeschFrage frage;
    if (const Ergebnis gelesen = SchuelerTabelle::loeschFrage(nummern, frage); gelesen.fehlgeschlagen()) {
        Dialogs::message(gelesen.grund(), QStringLiteral("Es wurde nichts gelöscht."));
        return;
    }
    if (!DateiverwaltungUa::ConfirmDelete(frage.wer, frage.erklaerung))
        return;
    // No other window may go on showing, or saving for, a pupil deleted now.
    const Dialogs::FragendesFenster fragt(this); // not titled by the window that answered
    if (!nummern.isEmpty() && !ui::schuelerfensterSchliessen(this)) {
        Dialogs::message(ui::schuelerfensterOffen(QStringLiteral("Es wurde niemand gelöscht.")));
        return;
    }
    QString bericht;
    const Ergebnis r = SchuelerTabelle::loescheSchueler(nummern, &bericht);
    if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
    else if (!bericht.isEmpty())
        Dialogs::message(bericht);
    richtext::Rechtschreibung::instanz().klassenwoerterLesen();
    const QSignalBlocker still(m_SchuelerList);
    FuelleSchListbox();
    if (r.fehlgeschlagen())
        return;
    // A deleted pupil's name, number and photo leave the form, and nothing of
    // it can be saved for him any more. Typed input for a pupil who stays
    // stays with him.
    const int gezeigt = m_SchNummer->text().toInt();
    if (ungesichert() && gezeigt > 0 && !nummern.contains(gezeigt)) {
        for (int i = 0; i < m_SchuelerList->topLevelItemCount(); ++i)
            if (m_SchuelerList->topLevelItem(i)->text(0).toInt() == gezeigt)
                m_SchuelerList->setCurrentItem(m_SchuelerList->topLevelItem(i));
        return;
    }
    keinSchueler();
}

void Schuelerdaten::keinSchueler()
{
    SchClearData();
    SchNumber = 0;
    m_lesefehler = false;
    m_SchNummer->setText(kID);
    m_form.merken();
    m_SchSpeichern->setEnabled(false);
    m_SchLoesch->setEnabled(false);
    m_BevelButton11->setEnabled(false);
    // Typing here would go nowhere: the form waits for a pupil or "neuer Schüler".
    formFrei(false);
}

void Schuelerdaten::BevelButton11_Action()
{
    if (m_SchBild->bild().isNull())
        return;
    // Saved for the pupil loaded, under his stored names: names typed and not
    // saved yet may be another child's.
    if (!m_geladen) {
        Dialogs::message(QStringLiteral("Das Bild kann erst gespeichert werden, wenn der Schüler gesichert ist."));
        return;
    }
    // Deleted or renumbered since (another program, the data update): his
    // photo would come back where the readers look for the name.
    if (const Ergebnis r = SchuelerIdentitaet::nochDerselbe(globalsModule::SekIDB,
                                                            {m_geladen->nummer, m_geladen->name, m_geladen->vorname});
        r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return;
    }
    const Ergebnis r = SchuelerBild::speichere(m_SchBild->bild(), m_geladen->name, m_geladen->vorname);
    if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
    else if (r.erledigt())
        m_bildNeu = false;
}

void Schuelerdaten::TabPanel1_Change()
{
    textfensterSchliessen();
    if (ungesichert())
        return; // the typed input stays
    SchClearData();
    SchDaten();
    m_form.merken();
}

void Schuelerdaten::Ausgang11_Action()
{
    close();
}

void Schuelerdaten::closeEvent(QCloseEvent* e)
{
    if (!darfSchliessen()) {
        e->ignore();
        return;
    }
    textfensterSchliessen();
    SingleWindow::closeEvent(e);
}
