// The pupil, class and subject, and data update windows offscreen, with
// scripted answers, on a keyed class database.
#include "absences/FehlzeitenDaten.h"
#include "competence/KompetnzDaten.h"
#include "masterdata/BildMulde.h"
#include "masterdata/FachDaten.h"
#include "masterdata/Fensterlage.h"
#include "masterdata/ImExport.h"
#include "masterdata/LeFaKlaKu.h"
#include "masterdata/Schuelerdaten.h"
#include "support/Beschriftung.h"
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"
#include "support/Listentasten.h"
#include "support/Riesenbild.h"
#include "support/Tabgang.h"
#include "support/Unlesbar.h"

#include "controls/AutoButton.h"
#include "shared/Bilddatei.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/ProgramFolder.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "shell/MenuBar1.h"
#include "ui/ListControls.h"
#include "ui/MenuLeiste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <functional>

namespace {
int zeileVon(QTreeWidget* list, int spalte, const QString& text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(spalte) == text)
            return i;
    return -1;
}

QString wert(const QString& sql, const SqlParams& p = {})
{
    auto rs = globalsModule::SekIDB.query(sql, p);
    return rs && !rs->isEmpty() ? rs->first().value(rs->columns().value(0)).toString() : QStringLiteral("<keine>");
}

int anzahl(const QString& tabelle)
{
    return wert(QStringLiteral("SELECT count(*) FROM ") + tabelle).toInt();
}
} // namespace

class FensterTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        // The button faces: an icon button without its picture takes no press.
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
    }
    void TearDown() override
    {
        delete Schuelerdaten::existing();
        delete LeFaKlaKu::existing();
        delete ImExport::existing();
        KalvTest::TearDown();
    }
    Schuelerdaten* schueler()
    {
        Schuelerdaten* w = Schuelerdaten::get();
        w->show();
        return w;
    }
    void waehle(Schuelerdaten* w, int nummer)
    {
        const int r = zeileVon(w->SchuelerList(), 0, QString::number(nummer));
        ASSERT_GE(r, 0) << nummer;
        w->SchuelerList()->setCurrentItem(w->SchuelerList()->topLevelItem(r));
    }
};

// ---- Schüler

TEST_F(FensterTest, NothingIsSavedBeforeAPupilIsChosen)
{
    Schuelerdaten* w = schueler();
    EXPECT_EQ(w->SchuelerList()->topLevelItemCount(), 28);
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("ID"));
    EXPECT_FALSE(w->SchSpeichern()->isEnabled());
    EXPECT_EQ(w->TabPanel1()->count(), 1);
    EXPECT_EQ(w->TabPanel1()->tabText(0), QStringLiteral("Schülerdaten"));
    EXPECT_EQ(w->st(38)->text(), QStringLiteral("Schüler\nlöschen"));

    w->SchName()->setText(QStringLiteral("Neu"));
    w->SchVorname()->setText(QStringLiteral("Nina"));
    w->SchSpeichern_Action();
    EXPECT_EQ(anzahl(QStringLiteral("Schueler")), 29);

    // Empty names: the required-input dialog, nothing written.
    w->SchNeu_Action();
    w->SchSpeichern_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Es fehlen notwendige Eingaben")));
    EXPECT_EQ(anzahl(QStringLiteral("Schueler")), 29);
}

// The chosen pupil's row cannot be read while another program holds the
// file: the form says so, takes no input, and saves neither over him nor a
// new pupil.
TEST_F(FensterTest, APupilThatCannotBeReadGetsNoInputAndNoSave)
{
    Database::setBusyTimeout(150);
    ASSERT_TRUE(wiederOeffnen());
    Schuelerdaten* w = schueler();
    const QString vorher = wert(QStringLiteral("SELECT Name FROM Schueler WHERE SchNummer = 2"));
    {
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        waehle(w, 2);
    }
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Der Eintrag von Lea Becker konnte nicht gelesen werden."));
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("ID"));
    EXPECT_TRUE(w->SchName()->text().isEmpty());
    EXPECT_TRUE(w->SchName()->isReadOnly());
    EXPECT_FALSE(w->Status()->isEnabled());
    EXPECT_FALSE(w->SchSpeichern()->isEnabled());

    const int schueler = anzahl(QStringLiteral("Schueler"));
    w->SchName()->setText(QStringLiteral("Neu"));
    w->SchVorname()->setText(QStringLiteral("Nina"));
    dialogs.log.clear();
    w->SchSpeichern_Action();
    EXPECT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(anzahl(QStringLiteral("Schueler")), schueler);
    EXPECT_EQ(wert(QStringLiteral("SELECT Name FROM Schueler WHERE SchNummer = 2")), vorher);

    // The same row clicked again, as the message asks: read, shown and open to input.
    dialogs.log.clear();
    klickeZeile(w->SchuelerList(), zeileMitNummer(w->SchuelerList(), 2));
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(w->SchName()->text(), vorher);
    EXPECT_FALSE(w->SchName()->isReadOnly());
    EXPECT_TRUE(w->SchSpeichern()->isEnabled());

    // Chosen again and read: shown and open to input.
    waehle(w, 1);
    waehle(w, 2);
    EXPECT_EQ(w->SchName()->text(), vorher);
    EXPECT_FALSE(w->SchName()->isReadOnly());
    EXPECT_TRUE(w->SchSpeichern()->isEnabled());
}

TEST_F(FensterTest, FirstNameBlankAndInclusionMarkRoundTrip)
{
    ASSERT_TRUE(globalsModule::SekIDB.exec(
        QStringLiteral("UPDATE Schueler SET Vorname = 'Tim ', Status = 'x' WHERE SchNummer = 3")));
    Schuelerdaten* w = schueler();
    waehle(w, 3);
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("3"));
    EXPECT_EQ(w->SchName()->text(), QStringLiteral("Brandt"));
    EXPECT_EQ(w->SchVorname()->text(), QStringLiteral("Tim#"));
    EXPECT_TRUE(w->Status()->isChecked());
    EXPECT_TRUE(w->SchSpeichern()->isEnabled());

    QTest::mouseClick(w->SchSpeichern(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 3")), QStringLiteral("Tim "));
    EXPECT_EQ(wert(QStringLiteral("SELECT Status FROM Schueler WHERE SchNummer = 3")), QStringLiteral("I"));
    EXPECT_EQ(anzahl(QStringLiteral("Schueler")), 29);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(FensterTest, ANewPupilIsSavedOnceAndShown)
{
    Schuelerdaten* w = schueler();
    w->SchNeu_Action();
    EXPECT_EQ(w->SchNummer()->text(), QString());
    EXPECT_FALSE(w->SchLoesch()->isEnabled());
    w->SchName()->setText(QStringLiteral("Nowak"));
    w->SchVorname()->setText(QStringLiteral("Emilia"));
    w->SchGeschl()->setText(QStringLiteral("W"));
    w->SchSpeichern_Action();
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("31"));
    EXPECT_GE(zeileVon(w->SchuelerList(), 0, QStringLiteral("31")), 0);
    EXPECT_EQ(wert(QStringLiteral("SELECT Jahrgang FROM Schueler WHERE SchNummer = 31")), globalsModule::Jhrg);

    // The second save edits the new pupil.
    w->SchKlasse()->setText(QStringLiteral("7a"));
    w->SchSpeichern_Action();
    EXPECT_EQ(anzahl(QStringLiteral("Schueler")), 30);
    EXPECT_EQ(wert(QStringLiteral("SELECT Klasse FROM Schueler WHERE SchNummer = 31")), QStringLiteral("7a"));
}

// By keys alone: Space picks the pupil with the focus ring, then Up, Down,
// Home and End each load the row they show.
TEST_F(FensterTest, TheListIsWorkedByKeysAlone)
{
    Schuelerdaten* w = schueler();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->SchuelerList();
    l->setFocus(Qt::TabFocusReason);
    listeNurMitTasten(l, dialogs, [w] { return w->SchNummer()->text(); });
}

// After a new pupil is saved, a move by key with changed input asks once, and
// "Ja, weiter" loads the row the list shows; "Schüler löschen" is usable
// again as soon as the saved pupil is the chosen one.
TEST_F(FensterTest, AfterANewPupilAMoveByKeyLoadsTheRowItShows)
{
    Schuelerdaten* w = schueler();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->SchuelerList();
    w->SchNeu_Action();
    EXPECT_FALSE(w->SchLoesch()->isEnabled());
    w->SchName()->setText(QStringLiteral("Nowak"));
    w->SchVorname()->setText(QStringLiteral("Emilia"));
    w->SchSpeichern_Action();
    ASSERT_EQ(w->SchNummer()->text(), QStringLiteral("31"));
    const int r = zeileVon(l, 0, QStringLiteral("31"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(l->selectedItems(), QList<QTreeWidgetItem*>{l->topLevelItem(r)});
    EXPECT_TRUE(w->SchLoesch()->isEnabled());

    w->SchVorname()->setText(QStringLiteral("Emma"));
    l->setFocus(Qt::TabFocusReason);
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Ja, weiter"));
    taste(Qt::Key_Up);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Sind die Eingaben gespeichert?")});
    EXPECT_EQ(l->currentIndex().row(), r - 1);
    EXPECT_EQ(l->selectedItems(), QList<QTreeWidgetItem*>{l->topLevelItem(r - 1)});
    EXPECT_EQ(w->SchNummer()->text(), l->topLevelItem(r - 1)->text(0));
    EXPECT_TRUE(w->SchLoesch()->isEnabled());
    EXPECT_EQ(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 31")), QStringLiteral("Emilia"));
}

// A line edit holds at most 32767 characters. A longer stored surname is
// written back whole by a save, told about, never cut; a typed name longer
// than the field allows is refused with a message, and its input stays.
TEST_F(FensterTest, AnOverLongNameIsNeverCut)
{
    const QString lang = QStringLiteral("Langname").repeated(12500);
    ASSERT_EQ(lang.size(), 100000);
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("UPDATE Schueler SET Name = ? WHERE SchNummer = 3"), {lang}));
    Schuelerdaten* w = schueler();
    waehle(w, 3);
    const QString gekuerzt = w->SchName()->text();
    EXPECT_LT(gekuerzt.size(), lang.size());

    // Nothing edited: the stored name stays whole, and the message says so.
    w->SchSpeichern_Action();
    EXPECT_EQ(wert(QStringLiteral("SELECT Name FROM Schueler WHERE SchNummer = 3")), lang);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log.last().text.startsWith(QStringLiteral("Ein gespeicherter Eintrag ist länger als erlaubt")));
    EXPECT_EQ(dialogs.log.last().explanation, QStringLiteral("\"Name\": 100000 Zeichen, höchstens 100"));
    // Another field edited: the name stays whole too.
    w->SchKlasse()->setText(QStringLiteral("7b"));
    dialogs.answer(QStringLiteral("In „7b“ sichern"));
    w->SchSpeichern_Action();
    EXPECT_EQ(wert(QStringLiteral("SELECT Name FROM Schueler WHERE SchNummer = 3")), lang);
    EXPECT_EQ(wert(QStringLiteral("SELECT Klasse FROM Schueler WHERE SchNummer = 3")), QStringLiteral("7b"));

    // Typed too long: refused, nothing written, the input stays.
    dialogs.log.clear();
    w->SchName()->setText(QString(101, QLatin1Char('x')));
    w->SchVorname()->setText(QStringLiteral("Tina"));
    w->SchSpeichern_Action();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log.last().text,
              QStringLiteral("Die Eingabe ist zu lang. Es wurde nichts gespeichert; bitte kürzen Sie sie."));
    EXPECT_EQ(dialogs.log.last().explanation, QStringLiteral("\"Name\": 101 Zeichen, höchstens 100"));
    EXPECT_EQ(wert(QStringLiteral("SELECT Name FROM Schueler WHERE SchNummer = 3")), lang);
    EXPECT_NE(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 3")), QStringLiteral("Tina"));
    EXPECT_EQ(w->SchName()->text().size(), 101);
    // A hundred characters are a name (both names change: asked first).
    w->SchName()->setText(QString(100, QLatin1Char('x')));
    dialogs.answer(QStringLiteral("Umbenennen"));
    w->SchSpeichern_Action();
    ASSERT_EQ(dialogs.log.size(), 3); // and that the files are looked for under the new name
    EXPECT_TRUE(dialogs.log.last().text.startsWith(QStringLiteral("Mit dem neuen Namen heißen die Dateien")));
    EXPECT_EQ(wert(QStringLiteral("SELECT Name FROM Schueler WHERE SchNummer = 3")), QString(100, QLatin1Char('x')));
}

// The class and subject fields keep an over-long stored text whole in the same way.
TEST_F(FensterTest, OverLongClassAndSubjectNamesAreNeverCut)
{
    const QString lang = QStringLiteral("Lindenpark ").repeated(4000);
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("UPDATE Klassen SET KlasseLang = ?"), {lang}));
    ASSERT_TRUE(
        globalsModule::SekIDB.exec(QStringLiteral("UPDATE Faecher SET FachName = ? WHERE FachNummer = 1"), {lang}));
    LeFaKlaKu* w = LeFaKlaKu::get();
    w->Tut2()->setText(QStringLiteral("HUB"));
    w->KlasSpeichern_Action();
    EXPECT_EQ(wert(QStringLiteral("SELECT KlasseLang FROM Klassen WHERE KlasseID = 1")), lang);
    EXPECT_EQ(wert(QStringLiteral("SELECT Tutor2 FROM Klassen WHERE KlasseID = 1")), QStringLiteral("HUB"));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Ein gespeicherter Eintrag ist länger als erlaubt")));

    w->TabPanel1()->setCurrentIndex(1);
    QTreeWidget* list = w->FaecherList();
    list->setCurrentItem(list->topLevelItem(zeileVon(list, 0, QStringLiteral("Deu"))));
    w->FachSpeichern_Action();
    EXPECT_EQ(wert(QStringLiteral("SELECT FachName FROM Faecher WHERE FachNummer = 1")), lang);

    dialogs.log.clear();
    w->FachName()->setText(QString(101, QLatin1Char('D')));
    w->FachSpeichern_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Eingabe ist zu lang.")));
    EXPECT_EQ(wert(QStringLiteral("SELECT FachName FROM Faecher WHERE FachNummer = 1")), lang);
}

// After a save the list shows the new surname in its sorted place, the pupil
// still chosen.
TEST_F(FensterTest, TheListShowsASavedSurnameAtOnce)
{
    Schuelerdaten* w = schueler();
    QTreeWidget* list = w->SchuelerList();
    waehle(w, 3);
    w->SchName()->setText(QStringLiteral("Zander"));
    dialogs.answer(QStringLiteral("Umbenennen")); // another name, not a corrected one
    w->SchSpeichern_Action();

    const int r = zeileVon(list, 0, QStringLiteral("3"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(list->topLevelItem(r)->text(1), QStringLiteral("Zander"));
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first(), list->topLevelItem(r));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(r));
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("3"));
    // In the order a freshly filled list has.
    std::unique_ptr<QTreeWidget> frisch(MenueListboxPopup::schuelerListe(nullptr));
    int n = 0;
    MenueListboxPopup::ListFuellSch(frisch.get(), n);
    ASSERT_EQ(frisch->topLevelItemCount(), list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_EQ(list->topLevelItem(i)->text(0), frisch->topLevelItem(i)->text(0)) << i;
    EXPECT_GT(r, 0);
    // The pupil's file name changed with the name: the teacher is told.
    EXPECT_EQ(
        dialogs.texts(),
        (QStringList{QStringLiteral("Soll „Brandt, Tim“ (Nr. 3) in „Zander, Tim“ umbenannt werden?"),
                     QStringLiteral("Mit dem neuen Namen heißen die Dateien von Zander, Tim jetzt „ZanderTim.txt“ "
                                    "statt „BrandtTim.txt“.\n\nDateien, die andere Programme schreiben "
                                    "(Fehlzeiten wie „Vers ZanderTim.txt“, die Dateien der Kurslehrer), werden "
                                    "jetzt unter dem neuen Namen gesucht.")}));
}

// Typed input that was not saved is asked about before another pupil, a new
// one or another subject replaces it; "Zurück" keeps it and its row.
TEST_F(FensterTest, TypedInputIsAskedAboutBeforeItIsReplaced)
{
    const QString frage = QStringLiteral("Sind die Eingaben gespeichert?");
    auto fragen = [&] { return int(dialogs.texts().count(frage)); };
    Schuelerdaten* w = schueler();
    waehle(w, 3);
    w->SchVorname()->setText(QStringLiteral("Tina"));
    waehle(w, 4); // unanswered: "Zurück"
    w->SchNeu_Action();
    EXPECT_EQ(fragen(), 2);
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("3"));
    EXPECT_EQ(w->SchVorname()->text(), QStringLiteral("Tina"));
    EXPECT_EQ(w->SchuelerList()->currentItem()->text(0), QStringLiteral("3"));
    dialogs.answer(QStringLiteral("Ja, weiter"));
    waehle(w, 4);
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("4"));
    EXPECT_NE(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 3")), QStringLiteral("Tina"));
    w->SchVorname()->setText(QStringLiteral("Marco Tom")); // a corrected name asks nothing
    w->SchSpeichern_Action();
    waehle(w, 3); // saved: nothing to ask
    EXPECT_EQ(fragen(), 3);

    LeFaKlaKu* f = LeFaKlaKu::get();
    f->KlasNamLang()->setText(QStringLiteral("Klasse am Wald"));
    f->TabPanel1()->setCurrentIndex(1);
    QTreeWidget* list = f->FaecherList();
    list->setCurrentItem(list->topLevelItem(zeileVon(list, 0, QStringLiteral("Deu"))));
    f->FachName()->setText(QStringLiteral("Deutsch neu"));
    list->setCurrentItem(list->topLevelItem(zeileVon(list, 0, QStringLiteral("Eng")))); // "Zurück"
    EXPECT_EQ(fragen(), 4);
    EXPECT_EQ(f->FachNummer()->text(), QStringLiteral("1"));
    EXPECT_EQ(f->FachName()->text(), QStringLiteral("Deutsch neu"));
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("Deu"));
    dialogs.answer(QStringLiteral("Ja, weiter"));
    f->FachNeu_Action();
    EXPECT_TRUE(f->FachName()->text().isEmpty());
    // The class tab keeps what was typed there, and closing asks.
    f->TabPanel1()->setCurrentIndex(0);
    EXPECT_EQ(f->KlasNamLang()->text(), QStringLiteral("Klasse am Wald"));
    EXPECT_FALSE(f->close());
    EXPECT_EQ(fragen(), 6);
    EXPECT_EQ(LeFaKlaKu::existing(), f);
}

// Another program changed the shown pupil; the teacher keeps its version:
// what was typed stays on screen and still counts as unsaved.
TEST_F(FensterTest, KeepingTheOtherProgramsRowLeavesTheInputUnsaved)
{
    Schuelerdaten* w = schueler();
    waehle(w, 3);
    Database b;
    ASSERT_EQ(b.open(globalsModule::SekIDB.path(), ClassDatabase::key()), Database::OpenResult::Ok);
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE Schueler SET Vorname = 'Timo' WHERE SchNummer = 3")));
    w->SchVorname()->setText(QStringLiteral("Tina"));
    dialogs.answer(QStringLiteral("Abbrechen"));
    w->SchSpeichern_Action();
    EXPECT_EQ(wert(QStringLiteral("SELECT Vorname FROM Schueler WHERE SchNummer = 3")), QStringLiteral("Timo"));
    EXPECT_EQ(w->SchVorname()->text(), QStringLiteral("Tina"));
    dialogs.log.clear();
    EXPECT_FALSE(w->close()); // unanswered: "Zurück"
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Sind die Eingaben gespeichert?")));
    EXPECT_EQ(Schuelerdaten::existing(), w);
}

TEST_F(FensterTest, DeletingTheSelectedPupils)
{
    Schuelerdaten* w = schueler();
    QTreeWidget* list = w->SchuelerList();
    list->topLevelItem(zeileVon(list, 0, QStringLiteral("1")))->setSelected(true);
    list->topLevelItem(zeileVon(list, 0, QStringLiteral("2")))->setSelected(true);
    // Enter and Esc keep the pupils; the buttons stay as they were.
    for (const QString& taste : {ScriptedDialogs::kEnter, ScriptedDialogs::kEsc}) {
        SCOPED_TRACE(taste.toStdString());
        dialogs.log.clear();
        dialogs.answer(taste);
        w->SchLoesch_Action();
        EXPECT_EQ(list->topLevelItemCount(), 28);
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Sollen die Schüler wirklich gelöscht werden?"));
        EXPECT_EQ(dialogs.log[0].buttons, (QStringList{QStringLiteral("Löschen"), QStringLiteral("Abbruch")}));
        EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Abbruch"));
    }

    dialogs.answer(QStringLiteral("Löschen"));
    w->SchLoesch_Action();
    EXPECT_EQ(list->topLevelItemCount(), 26);
    EXPECT_LT(zeileVon(list, 0, QStringLiteral("1")), 0);
    EXPECT_LT(zeileVon(list, 0, QStringLiteral("2")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("Schueler")), 27);
}

// After a delete the form shows nobody: neither the deleted pupil's name,
// number nor photo, and saving, deleting and "Bild sichern" wait for a pupil.
// No photo is written for a pupil deleted meanwhile by another program.
TEST_F(FensterTest, ADeletedPupilLeavesTheFormAndNoPhotoIsSavedForHim)
{
    QMimeData bild;
    bild.setImageData(QImage(300, 400, QImage::Format_RGB32));
    const auto knoepfe = [](Schuelerdaten* w) {
        return QList<QWidget*>{w->SchSpeichern(), w->SchLoesch(), w->BevelButton11()};
    };
    Schuelerdaten* w = schueler();
    waehle(w, 12);
    ASSERT_EQ(w->SchName()->text(), QStringLiteral("Lange"));
    ASSERT_TRUE(w->SchBild()->nimm(&bild));
    dialogs.answer(QStringLiteral("Löschen"));
    w->SchLoesch_Action();
    ASSERT_EQ(wert(QStringLiteral("SELECT count(*) FROM Schueler WHERE SchNummer = 12")), QStringLiteral("0"));
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("ID"));
    for (QLineEdit* f : {w->SchName(), w->SchVorname(), w->SchGeschl(), w->SchKlasse()})
        EXPECT_EQ(f->text(), QString()) << f->objectName().toStdString();
    EXPECT_TRUE(w->SchBild()->bild().isNull());
    for (QWidget* k : knoepfe(w))
        EXPECT_FALSE(k->isEnabled()) << k->objectName().toStdString();
    ASSERT_TRUE(w->SchBild()->nimm(&bild));
    w->BevelButton11_Action();
    EXPECT_FALSE(QFile::exists(ProgramFolder::child(QStringLiteral("Bilder/7a/LangeMia.jpg"))));

    // A pupil chosen: the buttons work for him.
    waehle(w, 1);
    for (QWidget* k : knoepfe(w))
        EXPECT_TRUE(k->isEnabled()) << k->objectName().toStdString();
    ASSERT_TRUE(w->SchBild()->nimm(&bild));
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Schueler WHERE SchNummer = 1")));
    dialogs.log.clear();
    w->BevelButton11_Action();
    EXPECT_FALSE(QFile::exists(ProgramFolder::child(QStringLiteral("Bilder/7a/AlbersJonas.jpg"))));
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].text.contains(QStringLiteral("gibt es unter Nr. 1 keinen Schüler mehr")))
        << dialogs.log[0].text.toStdString();
}

// Deleting the shown pupil empties the form whatever it held unsaved for him:
// neither his name, number nor photo stay. The empty form then takes no
// typing until a pupil is chosen or "neuer Schüler" starts one.
TEST_F(FensterTest, DeletingTheShownPupilEmptiesTheFormAlsoWithUnsavedInput)
{
    QMimeData bild;
    bild.setImageData(QImage(300, 400, QImage::Format_RGB32));
    const struct {
        const char* fall;
        std::function<void(Schuelerdaten*)> eingabe;
    } faelle[] = {
        {"nothing typed", [](Schuelerdaten*) {}},
        {"a name typed", [](Schuelerdaten* w) { w->SchVorname()->setText(QStringLiteral("Miriam")); }},
        {"a photo dropped", [&](Schuelerdaten* w) { ASSERT_TRUE(w->SchBild()->nimm(&bild)); }},
    };
    int zeile = 10;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        Schuelerdaten* w = schueler();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        const int nummer = w->SchuelerList()->topLevelItem(++zeile)->text(0).toInt();
        waehle(w, nummer);
        const QString name = w->SchName()->text();
        ASSERT_FALSE(name.isEmpty());
        f.eingabe(w);
        dialogs.answer(QStringLiteral("Löschen"));
        w->SchLoesch_Action();
        ASSERT_EQ(wert(QStringLiteral("SELECT count(*) FROM Schueler WHERE SchNummer = ?"), {nummer}),
                  QStringLiteral("0"));
        EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("ID"));
        EXPECT_EQ(w->SchName()->text(), QString());
        EXPECT_EQ(w->SchVorname()->text(), QString());
        EXPECT_TRUE(w->SchBild()->bild().isNull());
        // Typing goes nowhere, so the form takes none.
        for (QWidget* feld : std::initializer_list<QWidget*>{w->SchName(), w->SchVorname(), w->SchGeschl(),
                                                             w->SchKlasse(), w->Status(), w->SchBild()})
            EXPECT_FALSE(feld->isEnabled()) << feld->objectName().toStdString();
        w->SchName()->setFocus();
        tippe(QStringLiteral("Neu"));
        EXPECT_EQ(w->SchName()->text(), QString());
        EXPECT_TRUE(w->close()) << "nothing to ask about";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // "neuer Schüler" and a chosen pupil open the form again.
    Schuelerdaten* w = schueler();
    const auto nummer = [w](int zeile) { return w->SchuelerList()->topLevelItem(zeile)->text(0).toInt(); };
    waehle(w, nummer(20));
    dialogs.answer(QStringLiteral("Löschen"));
    w->SchLoesch_Action();
    ASSERT_FALSE(w->SchName()->isEnabled());
    w->SchNeu_Action();
    EXPECT_TRUE(w->SchName()->isEnabled());
    EXPECT_TRUE(w->SchBild()->isEnabled());
    dialogs.answer(QStringLiteral("Löschen"));
    waehle(w, nummer(20));
    w->SchLoesch_Action();
    ASSERT_FALSE(w->SchName()->isEnabled());
    waehle(w, nummer(20));
    EXPECT_TRUE(w->SchName()->isEnabled());
    EXPECT_FALSE(w->SchName()->text().isEmpty());
}

// A dropped photo not saved yet is input like a typed name: choosing another
// pupil, "neuer Schüler" and closing ask first, "Zurück" keeps it; saved, it
// is asked about no more.
TEST_F(FensterTest, ADroppedPhotoNotSavedIsAskedAbout)
{
    const QString frage = QStringLiteral("Sind die Eingaben gespeichert?");
    QMimeData bild;
    bild.setImageData(QImage(300, 400, QImage::Format_RGB32));
    Schuelerdaten* w = schueler();
    waehle(w, 1);
    ASSERT_TRUE(w->SchBild()->nimm(&bild));
    waehle(w, 2); // unanswered: "Zurück"
    w->SchNeu_Action();
    EXPECT_FALSE(w->close());
    EXPECT_EQ(dialogs.texts().count(frage), 3);
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("1"));
    EXPECT_FALSE(w->SchBild()->bild().isNull());
    w->BevelButton11_Action();
    ASSERT_TRUE(QFile::exists(ProgramFolder::child(QStringLiteral("Bilder/7a/AlbersJonas.jpg"))));
    dialogs.log.clear();
    waehle(w, 2);
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("2"));
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    // "Ja, weiter" drops it.
    ASSERT_TRUE(w->SchBild()->nimm(&bild));
    dialogs.answer(QStringLiteral("Ja, weiter"));
    waehle(w, 3);
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("3"));
    EXPECT_EQ(dialogs.texts().count(frage), 1);
}

// As in the other pupil windows the first chosen row is the shown pupil:
// Ctrl+click adds a pupil below him to the choice (for a delete) and keeps
// him and his input without a question; a row above him becomes the first
// and asks.
TEST_F(FensterTest, CtrlClickKeepsTheShownPupilAsTheOtherWindowsDo)
{
    const QString frage = QStringLiteral("Sind die Eingaben gespeichert?");
    Schuelerdaten* w = schueler();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->SchuelerList();
    const int zeile = zeileMitNummer(l, 5);
    ASSERT_GT(zeile, 0);
    klickeZeile(l, zeile);
    ASSERT_EQ(w->SchNummer()->text(), QStringLiteral("5"));
    w->SchVorname()->setText(QStringLiteral("Getippt"));
    const auto strgKlick = [l](int r) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          l->visualItemRect(l->topLevelItem(r)).center());
    };
    strgKlick(zeile + 1);
    EXPECT_EQ(dialogs.texts().count(frage), 0);
    EXPECT_EQ(l->selectedItems().size(), 2);
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("5"));
    EXPECT_EQ(w->SchVorname()->text(), QStringLiteral("Getippt"));
    // A row above: he is no longer the first chosen; unanswered: "Zurück".
    strgKlick(zeile - 1);
    QTest::keyClick(l, Qt::Key_Control); // let go: QTest counts it held
    EXPECT_EQ(dialogs.texts().count(frage), 1);
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("5"));
    EXPECT_EQ(w->SchVorname()->text(), QStringLiteral("Getippt"));
}

// A new pupil joins the class he is entered in, so the class's lists show
// him; a save without a class is refused with the reason. The number of a
// pupil deleted is not given to the next.
TEST_F(FensterTest, ANewPupilJoinsTheClassAndGetsANumberNeverGivenBefore)
{
    const auto gelistet = [](int nummer) {
        QList<Fehlzeiten::Zeile> zeilen;
        EXPECT_TRUE(
            Fehlzeiten::lade(globalsModule::Jhrg, globalsModule::Klasse, globalsModule::stufe, zeilen).erledigt());
        QList<int> bewertet;
        EXPECT_TRUE(KompetnzDaten::schueler(globalsModule::SekIDB, globalsModule::Jhrg, globalsModule::Klasse, bewertet)
                        .erledigt());
        const bool fehlzeiten = std::any_of(zeilen.begin(), zeilen.end(),
                                            [nummer](const Fehlzeiten::Zeile& z) { return z.schNummer == nummer; });
        return fehlzeiten && bewertet.contains(nummer);
    };
    Schuelerdaten* w = schueler();
    w->SchNeu_Action();
    EXPECT_EQ(w->SchKlasse()->text(), QStringLiteral("7a"));
    w->SchName()->setText(QStringLiteral("Nowak"));
    w->SchVorname()->setText(QStringLiteral("Jonas"));
    w->SchSpeichern_Action();
    ASSERT_EQ(w->SchNummer()->text(), QStringLiteral("31"));
    EXPECT_TRUE(gelistet(31));

    // The pupil with the highest number deleted.
    dialogs.answer(QStringLiteral("Löschen"));
    w->SchLoesch_Action();
    ASSERT_EQ(wert(QStringLiteral("SELECT count(*) FROM Schueler WHERE SchNummer = 31")), QStringLiteral("0"));

    w->SchNeu_Action();
    w->SchName()->setText(QStringLiteral("Nowak"));
    w->SchVorname()->setText(QStringLiteral("Emilia"));
    w->SchKlasse()->clear();
    dialogs.log.clear();
    w->SchSpeichern_Action();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Bitte tragen Sie bei „Klasse“ die Klasse des Schülers ein („7a“)."));
    EXPECT_TRUE(dialogs.log[0].explanation.endsWith(QStringLiteral("Es wurde nichts gespeichert.")));
    EXPECT_EQ(anzahl(QStringLiteral("Schueler")), 29);
    EXPECT_EQ(w->SchNummer()->text(), QString());

    w->SchKlasse()->setText(QStringLiteral("7a"));
    w->SchSpeichern_Action();
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("32"));
    EXPECT_TRUE(gelistet(32));
}

// "7a" typed after the "7a" that stands in "Klasse" of a new pupil gives
// "7a7a", a class that takes him out of this class's lists: the save names
// it first, and Enter keeps him unsaved with what was typed. Tab into the
// field selects its text, so typing there replaces it. Another class chosen
// on purpose is taken, and asked about only when it is changed.
TEST_F(FensterTest, AClassThatTakesThePupilOutOfTheClassListsIsNamedBeforeTheSave)
{
    const auto gelistet = [](int nummer) {
        QList<int> bewertet;
        EXPECT_TRUE(KompetnzDaten::schueler(globalsModule::SekIDB, globalsModule::Jhrg, globalsModule::Klasse, bewertet)
                        .erledigt());
        return bewertet.contains(nummer);
    };
    Schuelerdaten* w = schueler();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->SchNeu(), Qt::LeftButton);
    ASSERT_EQ(w->SchKlasse()->text(), QStringLiteral("7a"));
    w->SchName()->setFocus(Qt::MouseFocusReason);
    tippe(QStringLiteral("Nowak"));
    taste(Qt::Key_Tab);
    tippe(QStringLiteral("Jonas"));
    QLineEdit* klasse = w->SchKlasse();
    QTest::mouseClick(klasse, Qt::LeftButton, {}, QPoint(klasse->width() - 4, klasse->height() / 2));
    tippe(QStringLiteral("7a"));
    ASSERT_EQ(klasse->text(), QStringLiteral("7a7a"));
    const int vorher = anzahl(QStringLiteral("Schueler"));
    dialogs.log.clear();
    dialogs.enter();
    QTest::mouseClick(w->SchSpeichern(), Qt::LeftButton);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll „Nowak, Jonas“ in der Klasse „7a7a“ gesichert werden?"));
    EXPECT_TRUE(dialogs.log[0].explanation.contains(QStringLiteral("„Versäumnisse“ und „Kompetenzen (Zeugnis)“")));
    EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Zurück"));
    EXPECT_EQ(dialogs.log[0].escButton, QStringLiteral("Zurück"));
    EXPECT_EQ(anzahl(QStringLiteral("Schueler")), vorher);
    EXPECT_EQ(klasse->text(), QStringLiteral("7a7a"));
    EXPECT_EQ(w->SchNummer()->text(), QString());

    // Tab into the field and the class typed anew: saved without a word, listed.
    w->SchGeschl()->setFocus(Qt::MouseFocusReason);
    taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), klasse);
    tippe(QStringLiteral("7a"));
    EXPECT_EQ(klasse->text(), QStringLiteral("7a"));
    dialogs.log.clear();
    QTest::mouseClick(w->SchSpeichern(), Qt::LeftButton);
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    const int nummer = w->SchNummer()->text().toInt();
    ASSERT_GT(nummer, 0);
    EXPECT_TRUE(gelistet(nummer));

    // Moved to 7b on purpose: asked once, then saved as any pupil of 7b.
    klasse->setText(QStringLiteral("7b"));
    dialogs.answer(QStringLiteral("In „7b“ sichern"));
    QTest::mouseClick(w->SchSpeichern(), Qt::LeftButton);
    EXPECT_EQ(wert(QStringLiteral("SELECT Klasse FROM Schueler WHERE SchNummer = ?"), {nummer}), QStringLiteral("7b"));
    EXPECT_FALSE(gelistet(nummer));
    dialogs.log.clear();
    w->SchGeschl()->setText(QStringLiteral("m"));
    QTest::mouseClick(w->SchSpeichern(), Qt::LeftButton);
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(wert(QStringLiteral("SELECT Geschl FROM Schueler WHERE SchNummer = ?"), {nummer}), QStringLiteral("m"));
}

// After "neuer Schüler" no row is the form's: the pupil highlighted before
// is chosen again by a click or by Space, and can be deleted again.
TEST_F(FensterTest, AfterANewPupilThePupilBeforeIsChosenAgain)
{
    for (const bool perTaste : {false, true}) {
        SCOPED_TRACE(perTaste ? "Leertaste" : "Klick");
        Schuelerdaten* w = schueler();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTreeWidget* l = w->SchuelerList();
        waehle(w, 3);
        w->SchNeu_Action();
        ASSERT_EQ(w->SchNummer()->text(), QString());
        ASSERT_FALSE(w->SchLoesch()->isEnabled());
        if (perTaste) {
            l->setFocus(Qt::TabFocusReason);
            taste(Qt::Key_Space);
        } else {
            klickeZeile(l, zeileMitNummer(l, 3));
        }
        EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("3"));
        EXPECT_EQ(w->SchName()->text(), QStringLiteral("Brandt"));
        EXPECT_TRUE(w->SchLoesch()->isEnabled());
        EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
        delete w;
    }
}

TEST_F(FensterTest, ALetterMarksThePupilsAndLoadsNone)
{
    Schuelerdaten* w = schueler();
    QTest::keyClick(w->SchuelerList(), Qt::Key_M);
    const int r = zeileVon(w->SchuelerList(), 1, QStringLiteral("Müller"));
    ASSERT_GE(r, 0);
    EXPECT_TRUE(w->SchuelerList()->topLevelItem(r)->font(1).bold());
    EXPECT_TRUE(w->SchuelerList()->selectedItems().isEmpty());
    EXPECT_EQ(w->SchNummer()->text(), QStringLiteral("ID"));
}

TEST_F(FensterTest, ADroppedPictureIsSavedUnderThePupilsName)
{
    QImage foto(400, 300, QImage::Format_RGB32);
    foto.fill(Qt::darkGreen);
    const QString datei = tempPath(QStringLiteral("foto.png"));
    ASSERT_TRUE(foto.save(datei));

    Schuelerdaten* w = schueler();
    waehle(w, 1);
    QMimeData daten;
    daten.setUrls({QUrl::fromLocalFile(datei)});
    ASSERT_TRUE(w->SchBild()->nimm(&daten));
    EXPECT_EQ(w->SchBild()->bild().size(), QSize(96, 72));
    w->BevelButton11_Action();
    QImageReader r(ProgramFolder::child(QStringLiteral("Bilder/7a/AlbersJonas.jpg")));
    EXPECT_EQ(r.size(), QSize(96, 72));

    // Picture data dropped from another program.
    QMimeData bild;
    bild.setImageData(QImage(300, 400, QImage::Format_RGB32));
    ASSERT_TRUE(w->SchBild()->nimm(&bild));
    EXPECT_EQ(w->SchBild()->bild().size(), QSize(72, 96));
    EXPECT_TRUE(dialogs.log.isEmpty());

    // A file stating 20000 × 20000 points is refused before it takes the
    // memory, and so is picture data stating more than its bytes can hold;
    // the picture dropped before, not saved yet, stays.
    const QString riesig = tempPath(QStringLiteral("riesig.png"));
    ASSERT_TRUE(TextCodec::writeBytes(riesig, pngNurKopf(20000, 20000)).erledigt());
    daten.setUrls({QUrl::fromLocalFile(riesig)});
    QMimeData fremd;
    fremd.setData(QStringLiteral("image/gif"), gifNurKopf(8000, 8000, {{0, 0, 1, 1}}));
    QMimeData fehlt;
    fehlt.setUrls({QUrl::fromLocalFile(tempPath(QStringLiteral("fehlt.png")))});
    QMimeData ueberlang;
    ueberlang.setData(QStringLiteral("image/png"), pngUeberlangerTextblock());
    const struct {
        const QMimeData* daten;
        QString meldung;
    } abgelehnt[] = {
        {&daten, "Das Bild „riesig.png“ ist mit 20000 × 20000 Bildpunkten zu groß."},
        {&fremd, "Das Bild ist mit 8000 × 8000 Bildpunkten zu groß."},
        {&fehlt, "Das Bild „fehlt.png“ kann nicht gelesen werden (die Datei fehlt)."},
        {&ueberlang, "Das Bild kann nicht gelesen werden (die Datei ist unvollständig oder beschädigt)."},
    };
    for (const auto& f : abgelehnt) {
        SCOPED_TRACE(f.meldung.toStdString());
        dialogs.log.clear();
        const quint64 vorher = DateiverwaltungUa::dekodierteBilder();
        EXPECT_FALSE(w->SchBild()->nimm(f.daten));
        EXPECT_EQ(DateiverwaltungUa::dekodierteBilder(), vorher);
        EXPECT_EQ(w->SchBild()->bild().size(), QSize(72, 96));
        EXPECT_TRUE(dialogs.asked(f.meldung)) << dialogs.texts().join('\n').toStdString();
    }
}

// ---- Fächer - Kurse - Lehrer

TEST_F(FensterTest, OpeningTakesTheYearGroupFromTheFirstClassRow)
{
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("UPDATE Klassen SET Jahrgang = '2099' WHERE KlasseID = 1")));
    LeFaKlaKu* w = LeFaKlaKu::get();
    EXPECT_EQ(globalsModule::Jhrg, QStringLiteral("2099"));
    EXPECT_EQ(w->KlasNam()->text(), QStringLiteral("7a"));
    EXPECT_EQ(w->Tut1Lang()->text(), QStringLiteral("Frau Dr. Keßler"));
    EXPECT_EQ(w->Tut2Lang()->text(), QStringLiteral("Herr Huber"));
    EXPECT_EQ(w->TabPanel1()->currentIndex(), 0);
    EXPECT_EQ(w->Jga()->text(), QStringLiteral("Jahrgang 2099"));
    w->TabPanel1()->setCurrentIndex(1);
    EXPECT_FALSE(w->KlasNam()->isVisibleTo(w));
    w->TabPanel1()->setCurrentIndex(0);
    EXPECT_EQ(w->Jga()->text(), QStringLiteral("Jahrgang 2099"));

    w->KlasNamLang()->setText(QStringLiteral("Klasse 7a (Lindenpark)"));
    w->KlasSpeichern_Action();
    EXPECT_EQ(wert(QStringLiteral("SELECT KlasseLang FROM Klassen WHERE KlasseID = 1")),
              QStringLiteral("Klasse 7a (Lindenpark)"));
}

TEST_F(FensterTest, WithoutAClassRowTheSaveWritesNothing)
{
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Klassen")));
    const QString jhrg = globalsModule::Jhrg;
    LeFaKlaKu* w = LeFaKlaKu::get();
    EXPECT_EQ(globalsModule::Jhrg, jhrg);
    EXPECT_TRUE(w->KlasNam()->text().isEmpty());
    w->KlasNam()->setText(QStringLiteral("7a"));
    w->KlasSpeichern_Action();
    EXPECT_EQ(anzahl(QStringLiteral("Klassen")), 0);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

// Opened while another program holds the file: the class row and the
// subject list are said to be unreadable, not shown empty, and the class
// row is not saved over until it is read.
TEST_F(FensterTest, AClassRowThatCannotBeReadIsNotSavedOver)
{
    Database::setBusyTimeout(150);
    ASSERT_TRUE(wiederOeffnen());
    LeFaKlaKu* w = nullptr;
    {
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        w = LeFaKlaKu::get();
    }
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Der Eintrag der Klasse konnte nicht gelesen werden.")));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Fächerliste konnte nicht gelesen werden.")));
    EXPECT_TRUE(w->KlasNam()->text().isEmpty());
    EXPECT_TRUE(w->KlasNam()->isReadOnly());
    EXPECT_FALSE(w->KlasSpeichern()->isEnabled());
    dialogs.log.clear();
    w->KlasSpeichern_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Der Eintrag der Klasse konnte nicht gelesen werden.")));
    EXPECT_EQ(wert(QStringLiteral("SELECT KlasseKurz FROM Klassen WHERE KlasseID = 1")), QStringLiteral("7a"));

    // Back on the tab, the row is read again.
    w->TabPanel1()->setCurrentIndex(1);
    w->TabPanel1()->setCurrentIndex(0);
    EXPECT_EQ(w->KlasNam()->text(), QStringLiteral("7a"));
    EXPECT_FALSE(w->KlasNam()->isReadOnly());
    EXPECT_TRUE(w->KlasSpeichern()->isEnabled());
}

// A subject chosen while another program holds the file is said to be
// unreadable and takes no input; its row clicked again reads it.
TEST_F(FensterTest, ASubjectClickedAgainAfterAFailedReadIsRead)
{
    Database::setBusyTimeout(150);
    ASSERT_TRUE(wiederOeffnen());
    LeFaKlaKu* w = LeFaKlaKu::get();
    w->show();
    w->TabPanel1()->setCurrentIndex(1);
    QTreeWidget* list = w->FaecherList();
    const int r = zeileVon(list, 0, QStringLiteral("Deu"));
    ASSERT_GE(r, 0);
    {
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        list->setCurrentItem(list->topLevelItem(r));
    }
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Das Fach Deutsch konnte nicht gelesen werden.")));
    EXPECT_TRUE(w->FachName()->isReadOnly());

    dialogs.log.clear();
    klickeZeile(list, r);
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(w->FachName()->text(), QStringLiteral("Deutsch"));
    EXPECT_FALSE(w->FachName()->isReadOnly());
}

// By keys alone: Space picks a subject, the arrows, Home and End load the row
// they show. With a changed name a move by key asks once, and "Zurück" keeps
// the subject, its row and the name typed.
TEST_F(FensterTest, TheSubjectListIsWorkedByKeysAndAMoveAsksOnce)
{
    LeFaKlaKu* w = LeFaKlaKu::get();
    w->show();
    w->TabPanel1()->setCurrentIndex(1);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->FaecherList();
    l->setFocus(Qt::TabFocusReason);
    listeNurMitTasten(l, dialogs, [w] { return w->FachKuerzel()->text(); });

    ASSERT_EQ(l->currentIndex().row(), 1);
    const QString gezeigt = w->FachKuerzel()->text();
    w->FachName()->setText(QStringLiteral("Neuer Name"));
    l->setFocus(Qt::TabFocusReason);
    zurueckNachEinerFrage(l, 1, dialogs, QStringLiteral("Sind die Eingaben gespeichert?"), [&] {
        EXPECT_EQ(w->FachKuerzel()->text(), gezeigt);
        EXPECT_EQ(w->FachName()->text(), QStringLiteral("Neuer Name"));
    });
}

TEST_F(FensterTest, SubjectsAreChosenRenamedAndAdded)
{
    LeFaKlaKu* w = LeFaKlaKu::get();
    w->TabPanel1()->setCurrentIndex(1);
    QTreeWidget* list = w->FaecherList();
    ASSERT_EQ(list->topLevelItemCount(), 13);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Biologie"));

    const int r = zeileVon(list, 0, QStringLiteral("Deu"));
    list->setCurrentItem(list->topLevelItem(r));
    EXPECT_EQ(w->FachNummer()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->FachName()->text(), QStringLiteral("Deutsch"));
    w->FachName()->setText(QStringLiteral("Deutsch als Erstsprache"));
    w->FachSpeichern_Action();
    EXPECT_EQ(anzahl(QStringLiteral("Faecher")), 13);
    EXPECT_EQ(wert(QStringLiteral("SELECT FachName FROM Faecher WHERE FachNummer = 1")),
              QStringLiteral("Deutsch als Erstsprache"));
    EXPECT_GE(zeileVon(list, 1, QStringLiteral("Deutsch als Erstsprache")), 0);

    w->FachNeu_Action();
    EXPECT_TRUE(w->FachNummer()->text().isEmpty());
    w->FachKuerzel()->setText(QStringLiteral("Inf"));
    w->FachName()->setText(QStringLiteral("Informatik"));
    w->FachSpeichern_Action();
    EXPECT_EQ(w->FachNummer()->text(), QStringLiteral("14"));
    // A second press saves the same subject again, no duplicate.
    w->FachSpeichern_Action();
    EXPECT_EQ(anzahl(QStringLiteral("Faecher")), 14);
}

TEST(Fensterlage, CentredAcrossAndThirtyBelowTheMiddle)
{
    EXPECT_EQ(Fensterlage::unterDerMitte(QRect(0, 0, 1280, 800), QSize(900, 600)), QPoint(190, 130));
    EXPECT_EQ(Fensterlage::unterDerMitte(QRect(0, 25, 1280, 775), QSize(931, 616)), QPoint(174, 25 + 109));
}

// ---- Datenimport

TEST_F(FensterTest, TheUpdateWindowOffersTheClassesHalfYears)
{
    ImExport* w = ImExport::get();
    QComboBox* popup = w->KlasseStufe11();
    ASSERT_EQ(popup->count(), 4);
    EXPECT_EQ(popup->itemText(0), QStringLiteral("6/1"));
    EXPECT_EQ(popup->currentText(), QStringLiteral("7/1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Drucken"));
    EXPECT_EQ(w->ImpCheck(3)->text(), QStringLiteral("Schülerdaten"));
    // The start window switches to 7/2: the popup follows when the window is
    // next active, not while the teacher chooses in it.
    globalsModule::Hj = 2;
    EXPECT_EQ(popup->currentText(), QStringLiteral("7/1"));
    QEvent aktiv(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &aktiv);
    EXPECT_EQ(popup->currentText(), QStringLiteral("7/2"));
    popup->setCurrentIndex(1);
    QCoreApplication::sendEvent(w, &aktiv);
    EXPECT_EQ(popup->currentText(), QStringLiteral("6/2"));
    popup->setCurrentIndex(2);
    globalsModule::Hj = 1;

    w->Kursexport112_Action();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Was soll übernommen werden?")});
    EXPECT_TRUE(w->Kursexport112()->isEnabled());

    w->ImpCheck(1)->setChecked(true);
    w->Kursexport112_Action(); // the chooser is cancelled
    EXPECT_EQ(dialogs.log.size(), 2);
    EXPECT_TRUE(w->Kursexport112()->isEnabled());

    // A run ends with one message of what came over; the remarks of Emilia
    // (31), no pupil here yet, reach no child here: asked, named, not taken.
    QDir(tmp.path()).mkpath(QStringLiteral("quelle"));
    KlassenDbOptions o;
    o.update = true;
    dialogs.answer(makeClassDb(tempPath(QStringLiteral("quelle")), o))
        .answer(QStringLiteral("Trotzdem übernehmen"))
        .answer(QStringLiteral("Ende"));
    w->Kursexport112_Action();
    const QString emilia = QStringLiteral("Für „Nowak, Emilia“ (Nr. 31 der gewählten Datenbank) gibt es hier keinen "
                                          "Schüler: die Zeugnisbemerkungen (7/1) ");
    EXPECT_TRUE(dialogs.asked(emilia + QStringLiteral("würden nicht übernommen.")));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Übernommen für 7/1: Zeugnisbemerkungen (15 Schüler).\n\n") +
                                          emilia + QStringLiteral("wurden nicht übernommen."));
}

// ---- All three

TEST_F(FensterTest, EachWindowCarriesTheMenuBarAndShowsItsCaptionsWhole)
{
    ui::setMenuBarInstaller([](QWidget* f) { return MenuBar1::instance().installIn(f); });
    Schuelerdaten* s = schueler();
    EXPECT_TRUE(menueTitelSichtbar(s));
    EXPECT_TRUE(beschriftungenGanz(s));
    EXPECT_EQ(s->SchuelerList()->parentWidget()->size(), QSize(574, 521));

    LeFaKlaKu* k = LeFaKlaKu::get();
    k->show();
    EXPECT_TRUE(menueTitelSichtbar(k));
    EXPECT_TRUE(beschriftungenGanz(k));
    k->TabPanel1()->setCurrentIndex(1);
    EXPECT_TRUE(beschriftungenGanz(k));

    ImExport* i = ImExport::get();
    i->show();
    EXPECT_TRUE(menueTitelSichtbar(i));
    EXPECT_TRUE(beschriftungenGanz(i));
    ui::setMenuBarInstaller({});
}
