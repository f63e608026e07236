/*
 * Gathers pupils' competence levels from the first lines of files in course folders, turns them
 * into mean strings and saves them together with the subject rows; the same averaging also runs on
 * subject rows already stored. leseAlle builds a Funde per pupil through lies, ersetzt works out
 * from it what a write would replace, the Fragen functions put that to the user, and schreibe
 * saves. Question and write both take their means from ausDateien or ausFachdaten, so a change
 * there reaches both. Tallies count area, competence and level from 1, while the arrays of four
 * strings count areas from 0.
 */
#include "competence/KompetenzImport.h"

#include "competence/FachZeilen.h"
#include "competence/KompetenzMittel.h"
#include "competence/KompetenzRaster.h"
#include "competence/KompetenzStand.h"
#include "competence/KompetnzDaten.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/Lesefehler.h"
#include "shared/PupilLists.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace KompetenzImport {
namespace {
// The grid kind with which the overloads taking a Database open their KompetenzBestand.
const QString kFueb = QStringLiteral("Fueb");

// A missing file is passed over in silence, but an unreadable one has to be named to the user, so
// the two must not fall together.
enum class Gelesen { Zeile, Keine, Unlesbar };

// Line 1 of the file: Keine when the file is missing or has no line.
Gelesen leseZeile(const DateiFund& fund, QString& zeile1)
{
    const Ergebnis e = DateiverwaltungUa::leseErsteZeile(fund, zeile1);
    if (e.erledigt())
        return Gelesen::Zeile;
    // Whatever is neither done nor failed counts as Keine, so an empty file is treated like a
    // missing one.
    return e.fehlgeschlagen() ? Gelesen::Unlesbar : Gelesen::Keine;
}

// Tells an area without votes from one with a mean; the mean string alone is no sign, as it is
// filled with zeros then.
bool hatStimmen(const Zaehlung& t, int a)
{
    for (int c = 1; c <= 8; ++c)
        for (int l = 1; l <= 5; ++l)
            if (t.n[a][c][l] > 0)
                return true;
    return false;
}

// What a write sets of a pupil's cross-subject row: each area with votes gets
// its mean. Worked out once for the write and for the question before it.
struct Gesamtwerte {
    // Area a stands at index a - 1, here and in mitWert.
    std::array<QString, 4> werte;
    // False means the area got no vote: its string in werte is then empty or all zeros and must
    // not count as a new value.
    std::array<bool, 4> mitWert{};
};

// From the course files: areas 1 to 3.
Gesamtwerte ausDateien(const Zaehlung& z)
{
    // MittelwertEintrag3 leaves the fourth string empty, and mitWert[3] stays false because the
    // loop ends at area 3.
    Gesamtwerte g{MittelwertEintrag3(z), {}};
    for (int a = 1; a <= 3; ++a)
        g.mitWert[a - 1] = hatStimmen(z, a);
    return g;
}

// From the pupil's stored subject rows: all four areas.
Gesamtwerte ausFachdaten(const KompetenzBestand& b, int schNummer)
{
    Zaehlung z;
    // The tally runs over all stored subject rows of the pupil, so two subjects giving a
    // competence 2 and 4 leave one vote at each level.
    for (const KompetenzBestand::FachZeile& zeile : b.fachZeilen(schNummer))
        zaehle(z, zeile.komp, 4);
    Gesamtwerte g{fachMittel(z), {}};
    for (int a = 1; a <= 4; ++a)
        g.mitWert[a - 1] = hatStimmen(z, a);
    return g;
}
} // namespace

// Looks at all four areas, so votes in area 4 alone make a tally not empty although the means from
// files ignore them.
bool Zaehlung::leer() const
{
    for (int a = 1; a <= 4; ++a)
        if (hatStimmen(*this, a))
            return false;
    return true;
}

// Splits at semicolons into at most four trimmed fields; blank or missing ones stay empty and keep
// their place. "12; ;3" gives "12", "", "3", "", and a fifth field is dropped.
std::array<QString, 4> felder(const QString& zeile1)
{
    // Cut in place: an import splits thousands of lines and keeps four fields of each.
    std::array<QString, 4> r;
    const QStringView zeile(zeile1);
    qsizetype von = 0;
    // With a semicolon at the very end, von equals the size once more and yields an empty field;
    // after the last field it is size + 1 and the loop ends.
    for (int i = 0; i < 4 && von <= zeile.size(); ++i) {
        qsizetype bis = zeile.indexOf(u';', von);
        if (bis < 0)
            bis = zeile.size();
        if (const QStringView feld = zeile.sliced(von, bis - von).trimmed(); !feld.isEmpty())
            r[i] = feld.toString();
        von = bis + 1;
    }
    return r;
}

// Takes the three characters after the first blank, or the first three when there is no blank: "7a
// Mat" gives "Mat", "Deutsch" gives "Deu". Folders sharing these letters share one subject row.
QString fachKuerzel(const QString& ordnerName)
{
    const qsizetype i = ordnerName.indexOf(QLatin1Char(' '));
    return i >= 0 ? ordnerName.mid(i + 1, 3) : ordnerName.left(3);
}

// Adds one vote per set digit to what the tally already holds, so calling it file after file sums
// them up. Areas beyond bereiche are left alone, and a bereiche above 4 is cut to 4 to stay within
// f.
void zaehle(Zaehlung& t, const std::array<QString, 4>& f, int bereiche)
{
    for (int a = 1; a <= bereiche && a <= 4; ++a)
        for (int c = 1; c <= 8; ++c) {
            // Digits above 5 name no level and add no vote.
            const int d = KompetenzString::ziffer(f[a - 1], c);
            if (d >= 1 && d <= 5)
                ++t.n[a][c][d];
        }
}

// Builds for areas 1 to 3 a string of eight competence digits followed by the overall digit; the
// fourth string stays empty. The overall digit is weighted differently from the one in fachMittel.
// Votes 2, 2, 2, 4 on a single competence give that competence the mean of 10 over 4, but the
// overall digit the mean of 6 over 2, since the levels 2 and 4 enter once each.
std::array<QString, 4> MittelwertEintrag3(const Zaehlung& t)
{
    std::array<QString, 4> r;
    for (int a = 1; a <= 3; ++a) {
        QString s;
        qint64 k = 0, summe = 0;
        for (int c = 1; c <= 8; ++c) {
            qint64 n = 0, w = 0;
            for (int l = 1; l <= 5; ++l) {
                // A level without votes must not reach ++k, or it would pull the overall digit.
                if (t.n[a][c][l] <= 0)
                    continue;
                n += t.n[a][c][l];
                w += qint64(l) * t.n[a][c][l];
                // The overall digit counts each level given to a competence once.
                ++k;
                summe += l;
            }
            // Without votes both w and n are 0; the test writes "0" and keeps mittel from being
            // asked for a mean of nothing.
            s += QString::number(w < 1 ? 0 : KompetenzMittel::mittel(w, n));
        }
        s += QString::number(summe < 1 ? 0 : KompetenzMittel::mittel(summe, k));
        r[a - 1] = s;
    }
    return r;
}

// Like MittelwertEintrag3, but for all four areas and with each vote weighing the same in the
// overall digit: votes 2, 2, 2, 4 on one competence count as 10 over 4 there too. An area without
// votes becomes nine zeros.
std::array<QString, 4> fachMittel(const Zaehlung& t)
{
    std::array<QString, 4> r;
    for (int a = 1; a <= 4; ++a) {
        QString s;
        qint64 bereichAnzahl = 0, bereichSumme = 0;
        for (int c = 1; c <= 8; ++c) {
            qint64 n = 0, w = 0;
            for (int l = 1; l <= 5; ++l) {
                n += t.n[a][c][l];
                w += qint64(l) * t.n[a][c][l];
            }
            bereichAnzahl += n;
            bereichSumme += w;
            s += QString::number(w > 0 ? KompetenzMittel::mittel(w, n) : 0);
        }
        s += QString::number(bereichSumme > 0 ? KompetenzMittel::mittel(bereichSumme, bereichAnzahl) : 0);
        r[a - 1] = s;
    }
    return r;
}

// Lists the common folder and its subfolders once, so that lies can look up many pupils without
// listing them again. An empty path lists nothing, and lies then finds nothing.
Kursordner::Kursordner(const QString& ordner) : m_pfad(ordner)
{
    if (ordner.isEmpty())
        return;
    QByteArray wurzel = QFile::encodeName(ordner);
    // Trailing slashes are cut, "kurse//" to "kurse", but a path of a single "/" keeps it, as it
    // would otherwise become empty.
    while (wurzel.size() > 1 && wurzel.endsWith('/'))
        wurzel.chop(1);
    m_wurzel = DateiverwaltungUa::Ordnerinhalt(wurzel);
    QStringList unlesbar;
    if (m_wurzel.gelesen().fehlgeschlagen())
        unlesbar << m_wurzel.gelesen().grund();
    // A course folder that cannot be listed still gets its entry; its reason goes into unlesbar,
    // so the user sees all such folders in one message.
    for (const QByteArray& n : m_wurzel.unterordner()) {
        const QString name = TextCodec::decodeImport(n);
        m_kurse.append({name, fachKuerzel(name), DateiverwaltungUa::Ordnerinhalt(m_wurzel.ordner() + n)});
        if (m_kurse.last().inhalt.gelesen().fehlgeschlagen())
            unlesbar << m_kurse.last().inhalt.gelesen().grund();
        // Maps a raw file name to the positions in m_kurse of the folders holding it. The
        // positions are the key used by lies, so m_kurse must not be reordered or shortened
        // afterwards.
        for (const QByteArray& datei : m_kurse.last().inhalt.namen())
            m_wo[datei].append(m_kurse.size() - 1);
    }
    // One unreadable folder fails the whole listing: its files would look missing, and the means
    // would be formed without them.
    if (!unlesbar.isEmpty())
        m_gelesen = Ergebnis::fehler(unlesbar.join(QLatin1Char('\n')) +
                                     QStringLiteral("\n\nEs wurden keine Kompetenzen übernommen."));
}

// Collects one pupil's files: the one in the common folder adds to the tally alone, those in
// course folders add to the tally and to kurse. dateien counts both sorts, so it can exceed
// kurse.size() by one.
Funde lies(const Kursordner& ordner, const QString& dateiname)
{
    Funde f;
    if (ordner.m_pfad.isEmpty())
        return f;
    QString zeile;
    const DateiverwaltungUa::Suchname name(dateiname);
    // A file directly in the common folder counts for the means only.
    const Gelesen gemeinsam = leseZeile(ordner.m_wurzel.finde(name), zeile);
    f.gemeinsamUnlesbar = gemeinsam == Gelesen::Unlesbar;
    if (gemeinsam == Gelesen::Zeile) {
        zaehle(f.zaehlung, felder(zeile));
        ++f.dateien;
    }
    // Per course folder the first of the name's spellings it holds, in the
    // order a look-up in it tries them.
    QList<const QByteArray*> schreibweise(ordner.m_kurse.size(), nullptr);
    for (const QByteArray& s : name.roh)
        if (const auto wo = ordner.m_wo.constFind(s); wo != ordner.m_wo.cend())
            for (qsizetype k : *wo)
                if (!schreibweise[k])
                    schreibweise[k] = &s;
    f.kurse.reserve(ordner.m_kurse.size());
    for (qsizetype i = 0; i < ordner.m_kurse.size(); ++i) {
        const Kursordner::Kurs& kurs = ordner.m_kurse[i];
        // A folder with none of the raw spellings is asked through nachLesart, which works from
        // the folder's listing.
        const DateiFund fund =
            schreibweise[i] ? DateiFund{kurs.inhalt.ordner() + *schreibweise[i]} : kurs.inhalt.nachLesart(name);
        const Gelesen g = leseZeile(fund, zeile);
        // An unreadable course file is noted with its folder, "7a Mat/" and the file name, and the
        // other folders are still read.
        if (g == Gelesen::Unlesbar)
            f.unlesbar << kurs.name + QLatin1Char('/') + dateiname;
        if (g != Gelesen::Zeile)
            continue;
        KursDatei k;
        k.fach = kurs.fach;
        k.felder = felder(zeile);
        zaehle(f.zaehlung, k.felder);
        f.kurse << k;
        ++f.dateien;
    }
    return f;
}

// Lists the folders anew at each call; for several pupils build one Kursordner and pass it, as
// leseAlle does.
Funde lies(const QString& ordner, const QString& dateiname)
{
    return lies(Kursordner(ordner), dateiname);
}

// Saves the pupil's subject rows and the cross-subject row in one transaction, so that the means
// never stand without the rows they came from. Without files it returns before a transaction is
// opened.
Ergebnis schreibe(KompetenzBestand& b, int schNummer, const Funde& f)
{
    if (f.dateien == 0)
        return Ergebnis::NichtsGefunden;
    // The transaction itself stays silent; the caller learns of a failure from the returned
    // Ergebnis and has to report it.
    Transaction t(b.db(), Transaction::Meldung::Still);
    if (b.bereit(t)) {
        // Rows are written in the order of kurse, so of two files with the same subject code the
        // later one stands; faecher relies on this order.
        for (const KursDatei& k : f.kurse)
            if (!b.schreibeFach(t, schNummer, k.fach, k.felder))
                break;
        if (t.ok()) {
            const Gesamtwerte g = ausDateien(f.zaehlung);
            // Area 4 goes in empty, as the files' means end at area 3.
            b.schreibeGesamt(t, schNummer, g.werte, g.mitWert, {g.werte[0], g.werte[1], g.werte[2], QString()});
        }
    }
    const Ergebnis r = t.abschliessen();
    // The outcome is handed to b after failure as well as success, so this call must follow each
    // abschliessen.
    b.abgeschlossen(r);
    return r;
}

// Writes into the caller's transaction and neither opens nor ends one. The first failure stops the
// loop; with no courses the result is the state the transaction already had.
bool schreibeKurse(Transaction& t, int schNummer, const QString& stufe, const QString& kompArt,
                   const QList<KursDatei>& kurse)
{
    for (const KursDatei& k : kurse)
        if (!FachZeilen::schreibe(t, {schNummer, stufe, kompArt, k.fach}, k.felder))
            return false;
    return t.ok();
}

// For a single pupil outside a run: opens a KompetenzBestand for just this pupil and hands on to
// the overload above.
Ergebnis schreibe(Database& db, int schNummer, const QString& stufe, const Funde& f)
{
    KompetenzBestand b(db, stufe, kFueb, schNummer);
    return schreibe(b, schNummer, f);
}

// Replaces the cross-subject row with the means of the stored subject rows. The rows are refreshed
// first, and without any the stored row stays untouched and NichtsGefunden comes back.
Ergebnis mittelAusFachdaten(KompetenzBestand& b, int schNummer)
{
    if (const Ergebnis r = b.aktualisieren(); r.fehlgeschlagen())
        return r;
    if (b.fachZeilen(schNummer).isEmpty())
        return Ergebnis::NichtsGefunden;
    Transaction t(b.db(), Transaction::Meldung::Still);
    if (b.bereit(t)) {
        // Counted inside the transaction: the rows as they are written over.
        const Gesamtwerte g = ausFachdaten(b, schNummer);
        b.schreibeGesamt(t, schNummer, g.werte, g.mitWert, g.werte);
    }
    const Ergebnis r = t.abschliessen();
    b.abgeschlossen(r);
    return r;
}

Ergebnis mittelAusFachdaten(Database& db, int schNummer, const QString& stufe)
{
    KompetenzBestand b(db, stufe, kFueb, schNummer);
    return mittelAusFachdaten(b, schNummer);
}

namespace {
// Whether a stored string holds anything set: a character other than "0" or blanks.
bool hatWert(const QString& s)
{
    // "000 0" and an empty string hold nothing, "0030" does.
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c != QLatin1Char('0') && !c.isSpace(); });
}

// One area with a set character is enough.
bool hatWert(const std::array<QString, 4>& k)
{
    return std::any_of(k.begin(), k.end(), [](const QString& s) { return hatWert(s); });
}

// Strings compared as their levels: a shorter one is filled with "0".
bool gleich(const QString& a, const QString& b)
{
    // Padding to nine makes "3" equal "300000000" and an empty string equal nine zeros, so mere
    // differences in length are not shown as a loss.
    return a.leftJustified(9, QLatin1Char('0')) == b.leftJustified(9, QLatin1Char('0'));
}

// Subject rows by their marks: their ninth character is read by nobody.
bool gleicheNoten(const std::array<QString, 4>& a, const std::array<QString, 4>& b)
{
    // Cuts to eight after padding: "123451230" and "123451235" count as the same marks.
    for (int i = 0; i < 4; ++i)
        if (a[i].leftJustified(8, QLatin1Char('0')).left(8) != b[i].leftJustified(8, QLatin1Char('0')).left(8))
            return false;
    return true;
}

QString liste(const QList<int>& zahlen)
{
    QStringList t;
    for (int z : zahlen)
        t << QString::number(z);
    return t.join(QStringLiteral(", "));
}

// What the parts of a pupil's line say; ungesichert: unsaved marks were compared.
struct Teile {
    // faecher holds subject codes, bereiche area numbers from 1, noten finished texts of rating
    // changes.
    QStringList faecher;
    QList<int> bereiche;
    QStringList noten;
    bool ungesichert = false;
    // Gives one phrase per kind of loss, for example "Fächer Mat, Deu" and "Kompetenzen in Bereich
    // 1, 3". An empty list means that nothing set would be replaced.
    QStringList was() const
    {
        QStringList r;
        if (!faecher.isEmpty())
            r << QStringLiteral("Fächer ") + faecher.join(QStringLiteral(", "));
        if (!bereiche.isEmpty())
            r << QStringLiteral("Kompetenzen in Bereich ") + liste(bereiche);
        if (!noten.isEmpty())
            r << QStringLiteral("Zeugnisbewertung in ") + noten.join(QStringLiteral(", in "));
        // The hint about unsaved entries qualifies the phrases before it and never stands alone.
        if (!r.isEmpty() && ungesichert)
            r << QStringLiteral("darunter ungesicherte Eingaben");
        return r;
    }
};

// The subject rows kurse write over (per code the last file: it is written last).
void faecher(Teile& t, const KompetenzBestand& b, int schNummer, const QList<KursDatei>& kurse,
             const std::optional<Ungesichert>& u)
{
    const QList<KompetenzBestand::FachZeile> zeilen = b.fachZeilen(schNummer);
    for (qsizetype i = 0; i < kurse.size(); ++i) {
        const KursDatei& k = kurse[i];
        // A later file with the same code will overwrite this one, so comparing this one would
        // announce a change that does not last.
        if (std::any_of(kurse.begin() + i + 1, kurse.end(), [&k](const KursDatei& d) { return d.fach == k.fach; }))
            continue;
        std::optional<std::array<QString, 4>> gespeichert;
        // Rows without fachText are passed over, so they do not count as the stored state of this
        // subject.
        if (const auto z =
                std::find_if(zeilen.begin(), zeilen.end(),
                             [&k](const KompetenzBestand::FachZeile& r) { return r.fachText && r.fach == k.fach; });
            z != zeilen.end())
            gespeichert = z->komp;
        // When the marks on screen are this pupil's in this subject, they take the stored row's
        // place in the comparison, since they are what the user would lose.
        const bool gezeigt = u && u->nummer == schNummer && !u->fach.isEmpty() && u->fach == k.fach;
        const std::optional<std::array<QString, 4>> alt = gezeigt ? std::optional(u->komp) : gespeichert;
        // Marks that are all zero, or the same as the new ones, are no loss and are left out.
        if (alt && hatWert(*alt) && !gleicheNoten(*alt, k.felder)) {
            t.faecher << k.fach;
            // Shown marks count as unsaved when no row is stored or the stored one differs; a
            // screen that matches its row does not set the flag.
            t.ungesichert = t.ungesichert || (gezeigt && (!gespeichert || !gleicheNoten(*gespeichert, *alt)));
        }
    }
}

// The cross-subject areas that neu writes over.
void gesamt(Teile& t, const KompetenzBestand& b, int schNummer, const Gesamtwerte& neu,
            const std::optional<Ungesichert>& u)
{
    // An empty fach marks the shown entry as the cross-subject one, whereas faecher asks for a set
    // fach; one entry is therefore never used in both comparisons.
    const bool gezeigt = u && u->nummer == schNummer && u->fach.isEmpty();
    const std::optional<std::array<QString, 4>> gespeichert = b.gesamt(schNummer);
    const std::optional<std::array<QString, 4>> alt = gezeigt ? std::optional(u->komp) : gespeichert;
    if (!alt)
        return;
    for (int a = 0; a < 4; ++a) {
        // Three cases lose nothing: the area gets no new mean, it held nothing, or old and new are
        // the same levels.
        if (!neu.mitWert[a] || !hatWert((*alt)[a]) || gleich((*alt)[a], neu.werte[a]))
            continue;
        t.bereiche << a + 1;
        t.ungesichert = t.ungesichert || (gezeigt && (!gespeichert || !gleich((*gespeichert)[a], (*alt)[a])));
        // The overall level of areas 1 to 3 is the report rating.
        const int vorher = KompetnzDaten::note((*alt)[a]), nachher = KompetnzDaten::note(neu.werte[a]);
        // A rating is named only where one was set before and changes; going from none to some
        // rating is no loss. Area 4 carries no rating and is left out.
        if (a < 3 && vorher > 0 && vorher != nachher)
            t.noten << QStringLiteral("Bereich %1: ").arg(a + 1) +
                           Ersetzfrage::vorherNachher(KompetnzDaten::zeichen(vorher), KompetnzDaten::zeichen(nachher));
    }
}
} // namespace

// Works out what schreibe would replace for these finds, without writing. It must be given the
// same Funde as the later write, or the question and the result part ways.
QStringList ersetzt(const KompetenzBestand& b, int schNummer, const Funde& f, const std::optional<Ungesichert>& u)
{
    if (f.dateien == 0)
        return {};
    Teile t;
    faecher(t, b, schNummer, f.kurse, u);
    gesamt(t, b, schNummer, ausDateien(f.zaehlung), u);
    return t.was();
}

// The counterpart for mittelAusFachdaten. It compares with the rows as b holds them and does not
// refresh b, while the write refreshes before it counts.
QStringList mittelErsetzt(const KompetenzBestand& b, int schNummer, const std::optional<Ungesichert>& u)
{
    if (b.fachZeilen(schNummer).isEmpty())
        return {};
    Teile t;
    gesamt(t, b, schNummer, ausFachdaten(b, schNummer), u);
    return t.was();
}

// Covers the subject rows alone, which is what schreibeKurse writes; the means and the ratings are
// not looked at.
QStringList faecherErsetzt(const KompetenzBestand& b, int schNummer, const QList<KursDatei>& kurse,
                           const std::optional<Ungesichert>& u)
{
    Teile t;
    faecher(t, b, schNummer, kurse, u);
    return t.was();
}

// A negative bis takes the whole run. Otherwise it bounds the positions looked at, not the names
// returned: with bis 2 just the first two pupils are examined, whatever their Art.
QStringList Lauf::namen(Art art, qsizetype bis) const
{
    QStringList r;
    for (qsizetype i = 0; i < schueler.size() && (bis < 0 || i < bis); ++i)
        if (schueler[i].art == art)
            r << schueler[i].auswahl.anzeige;
    return r;
}

// Reads the files of all chosen pupils and sorts each pupil by Art, writing nothing to the
// database. Callers must look at ergebnis before using schueler: after an abort the list holds the
// pupils handled up to then.
Lauf leseAlle(Database& db, const QString& ordner, const QString& praefix, const QList<Auswahl>& auswahl,
              bool mitGemeinsamem)
{
    using Art = Lauf::Art;
    Lauf g;
    // Whose a file is, is asked of every pupil of the class, read once.
    std::optional<QList<SchuelerIdentitaet::Schueler>> klasse;
    // The folders are listed once for the whole run.
    std::optional<Kursordner> kursordner;
    for (const Auswahl& a : auswahl) {
        Lauf::Schueler s{a, Art::OhneDaten, {}};
        // The file is named after the stored names, not the list's short form ("v.Bülow").
        bool gelesen = true;
        // gelesen tells a failed query from a pupil without stored names: the first ends the run,
        // the second leaves namen empty and the pupil OhneDaten.
        const auto namen = MenueListboxPopup::gespeicherteNamen(db, a.nummer, &gelesen);
        Ergebnis klasseGelesen = Ergebnis::Erledigt;
        if (gelesen && !klasse)
            klasseGelesen = SchuelerIdentitaet::klassenSchueler(db, klasse.emplace());
        if (!gelesen || !klasseGelesen.erledigt()) {
            // A pupil whose row could not be read is no pupil without files: the run stops.
            const Ergebnis r = gelesen ? klasseGelesen : Lesefehler::ausDatenbank(db);
            g.ergebnis = Ergebnis::fehler(
                r.grund() +
                QStringLiteral("\n\nBei %1 wurde abgebrochen; es wurden keine Kompetenzen übernommen.").arg(a.anzeige));
            return g;
        }
        const QString datei =
            namen ? globalsModule::SchuelerDateiname(praefix, namen->name, namen->vorname) : QString();
        // Empty for two reasons: no stored names, or names from which SchuelerDateiname makes no
        // file name. The second is Abgelehnt and is reported by uebergangenMelden. Past this point
        // namen is set.
        if (datei.isEmpty()) {
            s.art = namen ? Art::Abgelehnt : Art::OhneDaten;
            g.schueler << s;
            continue;
        }
        // Listed at the first pupil with a file name, so a run in which nobody has one does not
        // touch the folders.
        if (!kursordner) {
            kursordner.emplace(ordner);
            // A folder not listed holds files nobody can tell: nothing is taken.
            if (kursordner->gelesen().fehlgeschlagen()) {
                g.ergebnis = kursordner->gelesen();
                return g;
            }
        }
        s.funde = lies(*kursordner, datei);
        // The tally is left as read, with the votes of the common file still in it. The finds of
        // such a run therefore suit the subject rows in kurse, not the means schreibe forms from
        // the tally.
        if (!mitGemeinsamem) {
            // Only the course folders count: a file in the common folder itself is no course's.
            s.funde.dateien = int(s.funde.kurse.size());
            s.funde.gemeinsamUnlesbar = false;
        }
        // Asked before anything is taken over, because two pupils can lead to the same file name.
        // Unreadable files of a pupil turned away here are not added to g.unlesbar.
        if (!seineDateien(s.funde, datei, praefix, {a.nummer, namen->name, namen->vorname}, *klasse, g.strittig)) {
            s.art = s.funde.keine() ? Art::OhneDaten : Art::Uebergangen;
            g.schueler << s;
            continue;
        }
        // A file that could not be read counts for nothing and is named at the end.
        if (s.funde.gemeinsamUnlesbar)
            g.unlesbar << datei;
        g.unlesbar << s.funde.unlesbar;
        // One readable file is enough for Schreiben, even beside unreadable ones. With none, a run
        // over course folders alone marks the pupil Uebergangen if a course file was unreadable;
        // in the other cases he is OhneDaten.
        if (s.funde.dateien > 0)
            s.art = Art::Schreiben;
        else
            s.art = mitGemeinsamem || s.funde.unlesbar.isEmpty() ? Art::OhneDaten : Art::Uebergangen;
        g.schueler << s;
        // Lets the window repaint and react during a long run. Pending events are handled right
        // here, after the pupil's entry is complete.
        QCoreApplication::processEvents();
    }
    // Set after the last pupil, so it stands for a full pass; an empty selection also ends here,
    // with an empty list.
    g.ergebnis = Ergebnis::Erledigt;
    return g;
}

// Decides by the whole class, not just the chosen pupils, whose the file name is. If it is not
// clearly this pupil's, a message joins strittig, but only when files were found and the same text
// is not there yet, so pupils sharing a file bring one entry.
bool seineDateien(const Funde& f, const QString& dateiname, const QString& praefix,
                  const SchuelerIdentitaet::Schueler& ich, const QList<SchuelerIdentitaet::Schueler>& klasse,
                  QStringList& strittig)
{
    const SchuelerIdentitaet::Namensregel regel = SchuelerIdentitaet::ganzerName(praefix);
    const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(dateiname, klasse, regel);
    if (z.gehoert(ich))
        return true;
    if (const QString m = SchuelerIdentitaet::strittigeDatei(dateiname, z, regel); !f.keine() && !strittig.contains(m))
        strittig << m;
    return false;
}

// Shows up to three messages, for disputed files, unreadable files and refused names; a group
// without entries shows none.
void uebergangenMelden(const Lauf& g)
{
    if (!g.strittig.isEmpty())
        Dialogs::message(QStringLiteral("Diese Kompetenzdateien wurden für keinen Schüler übernommen:"),
                         g.strittig.join(QStringLiteral("\n\n")));
    if (!g.unlesbar.isEmpty())
        Dialogs::message(QStringLiteral("Diese Kompetenzdateien konnten nicht gelesen werden und wurden übergangen:"),
                         g.unlesbar.join(QLatin1Char('\n')));
    if (const QStringList abgelehnt = g.namen(Lauf::Art::Abgelehnt); !abgelehnt.isEmpty())
        Dialogs::message(globalsModule::DateinamenAbgelehnt(abgelehnt));
}

// Tells how far a run got when saving failed at the pupil bei. The wording holds only if pupils
// are saved one by one in their own transactions, as schreibe does: those before stay saved, and
// the failed one is unchanged.
void abbruchMelden(const Ergebnis& r, int fertig, int ausgewaehlt, const QString& bei, const QStringList& ohneDaten)
{
    QString wie = QStringLiteral("Gespeichert sind die Schüler vor %1 (%2 von %3 ausgewählten). Bei %1 wurde "
                                 "abgebrochen, ohne etwas zu ändern; die übrigen Schüler wurden nicht bearbeitet.")
                      .arg(bei)
                      .arg(fertig)
                      .arg(ausgewaehlt);
    if (!ohneDaten.isEmpty())
        wie += QStringLiteral("\nOhne Daten blieben unverändert: ") + ohneDaten.join(QStringLiteral(", "));
    Dialogs::message(r.grund(), wie);
}

namespace {
// Shared by the questions that touch the cross-subject row; a write of subject rows alone leaves
// the ratings as they are and goes without it.
const QString kZeugnisHinweis =
    QStringLiteral("Die Gesamtstufe der Bereiche 1 bis 3 ist zugleich die Zeugnisbewertung („--“ bis „++“ in der "
                   "Kompetenzeingabe für das Zeugnis); wo eine gesetzte sich ändert, ist sie genannt.");
} // namespace

// Passes the losses found by mittelErsetzt to the question and returns its answer; the caller must
// not write on false.
bool mittelwertFragen(const QList<Ersetzfrage::Ersetzt>& ersetzt, const QString& stufe, const QString& fenster)
{
    return Ersetzfrage::erlaubt(
        {fenster, QStringLiteral("die gespeicherten Kompetenzen (Halbjahr %1)").arg(globalsModule::StufeHj(stufe)),
         QStringLiteral("die Mittelwerte aus den gespeicherten Fachdaten"),
         kZeugnisHinweis + QStringLiteral(" Schüler ohne gespeicherte Fachdaten und Bereiche ohne Einschätzungen in "
                                          "den Fächern behalten, was gespeichert ist.")},
        ersetzt);
}

// fach chooses the wording for a write of subject rows alone. It has to match how ersetzt was
// worked out: with faecherErsetzt for true, with the function ersetzt for false.
bool importFragen(const QList<Ersetzfrage::Ersetzt>& ersetzt, const QString& stufe, const QString& fenster, bool fach)
{
    const QString hj = globalsModule::StufeHj(stufe);
    return Ersetzfrage::erlaubt(
        {fenster,
         fach ? QStringLiteral("die gespeicherten Kompetenzen in den Fächern (Halbjahr %1)").arg(hj)
              : QStringLiteral("die gespeicherten Kompetenzen (Halbjahr %1)").arg(hj),
         QStringLiteral("die aus den Kompetenzdateien der Kurse"),
         fach ? QStringLiteral("Fächer ohne Kompetenzdatei behalten, was gespeichert ist.")
              : kZeugnisHinweis + QStringLiteral(" Schüler ohne Kompetenzdateien und Bereiche, für die keine Datei "
                                                 "eine Einschätzung hat, behalten, was gespeichert ist.")},
        ersetzt);
}

QString ordnerWaehlen()
{
    // A reference to the global, so the assignment below is what keeps the folder for the next
    // choice.
    QString& zuletzt = globalsModule::KursOrdner;
    // The dialog starts in the folder chosen last, or in OrdnKlasse as long as there is none.
    const QString ordner =
        Dialogs::service().chooseFolder(QStringLiteral("Verzeichnis mit den Kompetenzordnern der Kurse wählen"),
                                        zuletzt.isEmpty() ? globalsModule::OrdnKlasse : zuletzt);
    // An empty answer leaves the remembered folder alone but is still returned, so callers have to
    // test for it.
    if (!ordner.isEmpty())
        zuletzt = ordner;
    return ordner;
}

// Closing message of a run: the count alone when everyone had data, else also the names of those
// without files, one per line.
void ergebnisMelden(int mitDaten, int ausgewaehlt, const QStringList& ohneDaten)
{
    const QString text = QStringLiteral("Für %1 von %2 ausgewählten Schülern wurden Kompetenzen gespeichert.")
                             .arg(mitDaten)
                             .arg(ausgewaehlt);
    if (ohneDaten.isEmpty()) {
        Dialogs::message(text);
        return;
    }
    Dialogs::message(text, QStringLiteral("Für diese Schüler wurden keine Kompetenzdateien der Kurse gefunden; ihre "
                                          "gespeicherten Einschätzungen bleiben unverändert:\n") +
                               ohneDaten.join(QLatin1Char('\n')));
}
} // namespace KompetenzImport
