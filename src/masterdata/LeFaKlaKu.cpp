/*
 * Shows the class and its subjects on two tabs and saves them through KlassenDaten and FachDaten.
 * The controls of both tabs share one content widget; seiteZeigen() shows one set and hides the
 * other. m_klasseStand and m_fachStand remember the fields as last loaded, saved or emptied, and
 * geaendert() tells whether input would be lost. m_klasse, m_fachRowid and m_fachName keep what
 * the database gave, so a save knows its subject and can write an unchanged text back whole. A
 * failed read of the class or of a subject locks its fields and its save button.
 */
#include "masterdata/LeFaKlaKu.h"

#include "controls/AutoButton.h"
#include "controls/Zeilenhoehe.h"
#include "masterdata/FachDaten.h"
#include "masterdata/Fensterlage.h"
#include "masterdata/KlassenDaten.h"
#include "richtext/Rechtschreibung.h"
#include "shared/Bilder.h"
#include "shared/Dialogs.h"
#include "shared/Lesefehler.h"
#include "shared/globalsModule.h"
#include "ui/Factories.h"
#include "ui/ListControls.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"
#include "ui/Textfeld.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
// Column 0 of each list row carries the subject's rowid under this role. Rows are matched by it
// because names can be equal.
constexpr int kRowid = Qt::UserRole;
}

LeFaKlaKu::LeFaKlaKu() : SingleWindow(QStringLiteral("LeFaKlaKu"), QStringLiteral("Fächer - Kurse - Lehrer"))
{
    // The controls must exist before the two reads fill them. Event_Open() comes last because it
    // also places the window, which is sized by its content.
    CreateControls();
    FachlistUpdate(); // the list's opening
    Event_Open();
}

LeFaKlaKu::~LeFaKlaKu() = default;

// ---- Layout

void LeFaKlaKu::CreateControls()
{
    using ui::B, ui::R;
    QWidget* c = ui::content(this, QSize(931, 616), true);
    ui::installMenuBar(this);
    auto* plan = new ui::Placement(c, c->size());
    const QColor rot(0xFF, 0x00, 0x00);
    auto beschriftung = [&](int index, const QString& text, const QRect& r, const QColor& farbe = {}) {
        QLabel* l = plan->place(
            ui::label(c, QStringLiteral("st%1").arg(index), text, {.colour = farbe, .align = Qt::AlignVCenter}), r);
        m_st.insert(index, l);
        return l;
    };
    auto feld = [&](const char* name, const QRect& r) { return plan->place(ui::lineEdit(c, QLatin1String(name)), r); };

    m_TabPanel1 = plan->place(new QTabWidget(c), 20, 14, 884, 540);
    m_TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    m_TabPanel1->addTab(new QWidget, QStringLiteral("Klasse"));
    m_TabPanel1->addTab(new QWidget, QStringLiteral("Fächer"));
    // Connected after both pages were added: the first addTab() makes its page current and would
    // run the handler before the fields it works on exist.
    connect(m_TabPanel1, &QTabWidget::currentChanged, this, &LeFaKlaKu::TabPanel1_Change);

    // Tab "Klasse": its controls lie above the panel, in window coordinates.
    m_Jga = plan->place(ui::label(c, QStringLiteral("Jga"), QStringLiteral("Jahrgang "), {.align = Qt::AlignVCenter}),
                        94, 99, 285, 20);
    m_KlasNam = feld("KlasNam", {161, 136, 44, 22});
    m_KlasNamLang = feld("KlasNamLang", {161, 169, 279, 22});
    m_Tut1 = feld("Tut1", {161, 202, 44, 22});
    m_Tut2 = feld("Tut2", {161, 235, 44, 22});
    m_Tut1Lang = feld("Tut1Lang", {217, 202, 223, 22});
    m_Tut2Lang = feld("Tut2Lang", {217, 234, 223, 22});
    // seiteZeigen() goes by these two lists. A control entered in neither stays visible on both
    // tabs, as the exit button does.
    m_seiteKlasse = {m_Jga, m_KlasNam, m_KlasNamLang, m_Tut1, m_Tut2, m_Tut1Lang, m_Tut2Lang};
    m_seiteKlasse << beschriftung(70, QStringLiteral("Klasse"), {93, 137, 56, 20}, rot)
                  << beschriftung(71, QStringLiteral("Name"), {93, 170, 56, 20})
                  << beschriftung(72, QStringLiteral("Tutor 1"), {93, 203, 56, 20})
                  << beschriftung(73, QStringLiteral("Tutor 2"), {93, 236, 56, 20})
                  << beschriftung(74, QStringLiteral("Klassendaten speichern"), {565, 238, 157, 20});
    m_KlasSpeichern =
        plan->place(ui::iconButton(c, QStringLiteral("KlasSpeichern"), Bilder::DataIn()), 726, 236, 26, 26, R | B);
    connect(m_KlasSpeichern, &AutoButton::Action, this, &LeFaKlaKu::KlasSpeichern_Action);
    m_seiteKlasse << m_KlasSpeichern;

    // Tab "Fächer"
    m_FaecherList = plan->place(new QTreeWidget(c), 46, 61, 261, 467);
    m_FaecherList->setObjectName(QStringLiteral("FaecherList"));
    MenueListboxPopup::rueckfragend(m_FaecherList);
    m_FaecherList->setColumnCount(2);
    m_FaecherList->setHeaderLabels({QStringLiteral("Kürzel"), QStringLiteral("Fachname")});
    m_FaecherList->setColumnWidth(0, 50);
    m_FaecherList->header()->setStretchLastSection(true);
    m_FaecherList->setRootIsDecorated(false);
    m_FaecherList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_FaecherList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zeilenNachSchrift(m_FaecherList); // "Ökologie" keeps its dots
    connect(m_FaecherList, &QTreeWidget::itemSelectionChanged, this, &LeFaKlaKu::FaecherList_Change);
    // A subject that could not be read is read again when it is chosen again.
    MenueListboxPopup::beiErneuterWahl(m_FaecherList, [this](QTreeWidgetItem*) {
        // Qt reports no selection change for a row that is already selected, so the handler is
        // called directly to repeat the read.
        if (!m_fachLesefehler.isEmpty())
            FaecherList_Change();
    });
    m_FachName = feld("FachName", {450, 61, 184, 22});
    m_FachKuerzel = feld("FachKuerzel", {451, 95, 47, 22});
    m_FachNeu = plan->place(ui::button(c, QStringLiteral("FachNeu"), QStringLiteral("neues Fach")), 695, 73, 134, 20);
    connect(m_FachNeu, &QPushButton::clicked, this, &LeFaKlaKu::FachNeu_Action);
    // The layout's 100 pixels would reach under "neues Fach"; a number needs far less.
    m_FachNummer = plan->place(ui::label(c, QStringLiteral("FachNummer"), QString(), {.align = Qt::AlignVCenter}), 672,
                               63, 23, 20);
    // For display only: FachDaten gives a new subject its number, and an existing one keeps it.
    m_FachNummer->setEnabled(false);
    m_Fachimport = plan->place(ui::button(c, QStringLiteral("Fachimport"), QStringLiteral("Fächer importieren")), 338,
                               187, 157, 20);
    connect(m_Fachimport, &QPushButton::clicked, this, &LeFaKlaKu::Fachimport_Action);
    m_FachSpeichern =
        plan->place(ui::iconButton(c, QStringLiteral("FachSpeichern"), Bilder::DataIn()), 811, 187, 26, 26, R | B);
    connect(m_FachSpeichern, &AutoButton::Action, this, &LeFaKlaKu::FachSpeichern_Action);
    m_seiteFaecher = {m_FaecherList, m_FachName, m_FachKuerzel, m_FachNeu, m_FachNummer, m_Fachimport, m_FachSpeichern};
    m_seiteFaecher << beschriftung(20, QStringLiteral("Fachname"), {338, 62, 100, 20}, rot)
                   << beschriftung(22, QStringLiteral("Fachkürzel"), {338, 97, 100, 20}, rot)
                   << beschriftung(34, QStringLiteral("Fach speichern"), {695, 187, 106, 20});

    m_Ausgang11 = plan->place(ui::iconButton(c, QStringLiteral("Ausgang11"), Bilder::Exit1()), 875, 574, 29, 22, R | B);
    connect(m_Ausgang11, &AutoButton::Action, this, &LeFaKlaKu::Ausgang11_Action);
    // Each tutor's short and long name are one line; the fields before the
    // buttons, the exit last.
    ui::tabFolge({m_TabPanel1, m_KlasNam, m_KlasNamLang, m_Tut1, m_Tut1Lang, m_Tut2, m_Tut2Lang, m_KlasSpeichern,
                  m_FaecherList, m_FachName, m_FachKuerzel, m_FachNeu, m_Fachimport, m_FachSpeichern, m_Ausgang11});
    // Only now are both lists complete, captions included; a control added later would stay
    // visible on the wrong tab.
    seiteZeigen();
    // Only fields that are saved are watched. The tutors' long names are looked up from the codes
    // and not stored, so typing there raises no question. The merken() calls below take the empty
    // fields as the unchanged state, which still holds when the first read fails.
    m_klasseStand.setFelder({m_KlasNam, m_KlasNamLang, m_Tut1, m_Tut2});
    m_fachStand.setFelder({m_FachName, m_FachKuerzel});
    m_klasseStand.merken();
    m_fachStand.merken();
}

void LeFaKlaKu::seiteZeigen()
{
    const bool klasse = m_TabPanel1->currentIndex() == 0;
    for (QWidget* w : std::as_const(m_seiteKlasse))
        w->setVisible(klasse);
    for (QWidget* w : std::as_const(m_seiteFaecher))
        w->setVisible(!klasse);
}

// ---- Tab "Klasse"

void LeFaKlaKu::Event_Open()
{
    KlassenDaten::Klasse k;
    // Without a row, or after a failed read, the fields, Jhrg and the caption stay as they were.
    if (klasseLesen(k)) {
        zeigeKlasse(k);
        // Every pupil list from now on shows this class's year group.
        globalsModule::Jhrg = k.jahrgang;
        // Shown at once, not only after a change of tab.
        m_Jga->setText(QStringLiteral("Jahrgang ") + globalsModule::Jhrg);
    }
    Fensterlage::platziere(this);
}

// There are three outcomes: a row gives true; no row gives false and leaves the fields open; a
// failed read gives false, locks the fields and reports it. The lock is set from the result of
// each call, so a later read that works lifts it again.
bool LeFaKlaKu::klasseLesen(KlassenDaten::Klasse& k)
{
    const Ergebnis r = KlassenDaten::lade(k);
    // Empty fields would look like a class without names, and a save would
    // write them over the stored ones.
    m_klasseLesefehler = r.fehlgeschlagen();
    m_KlasSpeichern->setEnabled(!m_klasseLesefehler);
    for (QLineEdit* f : {m_KlasNam, m_KlasNamLang, m_Tut1, m_Tut2})
        f->setReadOnly(m_klasseLesefehler);
    if (m_klasseLesefehler)
        Lesefehler::melden(QStringLiteral("Der Eintrag der Klasse"), r);
    return r.erledigt();
}

// Keeps the whole record beside the fields, since a field may hold only part of a long text and
// the save compares with the stored one. merken() comes last, so that the texts set here count as
// the stored state and not as input.
void LeFaKlaKu::zeigeKlasse(const KlassenDaten::Klasse& k)
{
    m_klasse = k;
    m_KlasNam->setText(k.kurz);
    m_KlasNamLang->setText(k.lang);
    m_Tut1->setText(k.tutor1);
    m_Tut1Lang->setText(globalsModule::lehrername(m_Tut1->text()));
    m_Tut2->setText(k.tutor2);
    m_Tut2Lang->setText(globalsModule::lehrername(m_Tut2->text()));
    m_klasseStand.merken();
}

void LeFaKlaKu::TabPanel1_Change()
{
    seiteZeigen();
    // Typed class data stays on the tab until it is saved or given up.
    if (m_TabPanel1->currentIndex() != 0 || m_klasseStand.geaendert())
        return;
    // The row is read afresh on each return to the tab, so a change made elsewhere shows up as
    // long as nothing was typed here.
    if (KlassenDaten::Klasse k; klasseLesen(k)) {
        zeigeKlasse(k);
        // Jhrg is only shown here; Event_Open() is where this window sets it from the class's row.
        m_Jga->setText(QStringLiteral("Jahrgang ") + globalsModule::Jhrg);
        m_KlasSpeichern->setEnabled(true);
    }
}

void LeFaKlaKu::KlasSpeichern_Action()
{
    if (m_klasseLesefehler) {
        Dialogs::message(Lesefehler::text(QStringLiteral("Der Eintrag der Klasse")),
                         QStringLiteral("Es wurde nichts gespeichert."));
        return;
    }
    // A stored text the field shows unchanged is written back whole: the
    // field holds at most 32767 characters of it.
    namespace T = ui::Textfeld;
    // Works on a copy, so m_klasse changes only once the save went through. After a refused length
    // or a database error it still holds the record last read or saved, the input stays marked as
    // changed, and the next attempt compares with the right texts.
    KlassenDaten::Klasse k = m_klasse;
    // The four flags must be taken before k is overwritten below: unveraendert() needs the stored
    // text, which wert() then replaces in k.
    const bool kurz = T::unveraendert(m_KlasNam, k.kurz);
    const bool lang = T::unveraendert(m_KlasNamLang, k.lang);
    const bool tutor1 = T::unveraendert(m_Tut1, k.tutor1);
    const bool tutor2 = T::unveraendert(m_Tut2, k.tutor2);
    // Example: of a stored name with 40000 characters the field shows 32767; left untouched, all
    // 40000 are written back, while an edited field gives its own text.
    k.kurz = T::wert(m_KlasNam, k.kurz);
    k.lang = T::wert(m_KlasNamLang, k.lang);
    k.tutor1 = T::wert(m_Tut1, k.tutor1);
    k.tutor2 = T::wert(m_Tut2, k.tutor2);
    if (!T::laengenPruefen({{QStringLiteral("Klasse"), k.kurz, kurz, T::kKuerzel},
                            {QStringLiteral("Name"), k.lang, lang, T::kName},
                            {QStringLiteral("Tutor 1"), k.tutor1, tutor1, T::kKuerzel},
                            {QStringLiteral("Tutor 2"), k.tutor2, tutor2, T::kKuerzel}}))
        return;
    // The year group comes from globalsModule, not from the form or m_klasse: each save writes the
    // value set there into the row.
    const Ergebnis r = KlassenDaten::speichere(k.kurz, k.lang, k.tutor1, k.tutor2, globalsModule::Jhrg);
    if (r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return;
    }
    m_klasse = k;
    m_klasseStand.merken();
}

// ---- Tab "Fächer"

void LeFaKlaKu::ClearFach()
{
    // Puts the form into the state for a new subject: with m_fachRowid at 0 the next save inserts.
    // It also lifts the lock of a failed read, so a caller that wants to set that lock must do so
    // afterwards. The save button is left as it is; that is up to the callers.
    m_fachLesefehler.clear();
    for (QLineEdit* f : {m_FachKuerzel, m_FachName})
        f->setReadOnly(false);
    m_FachNummer->clear();
    m_FachKuerzel->clear();
    m_FachName->clear();
    m_fachRowid = 0;
    m_fachName.clear();
    // Last, so that the emptied form counts as unchanged and raises no question.
    m_fachStand.merken();
}

void LeFaKlaKu::FachlistUpdate()
{
    // Without the blocker, clear() could drop the selection and run FaecherList_Change(), which
    // would empty the form. The callers settle the form themselves afterwards:
    // FachSpeichern_Action() keeps the saved subject in it, Fachimport_Action() clears it.
    const QSignalBlocker still(m_FaecherList);
    m_FaecherList->clear();
    QList<FachDaten::Fach> faecher;
    // An empty list would look like a class without subjects.
    if (const Ergebnis r = FachDaten::liste(faecher); r.fehlgeschlagen())
        Lesefehler::melden(QStringLiteral("Die Fächerliste"), r);
    for (const FachDaten::Fach& f : faecher) {
        auto* item = new QTreeWidgetItem(m_FaecherList, {f.kuerzel, f.name});
        item->setData(0, kRowid, f.rowid);
        // Rows 0, 2, 4 ... light blue, the others white.
        if (m_FaecherList->indexOfTopLevelItem(item) % 2 == 0)
            for (int spalte = 0; spalte < 2; ++spalte)
                item->setBackground(spalte, QColor(0xE5, 0xFC, 0xFF));
    }
}

// Loads the chosen subject into the form unless unsaved input stands in the way. Example: the form
// holds changed input for rowid 7. Adding a row below it to the selection changes nothing.
// Choosing rowid 9 alone asks first: agreeing loads 9, refusing hands the row of 7 to zurueckAuf()
// and keeps the input.
void LeFaKlaKu::FaecherList_Change()
{
    // The first selected row in the list's order is the one loaded.
    QTreeWidgetItem* erste = nullptr;
    for (int i = 0; i < m_FaecherList->topLevelItemCount() && !erste; ++i)
        if (m_FaecherList->topLevelItem(i)->isSelected())
            erste = m_FaecherList->topLevelItem(i);
    const qint64 rowid = erste ? erste->data(0, kRowid).toLongLong() : 0;
    if (m_fachStand.geaendert()) {
        // The subject in the form stays chosen (a row added to the selection,
        // or none chosen any more): its input stays.
        if (!erste || rowid == m_fachRowid)
            return;
        if (!ui::weiterOhneSichern(this)) {
            // A new subject (m_fachRowid 0) has no row in the list to return to, so form stays
            // null and the loop does not run.
            QTreeWidgetItem* form = nullptr;
            for (int i = 0; i < m_FaecherList->topLevelItemCount() && m_fachRowid != 0; ++i)
                if (m_FaecherList->topLevelItem(i)->data(0, kRowid).toLongLong() == m_fachRowid)
                    form = m_FaecherList->topLevelItem(i);
            MenueListboxPopup::zurueckAuf(m_FaecherList, form);
            return;
        }
    }
    // An empty selection gets this far only with an unchanged form, as the check above returns
    // otherwise; clearing loses no input.
    if (!erste) {
        ClearFach();
        return;
    }
    FachDaten::Fach f;
    const Ergebnis r = FachDaten::lade(rowid, f);
    if (r.fehlgeschlagen()) {
        // The form shows no subject: a save would store the typed one as a new subject.
        ClearFach();
        // The order counts: ClearFach() empties this mark and unlocks the fields, so mark and lock
        // must follow it. The name is kept for the message of a later save attempt.
        m_fachLesefehler = erste->text(1);
        for (QLineEdit* f : {m_FachKuerzel, m_FachName})
            f->setReadOnly(true);
        m_FachSpeichern->setEnabled(false);
        Lesefehler::melden(QStringLiteral("Das Fach ") + m_fachLesefehler, r);
        return;
    }
    // The row has gone since the list was read: the form stays as it was.
    if (!r.erledigt())
        return;
    // Lifts the lock a failed read may have left. Setting m_fachRowid afterwards turns the next
    // save from an insert into an update of this row.
    ClearFach();
    m_fachRowid = f.rowid;
    m_fachName = f.name;
    m_FachNummer->setText(QString::number(f.nummer));
    m_FachKuerzel->setText(f.kuerzel);
    m_FachName->setText(f.name);
    m_fachStand.merken();
    m_FachSpeichern->setEnabled(true);
}

void LeFaKlaKu::FachNeu_Action()
{
    if (m_fachStand.geaendert() && !ui::weiterOhneSichern(this))
        return;
    ClearFach();
    m_FachKuerzel->setFocus();
    // A failed read may have disabled the button; a new subject does not depend on that read.
    m_FachSpeichern->setEnabled(true);
}

void LeFaKlaKu::FachSpeichern_Action()
{
    if (!m_fachLesefehler.isEmpty()) {
        Dialogs::message(Lesefehler::text(QStringLiteral("Das Fach ") + m_fachLesefehler),
                         QStringLiteral("Es wurde nichts gespeichert."));
        return;
    }
    // The stored name, while the field shows it unchanged, is written back whole.
    namespace T = ui::Textfeld;
    // With rowid 0 there is no stored name, so the field's text is taken and checked as new even
    // when it equals the empty m_fachName.
    const bool gespeichert = m_fachRowid != 0 && T::unveraendert(m_FachName, m_fachName);
    const QString name = gespeichert ? m_fachName : m_FachName->text();
    if (!T::laengenPruefen({{QStringLiteral("Fachname"), name, gespeichert, T::kName}}))
        return;
    FachDaten::Fach f;
    // The code goes in as typed, because speichere() checks it itself. On failure the form keeps
    // its input, and the user can correct it and save again.
    const Ergebnis r = FachDaten::speichere(m_fachRowid, m_FachKuerzel->text(), name, f);
    if (r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return;
    }
    m_fachName = f.name;
    richtext::Rechtschreibung::instanz().klassenwoerterLesen();
    FachlistUpdate();
    // The saved subject stays in the form with its number: the next save edits it.
    m_fachRowid = f.rowid;
    m_FachNummer->setText(QString::number(f.nummer));
    m_fachStand.merken();
    // The blocker in FachlistUpdate() ended with that method. Without a new one, choosing the row
    // would run FaecherList_Change() and read the subject just saved once more.
    const QSignalBlocker still(m_FaecherList);
    // The list was rebuilt, so earlier items no longer exist, and a changed name may have moved
    // the subject; its rowid finds the new row.
    for (int i = 0; i < m_FaecherList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_FaecherList->topLevelItem(i);
        if (item->data(0, kRowid).toLongLong() == f.rowid) {
            m_FaecherList->setCurrentItem(item);
            m_FaecherList->scrollToItem(item);
        }
    }
}

void LeFaKlaKu::Fachimport_Action()
{
    // The import empties the form.
    if (m_fachStand.geaendert() && !ui::weiterOhneSichern(this))
        return;
    const Ergebnis r = FachDaten::Fachimport();
    if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
    // Success, failure and a cancelled chooser all continue here. The rebuilt list has no
    // selection, and the emptied form matches that.
    richtext::Rechtschreibung::instanz().klassenwoerterLesen();
    FachlistUpdate();
    ClearFach();
}

void LeFaKlaKu::Ausgang11_Action()
{
    close();
}

// One question covers both tabs, and it is asked only when at least one of them has unsaved input.
// Nothing is saved here: true means there is none or the user gives it up. The parameter has no
// influence.
bool LeFaKlaKu::eingabenAbschliessen(bool)
{
    return (!m_klasseStand.geaendert() && !m_fachStand.geaendert()) || ui::weiterOhneSichern(this);
}

void LeFaKlaKu::closeEvent(QCloseEvent* e)
{
    // The exit button gets here as well, through close(). Ignoring the event is what keeps the
    // window open in Qt.
    if (!darfSchliessen()) {
        e->ignore();
        return;
    }
    SingleWindow::closeEvent(e);
}
