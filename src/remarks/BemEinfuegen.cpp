#include "remarks/BemEinfuegen.h"

#include "remarks/BemerkungenDaten.h"
#include "shared/Database.h"
#include "shared/FileHelpers.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/TextCodec.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace BemEinfuegen {
namespace {
const QString kZeile = QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE Stufe = ? AND SchNummer = ?");
const QString kNeu =
    QStringLiteral("INSERT INTO ZBemerkung (SchNummer, Stufe, BemNeig, BemNoten, BemEntw) VALUES (?, ?, ?, ?, ?)");
const char* const kSpalte[3] = {"BemNeig", "BemNoten", "BemEntw"};
const char* const kSetzen[3] = {
    "UPDATE ZBemerkung SET BemNeig = ? WHERE rowid = ?",
    "UPDATE ZBemerkung SET BemNoten = ? WHERE rowid = ?",
    "UPDATE ZBemerkung SET BemEntw = ? WHERE rowid = ?",
};
const QString kXyz = QStringLiteral("XYZ");

struct Namen {
    QString name, vorname;
};

// Surname and first name of the pupil; nullopt without a row (or when the
// query failed, which fails the transaction).
std::optional<Namen> namen(Transaction& t, int n)
{
    SchuelerIdentitaet::Schueler s;
    // A failed read has failed the transaction; the caller asks it.
    if (!SchuelerIdentitaet::lies(t, n, s).erledigt())
        return std::nullopt;
    return Namen{s.name, s.vorname};
}

// The new text of a section from its current text; nullopt = leave it.
using Neu = std::function<std::optional<QString>(const QString& alt)>;

// What the other sections of a new row hold when the pupil has no sections yet.
enum class Leer { Text, Null };

// Sets section feld of the pupil's row for the stage code to what neu makes of
// it. A pupil without a row starts from the sections loading shows (the legacy
// remark file); the new row holds those, else "" or NULL in the other sections.
// Erledigt when something was written, NichtsGefunden when nothing was; a
// legacy file that cannot be read is named in lauf.unlesbar, one several
// pupils could claim in lauf.strittig, and nothing is written over either;
// Fehler when his row could not be read (the run stops).
Ergebnis setze(Transaction& t, int n, const Namen& nm, const QString& stufe, int feld, const Neu& neu, Leer leer,
               Lauf& lauf)
{
    auto rs = t.query(kZeile, {stufe, n});
    if (!t.ok())
        return Ergebnis::NichtsGefunden; // the transaction tells
    if (rs && !rs->isEmpty()) {
        const auto r = rs->first();
        const auto wert = neu(r.text(QLatin1String(kSpalte[feld])));
        if (!wert || !t.exec(QLatin1String(kSetzen[feld]), {*wert, r.rowid()}))
            return Ergebnis::NichtsGefunden;
        Aenderung a{n, r.rowid(), false, feld, r.value(QLatin1String(kSpalte[feld])), {}};
        for (int i = 0; i < 3; ++i)
            a.nachher[i] = i == feld ? QVariant(*wert) : r.value(QLatin1String(kSpalte[i]));
        lauf.aenderungen << a;
        return Ergebnis::Erledigt;
    }
    // A name that makes no file name has no legacy file: the run does not stop to say so for each pupil.
    const bool dateiMoeglich = !globalsModule::SchuelerDateiname({}, nm.name, nm.vorname).isEmpty();
    const BemDaten::Geladen geladen =
        dateiMoeglich ? BemDaten::ladeSchueler(n, stufe) : BemDaten::Geladen{Ergebnis::NichtsGefunden, {}, {}, {}, {}};
    // Unreadable is no "nothing stored": nothing is written for this pupil.
    if (geladen.ergebnis.fehlgeschlagen()) {
        if (geladen.datei.isEmpty())
            return geladen.ergebnis;
        lauf.unlesbar << QFileInfo(geladen.datei).fileName();
        return Ergebnis::NichtsGefunden;
    }
    // A legacy file several pupils could claim may be his: a new row would hide it from him for good.
    if (!geladen.hinweis.isEmpty()) {
        if (!lauf.strittig.contains(geladen.hinweis)) // once, though both pupils are passed over
            lauf.strittig << geladen.hinweis;
        return Ergebnis::NichtsGefunden;
    }
    const auto& bisher = geladen.abschnitte;
    const auto wert = neu(bisher ? (*bisher)[feld] : QString());
    if (!wert)
        return Ergebnis::NichtsGefunden;
    SqlParams p{n, stufe, QVariant(), QVariant(), QVariant()};
    for (int i = 0; i < 3; ++i) {
        if (i == feld)
            p[2 + i] = *wert;
        else if (bisher)
            p[2 + i] = (*bisher)[i];
        else if (leer == Leer::Text)
            p[2 + i] = QStringLiteral("");
    }
    if (!t.exec(kNeu, p))
        return Ergebnis::NichtsGefunden;
    lauf.aenderungen << Aenderung{n, globalsModule::SekIDB.lastInsertRowId(), true, feld, {}, {p[2], p[3], p[4]}};
    return Ergebnis::Erledigt;
}

// The section with the text below it: one line end between the two, none in
// front of the text in an empty section. Blank lines and blanks at the ends
// are left out, as the window's save leaves them out: a file's own final
// line end would otherwise stand as an empty line before the next insertion.
QString angehaengt(const QString& alt, const QString& text)
{
    qsizetype ende = alt.size();
    while (ende > 0 && alt[ende - 1].isSpace())
        --ende;
    const QString neu = text.trimmed();
    return ende == 0 ? neu : alt.left(ende) + QLatin1Char('\n') + neu;
}

// Whether the section holds the text already as whole lines (white space
// around it counted as none): a run repeated after it stopped half way must
// not give the pupils before the stop the text twice. A text inside a
// sentence ("gut." in "Er arbeitet gut.") is no such line.
bool stehtSchon(const QString& alt, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    const auto nurLeer = [&](qsizetype von, qsizetype bis) {
        for (qsizetype i = von; i < bis; ++i)
            if (!alt[i].isSpace())
                return false;
        return true;
    };
    for (qsizetype i = alt.indexOf(t); i >= 0; i = alt.indexOf(t, i + 1)) {
        const qsizetype anfang = i == 0 ? 0 : alt.lastIndexOf(QLatin1Char('\n'), i - 1) + 1;
        qsizetype ende = alt.indexOf(QLatin1Char('\n'), i + t.size());
        if (ende < 0)
            ende = alt.size();
        if (nurLeer(anfang, i) && nurLeer(i + t.size(), ende))
            return true;
    }
    return false;
}

// Appends the text unless the section holds it already (counted in schonDa).
Neu einmalAngehaengt(const QString& text, int& schonDa)
{
    return [&text, &schonDa](const QString& alt) -> std::optional<QString> {
        if (stehtSchon(alt, text)) {
            ++schonDa;
            return std::nullopt;
        }
        return angehaengt(alt, text);
    };
}

// Counts a pupil's write; false when the run ends here. A pupil whose old
// remarks could not be read ends it, rolled back, with that error.
bool gezaehlt(Lauf& lauf, Transaction& t, const Ergebnis& r, int& geschrieben)
{
    if (r.fehlgeschlagen()) {
        t.rollback();
        lauf.ergebnis = r;
        return false;
    }
    if (r.erledigt())
        ++geschrieben;
    return t.ok();
}

// Ends a run's one transaction: committed, the pupils written count; rolled
// back, none (the pupils passed over as already holding the text neither).
void abschliessen(Lauf& lauf, Transaction& t, int geschrieben)
{
    if (!lauf.ergebnis.fehlgeschlagen())
        lauf.ergebnis = t.abschliessen();
    if (lauf.ergebnis.erledigt()) {
        lauf.geschrieben = geschrieben;
        return;
    }
    lauf.schonDa = 0;
    lauf.aenderungen.clear(); // rolled back: nothing to take back
}

bool gleich(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

// The pupil as the messages name him; his number when his row is gone.
QString genannt(Transaction& t, int n)
{
    SchuelerIdentitaet::Schueler s;
    if (!SchuelerIdentitaet::lies(t, n, s).erledigt())
        return QString::number(n);
    return globalsModule::namensFormen(s.name, s.vorname, {}).voll;
}

} // namespace

QString praefix(Kurs k)
{
    switch (k) {
    case Kurs::Foerder:
        return QStringLiteral("Foerd ");
    case Kurs::Projekt:
        return QStringLiteral("Prowo ");
    case Kurs::Neigung:
        break;
    }
    return QStringLiteral("Neig ");
}

QString ordnerTitel(Kurs k)
{
    switch (k) {
    case Kurs::Foerder:
        return QStringLiteral("Ordner mit Förderkursbemerkungen wählen");
    case Kurs::Projekt:
        return QStringLiteral("Ordner mit Projektkursbemerkungen wählen");
    case Kurs::Neigung:
        break;
    }
    return QStringLiteral("Ordner mit Neigungskursbemerkungen wählen");
}

QString Lauf::meldung() const
{
    QString text;
    if (ergebnis.fehlgeschlagen()) {
        text = ergebnis.grund() + QStringLiteral("\n\nEs wurde bei keinem Schüler etwas eingefügt.");
    } else {
        text = geschrieben == 0   ? QStringLiteral("Bei keinem Schüler wurde etwas eingefügt.")
               : geschrieben == 1 ? QStringLiteral("Bei einem Schüler wurde eingefügt.")
                                  : QStringLiteral("Bei %1 Schülern wurde eingefügt.").arg(geschrieben);
        if (schonDa == 1)
            text += QStringLiteral(" Bei einem Schüler stand der Text schon und wurde nicht noch einmal eingefügt.");
        else if (schonDa > 1)
            text += QStringLiteral(" Bei %1 Schülern stand der Text schon und wurde nicht noch einmal eingefügt.")
                        .arg(schonDa);
    }
    if (!unlesbar.isEmpty())
        text += QStringLiteral("\n\nDiese Dateien konnten nicht gelesen werden und wurden übergangen:\n") +
                unlesbar.join(QLatin1Char('\n'));
    if (!abgelehnt.isEmpty())
        text += QStringLiteral("\n\n") + globalsModule::DateinamenAbgelehnt(abgelehnt);
    if (!strittig.isEmpty())
        text += QStringLiteral("\n\nÜbergangen:\n") + strittig.join(QLatin1Char('\n'));
    return text;
}

Lauf kursDateien(const QString& ordner, Kurs kurs, const QList<int>& schueler, const QString& stufe)
{
    Lauf lauf;
    lauf.stufe = stufe;
    // Listed once for all pupils: most have no file in a course folder.
    const DateiverwaltungUa::Ordnerinhalt inhalt(QFile::encodeName(ordner));
    // A folder that cannot be listed is no folder without files.
    if (inhalt.gelesen().fehlgeschlagen()) {
        lauf.ergebnis = inhalt.gelesen();
        return lauf;
    }
    QList<SchuelerIdentitaet::Schueler> klasse;
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(klasse); !r.erledigt()) {
        lauf.ergebnis = r;
        return lauf;
    }
    const SchuelerIdentitaet::Namensregel regel = SchuelerIdentitaet::ganzerName(praefix(kurs));
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    int geschrieben = 0;
    for (int n : schueler) {
        const auto nm = namen(t, n);
        if (!t.ok())
            break;
        if (!nm)
            continue;
        const QString dateiname = globalsModule::SchuelerDateiname(praefix(kurs), nm->name, nm->vorname);
        if (dateiname.isEmpty()) {
            lauf.abgelehnt << globalsModule::namensFormen(nm->name, nm->vorname, {}).voll;
            continue;
        }
        const DateiFund datei = inhalt.finde(dateiname);
        if (datei.isNull())
            continue;
        // Another pupil whose names give the same file could be its pupil as well.
        const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(dateiname, klasse, regel);
        if (!z.gehoert({n, nm->name, nm->vorname})) {
            const QString meldung = SchuelerIdentitaet::strittigeDatei(dateiname, z, regel);
            if (z.strittig() && !lauf.strittig.contains(meldung))
                lauf.strittig << meldung;
            continue;
        }
        QByteArray bytes;
        if (!datei.lesen(bytes).erledigt()) {
            lauf.unlesbar << QFileInfo(datei.pfad()).fileName();
            continue;
        }
        const auto text = kursText(bytes);
        if (!text)
            continue;
        const Ergebnis r = setze(t, n, *nm, stufe, 0, einmalAngehaengt(*text, lauf.schonDa), Leer::Text, lauf);
        if (!gezaehlt(lauf, t, r, geschrieben))
            break;
    }
    abschliessen(lauf, t, geschrieben);
    return lauf;
}

std::optional<QString> kursText(const QByteArray& bytes)
{
    QString text = Textwerkzeuge::wieGetippt(TextCodec::decodeImport(bytes));
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

Ergebnis leseTextDatei(const QString& pfad, const QString& codierung, QString& text)
{
    const QString name = QLatin1Char('"') + QFileInfo(pfad).fileName() + QLatin1Char('"');
    QByteArray bytes;
    const Ergebnis gelesen = TextCodec::readBytes(pfad, bytes);
    if (gelesen.nichtsGefunden())
        return Ergebnis::fehler(QStringLiteral("Die Datei ") + name + QStringLiteral(" wurde nicht gefunden."));
    if (gelesen.fehlgeschlagen())
        return gelesen;
    return textAusBytes(bytes, codierung, QFileInfo(pfad).fileName(), text);
}

Ergebnis textAusBytes(const QByteArray& bytes, const QString& codierung, const QString& dateiname, QString& text)
{
    const QString name = QLatin1Char('"') + dateiname + QLatin1Char('"');
    const TextEncoding enc = TextCodec::fromCode(codierung);
    if (enc == TextEncoding::Utf8 && !TextCodec::decodeStrictUtf8(bytes))
        return Ergebnis::fehler(QStringLiteral("Die Datei ") + name +
                                QStringLiteral(" ist nicht in UTF-8 gespeichert. Es wurde nichts eingefügt.\n\n"
                                               "Bitte wählen Sie unter „Codierung“ die Codierung der Datei, z.B. "
                                               "WindowsLatin1, und fügen Sie den Text noch einmal ein."));
    text = Textwerkzeuge::wieGetippt(TextCodec::decodeImport(bytes, enc));
    return Ergebnis::Erledigt;
}

Lauf textDatei(const QString& inhalt, int feld, const QList<int>& schueler, const QString& stufe)
{
    Lauf lauf;
    lauf.stufe = stufe;
    if (feld < 0 || feld > 2 || inhalt.trimmed().isEmpty())
        return lauf;
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    int geschrieben = 0;
    for (int n : schueler) {
        const auto nm = namen(t, n);
        if (!t.ok())
            break;
        if (!nm)
            continue;
        const QString text = Textwerkzeuge::ersetzeAlle(inhalt, kXyz, nm->vorname);
        const Ergebnis r = setze(t, n, *nm, stufe, feld, einmalAngehaengt(text, lauf.schonDa), Leer::Text, lauf);
        if (!gezaehlt(lauf, t, r, geschrieben))
            break;
    }
    abschliessen(lauf, t, geschrieben);
    return lauf;
}

QString mitVorname(const QString& block, const QString& vorname)
{
    return Textwerkzeuge::ersetzeAlle(Textwerkzeuge::ersetzeAlle(block, kXyz, vorname), QStringLiteral("XXX"), vorname);
}

Lauf bibliotheksBlock(const QString& block, int feld, const QList<int>& schueler, const QString& stufe)
{
    Lauf lauf;
    lauf.stufe = stufe;
    if (feld < 0 || feld > 1 || block.isEmpty())
        return lauf;
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    int geschrieben = 0;
    for (int n : schueler) {
        const auto nm = namen(t, n);
        if (!t.ok())
            break;
        if (!nm)
            continue;
        const QString text = mitVorname(block, nm->vorname);
        const auto neu = [&](const QString& alt) -> std::optional<QString> {
            // A block already there, as stored or with this pupil's name in it, stays single.
            if (!alt.isEmpty() &&
                (alt.contains(block, Qt::CaseInsensitive) || alt.contains(text, Qt::CaseInsensitive))) {
                ++lauf.schonDa;
                return std::nullopt;
            }
            return angehaengt(alt, text);
        };
        const Ergebnis r = setze(t, n, *nm, stufe, feld, neu, Leer::Null, lauf);
        if (!gezaehlt(lauf, t, r, geschrieben))
            break;
    }
    abschliessen(lauf, t, geschrieben);
    return lauf;
}

QString Umstellung::meldung() const
{
    if (ergebnis.fehlgeschlagen())
        return ergebnis.grund() +
               (zurueck ? QStringLiteral("\n\nDie Einfügung wurde bei keinem Schüler zurückgenommen.")
                        : QStringLiteral("\n\nDie Einfügung wurde bei keinem Schüler wieder eingefügt."));
    const QString wieviele = umgestellt == 0   ? QStringLiteral("keinem Schüler")
                             : umgestellt == 1 ? QStringLiteral("einem Schüler")
                                               : QStringLiteral("%1 Schülern").arg(umgestellt);
    QString text = zurueck
                       ? QStringLiteral("Die Einfügung wurde bei ") + wieviele + QStringLiteral(" zurückgenommen.")
                       : QStringLiteral("Die Einfügung wurde bei ") + wieviele + QStringLiteral(" wieder eingefügt.");
    if (!gelassen.isEmpty())
        text += QStringLiteral("\n\nÜbergangen, da ihre Bemerkungen seitdem geändert wurden (sie bleiben, wie sie "
                               "jetzt sind):\n") +
                gelassen.join(QLatin1Char('\n'));
    return text;
}

Umstellung umstellen(Lauf& lauf, bool zurueck)
{
    Umstellung u;
    u.zurueck = zurueck;
    QList<Aenderung> neu = lauf.aenderungen;
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    for (Aenderung& a : neu) {
        auto rs = t.query(QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE rowid = ?"), {a.rowid});
        if (!t.ok())
            break;
        const bool da = rs && !rs->isEmpty() && rs->first().integer(QStringLiteral("SchNummer")) == a.schNummer &&
                        rs->first().text(QStringLiteral("Stufe")) == lauf.stufe;
        // As the run left it (to take it back), or as it was before the run (to bring it again).
        bool wieErwartet = false;
        if (zurueck) {
            wieErwartet = da;
            for (int i = 0; i < 3 && wieErwartet; ++i)
                if (a.neueZeile || i == a.feld)
                    wieErwartet = gleich(rs->first().value(QLatin1String(kSpalte[i])), a.nachher[i]);
        } else if (a.neueZeile) {
            // The row it made is gone; no other row stands in its place since.
            auto andere = t.query(QStringLiteral("SELECT rowid FROM ZBemerkung WHERE Stufe = ? AND SchNummer = ?"),
                                  {lauf.stufe, a.schNummer});
            if (!t.ok())
                break;
            wieErwartet = andere && andere->isEmpty();
        } else {
            wieErwartet = da && gleich(rs->first().value(QLatin1String(kSpalte[a.feld])), a.vorher);
        }
        if (!wieErwartet) {
            u.gelassen << genannt(t, a.schNummer);
            continue;
        }
        if (zurueck && a.neueZeile) {
            t.exec(QStringLiteral("DELETE FROM ZBemerkung WHERE rowid = ?"), {a.rowid});
        } else if (a.neueZeile) {
            if (t.exec(kNeu, {a.schNummer, lauf.stufe, a.nachher[0], a.nachher[1], a.nachher[2]}))
                a.rowid = globalsModule::SekIDB.lastInsertRowId();
        } else {
            t.exec(QLatin1String(kSetzen[a.feld]), {zurueck ? a.vorher : a.nachher[a.feld], a.rowid});
        }
        if (!t.ok())
            break;
        ++u.umgestellt;
    }
    u.ergebnis = t.abschliessen();
    if (u.ergebnis.erledigt())
        lauf.aenderungen = neu;
    else
        u = Umstellung{zurueck, 0, {}, u.ergebnis};
    return u;
}

QString vorname(int schNummer)
{
    SchuelerIdentitaet::Schueler s;
    SchuelerIdentitaet::lies(globalsModule::SekIDB, schNummer, s);
    return s.vorname;
}

QString hilfetext()
{
    const QString nl = QStringLiteral("\n");
    QString s = nl;
    s += QStringLiteral("'4-/5-' :  Fügt eine Bemerkung zu den Noten bei nicht ausreichenden bzw.") + nl;
    s += QStringLiteral("fast ungenügenden Leistungen ein. Ist nicht notwendig, wenn die Noten im Zeugnis") + nl;
    s += QStringLiteral("mit Tendenz gedruckt werden.") + nl + nl;
    s += QStringLiteral("'biling.' : Fügt einen Text zu den Noten ein, falls ein Fach als bilingual gekennzeichnet "
                        "ist.") +
         nl + nl;
    s += QStringLiteral("'kB' : Fügt einen Text zu den Noten ein, falls ein Fach mit 'kB' bewertet wurde. Text: 'Das "
                        "Fach ... konnte wegen hoher Fehlzeiten nicht bewertet werden.'") +
         nl + nl;
    s += QStringLiteral("'Text' : Fügt einen Text am Ende der Bemerkungen zu den Leistungen") + nl;
    s += QStringLiteral("bzw. zur Lernentwicklung ein. Dieser Text muss als reiner Text vorliegen.") + nl + nl;
    s += QStringLiteral("'Neigungskurse', 'Förderkurse' : Fügt die vom Schüler besuchten Neigungs- bzw. Förderkurse "
                        "ein,") +
         nl;
    s += QStringLiteral("wenn diese mit dem Programm 'Velquor' verwaltet wurden.") + nl + nl;
    s += QStringLiteral("'Sprachfestst.' : Fügt eine Bemerkung zu den Noten ein, wenn eine Sprache durch eine "
                        "Feststellungsprüfung ersetzt wurde. ") +
         nl;
    s += QStringLiteral("Eingabe der Prüfung in 'Fremdsprachen, Prüfungsfächer'.") + nl;
    return s;
}
} // namespace BemEinfuegen
