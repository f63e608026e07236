#pragma once
#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <stdexcept>

// The published initial subkeys and substitution boxes (the hexadecimal
// fraction of pi), shared by every cipher object.
namespace BlowfishHelper {
extern const std::array<quint32, 18> ORIG_P;
extern const std::array<std::array<quint32, 256>, 4> ORIG_S;
} // namespace BlowfishHelper

// A damaged enciphered block: its length is no multiple of 8.
class BlowfishFehler : public std::runtime_error {
public:
    BlowfishFehler();
};

// The Blowfish block cipher (64-bit blocks, 16 rounds, the published key
// schedule) in electronic code book mode over byte blocks: every 8 bytes are
// enciphered on their own as two big-endian 32-bit halves. The course
// teachers' program writes its ".bin" notes files this way, with the padding
// rule of Encrypt; Decrypt must undo it byte for byte.
class Blowfish {
public:
    Blowfish() = default;

    // Runs the key schedule on the key's bytes (the first 72 count; a key
    // longer than the usual 56 bytes is taken whole up to there). Every call
    // starts again from the initial tables. An empty key mixes in nothing.
    void Key(const QByteArray& key);

    // Pads to a multiple of 8 with n bytes of value n (1 to 7; nothing when
    // the length already is a multiple of 8, an empty block included) and
    // enciphers every 8-byte block.
    void Encrypt(QByteArray& data) const;
    // Deciphers every 8-byte block and drops as many bytes as the last byte
    // says when it is 1 to 7, and a last block of eight bytes 8 (the standard
    // padding of a whole block). Throws BlowfishFehler, leaving the bytes as they
    // were, when the length is no multiple of 8. An empty block stays empty.
    void Decrypt(QByteArray& data) const;

    // One cipher block (left and right half).
    void EncryptLong(quint32& l, quint32& r) const;
    void DecryptLong(quint32& l, quint32& r) const;

    // Known-answer tests of the cipher; true when all of them match. The
    // object keeps the last test key.
    bool UnitTest();

    int Mode = 0; // kept for callers; every block is processed on its own
    std::array<quint32, 18> P{};
    std::array<std::array<quint32, 256>, 4> S{};

private:
    quint32 F(quint32 x) const;
};
