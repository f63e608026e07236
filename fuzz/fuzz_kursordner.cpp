// Lays out a common folder of course folders from arbitrary bytes (raw file and
// folder names that need not be UTF-8, the pupil's name in any of the three
// spellings, any contents) and walks it as the import and the folder search do:
// nothing may crash, every course found is one of the folders, and the counts
// stay within what was laid out.
#include "Pruefe.h"
#include "competence/KompetenzImport.h"
#include "shared/FileHelpers.h"
#include "shared/TextCodec.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// One folder per run, removed at exit (kept alive until then on purpose).
const std::string& wurzel()
{
    static const std::string* w = [] {
        std::string vorlage = (std::filesystem::temp_directory_path() / "fuzz_kursordner-XXXXXX").string();
        if (!::mkdtemp(vorlage.data()))
            std::abort();
        auto* pfad = new std::string(vorlage);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(wurzel(), ec);
        });
        return pfad;
    }();
    return *w;
}

// A name byte string the file system takes: no "/" and no NUL, not "." or "..", at most 200 bytes.
std::string alsName(QByteArray b)
{
    b.replace('/', '_');
    b.replace('\0', '_');
    b = b.left(200);
    if (b.isEmpty() || b == "." || b == "..")
        b.prepend('x');
    return b.toStdString();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path w(wurzel());
    for (const auto& e : std::filesystem::directory_iterator(w))
        std::filesystem::remove_all(e.path());

    // Line 1: the pupil's name; then entries separated by 0x01: a kind byte,
    // the name bytes, 0x02, the contents.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nl = bytes.indexOf('\n');
    const QString schueler = QString::fromUtf8(nl < 0 ? bytes : bytes.left(nl)).left(60);
    const QString dateiname = QStringLiteral("KompFueb ") + schueler + QStringLiteral(".txt");
    const QList<QByteArray> eintraege = (nl < 0 ? QByteArray() : bytes.mid(nl + 1)).split('\x01');

    int dateien = 0;
    QList<std::string> ordner{""};
    for (const QByteArray& e : eintraege.mid(0, 16)) {
        if (e.isEmpty())
            continue;
        const auto art = static_cast<unsigned char>(e[0]);
        const qsizetype trenner = e.indexOf('\x02');
        const QByteArray name = e.mid(1, trenner < 0 ? -1 : trenner - 1);
        const QByteArray inhalt = trenner < 0 ? QByteArray() : e.mid(trenner + 1, 300);
        const std::filesystem::path in = w / ordner[art % ordner.size()];
        std::error_code ec;
        if (art & 0x80) { // a folder (only below the common folder and its direct children)
            const std::string n = alsName(name);
            if (std::filesystem::create_directory(in / n, ec) && ordner[art % ordner.size()].empty())
                ordner << n;
            continue;
        }
        // The pupil's file in one of the three spellings, or a raw name.
        std::string n;
        switch ((art >> 4) & 3) {
        case 0:
            n = alsName(name);
            break;
        default:
            n = alsName(TextCodec::encode(dateiname, TextEncoding(((art >> 4) & 3) - 1)));
        }
        std::ofstream(in / n, std::ios::binary).write(inhalt.constData(), inhalt.size());
        ++dateien;
    }

    const QString pfad = QString::fromStdString(w.string());
    const KompetenzImport::Funde f = KompetenzImport::lies(pfad, dateiname);
    pruefe(f.dateien <= dateien);
    pruefe(f.kurse.size() <= ordner.size() - 1);
    for (const KompetenzImport::KursDatei& k : f.kurse)
        pruefe(k.fach.size() <= 3);

    // The folder search over the same tree, for a folder named like the first entry.
    QString gesucht = eintraege.isEmpty() ? QString() : QString::fromUtf8(eintraege.first().mid(1, 40));
    bool gefunden = false;
    QByteArray nativ;
    DateiverwaltungUa::RecurseFolder(pfad, gesucht, gefunden, &nativ);
    if (gefunden)
        pruefe(std::filesystem::is_directory(nativ.toStdString()));
    return 0;
}
