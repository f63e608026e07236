/*
 * Turns raw bytes of outside text into QString and compares the result with text known beforehand.
 * The first test takes generated byte versions of the same two lines through detection, decoding
 * and splitting. The second feeds single byte strings to the decoder, with or without a chosen
 * encoding, and the third sends bytes through a file on disk. The tests share no state, so they
 * can run in any order.
 */
#include "support/Fixtures.h"
#include "support/Kodierungen.h"

#include "shared/TextCodec.h"

#include <optional>

TEST(ImportDecoding, EveryEncodingAndLineEnd)
{
    const QStringList zeilen{kSatz, QStringLiteral("Übung macht den Meister")};
    for (const Fassung& f : fassungen(zeilen)) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(TextCodec::detectEncoding(f.bytes), f.kodierung);
        // The split must give an empty entry after the two lines, so a splitter that drops it
        // fails here.
        EXPECT_EQ(TextCodec::splitLines(TextCodec::decodeImport(f.bytes)), zeilen + QStringList{QString()});
    }
}

TEST(ImportDecoding, LettersThatShareTheirBytes)
{
    using E = TextEncoding;
    struct Fall {
        const char* name;
        // A literal converted to QByteArray ends at its first NUL, so the rows with NUL bytes pass
        // their length: 6 counts a, NUL, b, C3, BC, NUL.
        QByteArray bytes;
        // Empty leaves the decision to the bytes. A set value wins even over valid UTF-8 (C3 BC as
        // WindowsLatin1 gives "Ã¼") but loses to a byte-order mark.
        std::optional<E> gewaehlt;
        QString text;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: "\xA7"
    // followed directly by "5" would be read as one escape.
    const Fall faelle[] = {
        // In Windows Latin 1 "€", "…" and "§" are MacRoman's "Ä", "Ö" and "ß".
        {"Windows: euro and ellipsis, no umlaut", "5 \x80 usw\x85", {}, "5 € usw…"},
        {"Windows: paragraph before a number",
         "\xA7"
         "5 und \xA7 7",
         {},
         "§5 und § 7"},
        {"MacRoman: capital before a letter", "\x80pfel", {}, "Äpfel"},
        {"MacRoman: quotation marks only", "\xE3Wasser\xD2 \xD0 gut", {}, "„Wasser“ – gut"},
        {"Windows: quotation marks only", "\x84Wasser\x93 \x96 gut", {}, "„Wasser“ – gut"},
        {"MacRoman: sharp s after a letter",
         "Stra\xA7"
         "e",
         {},
         "Straße"},
        // Counted by the letter before it, not the one after it.
        {"MacRoman: sharp s ending a word", "gro\xA7 und Fu\xA7", {}, "groß und Fuß"},
        {"Windows: paragraph before a word",
         "siehe \xA7"
         "Abs. 2",
         {},
         "siehe §Abs. 2"},
        {"NUL bytes dropped", QByteArray("a\0b\xC3\xBC\0", 6), {}, "abü"},
        {"NUL bytes dropped in a chosen encoding", QByteArray("\xFC\0", 2), E::WindowsLatin1, "ü"},
        {"a byte-order mark beats the choice", "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F", E::WindowsLatin1, "grüß"},
        {"a byte-order mark before no UTF-8", "\xEF\xBB\xBFgr\xFC\xDF", {}, "grüß"},
        {"byte-order marks of files joined together",
         "\xEF\xBB\xBF"
         "a\n\xEF\xBB\xBF"
         "b",
         {},
         "a\nb"},
        {"the choice beats the letters", "gr\xFC\xDF", E::MacRoman, "gr¸ﬂ"},
        {"the choice beats valid UTF-8", "\xC3\xBC", E::WindowsLatin1, "Ã¼"},
        {"nothing", "", {}, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(TextCodec::decodeImport(f.bytes, f.gewaehlt), f.text);
    }
    EXPECT_EQ(TextCodec::chosenEncoding("WindowsLatin1"), E::WindowsLatin1);
    EXPECT_EQ(TextCodec::chosenEncoding("MacRoman"), E::MacRoman);
    // No value means no choice, which sends decodeImport back to judging by the bytes.
    EXPECT_EQ(TextCodec::chosenEncoding("UTF-8"), std::nullopt);
    EXPECT_EQ(TextCodec::chosenEncoding(""), std::nullopt);
}

TEST(ImportDecoding, ReadsFiles)
{
    QTemporaryDir tmp;
    const QString pfad = tmp.filePath("Ferien.txt");
    // Byte 9F is "ü" in MacRoman and "Ÿ" in Windows Latin 1, so one file shows which encoding was
    // used.
    ASSERT_TRUE(TextCodec::writeBytes(pfad, "Sch\x9Fler\r\n").erledigt());
    QString text;
    EXPECT_TRUE(TextCodec::readImport(pfad, text).erledigt());
    // The line end comes back as CR LF; reading does not normalise it.
    EXPECT_EQ(text, "Schüler\r\n");
    // The encoding the teacher chose beats the one the bytes show.
    EXPECT_TRUE(TextCodec::readImport(pfad, text, TextEncoding::WindowsLatin1).erledigt());
    EXPECT_EQ(text, "SchŸler\r\n");
    EXPECT_TRUE(TextCodec::readImport(tmp.filePath("fehlt.txt"), text).nichtsGefunden());
}
