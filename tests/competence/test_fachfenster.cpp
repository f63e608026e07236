// The per-subject competence window, opened from the start window's button.
#include "support/Beschriftung.h"
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/DemoDateien.h"
#include "support/DruckInPdf.h"
#include "support/Fixtures.h"
#include "support/Listentasten.h"
#include "support/PdfLesen.h"
#include "support/Unlesbar.h"

#include "competence/FachZeilen.h"
#include "competence/Kompetenzen1.h"
#include "competence/KompetenzenWidgets.h"
#include "controls/AutoButton.h"
#include "printing/Druck.h"
#include "shared/DruckState.h"
#include "shared/PageSetupText.h"
#include "shared/ProgramFolder.h"
#include "shared/PupilLists.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "shell/Arbeitsfenster.h"
#include "shell/Startfenster.h"
#include "ui/ShowMSG.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class FachFensterTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(demoRasterEinrichten());
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
        ASSERT_TRUE(useClassDb(tmp.path()));
        globalsModule::faecherliste = "Deu, Eng, Mat";
        Druck::RaOb = 25;
        Druck::RaLi = 18;
        app = std::make_unique<App>();
        bindeArbeitsfenster();
    }
    void TearDown() override
    {
        // Deleted, not closed: a close with marks unsaved would ask and keep
        // the window for the next test.
        delete Kompetenzen1::existing();
        delete ShowMSG::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        KalvTest::TearDown();
    }
    // The window as the start window's button opens it.
    Kompetenzen1* oeffnen()
    {
        QPushButton* b = Startfenster::get()->BevelButton5;
        EXPECT_EQ(b->text(), QString::fromUtf8(" fachübergr. Kompetenzen in den Fächern"));
        EXPECT_TRUE(b->isEnabled());
        b->click();
        w = Kompetenzen1::existing();
        EXPECT_NE(w, nullptr);
        return w;
    }
    void waehle(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }
    void schueler(std::initializer_list<int> nummern)
    {
        QTreeWidget* l = w->SchuelerList();
        l->clearSelection();
        for (int nr : nummern)
            for (int i = 0; i < l->topLevelItemCount(); ++i)
                if (l->topLevelItem(i)->text(0).toInt() == nr)
                    l->topLevelItem(i)->setSelected(true);
    }
    void klick(int bereich, int zeile, int stufe)
    {
        KompetenzListe* l = w->Libo(bereich);
        QTest::mouseClick(l, Qt::LeftButton, {}, l->zelle(zeile, stufe).center());
    }
    void druecke(QWidget* knopf) { QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(5, 5)); }
    // Levels marked in area b, rows 1..8.
    QString marken(int b) const
    {
        QString r;
        for (int z = 1; z <= 8; ++z) {
            int m = 0;
            for (int l = 1; l <= 5; ++l)
                if (w->zustand().stand.markiert(b, z, l))
                    m = l;
            r += QString::number(m);
        }
        return r;
    }
    QString gespeichert(int nr, const QString& fach) const
    {
        std::array<QString, 4> komp;
        return FachZeilen::lesen(globalsModule::SekIDB, {nr, globalsModule::stufe, "zen7", fach}, komp).erledigt()
                   ? komp[0]
                   : QString("-");
    }
    int fragen() const
    {
        int n = 0;
        for (const AskedDialog& a : dialogs.log)
            n += a.text == QLatin1String("Sollen die Kompetenzen gesichert werden?");
        return n;
    }

    std::unique_ptr<App> app;
    Kompetenzen1* w = nullptr;
};

TEST_F(FachFensterTest, MarksSavedFromTheStartWindowComeBackAfterReopening)
{
    ASSERT_TRUE(oeffnen());
    EXPECT_EQ(Kompetenzen1::get(), w); // one instance
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Kompetenzen der Schüler in den Fächern"));
    EXPECT_TRUE(menueTitelSichtbar(w));
    EXPECT_TRUE(beschriftungenGanz(w));
    EXPECT_EQ(w->Klasse1()->text(), "7a");
    EXPECT_EQ(w->Hj1()->text(), "1");
    EXPECT_EQ(w->RaOben2()->text(), "25"); // the margins every printout uses
    EXPECT_EQ(w->RaLinks2()->text(), "18");
    EXPECT_FALSE(w->Ausgabe()->isVisibleTo(w));
    EXPECT_FALSE(w->Label2()->isVisibleTo(w));
    w->fett1()->setChecked(true);
    EXPECT_TRUE(w->Ausgabe()->isVisibleTo(w));
    EXPECT_TRUE(w->Label2()->isVisibleTo(w));
    EXPECT_TRUE(beschriftungenGanz(w));
    QStringList faecher;
    for (int i = 0; i < w->FachPopup()->count(); ++i)
        faecher << w->FachPopup()->itemText(i);
    EXPECT_EQ(faecher, (QStringList{"", "Deu", "Eng", "Mat"}));
    EXPECT_EQ(w->KompFachAnz(), 3);

    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    EXPECT_EQ(w->zustand().raster.KompArt, "zen7");
    schueler({2});
    EXPECT_EQ(w->SchName()->text(), globalsModule::SchuelerName3(2));
    waehle(w->FachPopup(), "Deu");
    klick(1, 1, 3);
    klick(1, 2, 4);
    klick(1, 2, 5);
    klick(1, 0, 2); // the title row takes no mark
    EXPECT_EQ(marken(1), "35000000");
    druecke(w->SchSpeichern());
    EXPECT_EQ(gespeichert(2, "Deu"), "350000000");
    EXPECT_TRUE(dialogs.log.isEmpty());

    druecke(w->Ausgang11());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Kompetenzen1::isOpen());
    ASSERT_TRUE(oeffnen());
    EXPECT_EQ(marken(1), "00000000");
    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    schueler({2});
    waehle(w->FachPopup(), "Deu");
    EXPECT_EQ(marken(1), "35000000");
    EXPECT_EQ(fragen(), 0);
}

// Chosen while another program holds the file, the pupil's marks in the
// subject could not be read; his row clicked again, as the message asks,
// reads them.
TEST_F(FachFensterTest, ThePupilClickedAgainAfterAFailedReadIsReadAgain)
{
    Database::setBusyTimeout(150);
    ASSERT_TRUE(wiederOeffnen());
    ASSERT_TRUE(oeffnen());
    w->show();
    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    waehle(w->FachPopup(), "Deu");
    schueler({2});
    klick(1, 1, 3);
    druecke(w->SchSpeichern());
    ASSERT_EQ(gespeichert(2, "Deu"), "300000000");
    schueler({5});
    {
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        schueler({2});
        ASSERT_TRUE(dialogs.asked(" konnte nicht gelesen werden."));
        // Double-clicked while the lock holds: read again once, one message more.
        const qsizetype meldungen = dialogs.log.size();
        doppelklickeZeile(w->SchuelerList(), zeileMitNummer(w->SchuelerList(), 2));
        EXPECT_EQ(dialogs.log.size(), meldungen + 1);
    }
    EXPECT_EQ(marken(1), "00000000");

    dialogs.log.clear();
    klickeZeile(w->SchuelerList(), zeileMitNummer(w->SchuelerList(), 2));
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(marken(1), "30000000");
    EXPECT_FALSE(w->zustand().lesefehler);
    // Read, his row clicked again keeps unsaved marks.
    klick(1, 2, 4);
    klickeZeile(w->SchuelerList(), zeileMitNummer(w->SchuelerList(), 2));
    EXPECT_EQ(marken(1), "34000000");
    EXPECT_EQ(fragen(), 0);
    druecke(w->SchSpeichern());
    EXPECT_EQ(gespeichert(2, "Deu"), "340000000");
}

// The subject chosen again in its popup, as the message asks, reads the
// marks that could not be read; a choice of another subject reads once.
TEST_F(FachFensterTest, TheSubjectChosenAgainAfterAFailedReadIsReadAgain)
{
    Database::setBusyTimeout(150);
    ASSERT_TRUE(wiederOeffnen());
    ASSERT_TRUE(oeffnen());
    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    schueler({2});
    waehle(w->FachPopup(), "Deu");
    klick(1, 1, 3);
    druecke(w->SchSpeichern());
    QComboBox* fach = w->FachPopup();
    const auto nochmal = [&] { emit fach->activated(fach->currentIndex()); };
    {
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        dialogs.log.clear();
        // Another subject chosen in the popup: its row changes and it is read once.
        waehle(fach, "Eng");
        nochmal();
        EXPECT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
        waehle(fach, "Deu");
        nochmal();
        EXPECT_EQ(dialogs.log.size(), 2);
        QCoreApplication::processEvents();
        // The same subject again: read again.
        nochmal();
        EXPECT_EQ(dialogs.log.size(), 3);
    }
    EXPECT_EQ(marken(1), "00000000");
    dialogs.log.clear();
    nochmal();
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(marken(1), "30000000");
    // Read, the same subject again keeps unsaved marks.
    klick(1, 2, 4);
    QCoreApplication::processEvents();
    nochmal();
    EXPECT_EQ(marken(1), "34000000");
    EXPECT_EQ(fragen(), 0);
    druecke(w->SchSpeichern());
    EXPECT_EQ(gespeichert(2, "Deu"), "340000000");
}

// By keys alone: Space picks a pupil, the arrows, Home and End load the row
// they show. With an unsaved mark a move by key asks once, and "Zurück" keeps
// the pupil, his row and the mark.
TEST_F(FachFensterTest, TheListIsWorkedByKeysAndAMoveAsksOnce)
{
    ASSERT_TRUE(oeffnen());
    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    waehle(w->FachPopup(), "Eng");
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->SchuelerList();
    l->clearSelection();
    l->setFocus(Qt::TabFocusReason);
    listeNurMitTasten(l, dialogs, [this] { return QString::number(w->zustand().SchNumber); });

    ASSERT_EQ(l->currentIndex().row(), 1);
    const int gezeigt = w->zustand().SchNumber;
    klick(2, 1, 2);
    const QString markiert = marken(2);
    l->setFocus(Qt::TabFocusReason);
    zurueckNachEinerFrage(l, 1, dialogs, QStringLiteral("Sollen die Kompetenzen gesichert werden?"), [&] {
        EXPECT_EQ(w->zustand().SchNumber, gezeigt);
        EXPECT_EQ(marken(2), markiert);
    });
}

TEST_F(FachFensterTest, UnsavedMarksAreAskedForBeforeTheyAreReplaced)
{
    ASSERT_TRUE(oeffnen());
    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    schueler({2});
    waehle(w->FachPopup(), "Eng");
    klick(2, 1, 2);
    // Selecting all for printing keeps the pupil shown and asks nothing.
    druecke(w->Auswaehlen());
    EXPECT_EQ(w->SchuelerList()->selectedItems().size(), w->SchuelerList()->topLevelItemCount());
    EXPECT_EQ(w->zustand().SchNumber, 2);
    EXPECT_EQ(fragen(), 0);
    // Another pupil: asked first; "Sichern" stores the shown pupil's marks.
    dialogs.answer("Sichern");
    schueler({5});
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(w->zustand().SchNumber, 5);
    EXPECT_EQ(w->SchName()->text(), globalsModule::SchuelerName3(5));
    std::array<QString, 4> komp;
    ASSERT_TRUE(FachZeilen::lesen(globalsModule::SekIDB, {2, globalsModule::stufe, "zen7", "Eng"}, komp).erledigt());
    EXPECT_EQ(komp[1], "200000000");
    // Unsaved marks and the exit button: asked again, "Nein, weiter" drops them.
    klick(1, 1, 1);
    dialogs.answer("Nein, weiter");
    druecke(w->Ausgang11());
    EXPECT_EQ(fragen(), 2);
    EXPECT_FALSE(Kompetenzen1::isOpen());
    EXPECT_EQ(gespeichert(5, "Eng"), "-");
}

// "Kompetenzen lesen" with the whole class selected: one folder question for
// the run, opened in the folder chosen last; every pupil is read from it, and
// the end names how many got marks and who had no file. "Abbrechen" reads nothing.
TEST_F(FachFensterTest, ImportAsksForTheFolderOnceAndReadsEverySelectedPupil)
{
    ASSERT_TRUE(oeffnen());
    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    druecke(w->Auswaehlen());
    QTreeWidget* l = w->SchuelerList();
    const int alle = l->topLevelItemCount();
    ASSERT_GT(alle, 20);
    ASSERT_EQ(l->selectedItems().size(), alle);
    globalsModule::OrdnKlasse = tempPath("Klasse");
    const QString kurse = QStringLiteral(KALV_PROGRAM_DIR "/DemoKlasse/Kompetenzen Kurse");
    auto ordnerFragen = [this] {
        QList<AskedDialog> r;
        for (const AskedDialog& a : dialogs.log)
            if (a.kind == QLatin1String("folder"))
                r << a;
        return r;
    };
    auto nichtsGespeichert = [&] {
        const auto rs = globalsModule::SekIDB.query("SELECT count(*) AS n FROM KompetenzenFach WHERE KompArt = 'zen7'");
        return rs && rs->first().text("n") == "0";
    };
    ASSERT_TRUE(nichtsGespeichert());

    // Cancelled: asked once, nothing read, nothing said.
    dialogs.answer("");
    druecke(w->Import());
    ASSERT_EQ(ordnerFragen().size(), 1);
    EXPECT_EQ(ordnerFragen()[0].text, "Verzeichnis mit den Kompetenzordnern der Kurse wählen");
    EXPECT_EQ(ordnerFragen()[0].startDir, globalsModule::OrdnKlasse);
    EXPECT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(nichtsGespeichert());

    dialogs.log.clear();
    dialogs.answer(kurse);
    druecke(w->Import());
    ASSERT_EQ(ordnerFragen().size(), 1);
    EXPECT_EQ(ordnerFragen()[0].startDir, globalsModule::OrdnKlasse);
    QStringList mit, ohne;
    for (int i = 0; i < alle; ++i) {
        const QTreeWidgetItem* it = l->topLevelItem(i);
        const int nr = it->text(0).toInt();
        const auto namen = MenueListboxPopup::gespeicherteNamen(globalsModule::SekIDB, nr);
        ASSERT_TRUE(namen);
        const QString datei =
            kurse + "/Kurs Deu/Kompzen7 " + globalsModule::NameFuerSchDat(namen->name, namen->vorname);
        (QFile::exists(datei) ? mit : ohne) << it->text(2) + " " + it->text(1);
        EXPECT_EQ(gespeichert(nr, "Deu") != "-", QFile::exists(datei)) << datei.toStdString();
    }
    ASSERT_GE(mit.size(), 5);
    ASSERT_FALSE(ohne.isEmpty());
    const AskedDialog& ende = dialogs.log.last();
    EXPECT_EQ(ende.kind, "message");
    EXPECT_EQ(ende.text, QStringLiteral("Für %1 von %2 ausgewählten Schülern wurden Kompetenzen gespeichert.")
                             .arg(mit.size())
                             .arg(alle));
    EXPECT_EQ(ende.explanation, "Für diese Schüler wurden keine Kompetenzdateien der Kurse gefunden; ihre "
                                "gespeicherten Einschätzungen bleiben unverändert:\n" +
                                    ohne.join("\n"));

    // The next run opens where the last one read.
    dialogs.log.clear();
    druecke(w->Import());
    ASSERT_EQ(ordnerFragen().size(), 1);
    EXPECT_EQ(ordnerFragen()[0].startDir, kurse);
    EXPECT_EQ(dialogs.log.size(), 1);
}

// The sheets name the half-year whose marks they carry, as "Hj" does.
TEST_F(FachFensterTest, SheetsNameTheHalfYearTheyShow)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    Startwahl::anwenden(QStringLiteral("7/2"));
    std::optional<FachZeilen::Komp> nichtGeladen;
    ASSERT_TRUE(
        FachZeilen::speichern(globalsModule::SekIDB, {2, "072", "zen7", "Deu"}, {"340000000", "", "", ""}, nichtGeladen)
            .gespeichert());
    ASSERT_TRUE(globalsModule::SekIDB.exec("DELETE FROM KompetenzenFach WHERE SchNummer = 2 AND Stufe = '071'"));
    ASSERT_TRUE(oeffnen());
    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    schueler({2});
    waehle(w->FachPopup(), "Deu");
    ASSERT_EQ(marken(1), "34000000");
    EXPECT_EQ(w->Hj1()->text(), "2");

    druckInPdf(dialogs, tempPath("faecher.pdf"));
    w->AutoButton2_Action();
    const QString text = PdfLesen::text(dialogs.printOutputFile, 0, 0, false);
    Druck::resetPrinting();
    EXPECT_TRUE(text.contains("für Lea Becker")) << text.toStdString();
    EXPECT_TRUE(text.contains("Klasse: 7a, Halbjahr 7/2")) << text.toStdString();
    EXPECT_EQ(text.count(QRegularExpression("\\bx\\b")), 2) << "the two marks of 7/2";
}

// Marks typed and not saved that "Kompetenzen lesen" would replace are named
// in its question before anything else is asked: Enter keeps them shown and
// unsaved, and nothing is stored; after "Ersetzen" the window asks about
// them as before a change of pupil, and shows what was stored.
TEST_F(FachFensterTest, TypedMarksTheImportReplacesAreNamedFirstAndKeptOnEnter)
{
    const QString kurse = QStringLiteral(KALV_PROGRAM_DIR "/DemoKlasse/Kompetenzen Kurse");
    ASSERT_TRUE(oeffnen());
    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    schueler({1});
    waehle(w->FachPopup(), "Deu");
    klick(1, 1, 5);
    const QString getippt = marken(1);
    ASSERT_EQ(getippt.left(1), "5");
    ASSERT_TRUE(w->zustand().changedat);

    dialogs.answer(kurse).enter();
    druecke(w->Import());
    const auto istFrage = [](const AskedDialog& a) { return a.kind == QLatin1String("question"); };
    ASSERT_EQ(std::count_if(dialogs.log.cbegin(), dialogs.log.cend(), istFrage), 1)
        << dialogs.texts().join('\n').toStdString();
    const AskedDialog& frage = *std::find_if(dialogs.log.cbegin(), dialogs.log.cend(), istFrage);
    EXPECT_EQ(frage.text, "Sollen die gespeicherten Kompetenzen in den Fächern (Halbjahr 7/1) dieses Schülers durch "
                          "die aus den Kompetenzdateien der Kurse ersetzt werden?");
    EXPECT_TRUE(frage.explanation.startsWith("Jonas Albers: Fächer Deu; darunter ungesicherte Eingaben\n\n"))
        << frage.explanation.toStdString();
    EXPECT_EQ(frage.defaultButton, "Abbrechen");
    EXPECT_EQ(marken(1), getippt);
    EXPECT_TRUE(w->zustand().changedat);
    EXPECT_EQ(gespeichert(1, "Deu"), "-");

    dialogs.log.clear();
    dialogs.answer(kurse).answer("Ersetzen").answer("Nein, weiter");
    druecke(w->Import());
    EXPECT_TRUE(dialogs.asked("Sollen die Kompetenzen gesichert werden?"));
    EXPECT_NE(gespeichert(1, "Deu"), "-");
    EXPECT_NE(marken(1), getippt) << "the stored marks are shown";
    EXPECT_FALSE(w->zustand().changedat);
}

// Unsaved marks of a printed pupil: the printout asks first; "Zurück" prints
// nothing, "Sichern" stores them and prints.
TEST_F(FachFensterTest, APrintoutWithUnsavedMarksAsksFirst)
{
    ASSERT_TRUE(oeffnen());
    waehle(w->PopupMenu1(), "Kompetenzen7.txt");
    schueler({2});
    waehle(w->FachPopup(), "Eng");
    klick(2, 1, 2);
    auto druckDialoge = [this] {
        int n = 0;
        for (const AskedDialog& a : dialogs.log)
            n += a.kind == QLatin1String("printDialog");
        return n;
    };
    druckInPdf(dialogs, tempPath("faecher.pdf"));
    dialogs.printAnswers = {false};
    dialogs.answer("Zurück");
    w->AutoButton2_Action();
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(druckDialoge(), 0);
    EXPECT_EQ(gespeichert(2, "Eng"), "-");

    dialogs.log.clear();
    dialogs.answer("Sichern");
    dialogs.printAnswers = {false};
    w->AutoButton2_Action();
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(druckDialoge(), 1);
    std::array<QString, 4> komp;
    ASSERT_TRUE(FachZeilen::lesen(globalsModule::SekIDB, {2, globalsModule::stufe, "zen7", "Eng"}, komp).erledigt());
    EXPECT_EQ(komp[1], "200000000");

    // Saved: no question.
    dialogs.log.clear();
    dialogs.printAnswers = {false};
    w->AutoButton2_Action();
    EXPECT_EQ(fragen(), 0);
    EXPECT_EQ(druckDialoge(), 1);
}

TEST_F(FachFensterTest, SubjectListAndSettingsAreKept)
{
    ASSERT_TRUE(oeffnen());
    waehle(w->FachPopup(), "Eng");
    w->TextArea1()->setPlainText("Deu,, Bio");
    EXPECT_EQ(w->FachPopup()->currentIndex(), 0); // typing sets no subject
    EXPECT_EQ(w->FachPopup()->count(), 4);
    EXPECT_EQ(w->FachPopup()->itemText(3), "Bio");
    EXPECT_EQ(w->KompFachAnz(), 3);
    w->titel()->setText("Kompetenzen in den Fächern");
    w->RaOben2()->setText("12");
    druecke(w->Import1());
    EXPECT_EQ(Druck::RaOb, 12);
    QFile f(DateiverwaltungUa::prefDateiPfad());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pref = QString::fromUtf8(f.readAll());
    for (const char* zeile :
         {"#Faecher Deu,, Bio", "#Ueberschrift Kompetenzen in den Fächern", "#RandOben 12", "#RandLinks 18"})
        EXPECT_TRUE(pref.contains(QString::fromUtf8(zeile))) << zeile;

    // Taller and wider: the pupil list grows, the exit button keeps its corner.
    const QRect liste = w->SchuelerList()->geometry();
    const QRect ende = w->Ausgang11()->geometry();
    w->resize(w->width() + 100, w->height() + 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->SchuelerList()->height(), liste.height() + 60);
    EXPECT_EQ(w->Ausgang11()->geometry().topLeft(), ende.topLeft() + QPoint(100, 60));
    EXPECT_EQ(w->Libo(1)->geometry().topLeft(), QPoint(20, 46));

    druecke(w->InfoKomp1());
    ASSERT_NE(ShowMSG::existing(), nullptr);
    EXPECT_TRUE(dialogs.log.isEmpty());
}
