// Feeds arbitrary bytes as the rows the data update reads from another class
// file: its pupil list and the remarks, absences and ratings of the
// half-year, each value a NULL, a whole number, a decimal or text (bytes that
// need not be UTF-8). The reader may refuse a group, never crash; the names
// it takes enter as a paste would (one line, no control character, no mark
// that turns a line round); and the plan against a small class here, the
// pairs the rule cannot tell taken for two children, stores a row only under
// a pupil who is its child, deletes, moves or replaces only rows the class
// has, and writes only the chosen half-year. The question worded from it
// holds no control character either.
#include "Pruefe.h"
#include "masterdata/UpdateFrage.h"
#include "masterdata/UpdatePlan.h"

#include <cstdint>
#include <cstring>

namespace {
using namespace DatenUpdate;

// The bytes read one value at a time; past their end every value is NULL.
struct Leser {
    const uint8_t* data;
    size_t size, pos = 0;

    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    QVariant wert()
    {
        switch (byte() % 6) {
        case 0:
            return {};
        case 1: {
            qint64 n = 0;
            for (int i = 0; i < 8; ++i)
                n = (n << 8) | byte();
            return QVariant(n);
        }
        case 2: {
            quint64 bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = (bits << 8) | byte();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return QVariant(d);
        }
        case 3: {
            // A small number, as most numbers in a class file are.
            return QVariant(qint64(byte()) - 8);
        }
        case 4: {
            // A code a group selects by: the half-year, "Fueb".
            static const char* const codes[] = {"071", "072", "Fueb", "zen7", "", "71"};
            return QString::fromLatin1(codes[byte() % 6]);
        }
        default: {
            const size_t n = byte() % 24;
            QByteArray b;
            for (size_t i = 0; i < n; ++i)
                b.append(char(byte()));
            return QString::fromUtf8(b);
        }
        }
    }
    ResultSet tabelle(const QStringList& spalten)
    {
        ResultSet rs;
        rs.m_columns = QStringList{QStringLiteral("rowid")} + spalten;
        const int zeilen = byte() % 7;
        for (int z = 0; z < zeilen; ++z) {
            QList<QVariant> zeile{qint64(z + 1)};
            for (qsizetype s = 0; s < spalten.size(); ++s)
                zeile << wert();
            rs.m_rows << zeile;
        }
        return rs;
    }
};

bool einzeilig(const QString& t)
{
    return wieGetippt(t) && !t.contains(QLatin1Char('\n'));
}

// A small class here: three pupils, their rows of the half-year, a course,
// and a remark under a number without a pupil.
Zielstand zielstand()
{
    Zielstand z;
    const auto kind = [&z](int n, const char* name, const char* vorname, const char* gebtag, bool weiblich) {
        z.namen[n] << Name{QString::fromUtf8(name),
                           QString::fromUtf8(vorname),
                           {SchuelerIdentitaet::geburtstag(QString::fromLatin1(gebtag)), weiblich}};
        z.schuelerzeilen[n] << n;
        z.klassen[n] = QStringLiteral("7a");
    };
    kind(1, "Albers", "Jonas", "2013-03-14", false);
    kind(2, "Becker", "Lea", "", true);
    kind(3, "Brandt", "Tim", "2012-11-23", false);
    const auto zeile = [&z](int n, const char* tabelle, qint64 rowid, int gruppe, const QStringList& werte) {
        z.zeilen[n] << ZielZeile{
            QString::fromLatin1(tabelle), rowid, QString::fromLatin1(tabelle), gruppe, false, werte};
    };
    zeile(1, "ZBemerkung", 1, GBemerkungen, {QStringLiteral("liest gern"), {}, {}});
    zeile(2, "FehlzSch", 1, GVersaeumnisse, {QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("4"), {}});
    zeile(3, "Kompetenzen", 1, GKompetenzen,
          {QStringLiteral("432100000"), {}, {}, {}, QStringLiteral("arbeitet genau")});
    zeile(1, "KurseSch", 1, -1, {});
    zeile(9, "ZBemerkung", 2, GBemerkungen, {QStringLiteral("niemandes"), {}, {}});
    return z;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Leser l{data, size};
    Quellzeilen q;
    q.schueler.stand = Ergebnis::Erledigt;
    q.schueler.zeilen =
        l.tabelle(QStringList{kNr} + kSchuelerText + QStringList{QStringLiteral("Gebtag"), QStringLiteral("Status")});
    const QStringList spalten[kGruppen] = {
        {},
        QStringList{kNr, QStringLiteral("Stufe")} + kBemerkungText,
        QStringList{kNr, QStringLiteral("Stufe")} + kFehlzeiten,
        QStringList{kNr, QStringLiteral("Stufe")} + kKompetenzText,
    };
    for (int gruppe = GBemerkungen; gruppe < kGruppen; ++gruppe) {
        q.gruppe[gruppe].stand = Ergebnis::Erledigt;
        q.gruppe[gruppe].zeilen = l.tabelle(spalten[gruppe]);
    }
    const QString stufe = QStringLiteral("071");
    const bool alle[kGruppen] = {true, true, true, true};
    Gelesen g;
    Ergebnis stand[kGruppen];
    auswerten(q, alle, stufe, g, stand);
    for (const QList<Name>& namen : g.namen)
        for (const Name& n : namen)
            pruefe(einzeilig(n.name) && einzeilig(n.vorname));
    for (const Bemerkung& b : g.bemerkungen)
        pruefe(wieGetippt(b.neig) && wieGetippt(b.noten) && wieGetippt(b.entw));

    const Zielstand z = zielstand();
    bool genommen[kGruppen];
    for (int i = 0; i < kGruppen; ++i)
        genommen[i] = stand[i].erledigt();
    if (genommen[GSchueler] && !gleichnamige(g.namen).isEmpty())
        genommen[GSchueler] = false;
    Antworten zwei;
    for (const Zweifel& zw : zuordnung(z.namen, g.namen).zweifel) {
        const Name h = z.namen.value(zw.hier).first();
        zwei << Antwort{zw.hier, h.name, h.vorname, zw.dort, {}, false};
    }
    const Plan p = planen(g, z, genommen, stufe, zwei);
    pruefe(!p.offen());
    const auto daHier = [&z](const QString& tabelle, qint64 rowid) {
        if (tabelle == QStringLiteral("Schueler"))
            return rowid >= 1 && rowid <= 3;
        for (const QList<ZielZeile>& zeilen : z.zeilen)
            for (const ZielZeile& r : zeilen)
                if (r.tabelle == tabelle && r.rowid == rowid)
                    return true;
        return false;
    };
    for (const Zeilenschritt& s : p.zeilen) {
        if (s.art != Zeilenschritt::Art::Einfuegen) {
            pruefe(daHier(s.tabelle, s.rowid));
            continue;
        }
        if (s.gruppe == GSchueler)
            continue;
        // Under the source's child, with the pupils taken; else under the pupil here who is he.
        const int nummer = s.werte.value(0).toInt();
        pruefe(p.mitSchuelern ? g.namen.value(nummer).size() == 1 : p.zuordnung.paar.contains(nummer));
        pruefe(s.werte.value(1).toString() == stufe);
    }
    for (const QString& zeile : frage(p).zeilen)
        pruefe(wieGetippt(zeile));
    return 0;
}
