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
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ersetzeAlle(QString::fromUtf8(f.text), QString::fromUtf8(f.such), QString::fromUtf8(f.ersatz)),
                  QString::fromUtf8(f.erwartet))
            << f.text;
}

TEST(Textwerkzeuge, EncodingCodeOfThePopupRows)
{
    EXPECT_EQ(codeAusPopup(QStringLiteral("UTF-8")), QString());
    EXPECT_EQ(codeAusPopup(QStringLiteral("WindowsLatin1")), QStringLiteral("Win"));
    EXPECT_EQ(codeAusPopup(QStringLiteral("ANSI")), QString());
    EXPECT_EQ(codeAusPopup(QStringLiteral("MacRoman")), QStringLiteral("mac"));
}
