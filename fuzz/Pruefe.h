#pragma once
// What a fuzz target asserts: a broken promise ends the run, so libFuzzer
// keeps the input that broke it.
#include <QString>

#include <cstdlib>

inline void pruefe(bool ok)
{
    if (!ok)
        std::abort();
}

// A text as a paste into a report text leaves it: line ends "\n", no tab,
// no other control character, no bidirectional embedding, override or isolate.
inline bool wieGetippt(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((c.category() == QChar::Other_Control && u != u'\n') || (u >= 0x202A && u <= 0x202E) ||
            (u >= 0x2066 && u <= 0x2069))
            return false;
    }
    return true;
}
