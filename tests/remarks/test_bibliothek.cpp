// The block library files and their slots.
#include "remarks/Bausteinliste.h"
#include "remarks/BibliothekFormat.h"
#include "support/Fixtures.h"
#include "support/Kodierungen.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/TextCodec.h"

#include <QDir>
#include <QFile>

using BibliothekFormat::Eintrag;

// Each case compares the whole list returned by lies(), so a surplus or missing entry fails just
// as a wrong label or text does.
TEST(BibliothekFormat, ReadsEntriesWithContinuationLinesInEveryLineEnd)
{
    struct Fall {
        const char* name;
        QString datei;
        QList<Eintrag> erwartet;
    };
    // The first three cases expect the same entries: the reader turns CRLF and a lone CR into \n
    // and leaves the line end that closes an entry out of its text. A blank line before the next
    // entry leaves one line end over, so "zwei\n\n(2:B)" gives "zwei\n". The label stops at the
    // first ")", so "(3:a)b)c" is label 3:a with text b)c. An empty file gives no entries, not one
    // empty entry.
    const QList<Fall> faelle = {
        {"LF",
         QStringLiteral("(1:Sport)Zeile eins\nZeile zwei\n(2:Musik)Chor\n"),
         {{QStringLiteral("1:Sport"), QStringLiteral("Zeile eins\nZeile zwei")},
          {QStringLiteral("2:Musik"), QStringLiteral("Chor")}}},
        {"CRLF",
         QStringLiteral("(1:Sport)Zeile eins\r\nZeile zwei\r\n(2:Musik)Chor\r\n"),
         {{QStringLiteral("1:Sport"), QStringLiteral("Zeile eins\nZeile zwei")},
          {QStringLiteral("2:Musik"), QStringLiteral("Chor")}}},
        {"CR",
         QStringLiteral("(1:Sport)Zeile eins\rZeile zwei\r(2:Musik)Chor\r"),
         {{QStringLiteral("1:Sport"), QStringLiteral("Zeile eins\nZeile zwei")},
          {QStringLiteral("2:Musik"), QStringLiteral("Chor")}}},
        // A bracket inside a block continues it; only "(n:...)" opens an entry.
        {"Klammern im Text",
         QStringLiteral("(1:AG)Robotik (Mittwoch)\n(siehe Anlage)\n(x:y)z\n(2:)Text\n"),
         {{QStringLiteral("1:AG"), QStringLiteral("Robotik (Mittwoch)\n(siehe Anlage)\n(x:y)z")},
          {QStringLiteral("2:"), QStringLiteral("Text")}}},
        // Blank lines belong to the block above them.
        {"Leerzeilen",
         QStringLiteral("(1:A)eins\n\nzwei\n\n(2:B)drei"),
         {{QStringLiteral("1:A"), QStringLiteral("eins\n\nzwei\n")}, {QStringLiteral("2:B"), QStringLiteral("drei")}}},
        // The first line opens an entry whatever it holds.
        {"Erste Zeile",
         QStringLiteral("ohne Klammer\nweiter\n(1:A)x\n"),
         {{QString(), QStringLiteral("ohne Klammer\nweiter")}, {QStringLiteral("1:A"), QStringLiteral("x")}}},
        {"Klammer zuerst", QStringLiteral(")Text\n"), {{QString(), QStringLiteral("Text")}}},
        {"Label mit Klammer", QStringLiteral("(3:a)b)c\n"), {{QStringLiteral("3:a"), QStringLiteral("b)c")}}},
        {"Leer", QString(), {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(BibliothekFormat::lies(f.datei), f.erwartet);
    }
}

TEST(BibliothekFormat, WrittenFilesReadBackIdentically)
{
    // The second entry holds only blanks and the fourth mixes CRLF with CR; these are the two
    // entries that do not come back as they went in.
    const QList<Eintrag> eintraege = {
        {QStringLiteral("1:Sport"), QStringLiteral("XYZ spielte Fußball.\n\nAuch im Verein (D-Jugend).")},
        {QStringLiteral("2:Leer"), QStringLiteral("   ")},
        {QStringLiteral("3:Chor"), QStringLiteral("Äußerst \"engagiert\" und 'fröhlich'.\n(siehe Konzert)")},
        {QStringLiteral("4:Zeilen"), QStringLiteral("a\r\nb\rc")},
    };
    const QString datei = BibliothekFormat::schreibe(eintraege);
    // The blank entry 2 is left out and the line ends of entry 4 have become \n. Blank lines and
    // brackets inside a text are written as they are, without any escaping.
    EXPECT_EQ(datei, QStringLiteral("(1:Sport)XYZ spielte Fußball.\n\nAuch im Verein (D-Jugend).\n"
                                    "(3:Chor)Äußerst \"engagiert\" und 'fröhlich'.\n(siehe Konzert)\n"
                                    "(4:Zeilen)a\nb\nc\n"));
    const QList<Eintrag> zurueck = BibliothekFormat::lies(datei);
    // The dropped entry moves the later ones up by one, hence zurueck[1] against eintraege[2]
    // below. A wrong size has to stop the test here, because the next lines index into the list.
    ASSERT_EQ(zurueck.size(), 3);
    EXPECT_EQ(zurueck[0], eintraege[0]);
    EXPECT_EQ(zurueck[1], eintraege[2]);
    // Compared with a literal, as the source entry still holds \r\n and \r.
    EXPECT_EQ(zurueck[2].text, QStringLiteral("a\nb\nc"));
    // Writing what was read gives the same file again, so repeated loading and saving does not
    // change it any further.
    EXPECT_EQ(BibliothekFormat::schreibe(zurueck), datei);
    // A label that holds ")" is written without it, so it cannot cut the label.
    EXPECT_EQ(BibliothekFormat::lies(BibliothekFormat::schreibe({{QStringLiteral("5:a)b"), QStringLiteral("t")}})),
              (QList<Eintrag>{{QStringLiteral("5:ab"), QStringLiteral("t")}}));
}

TEST(Bausteinliste, DefaultSlotsAndSlotsOfAFile)
{
    Bausteinliste l;
    l.standard();
    EXPECT_EQ(l.box, QStringList({"1:", "2:", "3:"}));
    EXPECT_EQ(l.boxIndex, 0);
    EXPECT_EQ(l.anzahl, 3);
    // Twelve line ends for three slots: three around each label and three more at the end.
    EXPECT_EQ(l.auflistung(), QStringLiteral("\n1:\n\n\n2:\n\n\n3:\n\n\n\n\n"));

    l.uebernehme(BibliothekFormat::lies(QStringLiteral("(1:Sport)S\n(2:Musik)M\n")));
    // The entries of the file come first, then three free slots numbered on from them: two entries
    // give 3:, 4: and 5:.
    EXPECT_EQ(l.box, QStringList({"1:Sport", "2:Musik", "3:", "4:", "5:"}));
    // The selection goes to the first free slot, so that a new block does not land on a stored one
    // by default.
    EXPECT_EQ(l.boxIndex, 2);
    // After uebernehme() anzahl is the index of the last slot: 4 for five slots, and 2 for the
    // three slots below. standard() sets 3 for those same three labels.
    EXPECT_EQ(l.anzahl, 4);
    EXPECT_EQ(l.zeilen.size(), 6);
    // Follows anzahl as above: (3 + 1) * 3 = 12 line ends after standard(), (4 + 1) * 3 = 15 here.
    EXPECT_EQ(l.auflistung().count(QLatin1Char('\n')), 5 * 3);

    // An empty list does not keep the previous blocks; the three free slots are all that is left.
    l.uebernehme({});
    EXPECT_EQ(l.box, QStringList({"1:", "2:", "3:"}));
    EXPECT_EQ(l.anzahl, 2);
}

TEST(Bausteinliste, StoreNeverReplacesAnotherBlock)
{
    // zielZeile() gets the typed label and the picked row and answers with the row to write to, or
    // with one of two codes: kKeiner for an empty label, kUngueltig for one without a number
    // before the colon.
    Bausteinliste l;
    // A hand-edited file whose numbers do not follow the rows.
    l.uebernehme(BibliothekFormat::lies(QStringLiteral("(1:A)a\n(5:E)e\n")));
    // box: 1:A, 5:E, 3:, 4:, 5:
    EXPECT_EQ(l.zielZeile(QStringLiteral("1:Neu"), 0), 0);  // picked and renamed
    EXPECT_EQ(l.zielZeile(QStringLiteral("5:E2"), 1), 1);   // the picked row with that number
    // Number 5 stands on rows 1 and 4, so the number alone does not settle the row; the picked one
    // decides.
    EXPECT_EQ(l.zielZeile(QStringLiteral("5:E2"), 4), 4);   // the free "5:" row picked
    EXPECT_EQ(l.zielZeile(QStringLiteral("3:Chor"), 2), 2); // first free slot
    // By its number the block would belong on row 1, but 5:E is stored there and must stay.
    EXPECT_EQ(l.zielZeile(QStringLiteral("2:Neu"), 2), 2);  // typed number on no row: its own row is taken,
                                                            // so the first free slot
    EXPECT_EQ(l.zielZeile(QString(), 0), Bausteinliste::kKeiner);
    EXPECT_EQ(l.zielZeile(QStringLiteral("Chor"), 0), Bausteinliste::kUngueltig);
    EXPECT_EQ(l.zielZeile(QStringLiteral(":Chor"), 0), Bausteinliste::kUngueltig);
    // Row 0 is picked, but it holds number 1 and not 99, so this is no renaming of 1:A. The block
    // goes to the first free slot, row 2.
    EXPECT_EQ(l.zielZeile(QStringLiteral("99:Chor"), 0), 2);

    // The ")" goes because it would close the label early in the file. The text loses blanks and
    // line ends at both ends, and its inner \r\n and \r become \n.
    l.setzeBlock(2, QStringLiteral("3:Chor)"), QStringLiteral("\r\n  Zeile 1\r\nZeile 2\rZeile 3  \n"));
    EXPECT_EQ(l.zeilen[2].label, QStringLiteral("3:Chor"));
    EXPECT_EQ(l.zeilen[2].text, QStringLiteral("Zeile 1\nZeile 2\nZeile 3"));

    // A typed label with blanks or a sign around its number is stored so that
    // the block still opens an entry of its own when the file is read again.
    for (const QString& typed : {QStringLiteral(" 3:Chor"), QStringLiteral("3 :Chor"), QStringLiteral("+3:Chor"),
                                 QStringLiteral("03:Chor ")}) {
        SCOPED_TRACE(typed.toStdString());
        // Each round writes over row 2 again, so the four spellings are tested one at a time on
        // the same list.
        l.setzeBlock(2, typed, QStringLiteral("Chortext"));
        EXPECT_EQ(l.zeilen[2].label, QStringLiteral("3:Chor"));
        const QList<Eintrag> zurueck = BibliothekFormat::lies(BibliothekFormat::schreibe(l.eintraege()));
        // Rows 0 to 2 hold text and the two free slots are not written. If the stored label did
        // not open an entry, its line would continue 5:E and only two entries would come back.
        ASSERT_EQ(zurueck.size(), 3);
        EXPECT_EQ(zurueck[2], (Eintrag{QStringLiteral("3:Chor"), QStringLiteral("Chortext")}));
    }
}

// Bounded random run of the reader: any text reads without failing, and the
// entries written from it read back as the same entries.
TEST(BibliothekFormat, RandomTextsReadAndRoundTrip)
{
    // Brackets and \n occur more than once to raise their share: 3 of the 17 characters are \n,
    // which gives many short lines and so more chances for an opening such as "(1:".
    const QString zeichen = QStringLiteral("()(:)1209 aXü\r\n\n\n");
    // The fixed start value gives the same 3000 texts on every run, so a failure can be repeated.
    quint32 zustand = 12345;
    auto naechste = [&zustand] {
        // The unsigned product wraps at 32 bits, which is well defined and serves as the modulus
        // of the generator.
        zustand = zustand * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps, the lowest one simply
        // alternates; they are shifted out before the callers take a remainder.
        return zustand >> 8;
    };
    for (int lauf = 0; lauf < 3000; ++lauf) {
        QString text;
        // Lengths run from 0 to 59, so the empty text is possible too.
        const int laenge = int(naechste() % 60);
        for (int i = 0; i < laenge; ++i)
            text += zeichen.at(int(naechste() % zeichen.size()));
        // schreibe() gets the unfiltered entries and must drop the blank ones itself; erwartet is
        // the same list without them.
        const QList<Eintrag> gelesen = BibliothekFormat::lies(text);
        QList<Eintrag> erwartet;
        for (const Eintrag& e : gelesen)
            if (!e.text.trimmed().isEmpty())
                erwartet << e;
        const QString geschrieben = BibliothekFormat::schreibe(gelesen);
        ASSERT_EQ(BibliothekFormat::lies(geschrieben), erwartet) << text.toStdString();
        // Checks the file text as well as the entries: a second pass must not move a line end or
        // bracket.
        ASSERT_EQ(BibliothekFormat::schreibe(BibliothekFormat::lies(geschrieben)), geschrieben) << text.toStdString();
    }
}

class BibliothekDatei : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ordner = tempPath(QStringLiteral("Textvorlagen"));
        // Only the folder is made. Neigung.txt stays missing until a test writes it, which the
        // missing-file checks below need.
        QDir().mkpath(ordner);
    }
    QString pfad() const { return QDir(ordner).filePath(QStringLiteral("Neigung.txt")); }
    QString ordner;
};

TEST_F(BibliothekDatei, MissingFileKeepsTheSlotsStoreAndReloadKeepOrder)
{
    Bausteinliste l;
    l.standard();
    // A missing file and an empty folder name both give false without a message, and the list
    // keeps its slots.
    EXPECT_FALSE(BemBibliothek::lesen(ordner, QStringLiteral("Neigung.txt"), l));
    EXPECT_FALSE(BemBibliothek::lesen(QString(), QStringLiteral("Neigung.txt"), l));
    EXPECT_EQ(l.box, QStringList({"1:", "2:", "3:"}));
    EXPECT_TRUE(dialogs.log.isEmpty());

    ASSERT_TRUE(TextCodec::writeFile(pfad(), QStringLiteral("(1:Sport)S\n(2:Musik)M1\nM2\n")).erledigt());
    ASSERT_TRUE(BemBibliothek::lesen(ordner, QStringLiteral("Neigung.txt"), l));
    // After loading two entries boxIndex is 2, the free slot 3:, so the new block is stored there
    // and replaces nothing.
    l.setzeBlock(l.zielZeile(QStringLiteral("3:Chor"), l.boxIndex), QStringLiteral("3:Chor"),
                 QStringLiteral("XYZ sang im Chor."));
    ASSERT_TRUE(BemBibliothek::speichern(ordner, QStringLiteral("Neigung.txt"), l));
    ASSERT_TRUE(BemBibliothek::lesen(ordner, QStringLiteral("Neigung.txt"), l));
    // The free slots are not in the file; reading makes them anew behind the three entries, hence
    // 4: to 6:.
    EXPECT_EQ(l.box, QStringList({"1:Sport", "2:Musik", "3:Chor", "4:", "5:", "6:"}));
    EXPECT_EQ(l.boxIndex, 3);

    // An emptied block disappears from the file; the others keep their labels.
    l.setzeBlock(1, QStringLiteral("2:Musik"), QStringLiteral("   "));
    // The blank text makes the writer skip 2:Musik. 3:Chor keeps its number although it is now the
    // second entry, so numbers in a file need not match the rows.
    ASSERT_TRUE(BemBibliothek::speichern(ordner, QStringLiteral("Neigung.txt"), l));
    QString inhalt;
    ASSERT_TRUE(TextCodec::readFile(pfad(), TextEncoding::Utf8, inhalt).erledigt());
    EXPECT_EQ(inhalt, QStringLiteral("(1:Sport)S\n(3:Chor)XYZ sang im Chor.\n"));
    EXPECT_FALSE(BemBibliothek::speichern(QString(), QStringLiteral("Neigung.txt"), l));
}

TEST_F(BibliothekDatei, HandSavedFilesKeepTheirUmlauts)
{
    for (const Fassung& f : fassungen({"(1:Größe)" + kSatz, QStringLiteral("Übung")})) {
        SCOPED_TRACE(f.name);
        // The bytes are written raw, so that the reader has to find out the encoding and line ends
        // of each version itself.
        ASSERT_TRUE(TextCodec::writeBytes(pfad(), f.bytes).erledigt());
        Bausteinliste l;
        ASSERT_TRUE(BemBibliothek::lesen(ordner, QStringLiteral("Neigung.txt"), l));
        EXPECT_EQ(l.zeilen[0].label, QStringLiteral("1:Größe"));
        EXPECT_EQ(l.zeilen[0].text, kSatz + QStringLiteral("\nÜbung"));
    }
}

// Library blocks go into report texts: read as a paste would be.
TEST_F(BibliothekDatei, ControlCharactersGoAsInAPaste)
{
    // Holds a direction override (U+202E), a tab, a form feed, an escape and a vertical tab. The
    // tab becomes a blank and the rest vanish. The literal is split before "ball" because b and a
    // are hex digits and would be read as part of \x9f.
    ASSERT_TRUE(TextCodec::writeBytes(pfad(), "(1:Sport)\xe2\x80\xae"
                                              "XYZ\tspielt\x0c Fu\xc3\x9f"
                                              "ball\x1b\n"
                                              "(2:Musik)M\x0b\n")
                    .erledigt());
    Bausteinliste l;
    ASSERT_TRUE(BemBibliothek::lesen(ordner, QStringLiteral("Neigung.txt"), l));
    EXPECT_EQ(l.zeilen[0].text, QStringLiteral("XYZ spielt Fußball"));
    EXPECT_EQ(l.zeilen[1].text, QStringLiteral("M"));
}

TEST(Bausteinliste, HelpTextsNameTheirFile)
{
    // The flag chooses the library: true gives the help for Neigung.txt, false the one for
    // Leistung.txt.
    const QString h1 = BemBibliothek::hilfetext(true);
    const QString h2 = BemBibliothek::hilfetext(false);
    EXPECT_TRUE(h1.startsWith(QStringLiteral("\nWenn eigene oft wiederkehrende Bemerkungen gesichert werden")));
    EXPECT_TRUE(h1.contains(QStringLiteral("'Neigung.txt' im Ordner 'Textvorlagen' gespeichert.\nSie können")));
    EXPECT_TRUE(h2.contains(QStringLiteral("Bemerkungen zu den Noten gesichert werden sollen")));
    EXPECT_TRUE(h2.contains(QStringLiteral("'Leistung.txt' im Ordner 'Textvorlagen' gespeichert.\nSie können")));
    EXPECT_TRUE(h1.endsWith(QStringLiteral("des Schülers.\n\n")));
}
