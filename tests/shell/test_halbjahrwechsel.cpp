// One half-year at a time: before the start window's popup switches it, every
// open window that holds rows of the half-year chosen until now asks about its
// input and closes; "Zurück" (or a save that fails) keeps the switch from
// happening, and nothing is closed or written then.
#include "ProgrammFixture.h"

#include "absences/Fehlzeite.h"
#include "absences/FehlzeitenListe.h"
#include "competence/Kompetenzen.h"
#include "competence/Kompetenzen1.h"
#include "competence/Kompetnz.h"
#include "masterdata/Schuelerdaten.h"
#include "notes/SchAnmerkungen.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "shell/MenuBar1.h"
#include "shell/Startfenster.h"

#include "shared/Database.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "support/Auswahl.h"
#include "support/Tabgang.h"
#include "support/Testdateien.h"
#include "ui/Preview1.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>

namespace {
using Auswahl::waehle;
using Testdateien::pruefsumme;

QString wert(const QString& sql, const QString& stufe)
{
    auto rs = globalsModule::SekIDB.query(sql, {stufe});
    return rs && !rs->isEmpty() ? rs->first().value(rs->columns().value(0)).toString() : QStringLiteral("<keine>");
}

// The value a query reads in a half-year: its one parameter is the stage code.
std::function<QString(const QString& stufe)> gespeichert(const QString& sql)
{
    return [sql](const QString& stufe) { return wert(sql, stufe); };
}

template <class T> QWidget* offen()
{
    return T::existing();
}

template <class T> T* gezeigt()
{
    T* w = T::get();
    w->show();
    return w;
}

// A work window of the table: how it is opened for Albers, Jonas (1), input
// typed or not, what its close question and its answers are, and what a save
// of that input changes in a half-year.
struct Fenster {
    const char* name;
    std::function<QWidget*()> offen;
    std::function<void(bool tippen)> oeffnen;
    std::function<bool()> ungesichert;
    QString frage;
    QStringList antworten; // the first saves (when the window's question can), the last goes back
    std::function<QString(const QString& stufe)> stand;
};
} // namespace

class HalbjahrwechselTest : public ProgrammTest {
protected:
    void SetUp() override
    {
        ProgrammTest::SetUp();
        // Each half-year's notes in its own standard folder, with a note of Albers.
        for (const char* hj : {"1", "2"}) {
            const QString ordner = tempPath(QStringLiteral("Anm 7a-") + QLatin1String(hj));
            ASSERT_TRUE(QDir().mkpath(ordner));
            QFile f(ordner + "/AlbersJonas.txt");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Notiz 7/") + hj);
        }
        DateiverwaltungUa::anmOrdnerAbgleichen();
        start = Startfenster::get();
        start->show();
        aktivieren(start);
        ASSERT_EQ(start->KlasseStufe->currentText(), QStringLiteral("7/1"));
        ASSERT_EQ(globalsModule::stufe, QStringLiteral("071"));
    }

    static void aktivieren(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The teacher goes to the popup by keys and presses the arrow.
    void halbjahrPerTaste(Qt::Key pfeil)
    {
        aktivieren(start);
        ASSERT_TRUE(tabBis(QStringLiteral("KlasseStufe")));
        taste(pfeil);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QByteArray notiz(int hj) const { return Testdateien::lies(tempPath("Anm 7a-%1/AlbersJonas.txt").arg(hj)); }

    Startfenster* start = nullptr;
    QList<Fenster> fenster{
        {"Zeugnisbemerkungen",
         offen<Bemerkungen>,
         [](bool tippen) {
             Bemerkungen* w = gezeigt<Bemerkungen>();
             waehle(w->SchuelerList(), 1);
             if (tippen)
                 w->outputfield(0)->setPlainText(QStringLiteral("getippt"));
         },
         [] { return Bemerkungen::existing()->change(); },
         QStringLiteral("Soll der Text gesichert werden?"),
         {QStringLiteral("Nein, weiter"), QStringLiteral("Zurück")},
         gespeichert("SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 1 AND Stufe = ?")},
        // The text-block window's report taken over into the remarks.
        {"Bausteine übernommen",
         offen<Bemerkungen>,
         [](bool tippen) {
             Bemerkungen* w = gezeigt<Bemerkungen>();
             waehle(w->SchuelerList(), 1);
             BemerkungBausteine* b = gezeigt<BemerkungBausteine>();
             b->Gesamttext()->setPlainText(QStringLiteral("XYZ hilft gern."));
             if (tippen)
                 b->PushButton1_Action();
         },
         [] { return Bemerkungen::existing()->change(); },
         QStringLiteral("Soll der Text gesichert werden?"),
         {QStringLiteral("Nein, weiter"), QStringLiteral("Zurück")},
         gespeichert("SELECT BemEntw FROM ZBemerkung WHERE SchNummer = 1 AND Stufe = ?")},
        {"Anmerkungen",
         offen<SchAnmerkungen>,
         [](bool tippen) {
             SchAnmerkungen* w = gezeigt<SchAnmerkungen>();
             waehle(w->SchuelerList(), 1);
             if (tippen)
                 w->EditField1()->setPlainText(QStringLiteral("getippt"));
         },
         [] { return SchAnmerkungen::existing()->zustand().change; },
         QStringLiteral("Soll der Text gesichert werden?"),
         {QStringLiteral("Sichern"), QStringLiteral("Nein, weiter"), QStringLiteral("Zurück")},
         [this](const QString& st) { return QString::fromUtf8(notiz(st.right(1).toInt())); }},
        {"Versäumnisse",
         offen<Fehlzeite>,
         [](bool tippen) {
             Fehlzeite* w = gezeigt<Fehlzeite>();
             w->KlassList()->setCurrentItem(w->KlassList()->findItems(QStringLiteral("7a"), Qt::MatchExactly)[0]);
             if (tippen) {
                 w->Listb()->oeffne(int(w->schnu().indexOf(1)), 3);
                 w->Listb()->editor()->setText(QStringLiteral("11"));
                 w->Listb()->schliesseEditor();
             }
         },
         [] { return Fehlzeite::existing()->geaendert(); },
         QStringLiteral("Sind die Eingaben gespeichert?"),
         {QStringLiteral("Ja, weiter"), QStringLiteral("Zurück")},
         gespeichert("SELECT Tage FROM FehlzSch WHERE SchNummer = 1 AND Stufe = ?")},
        {"Bewertungen",
         offen<Kompetnz>,
         [](bool tippen) {
             Kompetnz* w = gezeigt<Kompetnz>();
             if (tippen)
                 w->Listb_CellClick(int(w->schnu().indexOf(1)), 2);
         },
         [] { return !Kompetnz::existing()->sicher(); },
         QStringLiteral("Sind die Eingaben gespeichert?"),
         {QStringLiteral("Ja, weiter"), QStringLiteral("Zurück")},
         gespeichert("SELECT Komp1 FROM Kompetenzen WHERE SchNummer = 1 AND Stufe = ? AND KompArt = 'Fueb'")},
        {"Kompetenzen in den Fächern",
         offen<Kompetenzen1>,
         [](bool tippen) {
             Kompetenzen1* w = gezeigt<Kompetenzen1>();
             waehle(w->PopupMenu1(), QStringLiteral("Kompetenzen7.txt"));
             waehle(w->SchuelerList(), 1);
             waehle(w->FachPopup(), QStringLiteral("Deu"));
             if (tippen)
                 w->Libo_CellClick(1, 1, 5);
         },
         [] { return Kompetenzen1::existing()->zustand().changedat; },
         QStringLiteral("Sollen die Kompetenzen gesichert werden?"),
         {QStringLiteral("Sichern"), QStringLiteral("Nein, weiter"), QStringLiteral("Zurück")},
         gespeichert("SELECT group_concat(Komp1) FROM KompetenzenFach WHERE SchNummer = 1 AND Stufe = ? AND "
                     "KompArt = 'zen7'")},
        {"Kompetenzraster",
         offen<Kompetenzen>,
         [](bool tippen) {
             Kompetenzen* w = gezeigt<Kompetenzen>();
             waehle(w->PopupMenu1(), QStringLiteral("Kompetenzen7.txt"));
             waehle(w->SchuelerList(), 1);
             if (tippen) // a level other than the stored one
                 w->Libo_CellClick(1, 1, w->stand().markiert(1, 1, 5) ? 4 : 5);
         },
         [] { return Kompetenzen::existing()->ungesichert(); },
         QStringLiteral("Sollen die Kompetenzen gesichert werden?"),
         {QStringLiteral("Sichern"), QStringLiteral("Nein, weiter"), QStringLiteral("Zurück")},
         gespeichert("SELECT Komp1 FROM Kompetenzen WHERE SchNummer = 1 AND Stufe = ? AND KompArt = 'zen7'")},
    };
};

// Every window that holds a half-year's rows, with input typed or none, and
// each answer its question has: after the switch it has closed, what "Sichern"
// saved is in the half-year left (7/1) and 7/2 is as it was; a window opened
// again shows 7/2. "Zurück" leaves the start window, the window with its input,
// the class database and the notes as they were.
TEST_F(HalbjahrwechselTest, ASwitchAsksEveryWindowThenClosesItOrGoesBack)
{
    for (const Fenster& f : fenster) {
        for (const QString& antwort : QStringList{QString()} + f.antworten) {
            const bool tippen = !antwort.isEmpty();
            SCOPED_TRACE(std::string(f.name) + ": " + (tippen ? antwort.toStdString() : "nichts getippt"));
            f.oeffnen(tippen);
            QWidget* w = f.offen();
            ASSERT_TRUE(w && w->isVisible());
            ASSERT_EQ(f.ungesichert(), tippen);
            const QString vorher1 = f.stand(QStringLiteral("071")), vorher2 = f.stand(QStringLiteral("072"));
            const QByteArray db = pruefsumme(globalsModule::SekIDB.path());
            const QByteArray notiz1 = notiz(1), notiz2 = notiz(2);
            const QString titel = w->windowTitle();
            dialogs.log.clear();
            if (tippen)
                dialogs.answer(antwort);

            halbjahrPerTaste(Qt::Key_Down);
            if (tippen) {
                ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('|').toStdString();
                EXPECT_EQ(dialogs.log[0].text, f.frage);
                EXPECT_EQ(dialogs.log[0].window, titel);
            } else {
                EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('|').toStdString();
            }

            if (antwort == QStringLiteral("Zurück")) {
                EXPECT_EQ(start->KlasseStufe->currentText(), QStringLiteral("7/1"));
                EXPECT_EQ(globalsModule::stufe, QStringLiteral("071"));
                EXPECT_EQ(MenuBar1::instance().itemText(QStringLiteral("FileMenu")), QStringLiteral("Klasse 7a/071"));
                EXPECT_EQ(f.offen(), w);
                EXPECT_TRUE(f.ungesichert());
                EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), db);
                EXPECT_EQ(notiz(1), notiz1);
                EXPECT_EQ(notiz(2), notiz2);
                schliesseAlleFenster();
                start = Startfenster::get();
                start->show();
                continue;
            }
            EXPECT_EQ(start->KlasseStufe->currentText(), QStringLiteral("7/2"));
            EXPECT_EQ(globalsModule::stufe, QStringLiteral("072"));
            EXPECT_EQ(f.offen(), nullptr);
            EXPECT_FALSE(Preview1::existing() && Preview1::existing()->isVisible() &&
                         Preview1::existing()->windowTitle().startsWith(QStringLiteral("Zusatztext")));
            if (antwort == QLatin1String("Sichern"))
                EXPECT_NE(f.stand(QStringLiteral("071")), vorher1);
            else
                EXPECT_EQ(f.stand(QStringLiteral("071")), vorher1);
            EXPECT_EQ(f.stand(QStringLiteral("072")), vorher2);

            schliesseAlleFenster();

            // Back to 7/1 for the next case, nothing open to ask.
            start = Startfenster::get();
            start->show();
            halbjahrPerTaste(Qt::Key_Up);
            ASSERT_EQ(globalsModule::stufe, QStringLiteral("071"));
        }
    }
}

// Several windows with input: "Zurück" in any of them keeps every window
// with its input, also those asked before it; answered in each, all close.
TEST_F(HalbjahrwechselTest, ZurueckInAnyWindowKeepsThemAll)
{
    for (const int i : {0, 2, 6}) // remarks, notes, grid
        fenster[i].oeffnen(true);
    const QByteArray db = pruefsumme(globalsModule::SekIDB.path());
    for (const int zurueck : {0, 1, 2}) {
        SCOPED_TRACE(zurueck);
        dialogs.log.clear();
        for (int n = 0; n < 3; ++n)
            dialogs.answer(n == zurueck ? QStringLiteral("Zurück") : QStringLiteral("Nein, weiter"));
        halbjahrPerTaste(Qt::Key_Down);
        EXPECT_EQ(dialogs.log.size(), zurueck + 1) << dialogs.texts().join('|').toStdString();
        dialogs.answers.clear();
        EXPECT_EQ(start->KlasseStufe->currentText(), QStringLiteral("7/1"));
        EXPECT_EQ(globalsModule::stufe, QStringLiteral("071"));
        for (const int i : {0, 2, 6}) {
            SCOPED_TRACE(fenster[i].name);
            ASSERT_TRUE(fenster[i].offen());
            EXPECT_TRUE(fenster[i].ungesichert());
        }
        EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), db);
    }

    // Each window saves where its question can, else gives its input up.
    dialogs.log.clear();
    dialogs.waehrenddessen = [this](const AskedDialog& a) {
        dialogs.answer(a.buttons.contains(QStringLiteral("Sichern")) ? QStringLiteral("Sichern")
                                                                     : QStringLiteral("Nein, weiter"));
    };
    halbjahrPerTaste(Qt::Key_Down);
    dialogs.waehrenddessen = nullptr;
    EXPECT_EQ(dialogs.log.size(), 3) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(globalsModule::stufe, QStringLiteral("072"));
    for (const int i : {0, 2, 6})
        EXPECT_EQ(fenster[i].offen(), nullptr) << fenster[i].name;
    EXPECT_EQ(notiz(1), QByteArray("getippt"));
    EXPECT_EQ(notiz(2), QByteArray("Notiz 7/2"));
}

// A save that fails keeps the half-year: the grid's marks cannot be written.
TEST_F(HalbjahrwechselTest, AFailedSaveKeepsTheHalfYear)
{
    const Fenster& raster = fenster[6];
    raster.oeffnen(true);
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("CREATE TRIGGER nein BEFORE UPDATE ON Kompetenzen BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    dialogs.answer(QStringLiteral("Sichern"));
    halbjahrPerTaste(Qt::Key_Down);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Datenbankfehler: "))) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(start->KlasseStufe->currentText(), QStringLiteral("7/1"));
    EXPECT_EQ(globalsModule::stufe, QStringLiteral("071"));
    ASSERT_TRUE(raster.offen());
    EXPECT_TRUE(raster.ungesichert());
}

// Windows that hold no rows of a half-year stay open with their input, unasked:
// the pupil data, the text-block window, the text editor.
TEST_F(HalbjahrwechselTest, WindowsWithoutAHalfYearsRowsStay)
{
    Schuelerdaten* daten = gezeigt<Schuelerdaten>();
    waehle(daten->SchuelerList(), 1);
    daten->SchKlasse()->setText(QStringLiteral("7b"));
    BemerkungBausteine* bausteine = gezeigt<BemerkungBausteine>();
    bausteine->Gesamttext()->setPlainText(QStringLiteral("XYZ hilft gern."));
    dialogs.log.clear();
    halbjahrPerTaste(Qt::Key_Down);
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(globalsModule::stufe, QStringLiteral("072"));
    EXPECT_EQ(Schuelerdaten::existing(), daten);
    EXPECT_EQ(daten->SchKlasse()->text(), QStringLiteral("7b"));
    EXPECT_EQ(BemerkungBausteine::existing(), bausteine);
    EXPECT_EQ(bausteine->Gesamttext()->toPlainText(), QStringLiteral("XYZ hilft gern."));
}

// The previous half-year's remarks beside the remarks window close with it:
// after the switch they would stand for another half-year than the one chosen.
TEST_F(HalbjahrwechselTest, ThePreviousHalfYearsRemarksCloseWithTheRemarksWindow)
{
    fenster[0].oeffnen(false);
    Bemerkungen* w = Bemerkungen::existing();
    ASSERT_TRUE(w);
    dialogs.answer(QString()); // no row of 6/2: the file chooser, cancelled
    w->PushButton6_Action();
    Preview1* vorjahr = Preview1::existing();
    ASSERT_TRUE(vorjahr && vorjahr->isVisible());
    ASSERT_EQ(vorjahr->windowTitle(), QStringLiteral("Zeugnisbemerkung im letzten Halbjahr"));
    halbjahrPerTaste(Qt::Key_Down);
    ASSERT_EQ(globalsModule::stufe, QStringLiteral("072"));
    EXPECT_EQ(Bemerkungen::existing(), nullptr);
    EXPECT_TRUE(!Preview1::existing() || !Preview1::existing()->isVisible());
}

// After a switch the windows opened again work in the new half-year: the
// grid's "Import" as its first action and the remarks' block insertion write
// 7/2's rows only, and the remarks show 7/2's text.
TEST_F(HalbjahrwechselTest, WindowsOpenedAfterASwitchWorkInTheNewHalfYear)
{
    fenster[0].oeffnen(false);
    fenster[6].oeffnen(false);
    halbjahrPerTaste(Qt::Key_Down);
    ASSERT_EQ(globalsModule::stufe, QStringLiteral("072"));
    ASSERT_EQ(Bemerkungen::existing(), nullptr);
    ASSERT_EQ(Kompetenzen::existing(), nullptr);

    const QString komp = QStringLiteral("SELECT Komp1 FROM Kompetenzen WHERE SchNummer = 2 AND Stufe = ? AND "
                                        "KompArt = 'Fueb'");
    const QString komp1 = wert(komp, QStringLiteral("071"));
    const QString wurzel = tempPath(QStringLiteral("Kurse"));
    ASSERT_TRUE(QDir().mkpath(wurzel + "/Kurs Deu"));
    QFile datei(wurzel + "/Kurs Deu/KompFueb BeckerLea.txt");
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("450000000;;;\n");
    datei.close();
    start->BevelButton2->click();
    Kompetenzen* raster = Kompetenzen::existing();
    ASSERT_TRUE(raster);
    waehle(raster->SchuelerList(), 2);
    dialogs.answer(wurzel);
    raster->Import_Action();
    EXPECT_TRUE(wert(komp, QStringLiteral("072")).startsWith(QStringLiteral("45")))
        << wert(komp, QStringLiteral("072")).toStdString();
    EXPECT_EQ(wert(komp, QStringLiteral("071")), komp1);

    const QString neig = QStringLiteral("SELECT BemNeig FROM ZBemerkung WHERE SchNummer = ? AND Stufe = ?");
    const auto bem = [&neig](int nr, const char* st) {
        auto rs = globalsModule::SekIDB.query(neig, {nr, QLatin1String(st)});
        return rs && !rs->isEmpty() ? rs->first().text(QStringLiteral("BemNeig")) : QStringLiteral("<keine>");
    };
    const QString albers1 = bem(1, "071"), becker1 = bem(2, "071");
    start->BevelButton4->click();
    Bemerkungen* w = Bemerkungen::existing();
    ASSERT_TRUE(w);
    waehle(w->SchuelerList(), 1);
    EXPECT_EQ(w->outputfield(0)->toPlainText(), bem(1, "072") == QLatin1String("<keine>") ? QString() : bem(1, "072"));
    w->SchuelerList()->topLevelItem(w->zeileVon(2))->setSelected(true);
    ASSERT_FALSE(w->bemerkuNeig.zeilen.isEmpty());
    w->bemerkuNeig.zeilen[0].text = QStringLiteral("XYZ singt im Chor.");
    w->ComboNeig()->setCurrentIndex(0);
    dialogs.answer(QStringLiteral("Einfügen"));
    w->TextEinfueg1_Action();
    EXPECT_TRUE(bem(1, "072").endsWith(QStringLiteral("Jonas singt im Chor."))) << bem(1, "072").toStdString();
    EXPECT_TRUE(bem(2, "072").endsWith(QStringLiteral("Lea singt im Chor."))) << bem(2, "072").toStdString();
    EXPECT_EQ(bem(1, "071"), albers1);
    EXPECT_EQ(bem(2, "071"), becker1);
    EXPECT_EQ(w->outputfield(0)->toPlainText(), bem(1, "072"));
}
