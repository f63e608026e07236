// Enciphered course notes files from any bytes: deciphering under the notes
// key and under a key taken from the input, then judging and taking the bytes
// as text, must never fail or read outside the buffers; a note taken holds no
// control character but line ends and tabs.
#include "notes/AnmImport.h"
#include "notes/Blowfish.h"
#include "shared/TextCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto text = AnmImport().binText(bytes);
    if (text && bytes.size() % 8 != 0)
        std::abort();
    if (text && std::any_of(text->cbegin(), text->cend(), TextCodec::istSteuerzeichen))
        std::abort();
    const auto notiz = AnmImport::notizText(bytes);
    if (notiz && std::any_of(notiz->cbegin(), notiz->cend(), TextCodec::istSteuerzeichen))
        std::abort();

    // The first byte gives a key length (0 to 80) of the bytes after it.
    const int n = bytes.isEmpty() ? 0 : static_cast<unsigned char>(bytes[0]) % 81;
    const QByteArray key = bytes.mid(1, n);
    const QByteArray rest = bytes.mid(1 + n);
    Blowfish bf;
    bf.Key(key);
    QByteArray d = rest;
    bf.Encrypt(d);
    if (d.size() % 8 != 0 || d.size() < rest.size() || d.size() > rest.size() + 7)
        std::abort();
    bf.Decrypt(d);
    // Deciphering undoes enciphering, except that a text of whole blocks
    // ending in a byte 1 to 7 loses as many bytes.
    if (!rest.startsWith(d))
        std::abort();
    (void)AnmImport(key).binText(rest);
    return 0;
}
