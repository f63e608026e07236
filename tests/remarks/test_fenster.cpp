// The remarks window with scripted answers: the changed flag and its
// questions, the two views, the libraries, the previous half-year and the
// single-file exchange.
#include "remarks/Bemerkungen.h"
#include "remarks/BemerkungenDaten.h"
#include "shell/MenuBar1.h"
#include "support/Beschriftung.h"
#include "support/ClassFixture.h"
#include "support/Datenbankstoerung.h"
#include "support/DemoDateien.h"
#include "support/Einfuegen.h"
#include "support/Fixtures.h"
#include "support/Kleinstgroesse.h"
#include "support/Listentasten.h"
#include "support/Tabgang.h"
#include "support/Unlesbar.h"
#include "ui/MenuLeiste.h"

#include "controls/AutoButton.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "ui/Preview1.h"

#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

using BemText::Abschnitte;

namespace {
constexpr int kAlbers = 1;  // row in 071: "Albers"
constexpr int kBecker = 2;  // row with empty sections in 071
constexpr int kDAngelo = 4; // no row in 071
const QString H1 = QStringLiteral("Bemerkungen (z.B. Neigungskurse):");
const QString H2 = QStringLiteral("Bemerkungen zu den Noten:");
const QString H3 = QStringLiteral("Bericht zur individuellen Lernentwicklung:");
} // namespace

class FensterTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path()));
        globalsModule::OrdnKlasse = tmp.path();
        globalsModule::t1 = QStringList{QString(), H1, H2, H3, QString(), QString()};
        vorlagen = tempPath(QStringLiteral("Textvorlagen"));
        QDir().mkpath(vorlagen);
        DateiverwaltungUa::OrdnVorlagen = vorlagen;
    }
    void TearDown() override
    {
        delete Bemerkungen::existing();
        delete Preview1::existing();
        KalvTest::TearDown();
    }
    Bemerkungen* fenster()
    {
        Bemerkungen* w = Bemerkungen::get();
        w->show();
        return w;
    }
    void waehle(Bemerkungen* w, int n)
    {
        const int r = w->zeileVon(n);
        ASSERT_GE(r, 0);
        w->SchuelerList()->setCurrentItem(w->SchuelerList()->topLevelItem(r));
    }
    int gewaehlt(Bemerkungen* w)
    {
        const auto sel = w->SchuelerList()->selectedItems();
        return sel.size() == 1 ? sel.first()->text(0).toInt() : (sel.isEmpty() ? 0 : -1);
    }
    int fragen() const
    {
        int n = 0;
        for (const auto& d : dialogs.log)
            n += d.text == QStringLiteral("Soll der Text gesichert werden?");
        return n;
    }
    QString vorlagen;
};

TEST_F(FensterTest, OpensWithItsLayoutAndSortedPupils)
{
    Bemerkungen* w = fenster();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zeugnisbemerkungen"));
    EXPECT_EQ(w->size(), QSize(1022, 610));
    // No smaller than its controls keep apart in.
    EXPECT_TRUE(haeltBeiJederGroesse(w->findChild<QWidget*>(QStringLiteral("inhalt"))));
    EXPECT_EQ(w->minimumSize(), QSize(1022, 610));
    EXPECT_EQ(Bemerkungen::get(), w);
    QTreeWidget* l = w->SchuelerList();
    EXPECT_TRUE(l->isColumnHidden(0));
    EXPECT_EQ(l->topLevelItemCount(), 28);
    EXPECT_EQ(l->topLevelItem(0)->text(1), QStringLiteral("Albers"));
    EXPECT_TRUE(l->selectedItems().isEmpty());
    EXPECT_FALSE(w->change());
    EXPECT_EQ(w->size(), QSize(1022, 610));
    EXPECT_EQ(globalsModule::BemOrdner, QDir(tmp.path()).filePath(QStringLiteral("Bem 7a-1")));
    // Grade 7: no notice over section 3; the text view's tools are hidden.
    EXPECT_FALSE(w->Label2()->isVisible());
    EXPECT_FALSE(w->SearchText()->isVisible());
    EXPECT_TRUE(w->PopCode()->isVisible());
    EXPECT_EQ(w->PopCode()->currentText(), QStringLiteral("UTF-8"));
    EXPECT_EQ(w->ComboNeig()->count(), 3);
    EXPECT_TRUE(beschriftungenGanz(w));
    EXPECT_TRUE(spaltenGanz(l, {1}));
    // The "Feld löschen" labels show their whole text and stay clear of the delete buttons.
    for (QLabel* l : {w->StaticText131(), w->StaticText13(), w->StaticText12()}) {
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
        EXPECT_LT(l->geometry().right(), w->loesch0()->geometry().left());
    }

    // Anchors: the list grows in height only, section 1 in width only, the
    // library tools move with the right edge.
    const QRect liste = l->geometry(), f0 = w->outputfield(0)->geometry(), imp = w->Import()->geometry();
    w->resize(1122, 710);
    EXPECT_EQ(l->geometry(), liste.adjusted(0, 0, 0, 100));
    EXPECT_EQ(w->outputfield(0)->geometry(), f0.adjusted(0, 0, 100, 0));
    EXPECT_EQ(w->Import()->geometry(), imp.translated(100, 0));
}

// Dragged as small as it goes, the window keeps its layout whole; large, each
// "Feld löschen" stays beside its delete button.
TEST_F(FensterTest, NeitherSmallNorLargeLaysControlsOverEachOther)
{
    Bemerkungen* w = fenster();
    w->resize(1, 1);
    EXPECT_GE(w->width(), 1022);
    EXPECT_GE(w->height(), 610);
    EXPECT_TRUE(beschriftungenGanz(w));

    w->resize(1900, 1000);
    EXPECT_TRUE(beschriftungenGanz(w));
    const QList<std::pair<QLabel*, QWidget*>> paare = {
        {w->StaticText131(), w->loesch0()}, {w->StaticText13(), w->Loesch1()}, {w->StaticText12(), w->Loesch2()}};
    for (const auto& [label, knopf] : paare) {
        const int abstand = knopf->geometry().left() - label->geometry().right();
        EXPECT_GT(abstand, 0);
        EXPECT_LT(abstand, 12);
    }
}

TEST_F(FensterTest, ChangedFlagAndItsQuestions)
{
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    EXPECT_EQ(fragen(), 0);
    EXPECT_FALSE(w->change());
    const QString albers = w->outputfield(0)->toPlainText();
    EXPECT_FALSE(albers.isEmpty());

    // Switching the page without an edit asks nothing and changes nothing.
    w->TabPanel1()->setCurrentIndex(1);
    w->TabPanel1()->setCurrentIndex(0);
    EXPECT_FALSE(w->change());
    EXPECT_EQ(w->outputfield(0)->toPlainText(), albers.trimmed());

    // Edit, then another pupil: "Zurück" keeps the pupil and the edit.
    w->outputfield(1)->setPlainText(QStringLiteral("Geändert"));
    EXPECT_TRUE(w->change());
    dialogs.answer(QStringLiteral("Zurück"));
    waehle(w, kDAngelo);
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(gewaehlt(w), kAlbers);
    EXPECT_EQ(w->SchNumber(), kAlbers);
    EXPECT_EQ(w->outputfield(1)->toPlainText(), QStringLiteral("Geändert"));
    EXPECT_TRUE(w->change());

    // A cleared selection loads nothing and keeps the flag; saving then still
    // goes to the pupil shown.
    w->SchuelerList()->clearSelection();
    EXPECT_EQ(fragen(), 1);
    EXPECT_TRUE(w->change());
    w->Speichern_Action();
    EXPECT_FALSE(w->change());
    EXPECT_EQ(BemDaten::lesen(kAlbers, "071").zeile->s2, QStringLiteral("Geändert"));

    // "Nein, weiter" drops the edit and loads the other pupil.
    w->outputfield(2)->setPlainText(QStringLiteral("verworfen"));
    dialogs.answer(QStringLiteral("Nein, weiter"));
    waehle(w, kDAngelo);
    EXPECT_EQ(fragen(), 2);
    EXPECT_EQ(w->SchNumber(), kDAngelo);
    EXPECT_FALSE(w->change());
    EXPECT_EQ(BemDaten::lesen(kAlbers, "071").zeile->s3.contains(QStringLiteral("verworfen")), false);

    // "Sichern": the save button clears the flag, the next switch asks nothing.
    w->outputfield(0)->setPlainText(QStringLiteral("  D'Angelo: \"Schach\"\nÜberall dabei.  "));
    w->Speichern_Action();
    EXPECT_FALSE(w->change());
    waehle(w, kBecker);
    EXPECT_EQ(fragen(), 2);
    waehle(w, kDAngelo);
    EXPECT_EQ(w->outputfield(0)->toPlainText(), QStringLiteral("D'Angelo: \"Schach\"\nÜberall dabei."));
    EXPECT_EQ(w->outputfield(1)->toPlainText(), QString());
}

TEST_F(FensterTest, FailedSaveKeepsTheFlagAndNoPupilNoSave)
{
    Bemerkungen* w = fenster();
    w->outputfield(0)->setPlainText(QStringLiteral("ohne Schüler"));
    w->Speichern_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Es ist kein Schüler ausgewählt.")));
    // Typed before any pupil was chosen: choosing one asks.
    dialogs.answer(QStringLiteral("Zurück"));
    waehle(w, kAlbers);
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(gewaehlt(w), 0);
    EXPECT_EQ(w->outputfield(0)->toPlainText(), QStringLiteral("ohne Schüler"));

    dialogs.answer(QStringLiteral("Nein, weiter"));
    waehle(w, kAlbers);
    w->outputfield(0)->setPlainText(QStringLiteral("neu"));
    ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DROP TABLE ZBemerkung")));
    w->Speichern_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Datenbankfehler: ")));
    EXPECT_TRUE(w->change());
}

// Another program holds the class database locked while a pupil is chosen:
// the window says so, shows nothing to edit, and no save writes over the
// stored texts, also after the lock is gone.
TEST_F(FensterTest, UnreadableRemarksAreNeitherShownNorOverwritten)
{
    Database::setBusyTimeout(200);
    ASSERT_TRUE(wiederOeffnen());
    const BemDaten::Zeile vorher = BemDaten::lesen(kAlbers, "071").zeile;
    ASSERT_TRUE(vorher && !vorher->s1.isEmpty() && !vorher->s3.isEmpty());
    Bemerkungen* w = fenster();
    {
        const SperrendesProgramm sperre(globalsModule::SekIDB.path());
        ASSERT_TRUE(sperre.gesperrt());
        waehle(w, kAlbers);
    }
    const QString name = w->SchuelerList()->topLevelItem(w->zeileVon(kAlbers))->text(2) + QStringLiteral(" Albers");
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.log[0].text,
              QStringLiteral("Die Zeugnisbemerkung von ") + name + QStringLiteral(" konnte nicht gelesen werden."));
    EXPECT_TRUE(dialogs.log[0].explanation.startsWith(
        QStringLiteral("Datenbankfehler: Die Klassen-Datenbank wird gerade von einem anderen Programm benutzt.")))
        << dialogs.log[0].explanation.toStdString();
    EXPECT_TRUE(dialogs.log[0].explanation.contains(QStringLiteral("nichts davon angezeigt")));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(w->outputfield(i)->toPlainText().isEmpty());
        EXPECT_TRUE(w->outputfield(i)->isReadOnly());
    }
    EXPECT_TRUE(w->EditField1()->isReadOnly());

    // The lock is gone. Typing goes nowhere; text put there otherwise is not saved.
    QTest::keyClicks(w->outputfield(0), QStringLiteral("Neu nach Sperre"));
    EXPECT_TRUE(w->outputfield(0)->toPlainText().isEmpty());
    w->outputfield(0)->setPlainText(QStringLiteral("Neu nach Sperre"));
    dialogs.log.clear();
    w->Speichern_Action();
    EXPECT_FALSE(w->haengeAnBericht(QStringLiteral("angehängt")));
    ASSERT_EQ(dialogs.log.size(), 2);
    for (const AskedDialog& d : dialogs.log) {
        EXPECT_EQ(d.kind, QStringLiteral("message"));
        EXPECT_TRUE(d.text.endsWith(QStringLiteral("konnte nicht gelesen werden.")));
        EXPECT_TRUE(d.explanation.startsWith(QStringLiteral("Es wurde nichts gespeichert.")));
    }
    EXPECT_FALSE(dialogs.asked(QStringLiteral("wurden geändert")));
    EXPECT_EQ(BemDaten::lesen(kAlbers, "071").zeile, vorher);

    // The same row clicked again, as the message asks, readable now: read
    // again, shown, and editable.
    dialogs.log.clear();
    klickeZeile(w->SchuelerList(), w->zeileVon(kAlbers));
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_FALSE(w->outputfield(0)->isReadOnly());
    EXPECT_EQ(w->outputfield(2)->toPlainText(), vorher->s3);
    EXPECT_FALSE(w->change());
    // Read, the row clicked again changes nothing, also typed text.
    w->outputfield(1)->setPlainText(QStringLiteral("getippt"));
    klickeZeile(w->SchuelerList(), w->zeileVon(kAlbers));
    EXPECT_EQ(w->outputfield(1)->toPlainText(), QStringLiteral("getippt"));
    EXPECT_TRUE(dialogs.log.isEmpty());
    w->setChange(false);

    // Chosen again, readable now: shown, and editable.
    waehle(w, kBecker);
    waehle(w, kAlbers);
    EXPECT_EQ(fragen(), 0);
    EXPECT_FALSE(w->outputfield(0)->isReadOnly());
    EXPECT_EQ(w->outputfield(2)->toPlainText(), vorher->s3);
}

// The pupil has no row yet and his old remark file exists but cannot be read:
// that is no "no remarks". Nothing is shown to edit, and no save writes a row,
// which would hide the file's remarks for good. Readable again, the row
// clicked again shows them.
TEST_F(FensterTest, AnUnreadableRemarkFileIsNeitherShownNorHiddenByASave)
{
    for (Unlesbar art : {Unlesbar::Ordner, Unlesbar::Verweis}) {
        SCOPED_TRACE(name(art));
        Bemerkungen* w = fenster();
        const QString datei = QDir(globalsModule::BemOrdner).filePath(QStringLiteral("D'AngeloMarco.txt"));
        ASSERT_FALSE(BemDaten::lesen(kDAngelo, "071").zeile);
        ASSERT_TRUE(unlesbarMachen(datei, art));
        dialogs.log.clear();
        waehle(w, kDAngelo);
        ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(dialogs.log[0].text,
                  QStringLiteral("Die Zeugnisbemerkung von Marco D'Angelo konnte nicht gelesen werden."));
        EXPECT_TRUE(dialogs.log[0].explanation.contains(QStringLiteral("\"D'AngeloMarco.txt\"")))
            << dialogs.log[0].explanation.toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(w->outputfield(i)->isReadOnly());

        w->outputfield(2)->setPlainText(QStringLiteral("Neu"));
        dialogs.log.clear();
        w->Speichern_Action();
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_TRUE(dialogs.log[0].explanation.startsWith(QStringLiteral("Es wurde nichts gespeichert.")));
        EXPECT_FALSE(BemDaten::lesen(kDAngelo, "071").zeile);

        entfernen(datei);
        ASSERT_TRUE(TextCodec::writeFile(datei, H1 + "\nKurs\n" + H3 + "\nAlt und wahr").erledigt());
        dialogs.log.clear();
        klickeZeile(w->SchuelerList(), w->zeileVon(kDAngelo));
        EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
        EXPECT_FALSE(w->outputfield(2)->isReadOnly());
        EXPECT_EQ(w->outputfield(0)->toPlainText(), QStringLiteral("Kurs"));
        EXPECT_EQ(w->outputfield(2)->toPlainText(), QStringLiteral("Alt und wahr"));
        delete w;
        entfernen(datei);
    }
}

// Another program saved the shown pupil's remarks after they were loaded.
TEST_F(FensterTest, ChangedElsewhereAsksAndCancelKeepsTheInput)
{
    Bemerkungen* w = fenster();
    waehle(w, kBecker);
    Database b;
    ASSERT_EQ(b.open(globalsModule::SekIDB.path(), ClassDatabase::key()), Database::OpenResult::Ok);
    ASSERT_TRUE(b.exec(QStringLiteral("UPDATE ZBemerkung SET BemEntw = 'Von B' WHERE SchNummer = ? AND Stufe = '071'"),
                       {kBecker}));
    w->outputfield(2)->setPlainText(QStringLiteral("Von A"));

    dialogs.answer(QStringLiteral("Abbrechen"));
    w->Speichern_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Bemerkungen von Becker, Lea wurden geändert")));
    EXPECT_EQ(w->outputfield(2)->toPlainText(), QStringLiteral("Von A"));
    EXPECT_TRUE(w->change());
    EXPECT_EQ(BemDaten::lesen(kBecker, "071").zeile->s3, QStringLiteral("Von B"));

    dialogs.answer(QStringLiteral("Überschreiben"));
    w->Speichern_Action();
    EXPECT_FALSE(w->change());
    EXPECT_EQ(BemDaten::lesen(kBecker, "071").zeile->s3, QStringLiteral("Von A"));
}

TEST_F(FensterTest, EveryCloseHonoursZurueck)
{
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    w->outputfield(0)->setPlainText(QStringLiteral("x"));
    dialogs.answer(QStringLiteral("Zurück"));
    w->Ausgang111_Action();
    EXPECT_EQ(Bemerkungen::existing(), w);
    EXPECT_TRUE(w->change());
    dialogs.answer(QStringLiteral("Zurück"));
    EXPECT_FALSE(w->close());
    EXPECT_EQ(Bemerkungen::existing(), w);
    // "Nein, weiter" for the program's end leaves the text counted as unsaved,
    // should the end not come after all.
    dialogs.answer(QStringLiteral("Nein, weiter"));
    EXPECT_TRUE(w->eingabenAbschliessen(true));
    EXPECT_TRUE(w->change());
    EXPECT_EQ(fragen(), 3);
    dialogs.answer(QStringLiteral("Nein, weiter"));
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Bemerkungen::existing(), nullptr);
}

TEST_F(FensterTest, TextViewComposesSplitsAndWarns)
{
    Bemerkungen* w = fenster();
    waehle(w, kDAngelo); // no row: empty
    w->outputfield(0)->setPlainText(QStringLiteral("A"));
    w->outputfield(2)->setPlainText(QStringLiteral("C"));
    w->setChange(false);
    w->TabPanel1()->setCurrentIndex(1);
    QTextEdit* t = w->EditField1();
    EXPECT_EQ(t->toPlainText(), H1 + "\nA\n\n" + H2 + "\n\n\n" + H3 + "\nC");
    EXPECT_TRUE(t->isVisible());
    EXPECT_TRUE(w->SearchText()->isVisible());
    EXPECT_FALSE(w->PopCode()->isVisible());
    EXPECT_FALSE(w->AutoButton3()->isVisible());
    EXPECT_FALSE(w->change());
    // Headings red, the rest black.
    const QTextBlock erste = t->document()->firstBlock();
    EXPECT_EQ(erste.begin().fragment().charFormat().foreground().color(), QColor(239, 0, 0));
    EXPECT_EQ(erste.next().begin().fragment().charFormat().foreground().color(), QColor(Qt::black));

    // Marks are for the eye only.
    w->steuerz()->setChecked(true);
    EXPECT_TRUE(t->toPlainText().contains(QStringLiteral("¶\n")));
    w->Speichern_Action();
    EXPECT_EQ(BemDaten::lesen(kDAngelo, "071").zeile,
              (Abschnitte{QStringLiteral("A"), QString(), QStringLiteral("C")}));
    w->TabPanel1()->setCurrentIndex(0);
    EXPECT_EQ(w->outputfield(2)->toPlainText(), QStringLiteral("C"));
    EXPECT_FALSE(w->outputfield(0)->toPlainText().contains(QChar(0x00B6)));
    w->steuerz()->setChecked(false);

    // Replace Bericht -> Report hits heading 3: no split, the page stays and
    // nothing is saved.
    w->TabPanel1()->setCurrentIndex(1);
    w->SearchText()->setText(QStringLiteral("bericht"));
    w->ReplaceText()->setText(QStringLiteral("Report"));
    w->ReplaceButton_Action();
    EXPECT_TRUE(w->change());
    w->Speichern_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Der Text kann nicht in die drei Abschnitte aufgeteilt werden.")));
    EXPECT_TRUE(w->change());
    EXPECT_EQ(BemDaten::lesen(kDAngelo, "071").zeile->s3, QStringLiteral("C"));
    w->TabPanel1()->setCurrentIndex(0);
    EXPECT_EQ(w->TabPanel1()->currentIndex(), 1);
    EXPECT_EQ(w->outputfield(2)->toPlainText(), QStringLiteral("C"));

    w->SearchText()->setText(QString());
    EXPECT_FALSE(w->ReplaceButton()->isEnabled());

    // Loading a pupil without remarks in the text view shows the headings.
    w->setChange(false);
    waehle(w, 6);
    EXPECT_TRUE(t->toPlainText().startsWith(H1));
    EXPECT_TRUE(w->outputfield(0)->toPlainText().isEmpty());
}

TEST_F(FensterTest, TextSizeButtons)
{
    Bemerkungen* w = fenster();
    w->AutoButton2_Action();
    EXPECT_EQ(w->outputfield(0)->font().pointSize(), 10);
    for (int i = 0; i < 4; ++i)
        w->AutoButton1_Action();
    w->TabPanel1()->setCurrentIndex(1);
    w->AutoButton1_Action();
    EXPECT_EQ(w->outputfield(2)->font().pointSize(), 14);
    EXPECT_EQ(w->EditField1()->font().pointSize(), 15);
    for (int i = 0; i < 100; ++i)
        w->AutoButton2_Action();
    EXPECT_GE(w->EditField1()->font().pointSize(), 6);
}

TEST_F(FensterTest, LibraryStoreFromTheSectionField)
{
    TextCodec::writeFile(QDir(vorlagen).filePath(QStringLiteral("Neigung.txt")),
                         QStringLiteral("(1:Sport)S\n(2:Musik)M\n"));
    Bemerkungen* w = fenster();
    QComboBox* c = w->ComboNeig();
    EXPECT_EQ(c->count(), 5);
    EXPECT_EQ(c->currentText(), QStringLiteral("3:"));
    EXPECT_EQ(w->BemAnzNeig(), 4);
    EXPECT_EQ(w->ComboLeist()->count(), 3); // no "Leistung.txt": default slots
    w->outputfield(0)->setPlainText(QStringLiteral("XYZ sang im Chor.\r\nZweite Zeile (Alt)"));
    c->setEditText(QStringLiteral("3:Chor"));
    w->TexteSichernNeig_Action();
    QString inhalt;
    ASSERT_TRUE(TextCodec::readFile(QDir(vorlagen).filePath(QStringLiteral("Neigung.txt")), TextEncoding::Utf8, inhalt)
                    .erledigt());
    EXPECT_EQ(inhalt, QStringLiteral("(1:Sport)S\n(2:Musik)M\n(3:Chor)XYZ sang im Chor.\nZweite Zeile (Alt)\n"));
    EXPECT_EQ(c->count(), 6);
    EXPECT_EQ(c->currentText(), QStringLiteral("4:"));
    EXPECT_EQ(w->bemerkuNeig.zeilen[2].text, QStringLiteral("XYZ sang im Chor.\nZweite Zeile (Alt)"));

    w->AutoButton4_Action();
    ASSERT_NE(Preview1::existing(), nullptr);
    EXPECT_EQ(Preview1::existing()->windowTitle(), QStringLiteral("Bemerkungen"));
    EXPECT_TRUE(Preview1::existing()->TextArea1()->toPlainText().contains(QStringLiteral("3:Chor\nXYZ sang")));
}

// Storing into a slot that holds a block overwrites that block of the file:
// asked first, naming the block and the file, Enter and Esc keep it. A free
// slot, or the block as it stands, asks nothing.
TEST_F(FensterTest, StoringOverALibraryBlockAsksFirst)
{
    const QString pfad = QDir(vorlagen).filePath(QStringLiteral("Leistung.txt"));
    const QString inhalt = QStringLiteral("(1:Sport)S\n(2:Musik)M\n");
    TextCodec::writeFile(pfad, inhalt);
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    const auto gespeichert = [&] {
        QString text;
        TextCodec::readFile(pfad, TextEncoding::Utf8, text);
        return text;
    };
    w->outputfield(1)->setPlainText(QStringLiteral("Gut in Mathematik."));
    for (const QString& antwort : {ScriptedDialogs::kEnter, ScriptedDialogs::kEsc}) {
        SCOPED_TRACE(antwort.toStdString());
        w->ComboLeist()->setCurrentIndex(1);
        dialogs.log.clear();
        dialogs.answer(antwort);
        w->TexteSichernLeist_Action();
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll der Baustein „2:Musik“ in „Leistung.txt“ durch den Text "
                                                      "des Bemerkungsfeldes ersetzt werden?"));
        EXPECT_EQ(dialogs.log[0].buttons, (QStringList{QStringLiteral("Ersetzen"), QStringLiteral("Abbrechen")}));
        EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Abbrechen"));
        EXPECT_EQ(gespeichert(), inhalt);
    }
    // An empty field would delete the block: said so.
    w->outputfield(1)->setPlainText(QString());
    dialogs.log.clear();
    w->TexteSichernLeist_Action();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll der Baustein „2:Musik“ aus „Leistung.txt“ gelöscht werden?"));
    EXPECT_EQ(gespeichert(), inhalt);
    // "Ersetzen" stores it.
    w->outputfield(1)->setPlainText(QStringLiteral("Gut in Mathematik."));
    w->ComboLeist()->setCurrentIndex(1);
    dialogs.answer(QStringLiteral("Ersetzen"));
    w->TexteSichernLeist_Action();
    EXPECT_EQ(gespeichert(), QStringLiteral("(1:Sport)S\n(2:Musik)Gut in Mathematik.\n"));
    // The same block again, and a free slot: nothing asked.
    dialogs.log.clear();
    w->ComboLeist()->setCurrentIndex(1);
    w->TexteSichernLeist_Action();
    w->ComboLeist()->setCurrentIndex(2);
    w->ComboLeist()->setEditText(QStringLiteral("3:Mathe"));
    w->TexteSichernLeist_Action();
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(gespeichert(), QStringLiteral("(1:Sport)S\n(2:Musik)Gut in Mathematik.\n(3:Mathe)Gut in Mathematik.\n"));
}

// "Feld löschen" is an edit of the field's own: Ctrl+Z brings the text
// back; the stored sections change only with a save.
TEST_F(FensterTest, FeldLoeschenIsTakenBackByCtrlZ)
{
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // From the list, Tab, Tab: the first field, not its delete button.
    const QString albers = w->outputfield(0)->toPlainText();
    w->SchuelerList()->setFocus();
    taste(Qt::Key_Tab);
    taste(Qt::Key_Tab);
    tippe(QStringLiteral(" Sehr gut"));
    EXPECT_EQ(w->outputfield(0)->toPlainText(), QStringLiteral(" Sehr gut") + albers);
    const auto loesche = [w](int i) {
        (i == 0 ? w->loesch0_Action() : i == 1 ? w->Loesch1_Action() : w->Loesch2_Action());
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QTextEdit* feld = w->outputfield(i);
        feld->setFocus();
        QTest::keyClicks(feld, QStringLiteral(" Sehr gut"));
        const QString vorher = feld->toPlainText();
        loesche(i);
        EXPECT_TRUE(feld->toPlainText().isEmpty());
        QTest::keyClick(feld, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(feld, Qt::Key_Control); // let go: QTest counts it held
        EXPECT_EQ(feld->toPlainText(), vorher);
    }
    EXPECT_EQ(BemDaten::lesen(kAlbers, "071").zeile->s1.isEmpty(), false);
}

// A save that would empty a section holding stored text asks first, naming
// the pupil and the section: Enter keeps the row, and the emptied field stays
// on screen, unsaved. A section empty before asks nothing.
TEST_F(FensterTest, ASaveThatEmptiesAStoredSectionAsksFirst)
{
    ASSERT_TRUE(kopiereProgrammDateien(QStringLiteral("Resources"), ProgramFolder::resourcesPath())); // the icons
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const auto gespeichert = BemDaten::lesen(kAlbers, "071").zeile;
    ASSERT_FALSE(gespeichert->s2.isEmpty());
    w->SchuelerList()->setFocus();
    ASSERT_TRUE(tabBis(QStringLiteral("outputfield1")));
    taste(Qt::Key_Tab);
    taste(Qt::Key_Space); // "Feld löschen"
    ASSERT_TRUE(w->outputfield(1)->toPlainText().isEmpty());
    ASSERT_TRUE(tabBis(QStringLiteral("Speichern")));
    dialogs.enter();
    taste(Qt::Key_Space);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Soll der gespeicherte Text von Jonas Albers unter „2. Bemerkungen "
                                                  "zu den Noten:“ wirklich gelöscht werden?"));
    EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Abbruch"));
    EXPECT_EQ(BemDaten::lesen(kAlbers, "071").zeile, gespeichert);
    EXPECT_TRUE(w->outputfield(1)->toPlainText().isEmpty());
    EXPECT_TRUE(w->change());

    dialogs.answer(QStringLiteral("Löschen"));
    w->Speichern_Action();
    EXPECT_EQ(BemDaten::lesen(kAlbers, "071").zeile, (Abschnitte{gespeichert->s1, QString(), gespeichert->s3}));
    EXPECT_FALSE(w->change());

    // Becker's sections are empty: his save asks nothing.
    waehle(w, kBecker);
    dialogs.log.clear();
    w->outputfield(0)->setPlainText(QStringLiteral("Neu"));
    w->Speichern_Action();
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_EQ(BemDaten::lesen(kBecker, "071").zeile->s1, QStringLiteral("Neu"));
}

// Every encoding shows whole in its closed box; the open library lists are as
// wide as their longest entry, not cut in the middle.
TEST_F(FensterTest, EncodingAndLibraryEntriesShowWhole)
{
    TextCodec::writeFile(
        QDir(vorlagen).filePath(QStringLiteral("Neigung.txt")),
        QStringLiteral("(1:Chor)C\n(2:Streitschlichtung)S\n(3:Klassensprecherin und Klassensprecher)K\n"));
    Bemerkungen* w = fenster();
    for (int i = 0; i < w->PopCode()->count(); ++i) {
        w->PopCode()->setCurrentIndex(i);
        EXPECT_TRUE(beschriftungenGanz(w)) << w->PopCode()->currentText().toStdString();
    }
    EXPECT_TRUE(ausklappListeGanz(w->PopCode()));
    ASSERT_EQ(w->ComboNeig()->itemText(2), QStringLiteral("3:Klassensprecherin und Klassensprecher"));
    EXPECT_TRUE(ausklappListeGanz(w->ComboNeig()));
    EXPECT_TRUE(ausklappListeGanz(w->ComboLeist()));
}

TEST_F(FensterTest, PreviousHalfYearFromTheTableOrAFile)
{
    Bemerkungen* w = fenster();
    // 071 looks at 062: the demo class has rows there for the first pupils.
    waehle(w, kAlbers);
    const auto vorher = BemDaten::lesen(kAlbers, "062").zeile;
    ASSERT_TRUE(vorher.has_value());
    w->PushButton6_Action();
    ASSERT_NE(Preview1::existing(), nullptr);
    EXPECT_EQ(Preview1::existing()->windowTitle(), QStringLiteral("Zeugnisbemerkung im letzten Halbjahr"));
    EXPECT_EQ(Preview1::existing()->TextArea1()->toPlainText(), BemText::vorjahrText(*vorher));

    // No row: a file, read in the popup's encoding (MacRoman as MacRoman).
    waehle(w, kDAngelo);
    const QString datei = tempPath(QStringLiteral("alt.txt"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextCodec::encode(H1 + "\r" + "Schach\r" + H2 + "\r" + "Übung\r" + H3 + "\r" + "Größer\r",
                              TextEncoding::MacRoman));
    f.close();
    w->PopCode()->setCurrentIndex(2);
    dialogs.answer(datei);
    w->PushButton6_Action();
    EXPECT_EQ(Preview1::existing()->TextArea1()->toPlainText(),
              BemText::vorjahrText({QStringLiteral("Schach"), QStringLiteral("Übung"), QStringLiteral("Größer")}));
    EXPECT_FALSE(w->change());
}

TEST_F(FensterTest, SingleFileImportAndSectionExport)
{
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    const QString vorher = w->outputfield(0)->toPlainText();

    // Cancelled or rejected: the shown text stays.
    w->OpenTXT1_Action();
    dialogs.answer(tempPath(QStringLiteral("brief.RTF")));
    w->OpenTXT1_Action();
    EXPECT_TRUE(
        dialogs.asked(QStringLiteral("Die Datei hat das falsche Format. Es muss ein reines Text-Format sein.")));
    EXPECT_EQ(w->outputfield(0)->toPlainText(), vorher);
    EXPECT_FALSE(w->change());

    const QString datei = tempPath(QStringLiteral("bemerkung"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextCodec::encode(H1 + "\nEins\n" + H2 + "\nZwei ü\n" + H3 + "\nDrei\nVermerke zur Schullaufbahn\nweg",
                              TextEncoding::WindowsLatin1));
    f.close();
    w->PopCode()->setCurrentIndex(1);
    dialogs.answer(datei);
    w->OpenTXT1_Action();
    EXPECT_EQ(w->outputfield(1)->toPlainText(), QStringLiteral("Zwei ü"));
    EXPECT_EQ(w->outputfield(2)->toPlainText(), QStringLiteral("Drei"));
    EXPECT_TRUE(w->change());
    // Each field took the file's text as an edit of its own: Ctrl+Z there
    // brings back what it showed before.
    {
        const QString zwei = w->outputfield(1)->toPlainText();
        const QString altZwei = BemDaten::lesen(kAlbers, "071").zeile->s2;
        QApplication::setActiveWindow(w);
        w->outputfield(1)->setFocus();
        QTest::keyClick(w->outputfield(1), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(w->outputfield(1), Qt::Key_Control); // let go: QTest counts it held
        EXPECT_EQ(w->outputfield(1)->toPlainText(), altZwei);
        w->outputfield(1)->setPlainText(zwei);
    }

    // A text file without any of the headings would empty the three fields:
    // refused, the fields as they were.
    const QString ohne = tempPath(QStringLiteral("ohne.txt"));
    ASSERT_TRUE(
        TextCodec::writeFile(ohne, QStringLiteral("Nur ein Brief an die Eltern.\nOhne Überschrift.")).erledigt());
    w->setChange(false);
    dialogs.log.clear();
    dialogs.answer(ohne);
    w->OpenTXT1_Action();
    ASSERT_EQ(dialogs.log.size(), 2); // the chooser, the message
    EXPECT_EQ(dialogs.log.last().kind, QStringLiteral("message"));
    EXPECT_TRUE(
        dialogs.log.last().text.startsWith(QStringLiteral("Die Datei \"ohne.txt\" enthält keine der Überschriften")))
        << dialogs.log.last().text.toStdString();
    EXPECT_EQ(w->outputfield(1)->toPlainText(), QStringLiteral("Zwei ü"));
    EXPECT_EQ(w->outputfield(2)->toPlainText(), QStringLiteral("Drei"));
    EXPECT_FALSE(w->change());
    // One that cannot be read: said so, the fields as they were.
    const QString kaputt = tempPath(QStringLiteral("kaputt.txt"));
    ASSERT_TRUE(unlesbarMachen(kaputt, Unlesbar::Verweis));
    dialogs.log.clear();
    dialogs.answer(kaputt);
    w->OpenTXT1_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("\"kaputt.txt\" konnte nicht ganz gelesen werden")))
        << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(w->outputfield(2)->toPlainText(), QStringLiteral("Drei"));
    EXPECT_FALSE(w->change());

    // Export of section 3: UTF-8, one line end, folder made when missing.
    const QString ordner = ProgramFolder::child(QStringLiteral("Bemerkungen_Vorlagen"));
    ASSERT_FALSE(QDir(ordner).exists());
    w->outputfield(2)->setPlainText(QStringLiteral("äöüß"));
    // A file in the folder's place: named with the reason, nothing chosen.
    {
        QFile imWeg(ordner);
        ASSERT_TRUE(imWeg.open(QIODevice::WriteOnly));
    }
    dialogs.log.clear();
    w->TextSpeichern_Action();
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs.log[0].text.startsWith("Der Ordner \"" + QDir::toNativeSeparators(ordner) +
                                               "\" kann nicht angelegt werden: "))
        << dialogs.log[0].text.toStdString();
    ASSERT_TRUE(QFile::remove(ordner));
    const QString ziel = QDir(ordner).filePath(QStringLiteral("Bemerkungstext.txt"));
    dialogs.answer(ziel);
    w->TextSpeichern_Action();
    EXPECT_TRUE(QDir(ordner).exists());
    QFile e(ziel);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    EXPECT_EQ(e.readAll(), QByteArray("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\n"));
    EXPECT_EQ(dialogs.log.last().explanation, QStringLiteral("Bemerkungstext"));
}

// The single import and the text view cut by one rule: each section under
// its own heading, whatever the order; text above the first heading in no
// field, and said so.
TEST_F(FensterTest, EachSectionOfAnImportedFileLandsInItsOwnField)
{
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    const QString datei = tempPath(QStringLiteral("lea.txt"));
    const auto importiere = [&](const QString& text, TextEncoding enc, int popup) {
        ASSERT_TRUE(TextCodec::writeBytes(datei, TextCodec::encode(text, enc)).erledigt());
        w->PopCode()->setCurrentIndex(popup);
        dialogs.log.clear();
        dialogs.answer(datei);
        w->OpenTXT1_Action();
    };
    const auto felder = [&] {
        return Abschnitte{w->outputfield(0)->toPlainText(), w->outputfield(1)->toPlainText(),
                          w->outputfield(2)->toPlainText()};
    };

    // Bericht, Noten, Neigung; Windows Latin 1 with CR LF.
    importiere(H3 + "\r\nLea arbeitet gründlich.\r\n\r\n" + H2 + "\r\nMathematik: gut.\r\n\r\n" + H1 + "\r\nSchach\r\n",
               TextEncoding::WindowsLatin1, 1);
    EXPECT_EQ(felder(), (Abschnitte{QStringLiteral("Schach"), QStringLiteral("Mathematik: gut."),
                                    QStringLiteral("Lea arbeitet gründlich.")}));
    EXPECT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString(); // the chooser alone

    // A line above the first heading goes into no field; the message says so.
    importiere("Schüler: Lea Becker, Klasse 7a\n" + H1 + "\nSchach\n" + H2 + "\nMathematik: gut.\n" + H3 +
                   "\nLea arbeitet gründlich.",
               TextEncoding::Utf8, 0);
    EXPECT_EQ(felder(), (Abschnitte{QStringLiteral("Schach"), QStringLiteral("Mathematik: gut."),
                                    QStringLiteral("Lea arbeitet gründlich.")}));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Der Text über der ersten Überschrift gehört zu keinem Abschnitt und "
                                             "wurde nicht übernommen: „Schüler: Lea Becker, Klasse 7a“")))
        << dialogs.texts().join('\n').toStdString();
    w->Speichern_Action();
    EXPECT_EQ(BemDaten::lesen(kAlbers, "071").zeile->s1, QStringLiteral("Schach"));

    // A heading twice: refused, the fields as they were.
    importiere(H1 + "\nEins\n" + H2 + "\nZwei\n" + H1 + "\nDrei", TextEncoding::Utf8, 0);
    EXPECT_TRUE(dialogs.asked(QStringLiteral("enthält die Überschrift „") + H1 + QStringLiteral("“ mehr als einmal")));
    EXPECT_EQ(felder().s1, QStringLiteral("Schach"));
}

// A field whose heading the imported file lacks keeps what it showed, the
// message says which sections were taken, and a save stores the kept texts.
TEST_F(FensterTest, AFieldWhoseHeadingTheFileLacksKeepsItsText)
{
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    const auto gespeichert = BemDaten::lesen(kAlbers, "071").zeile;
    ASSERT_TRUE(gespeichert);
    ASSERT_FALSE(gespeichert->s1.isEmpty() || gespeichert->s2.isEmpty() || gespeichert->s3.isEmpty());
    const QString datei = tempPath(QStringLiteral("nur.txt"));
    const auto felder = [&] {
        return Abschnitte{w->outputfield(0)->toPlainText(), w->outputfield(1)->toPlainText(),
                          w->outputfield(2)->toPlainText()};
    };

    ASSERT_TRUE(TextCodec::writeFile(datei, H2 + "\nNur das zweite Feld\n").erledigt());
    dialogs.log.clear();
    dialogs.answer(datei);
    w->OpenTXT1_Action();
    EXPECT_EQ(felder(), (Abschnitte{gespeichert->s1, QStringLiteral("Nur das zweite Feld"), gespeichert->s3}));
    EXPECT_EQ(dialogs.log.last().text,
              "Übernommen: „" + H2 + "“. Nicht in der Datei und daher unverändert: „" + H1 + "“, „" + H3 + "“.");
    w->Speichern_Action();
    EXPECT_EQ(BemDaten::lesen(kAlbers, "071").zeile,
              (Abschnitte{gespeichert->s1, QStringLiteral("Nur das zweite Feld"), gespeichert->s3}));

    // Two headings, one of them empty, and a line above them: one message for both.
    ASSERT_TRUE(TextCodec::writeFile(datei, "Für Albers\n" + H3 + "\nBericht neu\n" + H1 + "\n").erledigt());
    dialogs.log.clear();
    dialogs.answer(datei);
    w->OpenTXT1_Action();
    EXPECT_EQ(felder(), (Abschnitte{QString(), QStringLiteral("Nur das zweite Feld"), QStringLiteral("Bericht neu")}));
    ASSERT_EQ(dialogs.log.size(), 2) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.log.last().text, "Übernommen: „" + H1 + "“, „" + H3 +
                                           "“. Nicht in der Datei und daher unverändert: „" + H2 +
                                           "“.\n\nDer Text über der ersten Überschrift gehört zu keinem Abschnitt "
                                           "und wurde nicht übernommen: „Für Albers“");
}

// Text pasted or dropped into the remark fields and the text view is stored
// as typing would have made it: Tab moves on there, so no tab character and
// no other control character reaches the remarks.
TEST_F(FensterTest, PastedAndDroppedTextIsStoredAsTyped)
{
    Bemerkungen* w = fenster();
    waehle(w, kBecker); // empty sections
    perTastenEinfuegen(w->outputfield(0), QStringLiteral("Anfang\tEnde"));
    perTastenEinfuegen(w->outputfield(1), QStringLiteral("Anfang\tEnde\x01\r\nzweite Zeile"));
    ASSERT_TRUE(fallenLassen(w->outputfield(2), QStringLiteral("Spalte 1\tSpalte 2\x0c")));
    w->Speichern_Action();
    EXPECT_EQ(BemDaten::lesen(kBecker, "071").zeile,
              (Abschnitte{QStringLiteral("Anfang Ende"), QStringLiteral("Anfang Ende\nzweite Zeile"),
                          QStringLiteral("Spalte 1 Spalte 2")}));

    w->TabPanel1()->setCurrentIndex(1);
    QTextEdit* t = w->EditField1();
    t->moveCursor(QTextCursor::End);
    perTastenEinfuegen(t, QStringLiteral(" und\tmehr"));
    ASSERT_TRUE(fallenLassen(t, QStringLiteral("\x1b\t!")));
    w->Speichern_Action();
    EXPECT_EQ(BemDaten::lesen(kBecker, "071").zeile->s3, QStringLiteral("Spalte 1 Spalte 2 und mehr !"));
}

// The text view takes the sections in any order and leaves out what stands
// above the first heading, saying so; the text-block window's text goes to
// the end of section 3 wherever that stands.
TEST_F(FensterTest, TheTextViewFindsEachSectionByItsHeading)
{
    Bemerkungen* w = fenster();
    waehle(w, kDAngelo); // no row
    w->TabPanel1()->setCurrentIndex(1);
    QTextEdit* t = w->EditField1();
    t->setPlainText("Notiz für mich\n" + H3 + "\nDer Bericht.\n\n" + H1 + "\nSchach\n\n" + H2 + "\ngut");
    dialogs.log.clear();
    w->Speichern_Action();
    EXPECT_EQ(BemDaten::lesen(kDAngelo, "071").zeile,
              (Abschnitte{QStringLiteral("Schach"), QStringLiteral("gut"), QStringLiteral("Der Bericht.")}));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Der Text über der ersten Überschrift gehört zu keinem Abschnitt und "
                                             "wurde nicht übernommen: „Notiz für mich“")))
        << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(t->toPlainText().startsWith(QStringLiteral("Notiz für mich"))) << "still on screen";

    // Appended to section 3, which stands first here, with the paragraph marks shown.
    w->steuerz()->setChecked(true);
    ASSERT_TRUE(w->haengeAnBericht(QStringLiteral(" Er liest gern.")));
    w->steuerz()->setChecked(false);
    dialogs.log.clear();
    w->TabPanel1()->setCurrentIndex(0);
    EXPECT_EQ(w->outputfield(2)->toPlainText(), QStringLiteral("Der Bericht. Er liest gern."));
    EXPECT_EQ(w->outputfield(0)->toPlainText(), QStringLiteral("Schach"));

    // An empty section 3 gets the text on the line below its heading.
    w->outputfield(2)->clear();
    w->TabPanel1()->setCurrentIndex(1);
    ASSERT_TRUE(w->haengeAnBericht(QStringLiteral("Neu.")));
    EXPECT_TRUE(t->toPlainText().endsWith(H3 + QStringLiteral("\nNeu."))) << t->toPlainText().toStdString();
}

TEST_F(FensterTest, NoticeOverSectionThreeInGradeNineExceptForInclusionPupils)
{
    delete Bemerkungen::existing();
    KlassenDbOptions o;
    o.klasse = QStringLiteral("9a");
    o.jahrgangsstufe = 9;
    QDir().mkpath(tempPath(QStringLiteral("neun")));
    ASSERT_TRUE(useClassDb(tempPath(QStringLiteral("neun")), o));
    Bemerkungen* w = fenster();
    EXPECT_TRUE(w->Label2()->isVisible());
    waehle(w, 9); // Hoffmann: inclusion pupil
    EXPECT_FALSE(w->Label2()->isVisible());
    waehle(w, kAlbers);
    EXPECT_TRUE(w->Label2()->isVisible());
    w->TabPanel1()->setCurrentIndex(1);
    EXPECT_FALSE(w->Label2()->isVisible());
}

TEST_F(FensterTest, TypeAheadMarksSurnamesAndKeepsTheSelection)
{
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    QTreeWidget* l = w->SchuelerList();
    QTest::keyClick(l, Qt::Key_M);
    int fett = 0;
    for (int r = 0; r < l->topLevelItemCount(); ++r) {
        const bool m = l->topLevelItem(r)->text(1).startsWith(QLatin1Char('M'));
        EXPECT_EQ(l->topLevelItem(r)->font(1).bold(), m) << r;
        fett += m;
    }
    EXPECT_EQ(fett, 2);
    EXPECT_EQ(gewaehlt(w), kAlbers);
    EXPECT_EQ(w->SchNumber(), kAlbers);
    QTest::keyClick(l, Qt::Key_Down); // arrows are left to the list
    EXPECT_EQ(l->currentIndex().row(), 1);
}

// By keys alone: Space picks the pupil with the focus ring, then Up, Down,
// Home and End each load the row they show.
TEST_F(FensterTest, TheListIsWorkedByKeysAlone)
{
    Bemerkungen* w = fenster();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->SchuelerList();
    l->setFocus(Qt::TabFocusReason);
    listeNurMitTasten(l, dialogs, [w] { return QString::number(w->SchNumber()); });
}

// A move by key with unsaved input asks once; "Zurück" keeps the pupil, his
// row and the input, and asks no second time. "Nein, weiter" then moves.
TEST_F(FensterTest, AMoveByKeyAsksOnce)
{
    Bemerkungen* w = fenster();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->SchuelerList();
    l->setCurrentItem(l->topLevelItem(1));
    const int zweiter = w->SchNumber();
    ASSERT_EQ(zweiter, l->topLevelItem(1)->text(0).toInt());
    w->outputfield(2)->setPlainText(QStringLiteral("Neu."));
    l->setFocus(Qt::TabFocusReason);
    zurueckNachEinerFrage(l, 1, dialogs, QStringLiteral("Soll der Text gesichert werden?"), [&] {
        EXPECT_EQ(w->SchNumber(), zweiter);
        EXPECT_EQ(w->outputfield(2)->toPlainText(), QStringLiteral("Neu."));
    });
    dialogs.log.clear();
    dialogs.answer(QStringLiteral("Nein, weiter"));
    taste(Qt::Key_Up);
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(w->SchNumber(), l->topLevelItem(0)->text(0).toInt());
    EXPECT_EQ(l->selectedItems(), QList<QTreeWidgetItem*>{l->topLevelItem(0)});
}

// Picking more pupils for an insertion, by keys or a click, keeps the pupil
// shown and his typed text without a question; only another pupil to show
// asks.
TEST_F(FensterTest, PickingMorePupilsKeepsTheShownPupilAndHisText)
{
    Bemerkungen* w = fenster();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* l = w->SchuelerList();
    l->setFocus(Qt::TabFocusReason);
    taste(Qt::Key_Space);
    const int erster = l->topLevelItem(0)->text(0).toInt();
    ASSERT_EQ(w->SchNumber(), erster);
    QTextEdit* feld = w->outputfield(0);
    feld->setFocus(Qt::TabFocusReason);
    QTest::keyClick(feld, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(feld, QStringLiteral(" X"));
    const QString getippt = feld->toPlainText();
    ASSERT_TRUE(getippt.endsWith(QStringLiteral(" X")));
    l->setFocus(Qt::TabFocusReason);
    const auto zeilen = [l] {
        QList<int> r;
        for (QTreeWidgetItem* it : l->selectedItems())
            r << l->indexOfTopLevelItem(it);
        std::sort(r.begin(), r.end());
        return r;
    };
    const auto klickAuf = [l](int zeile) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->topLevelItem(zeile)).center());
    };
    const struct {
        const char* schritt;
        std::function<void()> tun;
        QList<int> gewaehlt;
    } schritte[] = {
        {"Shift+Down", [] { taste(Qt::Key_Down, Qt::ShiftModifier); }, {0, 1}},
        {"Shift+Up", [] { taste(Qt::Key_Up, Qt::ShiftModifier); }, {0}},
        {"Ctrl+Down twice, Ctrl+Space",
         [] {
             taste(Qt::Key_Down, Qt::ControlModifier);
             taste(Qt::Key_Down, Qt::ControlModifier);
             taste(Qt::Key_Space, Qt::ControlModifier);
         },
         {0, 2}},
        {"click on the shown row", [&] { klickAuf(0); }, {0}},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.schritt);
        s.tun();
        EXPECT_EQ(zeilen(), s.gewaehlt);
        EXPECT_EQ(fragen(), 0);
        EXPECT_EQ(w->SchNumber(), erster);
        EXPECT_EQ(feld->toPlainText(), getippt);
        EXPECT_TRUE(w->change());
    }
    // Another pupil first in the selection passes the text over: asked.
    dialogs.answer(QStringLiteral("Zurück"));
    klickAuf(1);
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(w->SchNumber(), erster);
    EXPECT_EQ(zeilen(), QList<int>{0});
    EXPECT_EQ(feld->toPlainText(), getippt);
}

TEST_F(FensterTest, CloseButtonWithNeinWeiterCloses)
{
    Bemerkungen* w = fenster();
    waehle(w, kAlbers);
    w->outputfield(0)->setPlainText(QStringLiteral("x"));
    dialogs.answer(QStringLiteral("Nein, weiter"));
    w->Ausgang111_Action();
    EXPECT_EQ(fragen(), 1);
    EXPECT_EQ(Bemerkungen::existing(), nullptr);
    EXPECT_NE(Bemerkungen::get(), w); // a fresh window next time
}

// The window carries the program's menu bar with every title showing, its
// controls lie below it at the layout's size, and the Edit items act on the
// text view while it has the focus.
TEST_F(FensterTest, SharedMenuBarAndItsEditItemsReachTheTextView)
{
    ui::setMenuBarInstaller([](QWidget* f) { return MenuBar1::instance().installIn(f); });
    Bemerkungen* w = fenster();
    EXPECT_TRUE(menueTitelSichtbar(w));
    EXPECT_EQ(w->SchuelerList()->parentWidget()->size(), QSize(1022, 610));
    EXPECT_EQ(w->SchuelerList()->geometry(), QRect(17, 13, 175, 468));

    w->TabPanel1()->setCurrentIndex(1);
    QTextEdit* e = w->EditField1();
    e->setPlainText(QStringLiteral("Zeile für den Test"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    e->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), e);
    MenuBar1& bar = MenuBar1::instance();
    bar.item(QStringLiteral("EditSelectAll"))->trigger();
    EXPECT_EQ(e->textCursor().selectedText(), QStringLiteral("Zeile für den Test"));
    bar.item(QStringLiteral("EditCut"))->trigger();
    EXPECT_EQ(e->toPlainText(), QString());
    bar.item(QStringLiteral("EditPaste"))->trigger();
    bar.item(QStringLiteral("EditPaste"))->trigger();
    EXPECT_EQ(e->toPlainText(), QStringLiteral("Zeile für den TestZeile für den Test"));
    bar.item(QStringLiteral("Editundo"))->trigger();
    EXPECT_EQ(e->toPlainText(), QStringLiteral("Zeile für den Test"));

    w->close();
    ui::setMenuBarInstaller({});
    MenuBar1::release();
}
