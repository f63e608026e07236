// The spell checker with Debian's German dictionary: which words of a text
// are checked, which are wrong, the class's names, the personal word list and
// a missing dictionary; and the marks it puts into a text area.
#include "richtext/Rechtschreibpruefung.h"
#include "richtext/Rechtschreibung.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"
#include "support/Stoerungen.h"

#include "shared/ProgramFolder.h"
#include "shared/Programmtexte.h"
#include "shared/TextCodec.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <functional>

using richtext::Rechtschreibung;

namespace {
Rechtschreibung& pruefer()
{
    return Rechtschreibung::instanz();
}

// The words of a text that the checker judges wrong.
QStringList falsch(const QString& text)
{
    QStringList w;
    for (const Rechtschreibung::Wort& x : Rechtschreibung::woerter(text))
        if (!pruefer().richtig(text.mid(x.anfang, x.laenge), x.punkt))
            w << text.mid(x.anfang, x.laenge);
    return w;
}

// The marked stretches of a document, as text.
QStringList marken(const QTextDocument* doc)
{
    QStringList m;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& r : b.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                m << b.text().mid(r.start, r.length);
    return m;
}

void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}
} // namespace

class RechtschreibTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        pruefer().warten();
        ASSERT_EQ(pruefer().stand(), Rechtschreibung::Stand::Bereit) << "hunspell-de-de is installed";
    }
};

TEST(Rechtschreibwoerter, OnlyWordsAreChecked)
{
    struct Fall {
        const char* text;
        QStringList woerter;
    } faelle[] = {
        {"Lea hat gut mitgearbeitet.", {"Lea", "hat", "gut", "mitgearbeitet"}},
        // Quotes, brackets and dashes around a word are no part of it.
        {"„Theater“ (AG) – 'Chor'", {"Theater", "AG", "Chor"}},
        // Abbreviations with inner dots, numbers, single letters.
        {"z.B. 7a, Klasse 7 b, 2. Halbjahr, u.a.", {"Klasse", "Halbjahr"}},
        // Paths, file names and addresses.
        {"/home/lehrer/Klasse 7a/7a.rbd", {}},
        {"C:\\Daten\\Bem_7a lea.becker@schule.de Kalv7a.pref", {}},
        {"Lese- und Rechtschreib-Schwäche, D'Angelo", {"Lese", "und", "Rechtschreib-Schwäche", "D'Angelo"}},
    };
    for (const Fall& f : faelle) {
        const QString text = QString::fromUtf8(f.text);
        QStringList w;
        for (const Rechtschreibung::Wort& x : Rechtschreibung::woerter(text))
            w << text.mid(x.anfang, x.laenge);
        EXPECT_EQ(w, f.woerter) << f.text;
    }
    // The "." behind a word is told: "usw." may be an abbreviation.
    const auto w = Rechtschreibung::woerter(QStringLiteral("usw. und"));
    ASSERT_EQ(w.size(), 2);
    EXPECT_TRUE(w[0].punkt);
    EXPECT_FALSE(w[1].punkt);
}

TEST_F(RechtschreibTest, GermanWordsAndTheClassNames)
{
    const QStringList richtig = {
        "Klassenlehrerin",
        "Lernentwicklung",
        "Größe",
        "Grüße",
        "Straße",
        "Mathematik",
        "Gut", // a sentence's first word, capitalised
        "Hausaufgaben-Heft",
        "XYZ",
        "YYY",
        "ZZZ",
    };
    for (const QString& w : richtig)
        EXPECT_TRUE(pruefer().richtig(w)) << w.toStdString();
    for (const char* w : {"Mathematick", "Schuelr", "gross", "Gross"})
        EXPECT_FALSE(pruefer().richtig(w)) << w;
    EXPECT_TRUE(pruefer().richtig("usw", true));
    EXPECT_FALSE(pruefer().richtig("usw", false));

    const QString satz = "Lea hat z.B. in Mathematik gut mitgearbeitet, aber Zeynep Özdemir fällt Mathematick schwer.";
    EXPECT_EQ(falsch(satz), QStringList({"Lea", "Zeynep", "Özdemir", "Mathematick"}));

    // The class database's pupils, subjects and teachers.
    ASSERT_TRUE(useClassDb(tmp.path()));
    QSignalSpy neu(&pruefer(), &Rechtschreibung::geaendert);
    pruefer().klassenwoerterLesen();
    EXPECT_EQ(neu.size(), 1);
    EXPECT_EQ(falsch(satz), QStringList({"Mathematick"}));
    for (const char* w : {"Anna-Lena", "D'Angelo", "D’Angelo", "Bülow", "Keßler", "Leas", "Französisch"})
        EXPECT_TRUE(pruefer().richtig(QString::fromUtf8(w))) << w;
    pruefer().klassenwoerterLesen();
    EXPECT_EQ(neu.size(), 1) << "nothing changed, nothing to judge anew";
}

TEST_F(RechtschreibTest, SuggestionsIgnoreAndThePersonalList)
{
    const QStringList v = pruefer().vorschlaege("Mathematick");
    EXPECT_TRUE(v.contains("Mathematik")) << v.join(", ").toStdString();
    EXPECT_LE(v.size(), 8);

    QSignalSpy neu(&pruefer(), &Rechtschreibung::geaendert);
    pruefer().ignorieren("Schuelr");
    EXPECT_TRUE(pruefer().richtig("Schuelr"));
    EXPECT_EQ(neu.size(), 1);

    // Added words go into the program folder's list and count after a restart;
    // ignored ones do not.
    ASSERT_TRUE(pruefer().hinzufuegen("Xelbrandt").erledigt());
    ASSERT_TRUE(pruefer().hinzufuegen("Özdemirs").erledigt());
    ASSERT_TRUE(pruefer().hinzufuegen("Xelbrandt").erledigt());
    QFile f(Rechtschreibung::wortlistenPfad());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "Xelbrandt\nÖzdemirs\n");
    EXPECT_TRUE(Rechtschreibung::wortlistenPfad().endsWith("/Programm/Pref-Ordner/EigeneWoerter.txt"));
    pruefer().setzeOrdner();
    pruefer().warten();
    EXPECT_TRUE(pruefer().richtig("Xelbrandt"));
    EXPECT_TRUE(pruefer().richtig("Özdemirs"));
    EXPECT_FALSE(pruefer().richtig("Schuelr"));
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(RechtschreibTest, DamagedListIsNamedOnceAndKeptAsItIs)
{
    const QByteArray kaputt("Xelbrandt\n\x00\x01\x02\xff\xfe", 15);
    schreibe(Rechtschreibung::wortlistenPfad(), kaputt);
    const QString vorher = pruefsumme(Rechtschreibung::wortlistenPfad());
    pruefer().setzeOrdner();
    pruefer().warten();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, "Die eigene Wortliste \"EigeneWoerter.txt\" ist beschädigt.");
    EXPECT_EQ(dialogs.log[0].explanation, "Die Rechtschreibprüfung arbeitet ohne die eigene Wortliste weiter.");
    EXPECT_FALSE(pruefer().richtig("Xelbrandt")) << "nothing of a damaged list is taken";
    EXPECT_FALSE(pruefer().richtig("Mathematick"));

    // A word added now counts for the run, but the list is not overwritten.
    const Ergebnis r = pruefer().hinzufuegen("Schuelr");
    ASSERT_TRUE(r.fehlgeschlagen());
    EXPECT_TRUE(r.grund().contains("EigeneWoerter.txt")) << r.grund().toStdString();
    EXPECT_TRUE(pruefer().richtig("Schuelr"));
    EXPECT_EQ(pruefsumme(Rechtschreibung::wortlistenPfad()), vorher);
    EXPECT_EQ(dialogs.log.size(), 1) << "named once";
}

TEST_F(RechtschreibTest, WithoutDictionaryNothingIsMarkedAndTheMenuSaysWhy)
{
    QDir().mkpath(tempPath("leer"));
    pruefer().setzeOrdner({tempPath("leer")});
    QTextEdit feld;
    richtext::pruefeRechtschreibung(&feld);
    feld.setPlainText("Lea hat gut mitgearbeitet, aber Mathematick fällt ihr schwer.");
    pruefer().warten();
    EXPECT_EQ(pruefer().stand(), Rechtschreibung::Stand::KeinWoerterbuch);
    EXPECT_TRUE(marken(feld.document()).isEmpty());
    EXPECT_TRUE(pruefer().vorschlaege("Mathematick").isEmpty());

    QTextCursor c(feld.document());
    c.setPosition(feld.toPlainText().indexOf("Mathematick") + 3);
    const std::unique_ptr<QMenu> m(richtext::rechtschreibMenue(&feld, c));
    ASSERT_FALSE(m->actions().isEmpty());
    QAction* erste = m->actions().first();
    EXPECT_EQ(erste->text(), "Rechtschreibprüfung: kein deutsches Wörterbuch gefunden");
    EXPECT_FALSE(erste->isEnabled());
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(RechtschreibTest, MarksComeAndGoWithoutTouchingTheText)
{
    QTextEdit feld;
    int geaendert = 0;
    QObject::connect(&feld, &QTextEdit::textChanged, [&geaendert] { ++geaendert; });
    feld.setPlainText("Erste Zeile ohne Fehler.\nLea hat gut mitgearbeitet, aber Mathematick fällt ihr schwer.");
    feld.document()->setModified(false);
    geaendert = 0;
    // Attached to a text, and the class's names read later: neither is a change.
    richtext::pruefeRechtschreibung(&feld);
    EXPECT_EQ(marken(feld.document()), QStringList({"Lea", "Mathematick"}));
    ASSERT_TRUE(useClassDb(tmp.path()));
    pruefer().klassenwoerterLesen();
    QCoreApplication::processEvents();
    EXPECT_EQ(marken(feld.document()), QStringList({"Mathematick"}));
    EXPECT_EQ(geaendert, 0);
    EXPECT_FALSE(feld.document()->isModified());
    EXPECT_FALSE(feld.document()->isUndoAvailable());

    // Typing marks as it goes.
    QTextCursor c(feld.document());
    c.movePosition(QTextCursor::End);
    c.insertText(" Hausaufgabn");
    EXPECT_EQ(marken(feld.document()), QStringList({"Mathematick", "Hausaufgabn"}));

    // Choosing a suggestion from the menu: one undo step, a change like typing.
    c.setPosition(feld.toPlainText().indexOf("Mathematick") + 2);
    geaendert = 0;
    {
        const std::unique_ptr<QMenu> m(richtext::rechtschreibMenue(&feld, c));
        const QList<QAction*> a = m->actions();
        ASSERT_FALSE(a.isEmpty());
        EXPECT_EQ(a.first()->text(), "Mathematik");
        a.first()->trigger();
    }
    EXPECT_TRUE(feld.toPlainText().contains("aber Mathematik fällt"));
    EXPECT_GE(geaendert, 1);
    EXPECT_EQ(marken(feld.document()), QStringList({"Hausaufgabn"}));
    feld.undo();
    EXPECT_TRUE(feld.toPlainText().contains("aber Mathematick fällt"));
    EXPECT_TRUE(feld.toPlainText().endsWith("Hausaufgabn")) << "the typing before is a step of its own";

    // A path area shows no marks, and a read-only one offers no replacement.
    QPlainTextEdit pfad;
    pfad.setReadOnly(true);
    richtext::pruefeRechtschreibung(&pfad);
    pfad.setPlainText("/home/lehrer/Schule 2024/Klasse 7a/7a.rbd\nMathematick");
    EXPECT_EQ(marken(pfad.document()), QStringList({"Mathematick"}));
    QTextCursor p(pfad.document());
    p.movePosition(QTextCursor::End);
    const std::unique_ptr<QMenu> m(richtext::rechtschreibMenue(&pfad, p));
    QStringList texte;
    for (QAction* a : m->actions())
        texte << a->text();
    EXPECT_FALSE(texte.contains("Mathematik"));
    EXPECT_TRUE(texte.contains("Ignorieren"));
    EXPECT_TRUE(texte.contains("Zum Wörterbuch hinzufügen"));
}

// What the program itself says is not marked: its name, the info texts of the
// text window and the block libraries and categories as delivered. A
// teacher's text still is, also a block added to a delivered library.
TEST_F(RechtschreibTest, TheProgramsOwnTextsAreNotMarked)
{
    QStringList texte{Programmtexte::infoFehlzeitenimport(), Programmtexte::infoStandardpfad(),
                      Programmtexte::infoBilder()};
    for (const char* ordner : {"Textvorlagen", "Bausteine/Verhalten"}) {
        const QDir d(QStringLiteral(KALV_PROGRAM_DIR "/") + ordner);
        const QStringList dateien = d.entryList({"*.txt"}, QDir::Files);
        EXPECT_FALSE(dateien.isEmpty()) << ordner;
        for (const QString& n : dateien) {
            QString text;
            ASSERT_TRUE(TextCodec::readFile(d.filePath(n), TextEncoding::Utf8, text).erledigt()) << n.toStdString();
            texte << text;
        }
    }
    for (const QString& text : texte) {
        QTextEdit feld;
        richtext::pruefeRechtschreibung(&feld);
        feld.setPlainText(text);
        EXPECT_EQ(marken(feld.document()), QStringList()) << text.left(60).toStdString();
    }

    schreibe(ProgramFolder::child("Textvorlagen/Leistung.txt"), "(1:Eigenes)XYZ hat die Hausaufgabn vergessen.\n");
    pruefer().setzeOrdner();
    pruefer().warten();
    QTextEdit feld;
    richtext::pruefeRechtschreibung(&feld);
    feld.setPlainText("Kalvestra: XYZ hat die Hausaufgabn vergessen, Kalvstra und Nachteilsausgleih klassenweise.");
    EXPECT_EQ(marken(feld.document()), QStringList({"Hausaufgabn", "Kalvstra", "Nachteilsausgleih"}));
}

// A word of the lists counts at a sentence's start, capitalised; one listed
// with a capital counts only so.
TEST_F(RechtschreibTest, ListedWordsAtASentencesStart)
{
    schreibe(Rechtschreibung::wortlistenPfad(), "xelbrandtisch\n");
    pruefer().setzeOrdner();
    pruefer().warten();
    pruefer().setzeKlassenwoerter({"Zeynep"});
    pruefer().ignorieren("schuelr");
    QTextEdit feld;
    richtext::pruefeRechtschreibung(&feld);
    feld.setPlainText("Xelbrandtisch ist es. Schuelr sind da. Das ist xelbrandtisch, zeynep und Zeynep.");
    EXPECT_EQ(marken(feld.document()), QStringList({"zeynep"}));
}

// A suggestion chosen after the text changed under the open menu replaces
// nothing: its word is no longer at its place.
TEST_F(RechtschreibTest, ASuggestionLeavesAChangedTextAlone)
{
    struct Fall {
        const char* name;
        std::function<void(QTextCursor&)> aendern;
        QString danach;
    } faelle[] = {
        {"text put before the word", [](QTextCursor& c) { c.insertText("Heute: "); },
         "Heute: Lea rechnet Mathematick."},
        {"the word replaced by one as long",
         [](QTextCursor& c) {
             c.setPosition(12);
             c.setPosition(23, QTextCursor::KeepAnchor);
             c.insertText("Hausaufgabn");
         },
         "Lea rechnet Hausaufgabn."},
    };
    for (const Fall& f : faelle) {
        QTextEdit feld;
        richtext::pruefeRechtschreibung(&feld);
        feld.setPlainText("Lea rechnet Mathematick.");
        QTextCursor stelle(feld.document());
        stelle.setPosition(14);
        const std::unique_ptr<QMenu> m(richtext::rechtschreibMenue(&feld, stelle));
        QAction* vorschlag = m->actions().value(0);
        ASSERT_TRUE(vorschlag && vorschlag->text() == "Mathematik") << f.name;
        QTextCursor c(feld.document());
        f.aendern(c);
        vorschlag->trigger();
        EXPECT_EQ(feld.toPlainText(), f.danach) << f.name;
    }
}

// The word list on a full disk: the old list stays, a German message, and the
// word counts until the program ends.
TEST_F(RechtschreibTest, FullDiskKeepsTheOldList)
{
    const KleinesTmpfs t = kleinesTmpfs(256);
    if (t.rolle == KleinesTmpfs::Nicht)
        GTEST_SKIP() << t.grund.toStdString();
    if (t.rolle == KleinesTmpfs::Eltern)
        return;
    ProgramFolder::setPath(t.ordner + "/Programm");
    schreibe(Rechtschreibung::wortlistenPfad(), "Kalvestra\n");
    pruefer().setzeOrdner();
    pruefer().warten();
    fuelle(t.ordner);
    QTextEdit feld;
    richtext::pruefeRechtschreibung(&feld);
    feld.setPlainText("Schuelr");
    const std::unique_ptr<QMenu> m(richtext::rechtschreibMenue(&feld, QTextCursor(feld.document())));
    for (QAction* a : m->actions())
        if (a->text() == "Zum Wörterbuch hinzufügen")
            a->trigger();
    QFile f(Rechtschreibung::wortlistenPfad());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Kalvestra\n");
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].text.contains("Auf dem Datenträger ist kein Platz mehr frei."))
        << dialogs.log[0].text.toStdString();
    EXPECT_TRUE(dialogs.log[0].text.contains("EigeneWoerter.txt"));
    EXPECT_TRUE(pruefer().richtig("Schuelr"));
    EXPECT_TRUE(marken(feld.document()).isEmpty());
}
