// The cipher of the enciphered notes files, checked against OpenSSL's Blowfish.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "notes/Blowfish.h"

#include <openssl/blowfish.h>

#include <gtest/gtest.h>

namespace {
// OpenSSL's encipherment of whole 8-byte blocks (no padding) under a key.
QByteArray opensslEcb(const QByteArray& key, const QByteArray& data, bool encrypt)
{
    // OpenSSL's schedule also stops after 72 key bytes, so the overlong keys in the tests below
    // can be compared without being cut first.
    BF_KEY k;
    BF_set_key(&k, int(key.size()), reinterpret_cast<const unsigned char*>(key.constData()));
    QByteArray out(data.size(), '\0');
    // Only full blocks are enciphered. A shorter rest would stay as zero bytes in out, so callers
    // pad with gepolstert first.
    for (qsizetype at = 0; at + 8 <= data.size(); at += 8)
        BF_ecb_encrypt(reinterpret_cast<const unsigned char*>(data.constData()) + at,
                       reinterpret_cast<unsigned char*>(out.data()) + at, &k, encrypt ? BF_ENCRYPT : BF_DECRYPT);
    return out;
}

QByteArray bytes(int n, int salt)
{
    // The pattern depends on n and salt alone, so a failure can be repeated. With n and salt both
    // 8 the last byte is (259 + 88 + 5) & 0xFF = 96, well outside the padding range.
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 37 + salt * 11 + 5) & 0xFF);
    return b;
}

QByteArray gepolstert(QByteArray d)
{
    // Each added byte holds the number of added bytes: 13 bytes leave a rest of 5 and get three
    // bytes of value 3. Whole blocks and empty data get nothing, unlike PKCS#7, which would add a
    // full block.
    if (const int r = int(d.size() % 8))
        d.append(QByteArray(8 - r, char(8 - r)));
    return d;
}
} // namespace

TEST(Blowfish, PublishedVectorsAsOpenSslEnciphersThem)
{
    const struct {
        const char *key, *klar, *geheim;
    } vektoren[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const auto& v : vektoren) {
        const QByteArray key = QByteArray::fromHex(v.key);
        const QByteArray klar = QByteArray::fromHex(v.klar);
        Blowfish bf;
        bf.Key(key);
        QByteArray d = klar;
        bf.Encrypt(d);
        EXPECT_EQ(d.toHex().toUpper(), QByteArray(v.geheim)) << v.key;
        // The second comparison ties opensslEcb itself to the published value, so the other tests
        // may rely on it.
        EXPECT_EQ(d, opensslEcb(key, klar, true)) << v.key;
        bf.Decrypt(d);
        // A last byte of 1 to 7 counts as padding (1000000000000001 loses one).
        const int letztes = static_cast<unsigned char>(klar.back());
        EXPECT_EQ(d, letztes >= 1 && letztes <= 7 ? klar.left(8 - letztes) : klar) << v.key;
    }
    EXPECT_TRUE(Blowfish().UnitTest());
}

TEST(Blowfish, KeysAndLengthsAgreeWithOpenSsl)
{
    // Lengths 1 and 4 are repeated to fill the schedule, 72 fills it exactly, and 80 runs past its
    // end.
    for (int keyLaenge : {1, 4, 56, 72, 80}) {
        const QByteArray key = bytes(keyLaenge, 3);
        Blowfish bf;
        bf.Key(key);
        for (int laenge : {0, 1, 7, 8, 13, 16}) {
            const QByteArray klar = bytes(laenge, laenge);
            QByteArray d = klar;
            bf.Encrypt(d);
            const QByteArray erwartet = opensslEcb(key, gepolstert(klar), true);
            EXPECT_EQ(d, erwartet) << keyLaenge << " " << laenge;
            // Rounds up to whole blocks: 13 gives 20 / 8 * 8 = 16, while 0 stays 0 and 8 stays 8.
            EXPECT_EQ(d.size(), (laenge + 7) / 8 * 8);
            bf.Decrypt(d);
            // back() must not be called on an empty array, hence the 0, which is no padding value
            // either.
            const int letztes = klar.isEmpty() ? 0 : static_cast<unsigned char>(klar.back());
            const bool gekuerzt = laenge % 8 == 0 && letztes >= 1 && letztes <= 7;
            EXPECT_EQ(d, gekuerzt ? klar.left(laenge - letztes) : klar) << keyLaenge << " " << laenge;
        }
    }
}

TEST(Blowfish, KeyScheduleRepeatsAndCutsTheKey)
{
    const QByteArray vier = QByteArrayLiteral("Ab7#");
    Blowfish a, b;
    a.Key(vier);
    // Eighteen copies of four bytes make the full 72, the same byte stream that repeating the
    // short key yields.
    b.Key(vier.repeated(18));
    EXPECT_EQ(a.P, b.P);
    EXPECT_EQ(a.S, b.S);

    const QByteArray lang = bytes(80, 9);
    a.Key(lang);
    b.Key(lang.left(72));
    EXPECT_EQ(a.P, b.P);
    EXPECT_EQ(a.S, b.S);

    // A second key replaces the first completely.
    a.Key(vier);
    a.Key(lang.left(20));
    // Before this, a held the key vier and b the long one. Equal results therefore mean that
    // neither kept anything of its earlier key.
    b.Key(lang.left(20));
    EXPECT_EQ(a.P, b.P);
    EXPECT_EQ(a.S, b.S);

    // An empty key reads no byte and still gives working tables.
    Blowfish leer;
    leer.Key(QByteArray());
    // The last character is the digit 8, byte 56 and not 8, so deciphering takes nothing off.
    QByteArray d = QByteArrayLiteral("12345678");
    leer.Encrypt(d);
    EXPECT_NE(d, QByteArrayLiteral("12345678"));
    leer.Decrypt(d);
    EXPECT_EQ(d, QByteArrayLiteral("12345678"));
}

TEST(Blowfish, DamagedLengthIsRefusedWithTheBytesUnchanged)
{
    Blowfish bf;
    bf.Key(QByteArrayLiteral("Ab7#"));
    const QByteArray zwoelf = bytes(12, 1);
    QByteArray d = zwoelf;
    try {
        bf.Decrypt(d);
        // FAIL leaves the test at once, so the checks below run only after the exception.
        FAIL() << "no error";
    } catch (const BlowfishFehler& e) {
        EXPECT_STREQ(e.what(), "The input should be a multiple of 8 bytes. The data has been corrupted!");
    }
    EXPECT_EQ(d, zwoelf);

    QByteArray leer;
    // Zero is a multiple of 8: empty data passes without an exception and has no last byte to look
    // at.
    bf.Decrypt(leer);
    EXPECT_TRUE(leer.isEmpty());
}

// Deciphered bytes with a last byte n: padding of 1 to 7 goes by the last
// byte alone; a block of 8 only when all eight bytes are 8.
TEST(Blowfish, PaddingOfOneToEightBytes)
{
    const QByteArray key = QByteArrayLiteral("Ab7#");
    Blowfish bf;
    bf.Key(key);
    const struct {
        const char* name;
        QByteArray klar;
        qsizetype bleiben;
    } faelle[] = {
        {"ohne", QByteArrayLiteral("abcdefgh12345678"), 16},
        {"1", QByteArrayLiteral("abcdefgh1234567\x01"), 15},
        {"5", QByteArrayLiteral("abcdefgh123\x05\x05\x05\x05\x05"), 11},
        {"5 nur das letzte", QByteArrayLiteral("abcdefgh1234x67\x05"), 11},
        {"7", QByteArrayLiteral("abcdefgh1\x07\x07\x07\x07\x07\x07\x07"), 9},
        {"voller Block", QByteArrayLiteral("abcdefgh\x08\x08\x08\x08\x08\x08\x08\x08"), 8},
        {"8 ohne Block", QByteArrayLiteral("abcdefgh12345x7\x08"), 16},
        {"8 fast ein Block", QByteArrayLiteral("abcdefgh\x07\x08\x08\x08\x08\x08\x08\x08"), 16},
        {"nur ein voller Block", QByteArray(8, char(8)), 0},
        {"200", QByteArrayLiteral("abcdefgh1234567\xc8"), 16},
    };
    for (const auto& f : faelle) {
        // OpenSSL enciphers here so that the case tests Decrypt alone, on exactly the bytes in the
        // table.
        QByteArray d = opensslEcb(key, f.klar, true);
        bf.Decrypt(d);
        EXPECT_EQ(d, f.klar.left(f.bleiben)) << f.name;
    }
    // An 8-byte text ending in 3 comes back as its first five bytes.
    QByteArray d = QByteArrayLiteral("abcdefg\x03");
    // Encrypt adds nothing to a whole block, so Decrypt takes the text's own 3 for padding and
    // keeps 8 - 3 = 5 bytes.
    bf.Encrypt(d);
    bf.Decrypt(d);
    EXPECT_EQ(d, QByteArrayLiteral("abcde"));
}
