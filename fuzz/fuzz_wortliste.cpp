// Feeds arbitrary bytes as the personal word list of the spell checker: the
// list's words are trimmed single lines, written back they read as the same
// list, and each of them goes through the word finder and the German
// dictionary without harm.
#include "richtext/Rechtschreibung.h"
#include "shared/ProgramFolder.h"
#include "ui/ScriptedDialogs.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using richtext::Rechtschreibung;

namespace {
std::unique_ptr<QTemporaryDir> tempDir;

void pruefe(bool ok, const char* was)
{
    if (!ok) {
        fprintf(stderr, "%s\n", was);
        abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tempDir = std::make_unique<QTemporaryDir>();
    ProgramFolder::setPath(tempDir->path());
    Dialogs::setService(new ScriptedDialogs);
    Rechtschreibung::instanz().warten();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QStringList> liste = Rechtschreibung::wortliste(bytes);
    if (!liste)
        return 0;
    for (const QString& w : *liste) {
        pruefe(!w.isEmpty() && w == w.trimmed(), "a word is empty or not trimmed");
        pruefe(!w.contains(u'\n') && !w.contains(u'\r'), "a word holds a line end");
        for (const Rechtschreibung::Wort& x : Rechtschreibung::woerter(w)) {
            pruefe(x.anfang >= 0 && x.laenge >= 2 && x.anfang + x.laenge <= w.size(), "a word lies outside its text");
            (void)Rechtschreibung::instanz().richtig(w.mid(x.anfang, x.laenge), x.punkt);
        }
    }
    const QByteArray geschrieben = (liste->join(u'\n') + u'\n').toUtf8();
    pruefe(Rechtschreibung::wortliste(geschrieben) == liste, "the list read back differs");
    return 0;
}
