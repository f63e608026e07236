// Every control that empties, replaces or overwrites text, reached by keys
// as a teacher tabbing to a field reaches it: what it took comes back with
// Ctrl+Z, or its question keeps everything on Enter. One table for the
// windows; a window's destructive controls are added as rows.
#include "ProgrammFixture.h"
#include "support/Bemerkungstabelle.h"
#include "support/Tabgang.h"
#include "support/Testdateien.h"
#include "support/Zerstoerend.h"

#include "absences/Fehlzeite.h"
#include "absences/FehlzeitenImport.h"
#include "absences/FehlzeitenListe.h"
#include "competence/KompetenzImport.h"
#include "competence/Kompetenzen.h"
#include "competence/Kompetenzen1.h"
#include "competence/Kompetnz.h"
#include "masterdata/Schuelerdaten.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "remarks/BemerkungenDaten.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/PupilLists.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {
constexpr int kAlbers = 1;

QString datei(const QString& pfad)
{
    QString text;
    TextCodec::readFile(pfad, TextEncoding::Utf8, text);
    return text;
}

QString vorlage(const QString& name)
{
    return QDir(DateiverwaltungUa::OrdnVorlagen).filePath(name);
}

// The remarks window on Albers, the focus in the list.
Bemerkungen* bemerkungen()
{
    Bemerkungen* w = Bemerkungen::get();
    w->show();
    QTreeWidget* l = w->SchuelerList();
    l->setCurrentItem(l->topLevelItem(w->zeileVon(kAlbers)));
    l->setFocus();
    return w;
}

// The sections shown and stored.
QString bemerkungStand(int feld)
{
    const auto z = BemDaten::lesen(kAlbers, globalsModule::stufe).zeile;
    return Bemerkungen::get()->outputfield(feld)->toPlainText() + QStringLiteral("|") +
           (z ? (*z)[feld] : QStringLiteral("<keine Zeile>"));
}

// Tab to the field and type in it, as a teacher does.
QWidget* getippt(QWidget* w, const QString& feld, const QString& text)
{
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w) || !tabBis(feld))
        return nullptr;
    tippe(text);
    return w;
}

ZerstoerendesElement feldLoeschen(const char* fall, int feld, const char* knopf)
{
    const QString name = QStringLiteral("outputfield%1").arg(feld);
    return {fall, [name] { return getippt(bemerkungen(), name, QStringLiteral("Sehr gut")); },
            name, QLatin1String(knopf),
            name, [feld] { return bemerkungStand(feld); }};
}

ZerstoerendesElement texteSichern(const char* fall, const QString& bibliothek, int feld, const char* davor,
                                  const char* knopf)
{
    return {fall,
            [=] {
                TextCodec::writeFile(vorlage(bibliothek), QStringLiteral("(1:Sport)Spielt Fußball.\n(2:Chor)Singt.\n"),
                                     TextEncoding::Utf8);
                Bemerkungen* w = bemerkungen();
                // The library as it is now, its block 1 chosen.
                (feld == 0 ? w->Import_Action() : w->Import1_Action());
                QComboBox* box = feld == 0 ? w->ComboNeig() : w->ComboLeist();
                box->setCurrentIndex(0);
                return getippt(w, QStringLiteral("outputfield%1").arg(feld), QStringLiteral("Eigener Text"));
            },
            QLatin1String(davor),
            QLatin1String(knopf),
            QString(),
            [bibliothek] { return datei(vorlage(bibliothek)); }};
}

// An insertion into many pupils' remarks, Ctrl+A in the list first: what
// vorbereiten sets up gets the answers (Enter on the question, a file, a
// folder), and Ctrl+Z in the first field takes it back for every pupil, each
// row as it was in the class file.
ZerstoerendesElement einfuegen(const char* fall, const char* davor, const char* knopf, const QStringList& antworten,
                               std::function<void(Bemerkungen*)> vorbereiten)
{
    ZerstoerendesElement e{fall,
                           [=]() -> QWidget* {
                               Bemerkungen* w = bemerkungen();
                               QApplication::setActiveWindow(w);
                               if (!QTest::qWaitForWindowActive(w))
                                   return nullptr;
                               taste(Qt::Key_A, Qt::ControlModifier);
                               taste(Qt::Key_Control);
                               vorbereiten(w);
                               return w;
                           },
                           QLatin1String(davor),
                           QLatin1String(knopf),
                           QStringLiteral("outputfield0"),
                           [] { return Bemerkungstabelle::zeilen().join(QLatin1Char('\n')); }};
    e.antworten = antworten;
    return e;
}

// A block of the library ("Neigung.txt" or "Leistung.txt") chosen.
std::function<void(Bemerkungen*)> block(int feld)
{
    return [feld](Bemerkungen* w) {
        TextCodec::writeFile(vorlage(feld == 0 ? QStringLiteral("Neigung.txt") : QStringLiteral("Leistung.txt")),
                             QStringLiteral("(1:Sport-AG)XYZ spielt in der Sport-AG.\n"), TextEncoding::Utf8);
        (feld == 0 ? w->Import_Action() : w->Import1_Action());
        (feld == 0 ? w->ComboNeig() : w->ComboLeist())->setCurrentIndex(0);
    };
}

// The sections as the view shown holds them, and as stored.
QString gezeigtUndGespeichert()
{
    BemText::Abschnitte a;
    const QString gezeigt = Bemerkungen::get()->abschnitte(a) ? a.s1 + QLatin1Char('|') + a.s2 + QLatin1Char('|') + a.s3
                                                              : QStringLiteral("<nicht teilbar>");
    const auto z = BemDaten::lesen(kAlbers, globalsModule::stufe).zeile;
    return gezeigt + QStringLiteral("||") +
           (z ? z->s1 + QLatin1Char('|') + z->s2 + QLatin1Char('|') + z->s3 : QString());
}

// Keys to the other page of the remarks window and (zurueck) back again.
std::function<void()> seite(Qt::Key hin, bool zurueck)
{
    return [=] {
        if (!tabBis(QStringLiteral("TabPanel1")))
            ADD_FAILURE() << "Tab does not reach the tab panel";
        taste(hin);
        if (zurueck)
            taste(hin == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right);
    };
}

// "Feld löschen" on field 2, then another view, then Ctrl+Z in feld.
ZerstoerendesElement feld2Loeschen(const char* fall, std::function<void()> zwischendurch, const char* feld)
{
    ZerstoerendesElement e = feldLoeschen(fall, 1, "Loesch1");
    e.stand = gezeigtUndGespeichert;
    e.zwischendurch = std::move(zwischendurch);
    e.feld = QLatin1String(feld);
    return e;
}

// "Alle ersetzen" in the text view (a word of section 2 only), then another
// view, then Ctrl+Z in feld.
ZerstoerendesElement ersetzen(const char* fall, std::function<void()> zwischendurch, const char* feld)
{
    return {fall,
            [] {
                Bemerkungen* w = bemerkungen();
                QWidget* f = getippt(w, QStringLiteral("outputfield1"), QStringLiteral("Qwz "));
                if (!f)
                    return f;
                w->TabPanel1()->setCurrentIndex(1);
                f = getippt(w, QStringLiteral("SearchText"), QStringLiteral("qwz"));
                return f ? getippt(w, QStringLiteral("ReplaceText"), QStringLiteral("Xy")) : nullptr;
            },
            QStringLiteral("ReplaceText"),
            QStringLiteral("ReplaceButton"),
            QLatin1String(feld),
            gezeigtUndGespeichert,
            {},
            std::move(zwischendurch)};
}

BemerkungBausteine* bausteine()
{
    BemerkungBausteine* w = BemerkungBausteine::get();
    w->show();
    return w;
}

QString bausteinText()
{
    return BemerkungBausteine::get()->Gesamttext()->toPlainText();
}
} // namespace

namespace {
const QString kDemo = QStringLiteral(KALV_PROGRAM_DIR "/DemoKlasse");
const QString kKurse = kDemo + QStringLiteral("/Kompetenzen Kurse");
constexpr int kBecker = 2;
constexpr int kDemir = 5;
constexpr int kFischer = 6;

Database& db()
{
    return globalsModule::SekIDB;
}

bool sql(const QString& text, const SqlParams& p = {})
{
    const bool ok = db().exec(text, p);
    EXPECT_TRUE(ok) << text.toStdString() << ": " << db().lastError().toStdString();
    return ok;
}

// The class file's bytes and the backup copies beside it.
QString klassendatei()
{
    const QDir kopien(QFileInfo(db().path()).dir().filePath(QStringLiteral("Sicherungskopien")));
    return QString::fromLatin1(Testdateien::pruefsumme(db().path()).toHex()) + QStringLiteral("|") +
           kopien.entryList(QDir::Files).join(QLatin1Char(','));
}

QString alsText(const QMap<QString, QString>& werte)
{
    QStringList z;
    for (auto it = werte.cbegin(); it != werte.cend(); ++it)
        z << it.key() + QLatin1Char('=') + it.value();
    return z.join(QLatin1Char('|'));
}

// ---- Absences

// Every pupil's totals as the demo's files have them, then corrected by hand
// (Albers's days); Becker's row taken away (nothing of his to replace).
void fehlzeitenAusDateien()
{
    const auto a = FehlzeitenImport::alleKlassen(db(), kDemo, globalsModule::Jhrg, 1, QStringLiteral("071"));
    EXPECT_TRUE(a.ergebnis.erledigt()) << a.ergebnis.grund().toStdString();
    sql(QStringLiteral("UPDATE FehlzSch SET Tage = Tage + 1 WHERE SchNummer = ? AND Stufe = '071'"), {kAlbers});
    sql(QStringLiteral("DELETE FROM FehlzSch WHERE SchNummer = ? AND Stufe = '071'"), {kBecker});
}

Fehlzeite* fehlzeiten()
{
    Fehlzeite* w = Fehlzeite::get();
    w->show();
    const auto klasse = w->KlassList()->findItems(QStringLiteral("7a"), Qt::MatchExactly);
    if (klasse.size() != 1)
        return nullptr;
    w->KlassList()->setCurrentItem(klasse.first());
    return w;
}

// The stored totals of every pupil of the class, by his name as the lists show it.
QMap<QString, QString> gespeicherteFehlzeiten()
{
    QMap<QString, QString> r;
    const auto rs = db().query(QStringLiteral("SELECT SchNummer, Name, Vorname FROM Schueler WHERE Klasse = '7a'"));
    for (int i = 0; rs && i < rs->size(); ++i) {
        const auto z = rs->row(i);
        const auto t = db().query(QStringLiteral("SELECT Tage, Tageu, Stunden, StundenU FROM FehlzSch WHERE "
                                                 "SchNummer = ? AND Stufe = '071'"),
                                  {z.text(QStringLiteral("SchNummer"))});
        QString w;
        if (t && !t->isEmpty())
            for (const char* c : {"Tage", "Tageu", "Stunden", "StundenU"})
                w += t->first().text(QLatin1String(c)) + QLatin1Char('/');
        r.insert(
            globalsModule::namensFormen(z.text(QStringLiteral("Name")), z.text(QStringLiteral("Vorname")), {}).voll, w);
    }
    return r;
}

// The list's totals, typed or stored, by the names it shows ("" for an
// empty row of a pupil without a stored row).
QMap<QString, QString> angezeigteFehlzeiten()
{
    QMap<QString, QString> r;
    Fehlzeite* w = Fehlzeite::existing();
    for (int i = 0; w && i < w->Listb()->rowCount(); ++i) {
        // As values: an empty cell is 0, as the file's "0" is.
        QString zellen;
        for (int k = 0; k < 4; ++k) {
            const QString text = w->Listb()->item(i, 3 + k)->text();
            const auto n = Fehlzeiten::wert(text, k);
            zellen += (n ? QString::number(*n) : text) + QLatin1Char('/');
        }
        const auto t = db().query(QStringLiteral("SELECT rowid FROM FehlzSch WHERE SchNummer = ? AND Stufe = '071'"),
                                  {w->schnu().value(i)});
        r.insert(w->Listb()->item(i, 1)->text(),
                 zellen == QStringLiteral("0/0/0/0/") && t && t->isEmpty() ? QString() : zellen);
    }
    return r;
}

// ---- Competences

QString ersteZeile(int nr, const QString& praefix)
{
    const auto namen = MenueListboxPopup::gespeicherteNamen(db(), nr);
    return namen ? globalsModule::SchuelerDateiname(praefix, namen->name, namen->vorname) : QString();
}

// The first area's report rating of the pupil set to another one.
void bewertungAendern(int nr)
{
    const auto rs = db().query(
        QStringLiteral("SELECT Komp1 FROM Kompetenzen WHERE SchNummer = ? AND Stufe = '071' AND KompArt = 'Fueb'"),
        {nr});
    ASSERT_TRUE(rs && !rs->isEmpty());
    const QString komp = rs->first().text(QStringLiteral("Komp1")).leftJustified(9, QLatin1Char('0')).left(9);
    const int note = komp.right(1).toInt();
    sql(QStringLiteral("UPDATE Kompetenzen SET Komp1 = ?, Zusatz = '' WHERE SchNummer = ? AND Stufe = '071' AND "
                       "KompArt = 'Fueb'"),
        {komp.left(8) + QString::number(note % 5 + 1), nr});
}

// Albers and Becker with what the demo's course files give them, Albers then
// corrected by hand (a subject row and the first area's report rating);
// Demir without any row (nothing of his to replace).
void kompetenzenAusDateien()
{
    for (int nr : {kAlbers, kBecker}) {
        const Ergebnis r =
            KompetenzImport::schreibe(db(), nr, QStringLiteral("071"),
                                      KompetenzImport::lies(kKurse, ersteZeile(nr, QStringLiteral("KompFueb "))));
        EXPECT_TRUE(r.erledigt()) << r.grund().toStdString();
    }
    sql(QStringLiteral("UPDATE KompetenzenFach SET Komp1 = '111111110' WHERE SchNummer = ? AND Stufe = '071' AND "
                       "KompArt = 'Fueb' AND Fach = 'Deu'"),
        {kAlbers});
    bewertungAendern(kAlbers);
    for (const char* tabelle : {"Kompetenzen", "KompetenzenFach"})
        sql(QStringLiteral("DELETE FROM %1 WHERE SchNummer = ? AND Stufe = '071'").arg(QLatin1String(tabelle)),
            {kDemir});
}

QTreeWidget* schuelerWaehlen(QTreeWidget* l, const QList<int>& nummern)
{
    l->clearSelection();
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (nummern.contains(l->topLevelItem(i)->text(0).toInt()))
            l->topLevelItem(i)->setSelected(true);
    l->setFocus();
    return l;
}

// A pupil's stored rows of the grid kind in 071 (subject rows, then the
// cross-subject row), by his name as the list shows it; "" without any.
QMap<QString, QString> kompetenzen(QTreeWidget* l, const QString& kompArt)
{
    QMap<QString, QString> r;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = l->topLevelItem(i);
        QString w;
        for (const char* abfrage :
             {"SELECT Fach || ':' || Komp1 || Komp2 || Komp3 || Komp4 AS z FROM KompetenzenFach WHERE SchNummer = ? "
              "AND Stufe = '071' AND KompArt = ? ORDER BY Fach",
              "SELECT 'gesamt:' || Komp1 || Komp2 || Komp3 || ifnull(Komp4, '') AS z FROM Kompetenzen WHERE SchNummer "
              "= ? AND Stufe = '071' AND KompArt = ?"}) {
            const auto rs = db().query(QLatin1String(abfrage), {it->text(0).toInt(), kompArt});
            for (int k = 0; rs && k < rs->size(); ++k)
                w += rs->row(k).text(QStringLiteral("z")) + QLatin1Char(' ');
        }
        r.insert(it->text(2) + QLatin1Char(' ') + it->text(1), w);
    }
    return r;
}

Kompetenzen* kompetenzraster()
{
    Kompetenzen* w = Kompetenzen::get();
    w->show();
    schuelerWaehlen(w->SchuelerList(), {kAlbers, kBecker, kDemir});
    return w;
}

// The rating window's ratings by the names it shows; "" for a pupil without any.
QMap<QString, QString> bewertungen()
{
    QMap<QString, QString> r;
    Kompetnz* w = Kompetnz::existing();
    for (int i = 0; w && i < w->KGroesse(); ++i) {
        const KompetnzDaten::Noten n = w->noten(i);
        r.insert(w->Listb()->item(i, 0)->text(),
                 n == KompetnzDaten::Noten{} ? QString() : QStringLiteral("%1/%2/%3").arg(n[0]).arg(n[1]).arg(n[2]));
    }
    return r;
}
} // namespace

class ZerstoerendTest : public ProgrammTest {};

TEST_F(ZerstoerendTest, NoKeyOnTheWayToAFieldDestroysAnything)
{
    const QString textDatei = QDir(globalsModule::OrdnKlasse).filePath(QStringLiteral("einfuegen.txt"));
    const QString kurse = QDir(globalsModule::OrdnKlasse).filePath(QStringLiteral("Kurse"));
    // A course file of each kind for two pupils, one of them without a row.
    const auto kursdateien = [kurse](Bemerkungen*) {
        QDir().mkpath(kurse);
        for (const char* art : {"Neig", "Foerd", "Prowo"})
            for (const char* schueler : {"AlbersJonas", "LangeMia"})
                TextCodec::writeFile(
                    QDir(kurse).filePath(QStringLiteral("%1 %2.txt").arg(QLatin1String(art), QLatin1String(schueler))),
                    QStringLiteral("Kurs %1").arg(QLatin1String(art)), TextEncoding::Utf8);
    };
    const QList<ZerstoerendesElement> faelle = {
        // Zeugnisbemerkungen: each field before its "Feld löschen".
        feldLoeschen("Zeugnisbemerkungen, Feld 1 löschen", 0, "loesch0"),
        feldLoeschen("Zeugnisbemerkungen, Feld 2 löschen", 1, "Loesch1"),
        feldLoeschen("Zeugnisbemerkungen, Feld 3 löschen", 2, "Loesch2"),
        // The library's store button overwrites a block of the file only when asked.
        texteSichern("Zeugnisbemerkungen, Texte sichern (Neigung)", QStringLiteral("Neigung.txt"), 0, "Import",
                     "TexteSichernNeig"),
        texteSichern("Zeugnisbemerkungen, Texte sichern (Leistung)", QStringLiteral("Leistung.txt"), 1, "Import1",
                     "TexteSichernLeist"),
        {"Zeugnisbemerkungen, Alle ersetzen",
         [] {
             Bemerkungen* w = bemerkungen();
             w->TabPanel1()->setCurrentIndex(1);
             w->EditField1()->setFocus();
             QWidget* f = getippt(w, QStringLiteral("SearchText"), QStringLiteral("e"));
             return f ? getippt(w, QStringLiteral("ReplaceText"), QStringLiteral("XX")) : nullptr;
         },
         QStringLiteral("ReplaceText"), QStringLiteral("ReplaceButton"), QStringLiteral("EditField1"),
         [] {
             return Bemerkungen::get()->EditField1()->toPlainText() + QStringLiteral("|") +
                    BemDaten::lesen(kAlbers, globalsModule::stufe).zeile->s1;
         }},
        // Another view looked at between an edit and its Ctrl+Z costs no step, both ways.
        feld2Loeschen("Zeugnisbemerkungen, Feld 2 löschen, Textfenster und zurück", seite(Qt::Key_Right, true),
                      "outputfield1"),
        [] {
            // The text view took the typed text in at an earlier look: its Ctrl+Z goes back to that.
            ZerstoerendesElement e = feld2Loeschen("Zeugnisbemerkungen, Feld 2 löschen, Strg+Z im Textfenster",
                                                   seite(Qt::Key_Right, false), "EditField1");
            e.oeffne = [davor = e.oeffne] {
                QWidget* f = davor();
                Bemerkungen::get()->TabPanel1()->setCurrentIndex(1);
                Bemerkungen::get()->TabPanel1()->setCurrentIndex(0);
                return f;
            };
            return e;
        }(),
        ersetzen("Zeugnisbemerkungen, Alle ersetzen, Eingaben und zurück", seite(Qt::Key_Left, true), "EditField1"),
        ersetzen("Zeugnisbemerkungen, Alle ersetzen, Strg+Z im Feld", seite(Qt::Key_Left, false), "outputfield1"),
        ersetzen(
            "Zeugnisbemerkungen, Alle ersetzen, Zeilenumbrüche an und aus",
            [] {
                if (!tabBis(QStringLiteral("steuerz")))
                    ADD_FAILURE() << "Tab does not reach steuerz";
                taste(Qt::Key_Space);
                taste(Qt::Key_Space);
            },
            "EditField1"),
        // Each insertion into many pupils' remarks: one step Ctrl+Z takes back.
        einfuegen("Zeugnisbemerkungen, einfügen (Neigung)", "AutoButton5", "TextEinfueg1", {ScriptedDialogs::kEnter},
                  block(0)),
        einfuegen("Zeugnisbemerkungen, einfügen (Leistung)", "TextEinfueg1", "TextEinfueg11", {ScriptedDialogs::kEnter},
                  block(1)),
        einfuegen("Zeugnisbemerkungen, Text", "PopCode", "vierminus1", {textDatei},
                  [textDatei](Bemerkungen* w) {
                      TextCodec::writeFile(textDatei, QStringLiteral("XYZ hat das Projekt geleitet.\n"),
                                           TextEncoding::Utf8);
                      w->feld(2)->setChecked(true);
                  }),
        einfuegen("Zeugnisbemerkungen, Förderkurse", "PushButton6", "Neigungskurse1", {kurse}, kursdateien),
        einfuegen("Zeugnisbemerkungen, Neigungskurse", "Neigungskurse1", "Neigungskurse", {kurse}, kursdateien),
        einfuegen("Zeugnisbemerkungen, Projektkurse", "Neigungskurse", "Neigungskurse2", {kurse}, kursdateien),
        // Textbausteine: the composed text.
        {"Textbausteine, Text löschen",
         [] { return getippt(bausteine(), QStringLiteral("Gesamttext"), QStringLiteral("XYZ hilft gern.")); },
         QStringLiteral("PushButton2"), QStringLiteral("Loesch2"), QStringLiteral("Gesamttext"), bausteinText},
        {"Textbausteine, Platzhalter ersetzen",
         [] {
             BemerkungBausteine* w = bausteine();
             w->Platzh_Action(QStringLiteral("YYY"));
             w->Ersetz()->setText(QStringLiteral("Sport"));
             return getippt(w, QStringLiteral("Gesamttext"), QStringLiteral("XYZ mag YYY."));
         },
         QStringLiteral("Canvas1"), QStringLiteral("PushButton2"), QStringLiteral("Gesamttext"), bausteinText},
        // Schülerdaten: a chosen pupil is deleted only when asked.
        {"Schülerdaten, Schüler löschen",
         [] {
             Schuelerdaten* w = Schuelerdaten::get();
             w->show();
             QTreeWidget* l = w->SchuelerList();
             for (int i = 0; i < l->topLevelItemCount(); ++i)
                 if (l->topLevelItem(i)->text(0).toInt() == 12)
                     l->setCurrentItem(l->topLevelItem(i));
             return w;
         },
         QStringLiteral("BevelButton11"), QStringLiteral("SchLoesch"), QString(),
         [] {
             auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT count(*) FROM Schueler"));
             const QString n = rs && !rs->isEmpty() ? rs->first().value(rs->columns().value(0)).toString() : QString();
             return n + QStringLiteral("|") + Schuelerdaten::get()->SchName()->text();
         }},
    };
    for (const ZerstoerendesElement& f : faelle) {
        zerstoertNichts(f, dialogs);
        // What the case typed is dropped: the next case opens its window afresh.
        schliesseAlleFenster();
    }
}

// Each import over values a teacher stored or typed, and each mean, reached
// by Tab and pressed by Space: Enter on its question leaves the class file as
// it was (and the typed cells), "Ersetzen" changes exactly the pupils it
// names, and run again over what it wrote it asks nothing.
TEST_F(ZerstoerendTest, NoImportReplacesWhatIsStoredOrTypedWithoutNamingIt)
{
    const QList<ErsetzendesElement> faelle = {
        {{"Versäumnisse, alle Klassen",
          [] {
              fehlzeitenAusDateien();
              return fehlzeiten();
          },
          QStringLiteral("InfoKomp"), QStringLiteral("PushButton1"), QString(), klassendatei, QStringList{kDemo}},
         gespeicherteFehlzeiten,
         {QStringLiteral("Albers, Jonas: Tage "), QStringLiteral("Sicherungskopie")}},
        {{"Versäumnisse, Fehlz. laden",
          [] {
              fehlzeitenAusDateien();
              Fehlzeite* w = fehlzeiten();
              if (!w)
                  return w;
              // Typed and not saved.
              const int z = int(w->schnu().indexOf(kFischer));
              w->Listb()->oeffne(z, 5);
              w->Listb()->editor()->setText(QStringLiteral("17"));
              w->Listb()->schliesseEditor();
              return w->geaendert() ? w : nullptr;
          },
          QStringLiteral("AutoButton2"), QStringLiteral("Import"), QString(),
          [] { return klassendatei() + alsText(angezeigteFehlzeiten()); },
          QStringList{kDemo + QStringLiteral("/Vers 7a-1")}},
         angezeigteFehlzeiten,
         {QStringLiteral("Fischer, Anna Lena: Stunden 17 → "), QStringLiteral("; nicht gesichert")}},
        {{"Kompetenzraster, fachübergr. Kompetenzen lesen",
          [] {
              kompetenzenAusDateien();
              return kompetenzraster();
          },
          QStringLiteral("Zusatz"), QStringLiteral("Import"), QString(), klassendatei, QStringList{kKurse}},
         [] { return kompetenzen(Kompetenzen::existing()->SchuelerList(), QStringLiteral("Fueb")); },
         {QStringLiteral("Jonas Albers: Fächer Deu; Kompetenzen in Bereich 1"),
          QStringLiteral("Zeugnisbewertung in Bereich 1: ")}},
        {{"Kompetenzraster, Mittelwert aus gespeicherten Fachdaten",
          [] {
              for (int nr : {kAlbers, kBecker})
                  EXPECT_TRUE(KompetenzImport::mittelAusFachdaten(db(), nr, QStringLiteral("071")).erledigt());
              bewertungAendern(kAlbers);
              sql(QStringLiteral("DELETE FROM KompetenzenFach WHERE SchNummer = ?"), {kDemir});
              return kompetenzraster();
          },
          QStringLiteral("InfoKomp1"), QStringLiteral("MittelwDaten"), QString(), klassendatei},
         [] { return kompetenzen(Kompetenzen::existing()->SchuelerList(), QStringLiteral("Fueb")); },
         {QStringLiteral("Jonas Albers: Kompetenzen in Bereich 1; Zeugnisbewertung in Bereich 1: "),
          QStringLiteral("zugleich die Zeugnisbewertung")}},
        {{"Kompetenzen in den Fächern, Kompetenzen lesen",
          [] {
              for (int nr : {kAlbers, kBecker}) {
                  Transaction t(db(), Transaction::Meldung::Still);
                  KompetenzImport::schreibeKurse(
                      t, nr, QStringLiteral("071"), QStringLiteral("zen7"),
                      KompetenzImport::lies(kKurse, ersteZeile(nr, QStringLiteral("Kompzen7 "))).kurse);
                  EXPECT_TRUE(t.abschliessen().erledigt());
              }
              sql(QStringLiteral("UPDATE KompetenzenFach SET Komp2 = '555500000' WHERE SchNummer = ? AND KompArt = "
                                 "'zen7' AND Fach = 'Eng'"),
                  {kAlbers});
              Kompetenzen1* w = Kompetenzen1::get();
              w->show();
              w->PopupMenu1()->setCurrentIndex(w->PopupMenu1()->findText(QStringLiteral("Kompetenzen7.txt")));
              schuelerWaehlen(w->SchuelerList(), {kAlbers, kBecker, kDemir});
              return static_cast<QWidget*>(w);
          },
          QStringLiteral("Hj1"), QStringLiteral("Import"), QString(), klassendatei, QStringList{kKurse}},
         [] { return kompetenzen(Kompetenzen1::existing()->SchuelerList(), QStringLiteral("zen7")); },
         {QStringLiteral("Jonas Albers: Fächer Eng")}},
        {{"Kompetenzen (Zeugnis), Kompetenzen des letzten Halbjahres holen",
          [] {
              Kompetnz* w = Kompetnz::get();
              w->show();
              w->Listb()->setFocus();
              return static_cast<QWidget*>(w);
          },
          QStringLiteral("RandOben2"), QStringLiteral("Import"), QString(),
          [] { return klassendatei() + alsText(bewertungen()); }},
         bewertungen,
         {QStringLiteral("durch die des Halbjahres 6/2 ersetzt werden?")}},
    };
    for (const ErsetzendesElement& f : faelle) {
        ersetztNurGenannte(f, dialogs);
        schliesseAlleFenster();
        dialogs.answers.clear();
    }
}
