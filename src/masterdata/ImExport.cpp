/*
 * Builds the data update window and turns its ticks and the chosen half-year into one
 * DatenUpdate::ausfuehren() run. The constructor creates the controls, then fills the popup, then
 * places the window; the popup can only be filled once it exists. A click on Kursexport112 leads
 * to UpdateDerDaten(), which lends ausfuehren() a callback for closing the pupil windows and shows
 * the message that comes back. m_vorwahl ties the popup to globalsModule: it holds the index last
 * preselected from there.
 */
#include "masterdata/ImExport.h"

#include "controls/AutoButton.h"
#include "masterdata/DatenUpdate.h"
#include "masterdata/Fensterlage.h"
#include "richtext/Rechtschreibung.h"
#include "shared/Bilder.h"
#include "shared/Dialogs.h"
#include "shared/globalsModule.h"
#include "ui/Eingabefenster.h"
#include "ui/Factories.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

ImExport::ImExport() : SingleWindow(QStringLiteral("ImExport"), QStringLiteral("Drucken"))
{
    CreateControls();
    KlasseStufe11_Open();
    Fensterlage::platziere(this);
}

ImExport::~ImExport() = default;

void ImExport::CreateControls()
{
    using ui::B, ui::R;
    QWidget* c = ui::content(this, QSize(683, 354), true);
    ui::installMenuBar(this);
    auto* plan = new ui::Placement(c, c->size());
    const QColor blau(0x05, 0x11, 0xFF);
    // The index is both the end of the object name and the key st() finds the label by. A wrapped
    // caption grows downwards only; its top left corner and width stay.
    auto beschriftung = [&](int index, const QString& text, const QRect& r, const ui::Look& look) {
        QLabel* l = plan->place(ui::label(c, QStringLiteral("st%1").arg(index), text, look), r);
        // Captions of several lines get the room their text needs.
        if (look.wrap)
            if (const int h = l->heightForWidth(r.width()); h > r.height())
                plan->move(l, QRect(r.topLeft(), QSize(r.width(), h)));
        m_st.insert(index, l);
        return l;
    };

    // Created before the controls that lie over it: Qt stacks later siblings on top, and the tab
    // page itself stays empty.
    m_TabPanel1 = plan->place(new QTabWidget(c), 20, 0, 576, 325);
    m_TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    m_TabPanel1->addTab(new QWidget, QStringLiteral("Import"));

    beschriftung(35, QStringLiteral("Datenübernahme aus einer Klassenbemerkungsdatenbank mit neueren Daten:"),
                 {125, 41, 383, 39},
                 {.colour = blau, .align = Qt::AlignHCenter | Qt::AlignTop, .wrap = true, .underline = true});
    m_Kursexport112 = plan->place(ui::button(c, QStringLiteral("Kursexport112"), QStringLiteral("Update der Daten")),
                                  68, 92, 239, 20);
    connect(m_Kursexport112, &QPushButton::clicked, this, &ImExport::Kursexport112_Action);
    beschriftung(
        42, QStringLiteral("\nDie ausgewählten Daten werden beim Import ersetzt!"), {359, 92, 205, 63},
        {.bold = true, .colour = QColor(0xFF, 0x00, 0x00), .align = Qt::AlignHCenter | Qt::AlignTop, .wrap = true});
    beschriftung(38, QStringLiteral("für:"), {108, 129, 46, 20}, {.colour = blau, .align = Qt::AlignCenter});
    m_KlasseStufe11 = plan->place(new QComboBox(c), 159, 129, 79, 20);
    m_KlasseStufe11->setObjectName(QStringLiteral("KlasseStufe11"));
    beschriftung(36, QStringLiteral("Ersetzt werden sollen:"), {80, 165, 181, 20},
                 {.colour = blau, .align = Qt::AlignLeft | Qt::AlignVCenter});
    beschriftung(39,
                 QStringLiteral("Bei 'Update der Daten' ist die Datenbank mit den zu übernehmenden Daten auszuwählen."),
                 {359, 167, 191, 69},
                 {.colour = QColor(0x91, 0x04, 0x01), .align = Qt::AlignHCenter | Qt::AlignTop, .wrap = true});
    // The order fixes what each m_ImpCheck index means: UpdateDerDaten() reads 0 to 3 as these
    // four groups, so a row moved here must move there too.
    const struct {
        const char* text;
        QRect r;
    } haken[4] = {{"Versäumnisse", {80, 191, 253, 20}},
                  {"Zeugnisbemerkungen", {80, 218, 253, 20}},
                  {"fachübergr. Kompetenzen", {80, 247, 239, 20}},
                  {"Schülerdaten", {80, 275, 237, 20}}};
    for (int i = 0; i < 4; ++i)
        m_ImpCheck[i] = plan->place(
            ui::checkBox(c, QStringLiteral("ImpCheck%1").arg(i), QString::fromUtf8(haken[i].text)), haken[i].r);

    m_Ausgang11 = plan->place(ui::iconButton(c, QStringLiteral("Ausgang11"), Bilder::Exit1()), 634, 312, 29, 22, R | B);
    connect(m_Ausgang11, &AutoButton::Action, this, &ImExport::Ausgang11_Action);
}

void ImExport::KlasseStufe11_Open()
{
    // The index from vorwahl() is applied to the list from halbjahre(), so the two must agree on
    // the order of the half-years.
    m_KlasseStufe11->addItems(DatenUpdate::halbjahre(globalsModule::Kls));
    m_vorwahl = DatenUpdate::vorwahl(globalsModule::KlStufe, globalsModule::Hj);
    m_KlasseStufe11->setCurrentIndex(m_vorwahl);
}

void ImExport::halbjahrNachfuehren()
{
    // Compared with the index last preselected, not with the popup's current one, so a half-year
    // picked by hand survives activations. With 2 preselected and 0 picked, nothing happens while
    // vorwahl() still gives 2; once it gives 3, the popup goes to 3.
    const int jetzt = DatenUpdate::vorwahl(globalsModule::KlStufe, globalsModule::Hj);
    if (jetzt == m_vorwahl)
        return;
    m_vorwahl = jetzt;
    m_KlasseStufe11->setCurrentIndex(jetzt);
}

bool ImExport::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        halbjahrNachfuehren();
    return SingleWindow::event(e);
}

void ImExport::Kursexport112_Action()
{
    UpdateDerDaten();
}

void ImExport::UpdateDerDaten()
{
    DatenUpdate::Auswahl a;
    a.versaeumnisse = m_ImpCheck[0]->isChecked();
    a.bemerkungen = m_ImpCheck[1]->isChecked();
    a.kompetenzen = m_ImpCheck[2]->isChecked();
    a.schuelerdaten = m_ImpCheck[3]->isChecked();
    // What this window says after other windows' questions is titled with
    // its own name, not theirs.
    const Dialogs::FragendesFenster fragt(this);
    // One run at a time: the dialogs of a run let events through.
    const QPointer<QPushButton> knopf = m_Kursexport112;
    knopf->setEnabled(false);
    // Once the source passed its checks: the windows showing what the run
    // changes (every one when it may renumber, rename or remove pupils) are
    // asked about their input; "Zurück" there cancels the update. No window
    // gives its input up for a source that is then refused.
    const auto fensterSchliessen = [this](const QStringList& tabellen) {
        // No tables means no window has to close, so the run goes on without a question.
        if (tabellen.isEmpty() || ui::schuelerfensterSchliessen(this, tabellen))
            return true;
        Dialogs::message(ui::schuelerfensterOffen(QStringLiteral("Es wurde nichts übernommen.")));
        return false;
    };
    // Ticks and half-year are read before the run starts, so changing them while its dialogs are
    // open does not affect it.
    const QString meldung = DatenUpdate::ausfuehren(a, m_KlasseStufe11->currentText(), fensterSchliessen).meldung();
    if (!meldung.isEmpty())
        Dialogs::message(meldung);
    // The class's names for the spell checker; the windows with pupil lists
    // were closed before and read the pupils afresh when opened again.
    if (a.schuelerdaten)
        richtext::Rechtschreibung::instanz().klassenwoerterLesen();
    // Null when the window was destroyed during the run: the guarded pointer notices that, a plain
    // one would dangle.
    if (knopf)
        knopf->setEnabled(true);
}

void ImExport::Ausgang11_Action()
{
    close();
}
