// The program's end with unsaved input: every window that can hold input is
// asked before any window closes; an answer that goes back (or a save that
// fails) cancels the whole end, and the backup offer comes once, after all
// windows agreed.
#include "Aufraeumen.h"
#include "ShellFixture.h"
#include "support/DemoDateien.h"

#include "absences/Fehlzeite.h"
#include "absences/FehlzeitenListe.h"
#include "competence/FachZeilen.h"
#include "competence/KompetenzZeilen.h"
#include "competence/Kompetenzen.h"
#include "competence/Kompetenzen1.h"
#include "competence/Kompetnz.h"
#include "competence/KompetnzDaten.h"
#include "masterdata/LeFaKlaKu.h"
#include "masterdata/Schuelerdaten.h"
#include "notes/SchAnmerkungen.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "richtext/PagedTextView.h"
#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"
#include "shell/AboutWindow.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"
#include "shell/Passwort.h"
#include "shell/Startfenster.h"
#include "texteditor/TestWindow.h"
#include "ui/Eingabefenster.h"
#include "ui/Preview1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>

namespace {
const QString kSicherung = QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
const QString kNeu = QStringLiteral("Neu getippt");
// The editor's save at the end goes into the class folder under this name.
const QString kTextDatei = QStringLiteral("Text.rtf");

// What the program asks, answered in order.
int anzahl(const ScriptedDialogs& d, const QString& text)
{
    return int(d.texts().count(text));
}

// The pupil a window was opened on.
int gewaehlt = 0;

void waehleErste(QTreeWidget* liste)
{
    ASSERT_GT(liste->topLevelItemCount(), 0);
    gewaehlt = liste->topLevelItem(0)->text(0).toInt();
    liste->setCurrentItem(liste->topLevelItem(0));
}

// Another program's rule on the class database that makes every write of a table fail.
void schreibenSperren(const QString& tabelle)
{
    for (const char* wann : {"INSERT", "UPDATE"})
        ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("CREATE TRIGGER sperre_%1 BEFORE %1 ON %2 BEGIN SELECT "
                                                              "RAISE(ABORT, 'gesperrt'); END")
                                                   .arg(QLatin1String(wann), tabelle)));
}

// One window that can hold input.
struct Fenster {
    const char* name;
    QString frage; // the question it asks about its input
    // Opens the window and types something that is not saved.
    std::function<QWidget*()> oeffnen;
    // The typed input is still on screen.
    std::function<bool(QWidget*)> eingabeDa;
    // The answers that let the program end without saving.
    QStringList weiter;
    // The typed input reached its row or file (read after the end, the class
    // database closed); none for windows that cannot save from the question.
    std::function<bool()> gespeichert = {};
    // Makes the save asked for fail.
    std::function<void()> sichernVerhindern = {};
};

QList<Fenster> fenster(const QString& db)
{
    QList<Fenster> f;
    f << Fenster{"Bemerkungen",
                 QStringLiteral("Soll der Text gesichert werden?"),
                 [] {
                     Bemerkungen* w = Bemerkungen::get();
                     w->show();
                     waehleErste(w->SchuelerList());
                     w->outputfield(0)->setPlainText(kNeu);
                     return w;
                 },
                 [](QWidget* w) { return static_cast<Bemerkungen*>(w)->outputfield(0)->toPlainText() == kNeu; },
                 {QStringLiteral("Nein, weiter")}};
    f << Fenster{"Anmerkungen",
                 QStringLiteral("Soll der Text gesichert werden?"),
                 [db] {
                     QDir().mkpath(QFileInfo(db).absolutePath() + QStringLiteral("/Anm 7a-1"));
                     SchAnmerkungen* w = SchAnmerkungen::get();
                     w->show();
                     waehleErste(w->SchuelerList());
                     w->EditField1()->setPlainText(kNeu);
                     return w;
                 },
                 [](QWidget* w) { return static_cast<SchAnmerkungen*>(w)->EditField1()->toPlainText() == kNeu; },
                 {QStringLiteral("Nein, weiter")},
                 [db] {
                     QDir ordner(QFileInfo(db).absolutePath() + QStringLiteral("/Anm 7a-1"));
                     for (const QString& n : ordner.entryList(QDir::Files)) {
                         QFile d(ordner.filePath(n));
                         if (d.open(QIODevice::ReadOnly) && d.readAll().contains(kNeu.toUtf8()))
                             return true;
                     }
                     return false;
                 },
                 [db] { QDir(QFileInfo(db).absolutePath() + QStringLiteral("/Anm 7a-1")).removeRecursively(); }};
    f << Fenster{"Zeugnisbewertung",
                 QStringLiteral("Sind die Eingaben gespeichert?"),
                 [] {
                     Kompetnz* w = Kompetnz::get();
                     w->show();
                     w->Listb_CellClick(0, KompetnzDaten::spalte(2, 4));
                     return w;
                 },
                 [](QWidget* w) { return static_cast<Kompetnz*>(w)->noten(0)[1] == 4; },
                 {QStringLiteral("Ja, weiter")}};
    f << Fenster{"Fehlzeiten",
                 QStringLiteral("Sind die Eingaben gespeichert?"),
                 [] {
                     Fehlzeite* w = Fehlzeite::get();
                     w->show();
                     const auto klasse = w->KlassList()->findItems(QStringLiteral("7a"), Qt::MatchExactly);
                     if (!klasse.isEmpty())
                         w->KlassList()->setCurrentItem(klasse.first());
                     w->Listb()->oeffne(0, 3);
                     if (QLineEdit* e = w->Listb()->editor())
                         e->setText(QStringLiteral("17"));
                     w->Listb()->schliesseEditor();
                     return w;
                 },
                 [](QWidget* w) {
                     const QTableWidgetItem* it = static_cast<Fehlzeite*>(w)->Listb()->item(0, 3);
                     return it && it->text() == QLatin1String("17");
                 },
                 {QStringLiteral("Ja, weiter")}};
    f << Fenster{"Kompetenzen",
                 QStringLiteral("Sollen die Kompetenzen gesichert werden?"),
                 [] {
                     Kompetenzen* w = Kompetenzen::get();
                     waehleErste(w->SchuelerList());
                     w->Libo_CellClick(1, 1, 3);
                     return w;
                 },
                 [](QWidget* w) { return static_cast<Kompetenzen*>(w)->stand().markiert(1, 1, 3); },
                 {QStringLiteral("Nein, weiter")},
                 [db] {
                     if (!openClassDb(db))
                         return false;
                     const auto z =
                         KompetenzZeilen::lesen(globalsModule::SekIDB, gewaehlt, globalsModule::stufe, "Fueb");
                     return z && z->komp[0].startsWith(QLatin1Char('3'));
                 },
                 [] { schreibenSperren(QStringLiteral("Kompetenzen")); }};
    f << Fenster{"Bausteine",
                 QStringLiteral("Sind die Eingaben gespeichert?"),
                 [db] {
                     DateiverwaltungUa::OrdnBausteine = QFileInfo(db).absolutePath() + QStringLiteral("/Bausteine");
                     QDir().mkpath(DateiverwaltungUa::OrdnBausteine + QStringLiteral("/Verhalten"));
                     BemerkungBausteine* w = BemerkungBausteine::get();
                     w->show();
                     w->Gesamttext()->setPlainText(kNeu);
                     return w;
                 },
                 [](QWidget* w) { return static_cast<BemerkungBausteine*>(w)->Gesamttext()->toPlainText() == kNeu; },
                 {QStringLiteral("Ja, weiter")}};
    f << Fenster{"Zusatztext",
                 QStringLiteral("Sollen die Kompetenzen gesichert werden?"),
                 [] {
                     Kompetenzen* w = Kompetenzen::get();
                     waehleErste(w->SchuelerList());
                     if (!Preview1::existing())
                         w->Zusatz_Action();
                     Preview1* p = Preview1::existing();
                     if (p)
                         p->TextArea1()->setPlainText(kNeu);
                     return p;
                 },
                 [](QWidget* w) { return static_cast<Preview1*>(w)->TextArea1()->toPlainText() == kNeu; },
                 {QStringLiteral("Nein, weiter")},
                 [db] {
                     if (!openClassDb(db))
                         return false;
                     const auto z =
                         KompetenzZeilen::lesen(globalsModule::SekIDB, gewaehlt, globalsModule::stufe, "Fueb");
                     return z && z->zusatz == kNeu;
                 },
                 [] { schreibenSperren(QStringLiteral("Kompetenzen")); }};
    f << Fenster{"KompetenzenFach",
                 QStringLiteral("Sollen die Kompetenzen gesichert werden?"),
                 [] {
                     Kompetenzen1* w = Kompetenzen1::get();
                     w->PopupMenu1()->setCurrentIndex(w->PopupMenu1()->findText(QStringLiteral("Kompetenzen7.txt")));
                     waehleErste(w->SchuelerList());
                     w->FachPopup()->setCurrentIndex(w->FachPopup()->findText(QStringLiteral("Deu")));
                     w->Libo_CellClick(1, 1, 3);
                     return w;
                 },
                 [](QWidget* w) { return static_cast<Kompetenzen1*>(w)->zustand().stand.markiert(1, 1, 3); },
                 {QStringLiteral("Nein, weiter")},
                 [db] {
                     if (!openClassDb(db))
                         return false;
                     std::array<QString, 4> komp;
                     return FachZeilen::lesen(globalsModule::SekIDB, {gewaehlt, globalsModule::stufe, "zen7", "Deu"},
                                              komp)
                                .erledigt() &&
                            komp[0].startsWith(QLatin1Char('3'));
                 },
                 [] { schreibenSperren(QStringLiteral("KompetenzenFach")); }};
    f << Fenster{"Schueler",
                 QStringLiteral("Sind die Eingaben gespeichert?"),
                 [] {
                     Schuelerdaten* w = Schuelerdaten::get();
                     w->show();
                     waehleErste(w->SchuelerList());
                     w->SchVorname()->setText(kNeu);
                     return w;
                 },
                 [](QWidget* w) { return static_cast<Schuelerdaten*>(w)->SchVorname()->text() == kNeu; },
                 {QStringLiteral("Ja, weiter")}};
    f << Fenster{"Faecher",
                 QStringLiteral("Sind die Eingaben gespeichert?"),
                 [] {
                     LeFaKlaKu* w = LeFaKlaKu::get();
                     w->show();
                     w->KlasNamLang()->setText(kNeu);
                     return w;
                 },
                 [](QWidget* w) { return static_cast<LeFaKlaKu*>(w)->KlasNamLang()->text() == kNeu; },
                 {QStringLiteral("Ja, weiter")}};
    f << Fenster{
        "Textbearbeitung",
        QStringLiteral("Das Dokument wurde verändert."),
        [] {
            TestWindow* w = TestWindow::get();
            w->show();
            w->TestDisplay()->setFocus();
            for (QChar c : kNeu) {
                QKeyEvent taste(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w->TestDisplay(), &taste);
            }
            return w;
        },
        [](QWidget* w) { return static_cast<TestWindow*>(w)->TestDisplay()->document()->toPlainText().contains(kNeu); },
        {QStringLiteral("Verwerfen")},
        [db] {
            QFile d(QFileInfo(db).absoluteDir().filePath(kTextDatei));
            return d.open(QIODevice::ReadOnly) && d.readAll().contains("Neu getippt");
        }};
    return f;
}

enum class Ausgang {
    Zurueck,          // the answer goes back: the program runs on
    Weiter,           // the input is given up: the program ends
    Gesichert,        // the input is saved: the program ends
    SichernMisslingt, // the save asked for fails: the program runs on
    Esc,              // Esc (the question's cancel button): as "Zurück"
};

struct Fall {
    const char* fenster;
    QStringList antworten;
    Ausgang ausgang;
};

QList<Fall> faelle()
{
    const QString zurueck = QStringLiteral("Zurück");
    const QString sichern = QStringLiteral("Sichern");
    QList<Fall> f;
    f << Fall{"Bemerkungen", {"Nein, weiter"}, Ausgang::Weiter};
    f << Fall{"Anmerkungen", {sichern}, Ausgang::Gesichert} << Fall{"Anmerkungen", {"Nein, weiter"}, Ausgang::Weiter}
      << Fall{"Anmerkungen", {sichern}, Ausgang::SichernMisslingt};
    for (const char* n : {"Zeugnisbewertung", "Fehlzeiten", "Schueler", "Faecher", "Bausteine"})
        f << Fall{n, {"Ja, weiter"}, Ausgang::Weiter};
    for (const char* n : {"Kompetenzen", "Zusatztext", "KompetenzenFach"})
        f << Fall{n, {sichern}, Ausgang::Gesichert} << Fall{n, {"Nein, weiter"}, Ausgang::Weiter}
          << Fall{n, {sichern}, Ausgang::SichernMisslingt};
    f << Fall{"Textbearbeitung", {"Speichern", kTextDatei}, Ausgang::Gesichert}
      << Fall{"Textbearbeitung", {"Verwerfen"}, Ausgang::Weiter}
      << Fall{"Textbearbeitung", {"Speichern"}, Ausgang::SichernMisslingt}; // the chooser is cancelled
    // Every window offers the answer that goes back, and Esc gives it.
    for (const char* n : {"Bemerkungen", "Anmerkungen", "Zeugnisbewertung", "Fehlzeiten", "Kompetenzen", "Zusatztext",
                          "KompetenzenFach", "Schueler", "Faecher", "Textbearbeitung", "Bausteine"})
        f << Fall{n, {zurueck}, Ausgang::Zurueck} << Fall{n, {}, Ausgang::Esc};
    return f;
}

QString name(const Fall& f)
{
    static const char* const ausgaenge[] = {"Zurueck", "Weiter", "Gesichert", "SichernMisslingt", "Esc"};
    return QLatin1String(f.fenster) + QLatin1Char('_') + QLatin1String(ausgaenge[int(f.ausgang)]);
}
void PrintTo(const Fall& f, std::ostream* os)
{
    *os << name(f).toStdString();
}
} // namespace

class BeendenTest : public AnmeldeTest {
protected:
    void SetUp() override
    {
        AnmeldeTest::SetUp();
        ASSERT_TRUE(demoRasterEinrichten());
    }
    void TearDown() override
    {
        alleFensterWeg();
        AnmeldeTest::TearDown();
    }
    void anmelden(App& app)
    {
        starte(app);
        ASSERT_FALSE(HasFatalFailure());
        gibEin();
        ASSERT_TRUE(Startfenster::isOpen());
    }
    void beenden()
    {
        MenuBar1::instance().item(QStringLiteral("FileQuit"))->trigger();
        QCoreApplication::processEvents();
    }
    // The backup offer came once, after every question in fragen.
    void sicherungZuletzt(const QStringList& fragen)
    {
        const QStringList gefragt = dialogs.texts();
        ASSERT_EQ(gefragt.count(kSicherung), 1) << qPrintable(gefragt.join('\n'));
        for (const QString& f : fragen) {
            EXPECT_GE(gefragt.indexOf(f), 0) << qPrintable(f);
            EXPECT_LT(gefragt.lastIndexOf(f), gefragt.indexOf(kSicherung)) << qPrintable(f);
        }
    }
};

class BeendenTabelle : public BeendenTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(BeendenTabelle, EachAnswer)
{
    const Fall& fall = GetParam();
    const QList<Fenster> alle = fenster(db);
    const auto it = std::find_if(alle.begin(), alle.end(), [&](const Fenster& f) {
        return QLatin1String(f.name) == QLatin1String(fall.fenster);
    });
    ASSERT_NE(it, alle.end());
    const Fenster& f = *it;

    App app;
    anmelden(app);
    const QPointer<QWidget> w = f.oeffnen();
    ASSERT_TRUE(w);
    ASSERT_TRUE(f.eingabeDa(w));
    if (fall.ausgang == Ausgang::SichernMisslingt && f.sichernVerhindern)
        f.sichernVerhindern();
    dialogs.log.clear();
    for (const QString& a : fall.antworten)
        dialogs.answer(a == kTextDatei ? QFileInfo(db).absoluteDir().filePath(a) : a);
    beenden();
    EXPECT_EQ(anzahl(dialogs, f.frage), 1) << qPrintable(dialogs.texts().join('\n'));

    if (fall.ausgang == Ausgang::Zurueck || fall.ausgang == Ausgang::SichernMisslingt || fall.ausgang == Ausgang::Esc) {
        // The program runs on; no window closed, nothing offered.
        EXPECT_EQ(beendet, 0);
        EXPECT_FALSE(dialogs.asked(kSicherung));
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(f.eingabeDa(w));
        EXPECT_TRUE(Startfenster::isOpen() && Startfenster::get()->isVisible());
        EXPECT_TRUE(globalsModule::SekIDB.isOpen());

        // A later end asks again and goes on.
        dialogs.log.clear();
        for (const QString& a : f.weiter)
            dialogs.answer(a);
        beenden();
        EXPECT_EQ(beendet, 1);
        sicherungZuletzt({f.frage});
        return;
    }
    EXPECT_EQ(beendet, 1);
    sicherungZuletzt({f.frage});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_FALSE(Startfenster::isOpen());
    if (fall.ausgang == Ausgang::Gesichert) {
        ASSERT_TRUE(f.gespeichert);
        EXPECT_TRUE(f.gespeichert());
    }
}

INSTANTIATE_TEST_SUITE_P(Fenster, BeendenTabelle, ::testing::ValuesIn(faelle()),
                         [](const auto& info) { return name(info.param).toStdString(); });

// Two windows with input: the first agrees, the second goes back. Neither
// closes, and the first one's input still counts as unsaved at the next end.
TEST_F(BeendenTest, OneWindowGoingBackKeepsTheOthersOpenToo)
{
    App app;
    anmelden(app);
    const QList<Fenster> alle = fenster(db);
    const Fenster& bewertung = alle[2];
    const Fenster& fehlzeiten = alle[3];
    ASSERT_EQ(QLatin1String(bewertung.name), QLatin1String("Zeugnisbewertung"));
    ASSERT_EQ(QLatin1String(fehlzeiten.name), QLatin1String("Fehlzeiten"));
    const QPointer<QWidget> a = bewertung.oeffnen();
    const QPointer<QWidget> b = fehlzeiten.oeffnen();
    ASSERT_TRUE(a && b);
    const QString frage = QStringLiteral("Sind die Eingaben gespeichert?");
    // Both ask the same question: whichever comes first agrees.
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Ja, weiter")).answer(QStringLiteral("Zurück"));
    beenden();
    EXPECT_EQ(anzahl(dialogs, frage), 2);
    EXPECT_EQ(beendet, 0);
    EXPECT_FALSE(dialogs.asked(kSicherung));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isVisible() && b->isVisible());
    EXPECT_TRUE(bewertung.eingabeDa(a) && fehlzeiten.eingabeDa(b));

    // Closing one window alone asks again, as it did before.
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Zurück"));
    EXPECT_FALSE(a->close());
    EXPECT_EQ(anzahl(dialogs, frage), 1);

    // The About window, which brings the start window back while the
    // program runs, closes with the rest at the end.
    MenuBar1::instance().item(QStringLiteral("AppleAboutZorvik"))->trigger();
    ASSERT_TRUE(AboutWindow::isOpen());
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Ja, weiter")).answer(QStringLiteral("Ja, weiter"));
    beenden();
    EXPECT_EQ(anzahl(dialogs, frage), 2);
    EXPECT_EQ(beendet, 1);
    sicherungZuletzt({frage});
    EXPECT_FALSE(Startfenster::isOpen());
}

namespace {
// Closing the last window: the window's own close asks, and the program's end
// that follows asks nothing more.
struct LetztesFenster {
    const char* fenster;
    bool weiter; // the close's answer gives the input up (else it goes back)
};

// The close's question and its answers; the editor's close asks its own.
QString schliessenWeiter(const Fenster& f)
{
    return QLatin1String(f.name) == QLatin1String("Textbearbeitung") ? QStringLiteral("Schließen") : f.weiter.first();
}
QString schliessenZurueck(const Fenster& f)
{
    return QLatin1String(f.name) == QLatin1String("Textbearbeitung") ? QStringLiteral("Abbruch")
                                                                     : QStringLiteral("Zurück");
}
} // namespace

class LetztesFensterTabelle : public BeendenTest, public ::testing::WithParamInterface<LetztesFenster> {};

// The start window closed first (the program goes on), then the window with
// input: one question. Giving the input up ends the program with the backup
// offer (the class lock goes); going back keeps the window and the program.
TEST_P(LetztesFensterTabelle, ClosingTheLastWindowAsksOnce)
{
    const LetztesFenster& fall = GetParam();
    const QList<Fenster> alle = fenster(db);
    const auto it = std::find_if(alle.begin(), alle.end(), [&](const Fenster& f) {
        return QLatin1String(f.name) == QLatin1String(fall.fenster);
    });
    ASSERT_NE(it, alle.end());
    const Fenster& f = *it;

    App app;
    anmelden(app);
    const QPointer<QWidget> w = f.oeffnen();
    ASSERT_TRUE(w);
    ASSERT_TRUE(f.eingabeDa(w));
    ASSERT_TRUE(Startfenster::get()->close());
    QCoreApplication::processEvents();
    ASSERT_EQ(beendet, 0);

    dialogs.log.clear();
    dialogs.answer(fall.weiter ? schliessenWeiter(f) : schliessenZurueck(f));
    w->close();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(anzahl(dialogs, f.frage), 1) << qPrintable(dialogs.texts().join('\n'));
    if (fall.weiter) {
        EXPECT_EQ(beendet, 1);
        sicherungZuletzt({f.frage});
        return;
    }
    EXPECT_EQ(beendet, 0);
    EXPECT_FALSE(dialogs.asked(kSicherung));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(f.eingabeDa(w));
}

INSTANTIATE_TEST_SUITE_P(Fenster, LetztesFensterTabelle, ::testing::ValuesIn([] {
                             QList<LetztesFenster> f;
                             for (const char* n :
                                  {"Bemerkungen", "Anmerkungen", "Zeugnisbewertung", "Fehlzeiten", "Kompetenzen",
                                   "KompetenzenFach", "Schueler", "Faecher", "Textbearbeitung", "Bausteine"})
                                 f << LetztesFenster{n, true} << LetztesFenster{n, false};
                             return f;
                         }()),
                         [](const auto& info) {
                             return std::string(info.param.fenster) + (info.param.weiter ? "_Weiter" : "_Zurueck");
                         });

namespace {
// A window that lets the program end when asked, but whose close refuses after all.
class Widerspenstig : public QWidget, public ui::Eingabefenster {
public:
    bool eingabenAbschliessen(bool) override { return true; }

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};
} // namespace

// A window that stays open after it agreed keeps the program running: no
// backup offer, the class database stays open, and a later end asks again.
TEST_F(BeendenTest, AWindowThatStaysOpenKeepsTheProgramRunning)
{
    App app;
    anmelden(app);
    auto* w = new Widerspenstig;
    w->show();
    beenden();
    EXPECT_EQ(beendet, 0);
    EXPECT_FALSE(dialogs.asked(kSicherung));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(globalsModule::SekIDB.isOpen());
    delete w;

    beenden();
    EXPECT_EQ(beendet, 1);
    sicherungZuletzt({});
}
