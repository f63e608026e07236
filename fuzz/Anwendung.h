#pragma once
// For targets that lay text out or place pictures: fonts need the application
// object. Included by one source per target, as it defines libFuzzer's hook.
#include <QByteArray>
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: its font caches stay reachable, not leaks.
    new QGuiApplication(*argc, *argv);
    return 0;
}
