// What the work windows do alike: the question each asks before unsaved
// input would go, as the window really asks it (Enter and Esc keep the input
// and the window, and the question names its window).
#include "absences/Fehlzeite.h"
#include "absences/FehlzeitenListe.h"
#include "competence/Kompetenzen.h"
#include "competence/Kompetenzen1.h"
#include "competence/Kompetnz.h"
#include "masterdata/LeFaKlaKu.h"
#include "masterdata/Schuelerdaten.h"
#include "notes/SchAnmerkungen.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "remarks/BemerkungenText.h"
#include "richtext/PagedTextView.h"
#include "support/ClassFixture.h"
#include "support/DemoDateien.h"
#include "support/Fixtures.h"
#include "texteditor/TestWindow.h"
#include "ui/Preview1.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>

namespace {
// Takes the first top-level row whose text in the given column matches exactly; later duplicates
// are ignored. Without a match the selection stays as it was and the caller runs on, with a
// failure recorded.
void waehleZeile(QTreeWidget* liste, int spalte, const QString& text)
{
    for (int r = 0; r < liste->topLevelItemCount(); ++r)
        if (liste->topLevelItem(r)->text(spalte) == text) {
            // Replaces any earlier selection, so one row stays selected however often a list is
            // used.
            liste->setCurrentItem(liste->topLevelItem(r), spalte, QItemSelectionModel::ClearAndSelect);
            return;
        }
    ADD_FAILURE() << "no row " << text.toStdString();
}

// Albers, Jonas chosen in the window, which prints him while the absences
// window is the active one.
template <class T> QWidget* druckeAlbers(T* w)
{
    waehleZeile(w->SchuelerList(), 0, QStringLiteral("1"));
    // Must come right before the print: only while the active window is not the printing one can
    // the test tell which of the two a message is named after.
    QApplication::setActiveWindow(Fehlzeite::existing());
    w->AutoButton2_Action();
    return w;
}

// A work window with input typed into it, and what the input reads now.
// A window whose default answer saves says what its store holds.
struct Eingabe {
    // Turns null when the window is deleted, so a window destroyed by its close shows up as a
    // failed check and not as a dangling pointer.
    QPointer<QWidget> fenster;
    // Reads the live window through a plain pointer, so call it only while fenster is not null.
    std::function<QString()> stand;
    // Left empty where Enter has to keep the window. When set, Enter is expected to save and
    // close, so this must read the store and never the window.
    std::function<QString()> gesichert{};
};

// Nothing opens until tippen runs, so each window gets its input just before its own questions.
// The name only labels failures; frage has to match the asked text exactly.
struct Arbeitsfenster {
    const char* name;
    QString frage;
    std::function<Eingabe()> tippen;
};
} // namespace

class ArbeitsfensterTest : public KalvTest {
protected:
    // The base set-up goes first, as the later steps use its folder. A failed ASSERT here keeps
    // the test body from running on half-prepared data.
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath()));
        ASSERT_TRUE(demoRasterEinrichten());
        ASSERT_TRUE(useClassDb(tmp.path()));
        arbeitsordnerEinrichten(tmp.path());
    }
    void TearDown() override
    {
        // Deleted, not closed: a close would ask again.
        delete Bemerkungen::existing();
        delete BemerkungBausteine::existing();
        delete SchAnmerkungen::existing();
        delete Fehlzeite::existing();
        delete Kompetnz::existing();
        delete Kompetenzen1::existing();
        delete Kompetenzen::existing();
        delete Preview1::existing();
        delete Schuelerdaten::existing();
        delete LeFaKlaKu::existing();
        delete TestWindow::existing();
        // No event loop runs between tests, so objects waiting for deleteLater are destroyed here,
        // before the base class clears up beneath them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KalvTest::TearDown();
    }
    // Static, so the table's lambdas can call it without capturing the fixture. The window has to
    // be shown, or the later isVisible check would fail for the wrong reason.
    template <class T> static T* zeige()
    {
        T* w = T::get();
        w->show();
        return w;
    }
};

TEST_F(ArbeitsfensterTest, EnterAndEscKeepTheInputInEveryWorkWindow)
{
    const QString gespeichert = QStringLiteral("Sind die Eingaben gespeichert?");
    const QString textSichern = QStringLiteral("Soll der Text gesichert werden?");
    const QList<Arbeitsfenster> fenster = {
        {"Bemerkungen", textSichern,
         [] {
             auto* w = zeige<Bemerkungen>();
             w->SchuelerList()->setCurrentItem(w->SchuelerList()->topLevelItem(w->zeileVon(1)));
             w->outputfield(0)->setPlainText(QStringLiteral("Neu getippt"));
             return Eingabe{w, [w] { return w->outputfield(0)->toPlainText(); }};
         }},
        {"Anmerkungen", textSichern,
         [] {
             auto* w = zeige<SchAnmerkungen>();
             waehleZeile(w->SchuelerList(), 1, QStringLiteral("Albers"));
             w->EditField1()->setPlainText(QStringLiteral("Neu getippt"));
             // Worked out before the close and captured by value, so the file can still be found
             // once the window is gone.
             const QString datei = QDir(globalsModule::OrdnKlasse).filePath(QStringLiteral("Anm 7a-1/AlbersJonas.txt"));
             return Eingabe{w, [w] { return w->EditField1()->toPlainText(); },
                            [datei] {
                                QFile f(datei);
                                // A missing file reads as an empty string, which differs from "Neu
                                // getippt", so a save that never happened fails the comparison.
                                return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
                            }};
         }},
        {"Bericht zur Lernentwicklung", gespeichert,
         [] {
             auto* w = zeige<BemerkungBausteine>();
             w->Gesamttext()->setPlainText(QStringLiteral("XYZ ist fleißig."));
             return Eingabe{w, [w] { return w->Gesamttext()->toPlainText(); }};
         }},
        {"Fehlzeiten", gespeichert,
         [] {
             auto* w = zeige<Fehlzeite>();
             waehleZeile(w->KlassList(), 0, QStringLiteral("7a"));
             // The 9 goes in through the editor of row 0, column 3, which is closed before stand
             // reads that same cell.
             w->Listb()->oeffne(0, 3);
             w->Listb()->editor()->setText(QStringLiteral("9"));
             w->Listb()->schliesseEditor();
             return Eingabe{w, [w] { return w->Listb()->item(0, 3)->text(); }};
         }},
        {"Kompetenzen in Fächern", gespeichert,
         [] {
             auto* w = zeige<Kompetnz>();
             QTableWidget* l = w->Listb();
             // visualRect gives viewport coordinates, so the click has to go to the viewport and
             // not to the table itself.
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(0, 3)).center());
             return Eingabe{w, [w] { return QString::number(w->noten(0)[0]); }};
         }},
        {"Schülerdaten", gespeichert,
         [] {
             auto* w = zeige<Schuelerdaten>();
             waehleZeile(w->SchuelerList(), 0, QStringLiteral("3"));
             w->SchVorname()->setText(QStringLiteral("Tina"));
             return Eingabe{w, [w] { return w->SchVorname()->text(); }};
         }},
        {"Klasse und Fächer", gespeichert,
         [] {
             auto* w = zeige<LeFaKlaKu>();
             w->KlasNamLang()->setText(QStringLiteral("Klasse am Wald"));
             return Eingabe{w, [w] { return w->KlasNamLang()->text(); }};
         }},
        {"Textbearbeitung", QStringLiteral("Das Dokument wurde verändert."),
         [] {
             auto* w = zeige<TestWindow>();
             QTest::keyClicks(w->TestDisplay(), QStringLiteral("Neu"));
             // Watches the unsaved flag, not the text: if a refused close cleared it, stand would
             // change from "geändert" to empty.
             return Eingabe{w, [w] { return w->isDirty() ? QStringLiteral("geändert") : QString(); }};
         }},
    };
    for (const Arbeitsfenster& f : fenster) {
        SCOPED_TRACE(f.name);
        const Eingabe e = f.tippen();
        ASSERT_TRUE(e.fenster);
        const QString vorher = e.stand();
        // Esc has to come first: Enter may save and close the window, and both keys work on the
        // same typed input.
        for (const QString& taste : {ScriptedDialogs::kEsc, ScriptedDialogs::kEnter}) {
            SCOPED_TRACE(taste.toStdString());
            // Emptied for each key, so entry 0 is the question of this close alone.
            dialogs.log.clear();
            dialogs.answers = {taste};
            // Read before the close, since the window may not exist afterwards.
            const QString titel = e.fenster->windowTitle();
            const bool zu = e.fenster->close();
            // Fatal, because the checks below index the first entry. It also catches a close that
            // asks twice or not at all.
            ASSERT_EQ(dialogs.log.size(), 1);
            EXPECT_EQ(dialogs.log[0].text, f.frage);
            EXPECT_EQ(dialogs.log[0].window, titel);
            EXPECT_TRUE(dialogs.log[0].title.contains(titel));
            if (taste == ScriptedDialogs::kEnter && e.gesichert) {
                EXPECT_TRUE(zu);
                EXPECT_EQ(e.gesichert(), vorher);
                // The window may be gone now, so the checks for one that stayed open are skipped.
                continue;
            }
            EXPECT_FALSE(zu);
            ASSERT_TRUE(e.fenster);
            EXPECT_TRUE(e.fenster->isVisible());
            EXPECT_EQ(e.stand(), vorher);
        }
    }
}

// A printout without a page format asks for one in the name of the window
// that prints, not of the window the window manager holds active.
TEST_F(ArbeitsfensterTest, APrintoutsMessageStandsOverThePrintingWindow)
{
    // Opened before any case runs, because druckeAlbers makes this window the active one. Its
    // title is the wrong answer the cases guard against.
    Fehlzeite* andere = zeige<Fehlzeite>();
    const struct {
        const char* name;
        std::function<QWidget*()> drucken; // selects Albers, Jonas and prints
    } faelle[] = {
        {"Kompetenzraster", [] { return druckeAlbers(zeige<Kompetenzen>()); }},
        {"Kompetenzen in den Fächern",
         [] {
             Kompetenzen1* w = zeige<Kompetenzen1>();
             // The entry is picked before the pupil and the print. findText gives -1 for a missing
             // entry, which would leave the box with nothing chosen.
             w->PopupMenu1()->setCurrentIndex(w->PopupMenu1()->findText(QStringLiteral("Kompetenzen7.txt")));
             return druckeAlbers(w);
         }},
        {"Anmerkungen", [] { return druckeAlbers(zeige<SchAnmerkungen>()); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        dialogs.log.clear();
        const QWidget* w = f.drucken();
        ASSERT_FALSE(dialogs.log.isEmpty());
        // Only the last message counts, so earlier ones during the print do no harm.
        EXPECT_EQ(dialogs.log.last().text, QStringLiteral("Bitte Seitenformat und Zeichensatz wählen."));
        EXPECT_EQ(dialogs.log.last().window, w->windowTitle());
        // With equal titles the check above would pass whichever window the message named.
        EXPECT_NE(w->windowTitle(), andere->windowTitle());
    }
}
