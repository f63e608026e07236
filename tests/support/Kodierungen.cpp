/*
 * Builds one text in each pairing of four stored forms and three line ends, as bytes for a reader
 * to be tried on. The lines are joined as Unicode text first, then encoded as a whole, and a
 * byte-order mark goes in front last.
 */
#include "support/Kodierungen.h"

const QString kSatz = QStringLiteral("Die Schülerzeitung lobt Özlems Äpfel: Größe Ä Ö Ü ä ö ü ß €");

QList<Fassung> fassungen(const QStringList& zeilen)
{
    struct Art {
        const char* name;
        TextEncoding kodierung;
        bool bom;
    };
    const Art arten[] = {{"UTF-8", TextEncoding::Utf8, false},
                         {"UTF-8 mit BOM", TextEncoding::Utf8, true},
                         {"Windows Latin 1", TextEncoding::WindowsLatin1, false},
                         {"MacRoman", TextEncoding::MacRoman, false}};
    const std::pair<const char*, const char*> enden[] = {{"CR", "\r"}, {"LF", "\n"}, {"CR LF", "\r\n"}};
    QList<Fassung> out;
    for (const Art& a : arten)
        for (const auto& [endName, ende] : enden) {
            QString text;
            for (const QString& z : zeilen)
                text += z + QLatin1String(ende);
            QByteArray bytes = TextCodec::encode(text, a.kodierung);
            // Both UTF-8 forms carry the same kodierung, so a table entry tells them apart by its
            // name and its first three bytes.
            if (a.bom)
                bytes.prepend("\xEF\xBB\xBF");
            out << Fassung{std::string(a.name) + " " + endName, a.kodierung, bytes};
        }
    return out;
}
