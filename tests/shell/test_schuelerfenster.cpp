// The windows that show a pupil write only for the pupil they loaded: a save
// after his number came to name another child (a rename, a renumbering
// update) is refused, and a rename, a delete or the data update first closes
// the other pupil windows through their own questions.
#include "ProgrammFixture.h"

#include "absences/Fehlzeite.h"
#include "absences/FehlzeitenListe.h"

#include "competence/Kompetenzen.h"
#include "competence/Kompetenzen1.h"
#include "competence/Kompetnz.h"
#include "masterdata/DatenUpdate.h"
#include "masterdata/ImExport.h"
#include "masterdata/SchuelerTabelle.h"
#include "masterdata/Schuelerdaten.h"
#include "notes/SchAnmerkungen.h"
#include "remarks/Bemerkungen.h"

#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/globalsModule.h"
#include "support/Auswahl.h"
#include "support/Testdateien.h"
#include "ui/Eingabefenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>

namespace {
using Auswahl::waehle;
using Testdateien::pruefsumme;

QString wert(const QString& sql)
{
    auto rs = globalsModule::SekIDB.query(sql);
    return rs && !rs->isEmpty() ? rs->first().value(rs->columns().value(0)).toString() : QStringLiteral("<keine>");
}

using Testdateien::lies;

// As the real box does: the window that asks comes to the front, and stays
// the active one after its answer.
void fragendesVorholen(ScriptedDialogs& d)
{
    d.waehrenddessen = [](const AskedDialog& a) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == a.window)
                QApplication::setActiveWindow(w);
    };
}

// Albers, Jonas (1) renamed meanwhile by another program.
const QString kUmbenannt = QStringLiteral("UPDATE Schueler SET Vorname = 'Jonah' WHERE SchNummer = 1");
const QString kVerweigert = QStringLiteral("Die Eingaben gehören zu „Albers, Jonas“ (Nr. 1), aber in der "
                                           "Klassen-Datenbank steht unter Nr. 1 inzwischen „Albers, Jonah“.");
} // namespace

class SchuelerfensterTest : public ProgrammTest {
protected:
    QString anm() const { return tempPath(QStringLiteral("Anm 7a-1")); }
};

// Each window loads Albers (1) and takes input; another program renames 1.
// The save names whose input it is and who has the number now, and writes
// nothing (the notes window no new file under the old name either).
TEST_F(SchuelerfensterTest, EveryPupilWindowSavesOnlyForThePupilItLoaded)
{
    const struct {
        const char* name;
        std::function<void()> laden;    // opens, loads Albers, takes input
        std::function<void()> sichern;  // the window's save
        std::function<QString()> stand; // what a save would change
    } faelle[] = {
        {"Anmerkungen",
         [] {
             SchAnmerkungen* w = SchAnmerkungen::get();
             w->show();
             waehle(w->SchuelerList(), 1);
             w->EditField1()->setPlainText(QStringLiteral("Jonas hat sein Referat gehalten."));
         },
         [] { SchAnmerkungen::existing()->export_Action(); },
         [this] { return QString::fromUtf8(lies(anm() + "/AlbersJonas.txt") + lies(anm() + "/AlbersJonah.txt")); }},
        {"Zeugnisbemerkungen",
         [] {
             Bemerkungen* w = Bemerkungen::get();
             w->show();
             waehle(w->SchuelerList(), 1);
             w->outputfield(0)->setPlainText(QStringLiteral("Jonas arbeitet gern im Team."));
         },
         [] { Bemerkungen::existing()->Speichern_Action(); },
         [] { return wert("SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 1 AND Stufe = '071'"); }},
        {"Kompetenzraster",
         [] {
             Kompetenzen* w = Kompetenzen::get();
             w->show();
             waehle(w->PopupMenu1(), QStringLiteral("Kompetenzen7.txt"));
             waehle(w->SchuelerList(), 1);
             w->Libo_CellClick(1, 1, 5);
         },
         [] { Kompetenzen::existing()->SchSpeichern_Action(); },
         [] {
             return wert("SELECT Komp1 FROM Kompetenzen WHERE SchNummer = 1 AND Stufe = '071' AND KompArt = 'zen7'");
         }},
        {"Kompetenzen in den Fächern",
         [] {
             Kompetenzen1* w = Kompetenzen1::get();
             w->show();
             waehle(w->PopupMenu1(), QStringLiteral("Kompetenzen7.txt"));
             waehle(w->SchuelerList(), 1);
             waehle(w->FachPopup(), QStringLiteral("Deu"));
             w->Libo_CellClick(1, 1, 5);
         },
         [] { Kompetenzen1::existing()->SchSpeichern_Action(); },
         [] {
             return wert("SELECT group_concat(Komp1) FROM KompetenzenFach WHERE SchNummer = 1 AND KompArt = 'zen7'");
         }},
        {"Schülerdaten",
         [] {
             Schuelerdaten* w = Schuelerdaten::get();
             w->show();
             waehle(w->SchuelerList(), 1);
             w->SchKlasse()->setText(QStringLiteral("7b"));
         },
         [] { Schuelerdaten::existing()->SchSpeichern_Action(); },
         [] { return wert("SELECT Klasse FROM Schueler WHERE SchNummer = 1"); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(
            globalsModule::SekIDB.exec(QStringLiteral("UPDATE Schueler SET Vorname = 'Jonas' WHERE SchNummer = 1")));
        f.laden();
        const QString vorher = f.stand();
        ASSERT_TRUE(globalsModule::SekIDB.exec(kUmbenannt));
        dialogs.log.clear();
        f.sichern();
        EXPECT_EQ(f.stand(), vorher);
        ASSERT_FALSE(dialogs.log.isEmpty());
        EXPECT_TRUE(dialogs.log.last().text.startsWith(kVerweigert)) << dialogs.log.last().text.toStdString();
        EXPECT_TRUE(dialogs.log.last().text.contains(QStringLiteral("Es wurde nichts gespeichert.")));
        schliesseAlleFenster();
    }
}

// The windows that save many pupils at once check each row's pupil as the
// one-pupil windows do: another program swaps Albers (1) and Becker (2) with
// their rows while input for both and for Fischer (6) is typed; the save
// stores Fischer's, nothing for the two numbers, and names whose input was
// not saved and why. The window keeps that input as unsaved.
TEST_F(SchuelerfensterTest, TheWindowsOfManyPupilsSaveEachRowOnlyForItsChild)
{
    const auto zeile = [](const QList<int>& schnu, int nr) { return int(schnu.indexOf(nr)); };
    const struct {
        const char* name;
        std::function<void(int nr)> eingabe; // opens the window once, takes input for the pupil
        std::function<void()> sichern;
        std::function<bool()> ungesichert;
        const char* stand; // what a save of pupil ? changes
    } faelle[] = {
        {"Fehlzeiten",
         [&zeile](int nr) {
             Fehlzeite* w = Fehlzeite::get();
             if (!w->isVisible()) {
                 w->show();
                 w->KlassList()->setCurrentItem(w->KlassList()->findItems(QStringLiteral("7a"), Qt::MatchExactly)[0]);
             }
             w->Listb()->oeffne(zeile(w->schnu(), nr), 3);
             w->Listb()->editor()->setText(QStringLiteral("11"));
             w->Listb()->schliesseEditor();
         },
         [] { Fehlzeite::existing()->Speichern_Action(); }, [] { return Fehlzeite::existing()->geaendert(); },
         "SELECT Tage FROM FehlzSch WHERE SchNummer = %1 AND Stufe = '071'"},
        {"Bewertungen",
         [&zeile](int nr) {
             Kompetnz* w = Kompetnz::get();
             w->show();
             w->Listb_CellClick(zeile(w->schnu(), nr), 2);
         },
         [] { Kompetnz::existing()->Speichern_Action(); }, [] { return !Kompetnz::existing()->sicher(); },
         "SELECT Komp1 FROM Kompetenzen WHERE SchNummer = %1 AND Stufe = '071' AND KompArt = 'Fueb'"},
    };
    QString tausch;
    for (const char* t : {"Schueler", "FehlzSch", "Kompetenzen"})
        tausch += QStringLiteral("UPDATE %1 SET SchNummer = 99 WHERE SchNummer = 1; UPDATE %1 SET SchNummer = 1 WHERE "
                                 "SchNummer = 2; UPDATE %1 SET SchNummer = 2 WHERE SchNummer = 99; ")
                      .arg(QLatin1String(t));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto stand = [&f](int nr) { return wert(QString::fromUtf8(f.stand).arg(nr)); };
        for (int nr : {1, 2, 6})
            f.eingabe(nr);
        ASSERT_TRUE(globalsModule::SekIDB.execScript(tausch));
        const QString vorher1 = stand(1), vorher2 = stand(2), vorher6 = stand(6);
        dialogs.log.clear();
        f.sichern();
        EXPECT_EQ(stand(1), vorher1);
        EXPECT_EQ(stand(2), vorher2);
        EXPECT_NE(stand(6), vorher6);
        ASSERT_FALSE(dialogs.log.isEmpty());
        const QString m = dialogs.log.last().text;
        EXPECT_TRUE(m.startsWith(QStringLiteral("Für diese Schüler wurde nichts gespeichert"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("„Albers, Jonas“ (Nr. 1): Unter Nr. 1 steht inzwischen „Becker, Lea“.\n"
                                              "„Becker, Lea“ (Nr. 2): Unter Nr. 2 steht inzwischen „Albers, Jonas“.")))
            << m.toStdString();
        EXPECT_TRUE(f.ungesichert());
        schliesseAlleFenster();
        ASSERT_TRUE(globalsModule::SekIDB.execScript(tausch));
    }
}

// The notes window keeps no file name from loading: a pupil renamed only in
// letter case (the same child) has his notes saved into his file as it is
// named now, not into a new file under the old spelling.
TEST_F(SchuelerfensterTest, TheNotesWindowWritesThePupilsCurrentFile)
{
    ASSERT_TRUE(QDir().mkpath(anm()));
    QFile alt(anm() + "/AlbersJonas.txt");
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("Alte Notiz");
    alt.close();
    SchAnmerkungen* w = SchAnmerkungen::get();
    w->show();
    waehle(w->SchuelerList(), 1);
    ASSERT_EQ(w->EditField1()->toPlainText().trimmed(), QStringLiteral("Alte Notiz"));
    w->EditField1()->setPlainText(QStringLiteral("Neue Notiz"));

    // Renamed in the pupil table (files along) while the notes stay open.
    SchuelerTabelle::Schueler s;
    ASSERT_TRUE(SchuelerTabelle::lade(1, s).erledigt());
    std::optional<SchuelerTabelle::Schueler> geladen = s;
    s.name = QStringLiteral("ALBERS");
    ASSERT_TRUE(SchuelerTabelle::speichere(s, globalsModule::Jhrg, geladen).ergebnis.erledigt());
    ASSERT_EQ(lies(anm() + "/ALBERSJonas.txt"), "Alte Notiz");

    dialogs.log.clear();
    w->export_Action();
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(lies(anm() + "/ALBERSJonas.txt"), "Neue Notiz");
    EXPECT_EQ(lies(anm() + "/AlbersJonas.txt"), "<fehlt>");
}

// A rename in "Schülerdaten" first closes the other pupil windows through
// their own questions: "Zurück" in the notes window keeps everything as it
// was; "Sichern" saves the note under the old name, the window closes and
// the rename takes the file along. A delete does the same.
TEST_F(SchuelerfensterTest, ARenameOrDeleteClosesTheOtherPupilWindowsFirst)
{
    ASSERT_TRUE(QDir().mkpath(anm()));
    SchAnmerkungen* notizen = SchAnmerkungen::get();
    notizen->show();
    waehle(notizen->SchuelerList(), 1);
    notizen->EditField1()->setPlainText(QStringLiteral("Jonas hat sein Referat gehalten."));
    Schuelerdaten* w = Schuelerdaten::get();
    w->show();
    waehle(w->SchuelerList(), 1);
    w->SchVorname()->setText(QStringLiteral("Jonas Paul"));

    const QString name1 = QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 1");
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Zurück"));
    fragendesVorholen(dialogs);
    w->SchSpeichern_Action();
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll der Text gesichert werden?"));
    EXPECT_EQ(dialogs.log[0].window, notizen->windowTitle());
    EXPECT_EQ(dialogs.log[1].window, w->windowTitle()); // said by the window it concerns
    // The teacher is told why nothing was saved, and what to do.
    EXPECT_TRUE(dialogs.log[1].text.startsWith(QStringLiteral("„Albers, Jonas“ wurde nicht umbenannt;")))
        << dialogs.log[1].text.toStdString();
    EXPECT_TRUE(dialogs.log[1].text.contains(QStringLiteral("anderen Fenster, die Schüler zeigen")));
    EXPECT_EQ(wert(name1), QStringLiteral("Jonas"));
    EXPECT_EQ(SchAnmerkungen::existing(), notizen);

    dialogs.answer(QStringLiteral("Sichern"));
    w->SchSpeichern_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(SchAnmerkungen::isOpen());
    EXPECT_EQ(wert(name1), QStringLiteral("Jonas Paul"));
    EXPECT_EQ(lies(anm() + "/AlbersJonasPaul.txt"), "Jonas hat sein Referat gehalten.");
    EXPECT_EQ(lies(anm() + "/AlbersJonas.txt"), "<fehlt>");

    // A window without input closes without a question before a delete.
    Bemerkungen* bem = Bemerkungen::get();
    bem->show();
    waehle(bem->SchuelerList(), 2);
    QTreeWidget* l = w->SchuelerList();
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        l->topLevelItem(i)->setSelected(l->topLevelItem(i)->text(0) == QLatin1String("2"));
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Löschen"));
    w->SchLoesch_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Bemerkungen::isOpen());
    EXPECT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(wert(QStringLiteral("SELECT count(*) FROM Schueler WHERE SchNummer = 2")), QStringLiteral("0"));
}

// Before the data update the pupil windows are closed through their own
// questions: the remarks window still showing Sören (31) would otherwise
// show, and save for, Emilia, whom the source has as 31. The run's own
// question comes first: "Nichts übernehmen" there leaves the window with its
// input. "Zurück" at the window's question cancels the update.
TEST_F(SchuelerfensterTest, TheDataUpdateClosesThePupilWindowsFirst)
{
    ASSERT_TRUE(
        globalsModule::SekIDB.exec(QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, "
                                                  "Klasse, Jahrgang) VALUES (31, 'Jäger', 'Sören', 'M', '7a', ?)"),
                                   {globalsModule::Jhrg}));
    QDir(tmp.path()).mkpath(QStringLiteral("quelle"));
    KlassenDbOptions o;
    o.plain = true;
    o.update = true;
    const QString quelle = makeClassDb(tempPath(QStringLiteral("quelle")), o);

    Bemerkungen* bem = Bemerkungen::get();
    bem->show();
    waehle(bem->SchuelerList(), 31);
    const QString getippt = QStringLiteral("Sören hat sich gut eingelebt.");
    bem->outputfield(0)->setPlainText(getippt);
    ImExport* imp = ImExport::get();
    imp->show();
    imp->ImpCheck(3)->setChecked(true); // "Schülerdaten"
    const QByteArray summe = pruefsumme(globalsModule::SekIDB.path());

    dialogs.log.clear();
    dialogs.answer(quelle).answer(QStringLiteral("Nichts übernehmen"));
    imp->UpdateDerDaten();
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_TRUE(dialogs.log[1].text.startsWith(QStringLiteral("Beim Übernehmen würden Schüler entfernt")));
    EXPECT_EQ(Bemerkungen::existing(), bem);
    EXPECT_EQ(bem->outputfield(0)->toPlainText(), getippt);
    EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), summe);

    dialogs.log.clear();
    dialogs.answer(quelle).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Zurück"));
    fragendesVorholen(dialogs);
    imp->UpdateDerDaten();
    ASSERT_EQ(dialogs.log.size(), 4);
    EXPECT_TRUE(dialogs.log[0].text.startsWith(QStringLiteral("Wählen Sie Datenbank der Klasse")));
    EXPECT_EQ(dialogs.log[2].text, QStringLiteral("Soll der Text gesichert werden?"));
    EXPECT_EQ(dialogs.log[2].window, bem->windowTitle());
    EXPECT_EQ(dialogs.log[3].window, imp->windowTitle());
    EXPECT_TRUE(dialogs.log[3].text.startsWith(QStringLiteral("Es wurde nichts übernommen. Vorher müssen")))
        << dialogs.log[3].text.toStdString();
    EXPECT_EQ(Bemerkungen::existing(), bem);
    EXPECT_EQ(pruefsumme(globalsModule::SekIDB.path()), summe);

    dialogs.log.clear();
    dialogs.answer(quelle)
        .answer(QStringLiteral("Trotzdem übernehmen"))
        .answer(QStringLiteral("Nein, weiter"))
        .answer(QStringLiteral("Ende"));
    imp->UpdateDerDaten();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Bemerkungen::isOpen());
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Wählen Sie Datenbank der Klasse")));
    EXPECT_EQ(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 31")), QStringLiteral("Emilia"));
    EXPECT_NE(wert(QStringLiteral("SELECT BemNeig FROM ZBemerkung WHERE SchNummer = 31 AND Stufe = '071'")), getippt);
}

// No window gives its input up for an operation refused anyway, and only
// the windows the operation changes are asked: a rename of Albers (1) to the
// name Becker (2) has, and an update from the open class file itself, are
// refused before any window is asked; an update of the absences alone
// leaves the notes window with its input.
TEST_F(SchuelerfensterTest, NoWindowGivesUpItsInputForARefusal)
{
    ASSERT_TRUE(QDir().mkpath(anm()));
    const QString text = QStringLiteral("Jonas hat sein Referat gehalten.");
    SchAnmerkungen* notizen = SchAnmerkungen::get();
    notizen->show();
    waehle(notizen->SchuelerList(), 1);
    notizen->EditField1()->setPlainText(text);
    const auto unberuehrt = [&] {
        EXPECT_FALSE(dialogs.asked(QStringLiteral("Soll der Text gesichert werden?")));
        EXPECT_EQ(SchAnmerkungen::existing(), notizen);
        EXPECT_EQ(notizen->EditField1()->toPlainText(), text);
    };

    Schuelerdaten* w = Schuelerdaten::get();
    w->show();
    waehle(w->SchuelerList(), 1);
    w->SchName()->setText(QStringLiteral("Becker"));
    w->SchVorname()->setText(QStringLiteral("Lea"));
    dialogs.log.clear();
    w->SchSpeichern_Action();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].text.startsWith(QStringLiteral("In der Klasse gibt es schon „Becker, Lea“")))
        << dialogs.log[0].text.toStdString();
    unberuehrt();
    EXPECT_EQ(wert(QStringLiteral("SELECT Name FROM Schueler WHERE SchNummer = 1")), QStringLiteral("Albers"));

    QDir(tmp.path()).mkpath(QStringLiteral("quelle"));
    KlassenDbOptions o;
    o.plain = true;
    o.update = true;
    const QString quelle = makeClassDb(tempPath(QStringLiteral("quelle")), o);
    ImExport* imp = ImExport::get();
    imp->show();
    imp->ImpCheck(0)->setChecked(true); // "Versäumnisse"
    dialogs.log.clear();
    dialogs.answers.clear();
    dialogs.answer(globalsModule::SekIDB.path());
    imp->UpdateDerDaten();
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_TRUE(
        dialogs.log[1].text.startsWith(QStringLiteral("Die gewählte Datei ist die geöffnete Klassen-Datenbank.")))
        << dialogs.log[1].text.toStdString();
    unberuehrt();

    dialogs.log.clear();
    dialogs.answers.clear();
    dialogs.answer(quelle).answer(QStringLiteral("Trotzdem übernehmen")).answer(QStringLiteral("Ende"));
    imp->UpdateDerDaten();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Übernommen für 7/1: Versäumnisse")))
        << dialogs.texts().join('|').toStdString();
    unberuehrt();
}

// An update of one group closes the windows that show its table, and only
// them: the rating window for "fachübergr. Kompetenzen", the absence window
// for "Versäumnisse", the remarks window for "Zeugnisbemerkungen".
TEST_F(SchuelerfensterTest, AnUpdateOfOneGroupClosesTheWindowsShowingIt)
{
    const struct {
        const char* tabelle;
        std::function<QWidget*()> oeffnen, offen;
    } fenster[] = {
        {"Kompetenzen", [] { return static_cast<QWidget*>(Kompetnz::get()); },
         [] { return static_cast<QWidget*>(Kompetnz::existing()); }},
        {"FehlzSch", [] { return static_cast<QWidget*>(Fehlzeite::get()); },
         [] { return static_cast<QWidget*>(Fehlzeite::existing()); }},
        {"ZBemerkung", [] { return static_cast<QWidget*>(Bemerkungen::get()); },
         [] { return static_cast<QWidget*>(Bemerkungen::existing()); }},
    };
    for (const auto& f : fenster) {
        SCOPED_TRACE(f.tabelle);
        for (const auto& g : fenster)
            g.oeffnen()->show();
        ASSERT_TRUE(ui::schuelerfensterSchliessen(nullptr, {QString::fromLatin1(f.tabelle)}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& g : fenster)
            EXPECT_EQ(g.offen() == nullptr, &g == &f) << g.tabelle;
    }
}
