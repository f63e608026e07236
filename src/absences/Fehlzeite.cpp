#include "absences/Fehlzeite.h"

#include "absences/FehlzeitenDruck.h"
#include "absences/FehlzeitenImport.h"
#include "absences/FehlzeitenListe.h"
#include "controls/AutoButton.h"
#include "controls/BildFeld.h"
#include "controls/ListBoxHeader.h"
#include "controls/Zeilenhoehe.h"
#include "printing/RandFelder.h"
#include "shared/Backup.h"
#include "shared/Bilder.h"
#include "shared/Dialogs.h"
#include "shared/Ersetzfrage.h"
#include "shared/Lesefehler.h"
#include "shared/NurLesen.h"
#include "shared/Programmtexte.h"
#include "shared/Zeilenschueler.h"
#include "shared/globalsModule.h"
#include "ui/Factories.h"
#include "ui/ListControls.h"
#include "ui/MenuLeiste.h"
#include "ui/Placement.h"
#include "ui/Preview1.h"
#include "ui/WindowHelpers.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>

namespace {
constexpr int kBreite = 684;
constexpr int kHoehe = 550;
const QColor kGruen(0x00, 0x80, 0x40);
const QColor kRot(0xD2, 0x06, 0x0B);
const QColor kHellrot(0xFF, 0x00, 0x00);
const QColor kBlau(0x05, 0x11, 0xFF);

QLabel* beschriftung(QWidget* parent, int i, const QString& text, int pixels, bool fett, const QColor& farbe,
                     Qt::Alignment ausrichtung, bool umbruch)
{
    return ui::label(parent, QStringLiteral("St%1").arg(i), text,
                     {.pixels = pixels, .bold = fett, .colour = farbe, .align = ausrichtung, .wrap = umbruch});
}

// A bevel button showing a picture.
QToolButton* knopf(QWidget* parent, const char* name, const QPixmap* bild, QSize groesse)
{
    QToolButton* b = ui::toolButton(parent, QLatin1String(name), bild ? QIcon(*bild) : QIcon());
    b->setAutoRaise(false);
    b->setIconSize(groesse - QSize(6, 6));
    return b;
}
} // namespace

Fehlzeite::Fehlzeite() : SingleWindow(QStringLiteral("Fehlzeite"), QStringLiteral("Fehlzeiten (Summen)"))
{
    CreateControls();
}

Fehlzeite::~Fehlzeite()
{
    // The lists' children go after this part of the window: an open editor
    // closing then must not reach it.
    m_Listb->disconnect(this);
    m_KlassList->disconnect(this);
}

void Fehlzeite::opened()
{
    // The controls' open handlers, then the window's own.
    KlassList_Open();
    Listb_Open();
    Event_Open();
}

void Fehlzeite::CreateControls()
{
    using ui::B, ui::L, ui::R, ui::T;
    QWidget* c = ui::content(this, QSize(kBreite, kHoehe), false);
    ui::installMenuBar(this);
    m_place = new ui::Placement(c, QSize(kBreite, kHoehe));
    ui::Placement& p = *m_place;
    const auto mitte = Qt::AlignHCenter | Qt::AlignTop;

    m_KlassList = p.place(new QTreeWidget(c), 20, 14, 82, 348, L | T | B);
    m_KlassList->setObjectName(QStringLiteral("KlassList"));
    MenueListboxPopup::rueckfragend(m_KlassList);
    m_KlassList->setColumnCount(1);
    m_KlassList->setHeaderLabels({QStringLiteral("Klassen")});
    m_KlassList->setRootIsDecorated(false);
    m_KlassList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_KlassList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_KlassList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zeilenNachSchrift(m_KlassList);
    connect(m_KlassList, &QTreeWidget::itemSelectionChanged, this, &Fehlzeite::KlassList_Change);
    // A class whose list could not be read is read again when it is chosen again.
    MenueListboxPopup::beiErneuterWahl(m_KlassList, [this](QTreeWidgetItem*) {
        if (m_lesefehler)
            KlassList_Change();
    });

    m_Speichern = p.place(knopf(c, "Speichern", Bilder::DataIn(), {30, 30}), 540, 490, 30, 30, R | B);
    m_Speichern->setToolTip(QString());
    connect(m_Speichern, &QToolButton::clicked, this, &Fehlzeite::Speichern_Action);
    m_Ausgang1 = p.place(knopf(c, "Ausgang1", Bilder::ausgang(), {32, 26}), 622, 492, 32, 26, R | B);
    connect(m_Ausgang1, &QToolButton::clicked, this, &Fehlzeite::Ausgang1_Action);
    m_St[11] = p.place(beschriftung(c, 11, QStringLiteral("Ausgang"), 11, false, Qt::black, mitte, false), 614, 520, 50,
                       17, R | B);
    m_St[10] = p.place(beschriftung(c, 10, QStringLiteral("Vor dem Drucken müssen die Daten gesichert sein."), 11,
                                    false, Qt::black, mitte, true),
                       9, 408, 104, 48, L | B);

    m_rand = new RandFelder(c, QStringLiteral("Rand oben"), QStringLiteral("links"), Qt::AlignLeft | Qt::AlignTop);
    p.place(m_rand->links(), 54, 488, 41, 22, L | B);
    // Captions a few pixels wider to the left than laid out: the wider fonts need them.
    m_St[8] = p.place(m_rand->linksText(), 19, 490, 32, 20, L | B);
    p.place(m_rand->oben(), 54, 460, 42, 22, L | B);
    m_St[7] = p.place(m_rand->obenText(), 19, 459, 35, 31, L | B);

    m_AutoButton2 = p.place(ui::iconButton(c, QStringLiteral("AutoButton2"), Bilder::Print()), 63, 371, 30, 27, L | B);
    connect(m_AutoButton2, &AutoButton::Action, this, &Fehlzeite::AutoButton2_Action);
    m_AutoButton3 =
        p.place(ui::iconButton(c, QStringLiteral("AutoButton3"), Bilder::Screen1()), 31, 371, 28, 25, L | B);
    connect(m_AutoButton3, &AutoButton::Action, this, &Fehlzeite::AutoButton3_Action);

    m_Rectangle1 =
        p.place(ui::filled(c, QStringLiteral("Rectangle1"), QColor(0xFF, 0xFF, 0x88)), 322, 470, 181, 70, R | B);
    m_Rectangle1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_Rectangle1->setLineWidth(1);
    m_St[9] = p.place(beschriftung(c, 9,
                                   QStringLiteral("Die Eingabe der Fehlzeiten-\nsummen hier nur, wenn die Fehlzeiten "
                                                  "nicht über die Kurslisten erfasst werden."),
                                   11, true, kRot, mitte, true),
                      // A few pixels more than laid out, inside the frame: the wider fonts need them.
                      325, 472, 176, 66, R | B);

    m_Import = p.place(knopf(c, "Import", Bilder::txtin(), {36, 37}), 137, 473, 36, 37, R | B);
    connect(m_Import, &QToolButton::clicked, this, &Fehlzeite::Import_Action);
    m_St[14] = p.place(beschriftung(c, 14, QStringLiteral("Fehlz. laden"), 10, false, kBlau, mitte, false), 116, 517,
                       73, 17, R | B);
    m_InfoKomp = p.place(ui::picture(c, QStringLiteral("InfoKomp"), Bilder::InfominiRot2()), 189, 474, 20, 20, R | B);
    connect(m_InfoKomp, &BildFeld::MouseDown, this, &Fehlzeite::InfoKomp_MouseDown);
    m_PushButton1 = p.place(knopf(c, "PushButton1", Bilder::OrdnerBank(), {42, 43}), 225, 470, 42, 43, R | B);
    m_PushButton1->setToolTip(QStringLiteral("Bitte das Halbjahr angeben: nur 1., nur 2. oder Jahresnoten = alle"));
    connect(m_PushButton1, &QToolButton::clicked, this, &Fehlzeite::PushButton1_Action);
    m_St[13] = p.place(beschriftung(c, 13, QStringLiteral("alle Klassen"), 10, false, kBlau, mitte, false), 208, 517,
                       73, 17, R | B);
    // The two captions below the buttons a few pixels lower and the note
    // between the buttons no higher than its two lines, so that no text runs
    // into another caption's place.
    m_St[12] = p.place(beschriftung(c, 12, QStringLiteral("aus Text-\ndateien"), 8, false, kHellrot, mitte, true), 170,
                       495, 58, 21, R | B);

    // The strip places itself over the list whenever it is attached.
    m_ListBoxHeader1 = new ListBoxHeader(c);
    m_ListBoxHeader1->setObjectName(QStringLiteral("ListBoxHeader1"));
    m_ListBoxHeader1->setGeometry(115, 14, 548, 32);
    m_Listb = p.place(new FehlzeitenListe(c), 114, 40, 549, 418, L | T | R | B);
    m_Listb->setObjectName(QStringLiteral("Listb"));
    m_ListBoxHeader1->raise();
    connect(m_Listb, &FehlzeitenListe::CellLostFocus, this, &Fehlzeite::Listb_CellLostFocus);
    connect(m_Listb, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!m_laedt && it->column() >= 3)
            m_geaendert = true;
    });
    m_St[16] = p.place(beschriftung(c, 16, QStringLiteral("sichern"), 11, false, kHellrot, mitte, false), 532, 521, 50,
                       17, R | B);
    // Tab as one reads (the list is made last so that the strip lies over it):
    // the two lists, the margins and the print buttons they are for, then the
    // buttons below the list from left to right.
    ui::tabFolge({m_KlassList, m_Listb, m_rand->oben(), m_rand->links(), m_AutoButton3, m_AutoButton2, m_Import,
                  m_InfoKomp, m_PushButton1, m_Speichern, m_Ausgang1});
    druckKnoepfe();
}

QLineEdit* Fehlzeite::RandLinks2() const
{
    return m_rand->links();
}

QLineEdit* Fehlzeite::RandOben2() const
{
    return m_rand->oben();
}

void Fehlzeite::Listb_Open()
{
    m_ListBoxHeader1->Attach_to_Listbox(m_Listb);
    for (const char* h : {" ", "Name", " ", "Tage", "unentsch.", "Stunden", "unentsch."})
        m_ListBoxHeader1->Add_Header(QString::fromUtf8(h));
}

void Fehlzeite::Event_Open()
{
    m_rand->zeigen();
    DateiverwaltungUa::WindowToCenter(this);
}

void Fehlzeite::resizeEvent(QResizeEvent* e)
{
    SingleWindow::resizeEvent(e);
    if (m_ListBoxHeader1)
        m_ListBoxHeader1->Attach_to_Listbox(m_Listb);
}

// ---- Classes and loading

void Fehlzeite::KlassList_Open()
{
    m_KlassList->clear();
    QStringList klassen;
    if (const Ergebnis e = Fehlzeiten::klassen(globalsModule::SekIDB, globalsModule::Jhrg, klassen); e.fehlgeschlagen())
        Lesefehler::melden(QStringLiteral("Die Klassenliste des Jahrgangs ") + globalsModule::Jhrg, e);
    for (const QString& name : klassen)
        m_KlassList->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
}

void Fehlzeite::KlassList_Change()
{
    const auto sel = m_KlassList->selectedItems();
    if (sel.isEmpty())
        return;
    const QString gewaehlt = sel.first()->text(0);
    m_Listb->schliesseEditor();
    if (m_geaendert && !ui::weiterOhneSichern(this)) {
        // Back to the shown class, with its input.
        QTreeWidgetItem* gezeigt = nullptr;
        for (int i = 0; i < m_KlassList->topLevelItemCount(); ++i)
            if (m_KlassList->topLevelItem(i)->text(0) == m_klass)
                gezeigt = m_KlassList->topLevelItem(i);
        MenueListboxPopup::zurueckAuf(m_KlassList, gezeigt);
        return;
    }
    m_klass = gewaehlt;
    SchEintrag();
    m_ListBoxHeader1->Attach_to_Listbox(m_Listb);
}

void Fehlzeite::SchEintrag()
{
    m_laedt = true;
    m_Listb->setRowCount(0);
    m_schnu.clear();
    m_geladen.clear();
    m_schueler.clear();
    QList<Fehlzeiten::Zeile> z;
    const Ergebnis e = Fehlzeiten::lade(globalsModule::Jhrg, m_klass, globalsModule::stufe, z);
    m_Listb->setRowCount(int(z.size()));
    for (int i = 0; i < z.size(); ++i) {
        m_schnu << z[i].schNummer;
        m_geladen << z[i].werte;
        m_schueler << z[i].schueler;
        m_Listb->setItem(i, 0, new QTableWidgetItem(QString::number(z[i].schNummer)));
        m_Listb->setItem(i, 1, new QTableWidgetItem(z[i].name));
        m_Listb->setItem(i, 2, new QTableWidgetItem);
        for (int k = 0; k < 4; ++k) {
            auto* it = new QTableWidgetItem(z[i].summen[k]);
            it->setTextAlignment(Qt::AlignCenter);
            m_Listb->setItem(i, 3 + k, it);
        }
    }
    m_KGroesse = int(z.size());
    m_geaendert = false;
    m_laedt = false;
    m_lesefehler = e.fehlgeschlagen();
    druckKnoepfe();
    if (m_lesefehler)
        Lesefehler::melden(QStringLiteral("Die Fehlzeitenliste der Klasse ") + m_klass, e);
}

QList<Fehlzeiten::Summen> Fehlzeite::zellen() const
{
    QList<Fehlzeiten::Summen> r;
    for (int i = 0; i < m_Listb->rowCount(); ++i) {
        Fehlzeiten::Summen s;
        for (int k = 0; k < 4; ++k)
            if (const QTableWidgetItem* it = m_Listb->item(i, 3 + k))
                s[k] = it->text();
        r << s;
    }
    return r;
}

// ---- Editing

void Fehlzeite::Listb_CellLostFocus(int row, int column)
{
    QTableWidgetItem* it = m_Listb->item(row, column);
    // Nothing typed: a stored value that is no count stays as it stands, for
    // the save to name, rather than turn into the digits it holds.
    if (!it || it->text().isEmpty() || it->text() == m_Listb->textVorDerEingabe())
        return;
    QString text = it->text();
    // Absence is counted in whole days and hours: "3.5" or "1,5" is no count
    // whose digits could stand for it. The cell keeps what it held.
    static const QRegularExpression bruch(QStringLiteral("^\\s*[-+]?\\d*[.,]\\d+\\s*$"));
    if (bruch.match(text).hasMatch()) {
        Dialogs::message(
            QStringLiteral("Ungültige Eingabe"),
            QStringLiteral("„%1“ ist keine ganze Zahl. Fehlzeiten werden in ganzen %2 gezählt.")
                .arg(text.trimmed(), column - 3 < 2 ? QStringLiteral("Tagen") : QStringLiteral("Stunden")));
        it->setText(m_Listb->textVorDerEingabe());
        return;
    }
    const bool nurZiffern = globalsModule::korrekteZahlBoolean(text);
    const int k = column - 3;
    if (!Fehlzeiten::wert(text, k)) {
        // Digits, but more than a half-year holds: the cell keeps what it held.
        Dialogs::message(QStringLiteral("Ungültige Eingabe"),
                         QStringLiteral("Ein Halbjahr hat höchstens %1 %2.")
                             .arg(Fehlzeiten::hoechstens(k))
                             .arg(k < 2 ? QStringLiteral("Tage") : QStringLiteral("Stunden")));
        it->setText(m_Listb->textVorDerEingabe());
        return;
    }
    // Other characters than digits are dropped; the message says which
    // text was typed and what the cell keeps of it.
    if (!nurZiffern)
        Dialogs::message(QStringLiteral("Ungültige Eingabe"),
                         QStringLiteral("„%1“ ist keine Anzahl: Fehlzeiten werden nur mit Ziffern geschrieben. %2")
                             .arg(it->text(), text.isEmpty() ? QStringLiteral("Die Zelle ist nun leer.")
                                                             : QStringLiteral("Übrig bleibt „%1“.").arg(text)));
    it->setText(text);
}

// ---- Saving and leaving

void Fehlzeite::Speichern_Action()
{
    m_Listb->schliesseEditor();
    sichern();
}

bool Fehlzeite::sichern()
{
    if (m_lesefehler) {
        Dialogs::message(Lesefehler::text(QStringLiteral("Die Fehlzeitenliste der Klasse ") + m_klass),
                         QStringLiteral("Es wurde nichts gespeichert."));
        return false;
    }
    if (m_schnu.isEmpty())
        return false;
    // A row whose number names another child now is not saved for that child.
    QSet<int> fremd;
    QString nichtGespeichert;
    if (const Ergebnis r = Zeilenschueler::pruefe(globalsModule::SekIDB, m_schueler, fremd, nichtGespeichert);
        r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return false;
    }
    const QList<Fehlzeiten::Summen> z = zellen();
    const Fremdaenderung::Ausgang e =
        Fehlzeiten::speichere(globalsModule::SekIDB, globalsModule::stufe, m_schnu, z, m_geladen, fremd);
    // The list keeps its input for another try, also when the other program's totals were kept.
    if (e.ergebnis.fehlgeschlagen())
        Dialogs::message(e.ergebnis.grund());
    if (!e.gespeichert())
        return false;
    // What was typed for a row not saved stays unsaved.
    m_geaendert = std::any_of(fremd.cbegin(), fremd.cend(), [&](int i) {
        return Fehlzeiten::werte(z.value(i)) != m_geladen.value(i).value_or(Fehlzeiten::Werte{});
    });
    if (!nichtGespeichert.isEmpty())
        Dialogs::message(nichtGespeichert);
    return true;
}

void Fehlzeite::Ausgang1_Action()
{
    close(); // the close asks, as the close box does, only after a change
}

bool Fehlzeite::eingabenAbschliessen(bool)
{
    m_Listb->schliesseEditor();
    return !m_geaendert || ui::weiterOhneSichern(this);
}

void Fehlzeite::closeEvent(QCloseEvent* e)
{
    if (!darfSchliessen()) {
        e->ignore();
        return;
    }
    e->accept();
    SingleWindow::closeEvent(e);
}

// ---- Imports

void Fehlzeite::Import_Action()
{
    m_Listb->schliesseEditor();
    const QString ordner = Dialogs::service().chooseFolder(
        QStringLiteral("Ordner mit den Fehlzeiten der Klasse wählen"), globalsModule::OrdnKlasse);
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return;
    const FehlzeitenImport::EinKlasse e = FehlzeitenImport::einKlasse(globalsModule::SekIDB, ordner, m_klass, m_schnu);
    // Totals the list shows, typed or stored, are replaced only after the question naming them.
    QStringList namen;
    for (int i = 0; i < m_Listb->rowCount(); ++i)
        namen << (m_Listb->item(i, 1) ? m_Listb->item(i, 1)->text() : QString());
    if (!Ersetzfrage::erlaubt(FehlzeitenImport::frageEinKlasse(windowTitle()),
                              FehlzeitenImport::ersetzt(e, zellen(), m_geladen, namen)))
        return;
    for (int i = 0; i < e.zeilen.size() && i < m_Listb->rowCount(); ++i) {
        if (!e.zeilen[i])
            continue;
        for (int k = 0; k < 4; ++k)
            m_Listb->item(i, 3 + k)->setText((*e.zeilen[i])[k]);
        m_geaendert = true;
    }
    if (e.ergebnis.fehlgeschlagen())
        Dialogs::message(e.ergebnis.grund());
    if (!e.unlesbar.isEmpty())
        Dialogs::message(FehlzeitenImport::unlesbarMeldung(e.unlesbar));
    if (!e.abgelehnt.isEmpty())
        Dialogs::message(globalsModule::DateinamenAbgelehnt(e.abgelehnt));
    if (e.ergebnis.erledigt() && !e.ohneDatei.isEmpty())
        Dialogs::message(FehlzeitenImport::ohneDateiMeldung(e.ohneDatei));
}

void Fehlzeite::PushButton1_Action()
{
    m_Listb->schliesseEditor();
    // The import reloads the shown class: unsaved input would be lost.
    if (m_geaendert && !ui::weiterOhneSichern(this))
        return;
    // Nothing could be stored: no folder question either.
    if (NurLesen::verweigert())
        return;
    const QString wurzel = Dialogs::service().chooseFolder(
        QStringLiteral("Verzeichnis mit den Zeugnisordnern der Klassen wählen"), globalsModule::OrdnKlasse);
    if (wurzel.isEmpty() || !QFileInfo(wurzel).isDir())
        return;
    FehlzImp(wurzel);
}

void Fehlzeite::FehlzImp(const QString& wurzel)
{
    FehlzeitenImport::AlleKlassen a = FehlzeitenImport::alleKlassenLesen(
        globalsModule::SekIDB, wurzel, globalsModule::Jhrg, globalsModule::Hj, globalsModule::stufe);
    if (a.ergebnis.erledigt() && !a.eintraege.isEmpty()) {
        // Stored totals are replaced only after the question naming them;
        // "Abbrechen" leaves everything as it was, without a backup copy.
        if (!Ersetzfrage::erlaubt(FehlzeitenImport::frageAlleKlassen(windowTitle(), globalsModule::stufe),
                                  FehlzeitenImport::ersetzt(a)))
            return;
        globalsModule::Sicherungskopie1();
        FehlzeitenImport::alleKlassenSchreiben(globalsModule::SekIDB, globalsModule::stufe, a);
    }
    if (a.ergebnis.erledigt() && a.schueler > 0 && !m_klass.isEmpty())
        SchEintrag();
    // One message at the end: what was taken over and what was passed over.
    Dialogs::message(FehlzeitenImport::abschluss(a));
}

QString Fehlzeite::infoText()
{
    return Programmtexte::infoFehlzeitenimport();
}

void Fehlzeite::InfoKomp_MouseDown()
{
    DateiverwaltungUa::textfenster1(QStringLiteral("Info Fehlzeitenimport"), infoText(), 700, 450, false);
}

// ---- Printing

void Fehlzeite::druckKnoepfe()
{
    // Without a chosen class there is nothing to print.
    const bool klasse = !m_klass.isEmpty();
    for (AutoButton* b : {m_AutoButton2, m_AutoButton3}) {
        b->setEnabled(klasse);
        b->paintIcon(); // the face follows
    }
}

bool Fehlzeite::vorDemDruck()
{
    return !m_geaendert || ui::vorDemDruckSichern(this, QStringLiteral("Fehlzeiten"), [this] { return sichern(); });
}

void Fehlzeite::Druck(bool vorschau)
{
    m_Listb->schliesseEditor();
    if (m_klass.isEmpty() || !vorDemDruck())
        return;
    FehlzeitenDruck::Uebersicht u;
    if (const Ergebnis e = FehlzeitenDruck::lade(globalsModule::SekIDB, m_schnu, globalsModule::stufe, u.zeilen);
        e.fehlgeschlagen()) {
        Dialogs::message(e.grund());
        return;
    }
    u.klasse = m_klass;
    u.hj = globalsModule::Hj;
    u.schuljahr = globalsModule::Schuljahr;
    FehlzeitenDruck::drucke(u, vorschau);
}
