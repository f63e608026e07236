// Line-end marks, replace-all and the encoding popup of the text windows.
#include "shared/Textwerkzeuge.h"

#include <gtest/gtest.h>

using namespace Textwerkzeuge;

TEST(Textwerkzeuge, MarksComeAndGoOnlyAtLineEnds)
{
    const QString text = QStringLiteral("Kopf\nA ¶ B\n\nEnde");
    const QString mit = markenEin(text);
    EXPECT_EQ(mit, QStringLiteral("Kopf¶\nA ¶ B¶\n¶\nEnde"));
    EXPECT_EQ(markenAus(mit), text);
    // A mark typed directly before a line end goes too.
    EXPECT_EQ(markenAus(QStringLiteral("a¶\nb¶")), QStringLiteral("a\nb¶"));
}

TEST(Textwerkzeuge, ReplaceAllIgnoresCaseWithoutOverlapsOrRescans)
{
    const struct {
        const char *text, *such, *ersatz, *erwartet;
    } faelle[] = {
        {"Deu deu DEU Deutsch", "Deu", "Deutsch", "Deutsch Deutsch Deutsch Deutschtsch"},
        {"Noten noten", "NOTEN", "", " "},
        {"aaaa", "aa", "b", "bb"},
        {"unverändert", "", "x", "unverändert"},
        // The replacement field takes a paste whole; the text gets it as typed.
        {"Anfang-Ende-", "-", "\t\x01", "Anfang Ende "},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ersetzeAlle(QString::fromUtf8(f.text), QString::fromUtf8(f.such), QString::fromUtf8(f.ersatz)),
                  QString::fromUtf8(f.erwartet))
            << f.text;
}

// A paste into a report text gets what typing gets: Tab moves on there and
// no other control character can be typed; line breaks (also the line and
// paragraph separators) and every printable character stay.
TEST(Textwerkzeuge, PastedTextAsTyped)
{
    const struct {
        const char* was;
        QString text, erwartet;
    } faelle[] = {
        {"tab", QStringLiteral("Anfang\tEnde\t\t"), QStringLiteral("Anfang Ende  ")},
        {"line ends", QStringLiteral("a\r\nb\rc\nd\r\n\r\n"), QStringLiteral("a\nb\nc\nd\n\n")},
        {"control characters", QStringLiteral("x") + QChar(0) + QStringLiteral("y\x07\x0b\x0cz\x1b[0m\x7f\u0085\x9f"),
         QStringLiteral("xyz[0m")},
        {"line and paragraph separators", QStringLiteral("a\u2028b\u2029c\u2028\r\n"), QStringLiteral("a\nb\nc\n\n")},
        {"printable and format characters", QStringLiteral("äß€ 😀 Silben\u00ADtrennung\u200B\u200E\u2065"),
         QStringLiteral("äß€ 😀 Silben\u00ADtrennung\u200B\u200E\u2065")},
        {"bidirectional embeddings, overrides and isolates",
         QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee\u2066f\u2067g\u2068h\u2069i"),
         QStringLiteral("abcdefghi")},
        {"empty", QString(), QString()},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(wieGetippt(f.text), f.erwartet) << f.was;
}

TEST(Textwerkzeuge, EncodingCodeOfThePopupRows)
{
    EXPECT_EQ(codeAusPopup(QStringLiteral("UTF-8")), QString());
    EXPECT_EQ(codeAusPopup(QStringLiteral("WindowsLatin1")), QStringLiteral("Win"));
    EXPECT_EQ(codeAusPopup(QStringLiteral("ANSI")), QString());
    EXPECT_EQ(codeAusPopup(QStringLiteral("MacRoman")), QStringLiteral("mac"));
}
