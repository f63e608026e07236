// Every text area that checks the spelling, window by window: it marks a
// misspelt word, the path areas show no marks, and the marks never make a
// window take its text for changed. The class's names count from the login on.
// The report texts among them take pasted text as typed.
#include "ShellFixture.h"
#include "absences/Fehlzeite.h"
#include "competence/Kompetenzen1.h"
#include "notes/SchAnmerkungen.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "richtext/Rechtschreibpruefung.h"
#include "richtext/Rechtschreibung.h"
#include "shell/App.h"
#include "shell/Arbeitsfenster.h"
#include "shell/MenuBar1.h"
#include "shell/Passwort.h"
#include "shell/Pfaddaten.h"
#include "shell/Startfenster.h"
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Einfuegen.h"
#include "support/Fixtures.h"
#include "texteditor/TestWindow.h"
#include "ui/Preview1.h"

#include "Aufraeumen.h"
#include "shared/Clock.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {
// Finds the spelling marks of a text area and lets the tests check them in the program's windows.
// dokument() reaches the text of either Qt editor class, and marken() collects the marked words
// from its layout. The first fixture opens a class database and loads the class's words itself;
// its tests open windows, wait for the dictionary and then insert a misspelt word, paste text or
// show the program's own texts. The second fixture only prepares a class with a password, so that
// its test can compare the known words before and after a real login.
QTextDocument* dokument(QWidget* feld)
{
    if (auto* t = qobject_cast<QTextEdit*>(feld))
        return t->document();
    // QPlainTextEdit does not derive from QTextEdit, so it needs a cast of its own.
    if (auto* p = qobject_cast<QPlainTextEdit*>(feld))
        return p->document();
    // Callers use the result without a check, so they may pass only the two editor types handled
    // above.
    return nullptr;
}

QStringList marken(QWidget* feld)
{
    QStringList m;
    // The marks are extra formats in each block's layout, not character formats of the document,
    // so they have to be read there. Start and length count within the block: in " Die Hausaufgabn
    // fehlen." a mark at 5 with length 11 gives "Hausaufgabn". Words come in text order, and
    // repeated ones are kept.
    for (QTextBlock b = dokument(feld)->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& r : b.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                m << b.text().mid(r.start, r.length);
    return m;
}
} // namespace

// Sets up an open class with demo grids, resources, paths and the App object, in the state after a
// login but without going through one.
class RechtschreibFelder : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on half a
        // set-up.
        ASSERT_TRUE(demoRasterEinrichten());
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
        const QString db = makeClassDb(tmp.path());
        ASSERT_TRUE(openClassDb(db));
        globalsModule::OrdnKlasse = tmp.path();
        globalsModule::faecherliste = "Deu, Eng, Mat";
        DateiverwaltungUa::DBPfad = db;
        DateiverwaltungUa::OrdnBausteine = tempPath("Bausteine");
        // The paths are set because the test of the path areas demands that each has text; an
        // empty area would show no marks in any case.
        DateiverwaltungUa::OrdnKompPfad = tempPath("Kompetenzraster für 7a");
        DateiverwaltungUa::OrdnBausteinePfad = tempPath("Bausteine");
        DateiverwaltungUa::OrdnVorlagenPfad = tempPath("Textvorlagen Neigungskurse");
        QDir().mkpath(tempPath("Bausteine/Verhalten"));
        QDir().mkpath(tempPath("Anm 7a-1"));
        app = std::make_unique<App>();
        bindeArbeitsfenster();
        // As after the login.
        richtext::Rechtschreibung::instanz().klassenwoerterLesen();
    }
    void TearDown() override
    {
        // Either window may not have been opened by the test, so null is skipped. The casts give
        // the list one common pointer type.
        for (QWidget* w :
             {static_cast<QWidget*>(SchAnmerkungen::existing()), static_cast<QWidget*>(Kompetenzen1::existing())})
            if (w)
                w->close();
        alleFensterWeg();
        // The App object goes only after the windows are gone and before the menu bar is released.
        app.reset();
        MenuBar1::release();
        KalvTest::TearDown();
    }
    // Held by pointer so that TearDown can destroy it in the right place; a plain member would
    // live until the fixture itself is destroyed.
    std::unique_ptr<App> app;
};

TEST_F(RechtschreibFelder, EveryListedAreaMarksAndPathsStayClean)
{
    Bemerkungen* bem = Bemerkungen::get();
    BemerkungBausteine* bau = BemerkungBausteine::get();
    SchAnmerkungen* anm = SchAnmerkungen::get();
    // The button of the start window has to open the competence window; existing() below only
    // finds it.
    Startfenster::get()->BevelButton5->click();
    Kompetenzen1* komp = Kompetenzen1::existing();
    ASSERT_NE(komp, nullptr);
    DateiverwaltungUa::textfenster1("Textfeld", "", 400, 300, false);
    Pfaddaten* pfade = Pfaddaten::get();
    Passwort* login = Passwort::get();
    login->fuerAnmeldung();

    // The notes window with a pupil's notes loaded: no change yet.
    QTreeWidget* l = anm->SchuelerList();
    // Making the first pupil current loads his notes. This must not count as a change, or the
    // later check for a change caused by marks would mean nothing.
    l->setCurrentItem(l->topLevelItem(0), 1, QItemSelectionModel::ClearAndSelect);
    ASSERT_FALSE(anm->zustand().change);

    const QList<QWidget*> schreibbar = {bem->outputfield(0), bem->outputfield(1),         bem->outputfield(2),
                                        bem->EditField1(),   bau->Gesamttext(),           komp->TextArea1(),
                                        anm->EditField1(),   Preview1::get()->TextArea1()};
    const QList<QWidget*> pfadfelder = {anm->PfadBem1(), login->Pfad,          pfade->Pfadkomp1,
                                        pfade->PfadBau,  pfade->PfadStandard1, pfade->PfadBeme1};
    // The path areas carry the marking object as well, so their lack of marks below is not due to
    // a missing checker.
    for (QWidget* f : schreibbar + pfadfelder)
        EXPECT_NE(dokument(f)->findChild<richtext::Rechtschreibmarken*>(), nullptr) << f->objectName().toStdString();
    // The login's path area is filled by hand, since the loop below demands text in every path
    // area.
    login->Pfad->setPlainText(DateiverwaltungUa::DBPfad);

    // Waits for the dictionary, then lets pending events run so that marks for text already shown
    // can arrive. Without both steps the checks for "no marks" and "no change" could pass too
    // early.
    richtext::Rechtschreibung::instanz().warten();
    QCoreApplication::processEvents();
    EXPECT_FALSE(anm->zustand().change) << "the marks that came with the dictionary are no change";
    for (QWidget* f : pfadfelder) {
        EXPECT_FALSE(dokument(f)->isEmpty()) << f->objectName().toStdString();
        EXPECT_TRUE(marken(f).isEmpty()) << f->objectName().toStdString();
    }
    for (QWidget* f : schreibbar) {
        QTextCursor c(dokument(f));
        c.movePosition(QTextCursor::End);
        // The leading blank keeps "Die" apart from text already in the area. The exact list also
        // proves that neither the correct words nor the earlier text are marked. No events are
        // processed in between, so the mark must be there at once.
        c.insertText(" Die Hausaufgabn fehlen.");
        EXPECT_EQ(marken(f), QStringList({"Hausaufgabn"})) << f->objectName().toStdString();
    }
    // The counterpart to the check above: inserted text does count as a change, so the flag is not
    // simply stuck at false.
    EXPECT_TRUE(anm->zustand().change);
}

// Every text area whose text goes into a report or a stored report text takes
// a paste or a drop as typing would have made it: no tab, no other control
// character, the line breaks kept.
TEST_F(RechtschreibFelder, EveryReportTextTakesPastedTextAsTyped)
{
    Bemerkungen* bem = Bemerkungen::get();
    BemerkungBausteine* bau = BemerkungBausteine::get();
    SchAnmerkungen* anm = SchAnmerkungen::get();
    Startfenster::get()->BevelButton5->click();
    Kompetenzen1* komp = Kompetenzen1::existing();
    ASSERT_NE(komp, nullptr);
    DateiverwaltungUa::textfenster1("Zusatztext: ", "", 400, 300, false);
    QTreeWidget* l = anm->SchuelerList();
    l->setCurrentItem(l->topLevelItem(0), 1, QItemSelectionModel::ClearAndSelect);
    for (QWidget* w : {static_cast<QWidget*>(bem), static_cast<QWidget*>(bau), static_cast<QWidget*>(anm),
                       static_cast<QWidget*>(komp), static_cast<QWidget*>(Preview1::get())})
        w->show();
    for (QTextEdit* f : {bem->outputfield(0), bem->outputfield(1), bem->outputfield(2), bem->EditField1(),
                         bau->Gesamttext(), komp->TextArea1(), anm->EditField1(), Preview1::get()->TextArea1()}) {
        SCOPED_TRACE(f->objectName().toStdString());
        // EditField1 is on the second page of the tab panel, so that page is brought to the front
        // before the paste.
        if (f == bem->EditField1())
            bem->TabPanel1()->setCurrentIndex(1); // the text view
        // Emptied so that the result consists of the paste and the drop alone.
        f->clear();
        perTastenEinfuegen(f, QStringLiteral("Anfang\tEnde\x01\r\n"));
        EXPECT_TRUE(fallenLassen(f, QStringLiteral("Zwei\tDrei") + QChar(0)));
        // From the paste, the tab becomes a blank, \x01 vanishes and \r\n becomes one line break:
        // "Anfang Ende\n". The drop adds "Zwei Drei", again with a blank for the tab and without
        // the null character.
        EXPECT_EQ(f->toPlainText(), QStringLiteral("Anfang Ende\nZwei Drei"));
    }
}

// The text window with what the program shows in it: its info texts and the
// block libraries it comes with show no marks; what the teacher types there
// is still checked.
TEST_F(RechtschreibFelder, TheProgramsOwnTextsInTheTextWindowShowNoMarks)
{
    DateiverwaltungUa::OrdnVorlagen = tempPath("Textvorlagen");
    // The block libraries are read from this copy, so the test works on the texts the program
    // comes with.
    ASSERT_TRUE(kopiereProgrammDateien("Textvorlagen", DateiverwaltungUa::OrdnVorlagen));
    Bemerkungen* bem = Bemerkungen::get();
    // Without the loaded dictionary, texts without marks would prove nothing.
    richtext::Rechtschreibung::instanz().warten();
    // Each case pairs the title expected on the text window with the action that opens it: three
    // info icons and two buttons of the remarks window. The title also labels a failure.
    const std::pair<const char*, std::function<void()>> zeigen[] = {
        {"Info Fehlzeitenimport", [] { Fehlzeite::get()->InfoKomp_MouseDown(); }},
        {"Info Standardpfad", [] { Pfaddaten::get()->InfoKomp11_MouseDown(); }},
        {"Info Bilder", [] { TestWindow::get()->InfoKomp1211_MouseDown(0, 0); }},
        {"Bemerkungen", [bem] { bem->AutoButton4_Action(); }},
        {"Bemerkungen zu den Noten", [bem] { bem->AutoButton5_Action(); }},
    };
    for (const auto& [titel, zeige] : zeigen) {
        SCOPED_TRACE(titel);
        zeige();
        Preview1* p = Preview1::existing();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->windowTitle(), QString::fromUtf8(titel));
        QTextEdit* t = p->TextArea1();
        // Rules out an empty or nearly empty window, in which the lack of marks would be no
        // evidence.
        EXPECT_GT(t->toPlainText().size(), 40);
        EXPECT_EQ(marken(t), QStringList());
        QTextCursor c(t->document());
        c.movePosition(QTextCursor::End);
        c.insertText(" Die Hausaufgabn fehlen.");
        // Only the new word may be marked. This fails if checking is switched off for the whole
        // window, and also if the insertion brings marks to the program's text before it.
        EXPECT_EQ(marken(t), QStringList({"Hausaufgabn"}));
        p->close();
    }
}

// Prepares a class with a password on disk, but neither opens its database nor creates an App, so
// the test can watch the words of the class arrive with the login.
class RechtschreibAnmeldung : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        // A fixed time keeps the run independent of the day on which it is started.
        Clock::set(QDateTime(QDate(2026, 10, 5), QTime(16, 56)));
        KlassenDbOptions o;
        o.passwort = QStringLiteral("Geheim1");
        const QString db = klassenDb(tempPath(QStringLiteral("Klasse 7a")), o);
        ASSERT_FALSE(db.isEmpty());
        // The login is given only the class name "7a"; this entry ties that name to the database
        // file.
        schreibePref(QStringLiteral("7a"), db);
    }
    void TearDown() override
    {
        alleFensterWeg();
        MenuBar1::release();
        KalvTest::TearDown();
    }
};

TEST_F(RechtschreibAnmeldung, TheClassNamesCountFromTheLoginOn)
{
    App app;
    app.setExitHandler([] {});
    app.Event_Open();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Passwort::isOpen());
    richtext::Rechtschreibung& rs = richtext::Rechtschreibung::instanz();
    // The dictionary must be loaded before the next check. Otherwise the name could be unknown
    // just because no word is known yet.
    rs.warten();
    EXPECT_FALSE(rs.richtig("Zeynep"));

    Passwort* w = Passwort::get();
    w->Klass->setText(QStringLiteral("7a"));
    w->EditField1->setText(QStringLiteral("Geheim1"));
    QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Stops here if the login failed, so that unknown names below cannot be the result of a login
    // that never happened.
    ASSERT_TRUE(Startfenster::isOpen());
    // The names with "Ö" and "ß" check that letters outside ASCII survive the way from the
    // database into the word list; "Mat" is no name but a subject's short form, which must count
    // too.
    for (const char* name : {"Zeynep", "Özdemir", "Keßler", "Mat"})
        EXPECT_TRUE(rs.richtig(QString::fromUtf8(name))) << name;
}
