#pragma once
// What a fuzz target asserts: a broken promise ends the run, so libFuzzer
// keeps the input that broke it.
#include <cstdlib>

inline void pruefe(bool ok)
{
    if (!ok)
        std::abort();
}
