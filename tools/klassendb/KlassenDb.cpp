/*
 * Builds a class database filled with invented school data, and checks whether a given file is
 * such a database. schreibe() tests the options, creates the tables and rows in one transaction in
 * a file beside the target, and renames it over the target only when that has worked. The rows
 * come from fixed tables and from simple arithmetic on pupil number and position, so the same
 * options give the same content; only a year group that isn't given depends on today's date.
 * Schreiber remembers the first failed statement and skips the rest, which is why fuelle() can
 * insert row after row without looking at each result.
 */
#include "KlassenDb.h"

#include "shared/ClassDatabase.h"
#include "shared/Clock.h"
#include "shared/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <filesystem>

namespace KlassenDb {
namespace {

// ---- Schema. Types as the other program declares them: Integer for numbers,
// VarChar for text and codes (so "071" keeps its zero), Date for birthdays.

const char* const schemaGemeinsam = R"(
CREATE TABLE Klassen(KlasseID Integer, KlasseKurz VarChar, KlasseLang VarChar, Tutor1 VarChar, Tutor2 VarChar,
                     tutor3 VarChar, Jahrgang VarChar);
CREATE TABLE Schueler(SchNummer Integer, Name VarChar, Vorname VarChar, Geschl VarChar, Klasse VarChar,
                      Jahrgang VarChar, Status VarChar, Gebtag Date, email VarChar, Gebort VarChar, Nation VarChar,
                      Telefon VarChar, Whl VarChar, Prognose VarChar, Notiz VarChar);
CREATE TABLE Lehrer(LehrerKuerzel VarChar, LehrerAnrede VarChar, LehrerTitel VarChar, LehrerName VarChar);
CREATE TABLE Faecher(FachNummer Integer, FachKuerzel VarChar, FachName VarChar, FachZusatz VarChar,
                     Fachkennung VarChar);
CREATE TABLE Kurse(Jahrgang VarChar, stufe VarChar, FachKuerzel VarChar, LehrerKuerzel VarChar);
CREATE TABLE KurseSch(SchNummer Integer);
CREATE TABLE NiveauSch(SchNummer Integer);
CREATE TABLE Fremdsprachen(SchNummer Integer);
CREATE TABLE Kompetenzen(SchNummer Integer, Stufe VarChar, KompArt VarChar, Komp1 VarChar, Komp2 VarChar,
                         Komp3 VarChar, Komp4 VarChar, Zusatz VarChar);
CREATE TABLE FehlzSch(SchNummer Integer, Stufe VarChar, Tage Integer, Tageu Integer, Stunden Integer,
                      StundenU Integer, Versp Integer);
)";

// The tables and columns the program adds to an older file; written here as
// the program writes them.
const char* const schemaNeu = R"(
CREATE TABLE Schule(Schule VarChar, SchulForm VarChar, SchuleKurz VarChar, SchuleLtng1 VarChar,
                    SchuleLtngGeschl1 VarChar, SchuleLtng2 VarChar, SchuleLtngGeschl2 VarChar, Ident VarChar);
CREATE TABLE Jahrgaenge(JahrgSchulform VarChar, Ident VarChar);
CREATE TABLE ZBemerkung(SchNummer Integer, Stufe VarChar, BemNeig VarChar, BemNoten VarChar, BemEntw VarChar);
CREATE TABLE KompetenzenFach(SchNummer Integer, Stufe VarChar, Fach VarChar, KompArt VarChar, Komp1 VarChar,  Komp2 VarChar, Komp3 VarChar, Komp4 VarChar);
)";

// Takes the place of schemaNeu when the old format is asked for. The tables ZBemerkung and
// KompetenzenFach and both Ident columns don't exist then, so fuelle() must ask o.alt before it
// writes to any of them.
const char* const schemaAlt = R"(
CREATE TABLE Schule(Schule VarChar, SchulForm VarChar, SchuleKurz VarChar, SchuleLtng1 VarChar,
                    SchuleLtngGeschl1 VarChar, SchuleLtng2 VarChar, SchuleLtngGeschl2 VarChar);
CREATE TABLE Jahrgaenge(JahrgSchulform VarChar);
)";

// ---- Rows

const QList<Schueler> schuelerTabelle = {
    // SchNummer, Name, Vorname, Geschl, Status, Gebtag, archiviert
    {1, "Albers", "Jonas", "M", "", "2013-03-14", false},
    {2, "Becker", "Lea", "W", "", "2013-07-02", false},
    {3, "Brandt", "Tim", "M", "", "2012-11-23", false},
    {4, "D'Angelo", "Marco", "M", "", "2013-01-30", false},
    {5, "Demir", "Elif", "W", "", "2013-05-17", false},
    {6, "Fischer", "Anna Lena", "W", "", "2013-02-08", false},
    {7, "Groß", "Paul", "M", "", "2012-12-19", false},
    {8, "von der Heide", "Anna-Lena", "W", "", "2013-04-11", false},
    {9, "Hoffmann", "Luca", "M", "I", "2012-09-05", false},
    {10, "Kaya", "Emre", "M", "", "2013-06-26", false},
    {11, "Krämer", "Jörg", "M", "", "2013-08-03", false},
    {12, "Lange", "Mia", "W", "", "2013-03-29", false},
    // 13 left the school: the numbers have a gap.
    {14, "Müller", "Lena", "W", "", "2013-01-12", false},
    {15, "Müller", "Felix", "M", "", "2012-10-07", false},
    {16, "Neumann", "Finn", "M", "", "", false},
    {17, "Özdemir", "Zeynep", "W", "", "2013-02-21", false},
    {18, "Peters", "Ben", "M", "", "2013-07-15", false},
    {19, "Richter", "Clara", "w", "", "2013-05-04", false},
    {20, "Schäfer", "Noah", "M", "", "2012-12-01", false},
    {21, "Schulz", "Emma", "W", "", "2013-04-27", false},
    {22, "Ückert", "Ole", "M", "", "2013-06-09", false},
    {23, "Vogel", "Leon", "M", "", "2013-01-22", false},
    {24, "von Bülow", "Charlotte", "W", "", "2013-03-03", false},
    {25, "Vonderau", "Max", "M", "", "2012-11-11", false},
    {26, "Wagner", "Hannah", "W", "", "2013-08-18", false},
    {27, "Weiß", "Jan", "M", "", "2013-02-14", false},
    {28, "Zimmermann", "Marie", "W", "", "2013-05-30", false},
    {29, "Yilmaz", "Deniz", "M", "", "2013-07-07", false},
    {30, "Engel", "Moritz", "M", "", "2012-08-28", true},
};
// The pupil who joined the class in the newer database.
const Schueler neuerSchueler = {31, "Nowak", "Emilia", "W", "", "2013-04-02", false};

// Joined to a pupil by schNummer in fuelle(). A number without a pupil is passed over, and if a
// number stood here twice the later row would win.
struct Notiz {
    int schNummer;
    const char* gebort;
    const char* nation;
    const char* telefon;
    const char* notiz;
};
// Further pupil data the program only copies; the other pupils get "".
const Notiz notizen[] = {
    {1, "Bremen", "deutsch", "0421 335577", ""},
    {4, "Neapel", "italienisch", "0421 448812", "Mutter: \"bitte nur nachmittags anrufen\""},
    {10, "Bremen", "türkisch", "", ""},
    {17, "Ankara", "türkisch", "0421 902211", "Spricht Türkisch und Deutsch."},
    {24, "Hamburg", "deutsch", "", "Schulweg: 'Radfahrausweis' fehlt"},
};

struct Lehrer {
    const char* kuerzel;
    const char* anrede;
    const char* titel; // carries its own trailing blank
    const char* name;
};
// The codes are repeated in kurseTabelle and as tutors in fuelle(). The schema declares no keys
// between the tables, so a code changed only here would go unnoticed by the database.
const Lehrer lehrerTabelle[] = {
    {"KES", "Frau", "Dr. ", "Keßler"}, {"HUB", "Herr", "", "Huber"},  {"MAR", "Frau", "", "Martens"},
    {"OEZ", "Herr", "", "Öztürk"},     {"SAN", "Frau", "", "Sander"}, {"WEB", "Herr", "", "Weber"},
};

struct Fach {
    const char* kuerzel;
    const char* name;
    const char* kennung; // "1" = foreign language
};
// The position gives the FachNummer, from 1 for "Deu" to 13 for "Rel". A subject put in the middle
// renumbers those after it, so add new ones at the end.
const Fach faecherTabelle[] = {
    {"Deu", "Deutsch", ""},   {"Eng", "Englisch", "1"}, {"Mat", "Mathematik", ""}, {"Fra", "Französisch", "1"},
    {"Spa", "Spanisch", "1"}, {"Bio", "Biologie", ""},  {"Phy", "Physik", ""},     {"Ges", "Geschichte", ""},
    {"Geo", "Erdkunde", ""},  {"Kun", "Kunst", ""},     {"Mus", "Musik", ""},      {"Spo", "Sport", ""},
    {"Rel", "Religion", ""},
};

// hj is the half-year, 1 or 2, which stufe() turns into a stage code together with the grade.
struct Kurs {
    int hj;
    const char* fach;
    const char* lehrer;
};
// The half-years differ on purpose of the data: mathematics changes from "HUB" to "WEB", and
// French gives way to Spanish with another teacher.
const Kurs kurseTabelle[] = {
    {1, "Deu", "KES"}, {1, "Eng", "MAR"}, {1, "Mat", "HUB"}, {1, "Fra", "SAN"},
    {2, "Deu", "KES"}, {2, "Eng", "MAR"}, {2, "Mat", "WEB"}, {2, "Spa", "OEZ"},
};

// Remark sections; "%1" is the pupil's first name.
const char* const bemNeig[] = {
    "Teilnahme an der AG „Schülerzeitung“.\nNeigungskurs: Französisch für Anfänger.",
    "Neigungskurs 'Theater & Bühne'.",
    "Teilnahme am Wahlpflichtkurs Naturwissenschaften.\nStreitschlichter der Klasse.",
    "Mitglied im Schulchor.",
};
// Stored as they stand: unlike bemEntw these texts get no first name, so a "%1" in them would show
// up in the remark.
const char* const bemNoten[] = {
    "Die Leistungen in Mathematik haben sich deutlich verbessert.\nIn Englisch sind weitere Übungen nötig.",
    "Die Note in Deutsch beruht überwiegend auf mündlichen Beiträgen.",
    "Im Fach Sport wegen einer Verletzung nicht beurteilt.",
};
// Each text needs at least one "%1", since fuelle() calls arg() on it and Qt warns when there is
// nothing to replace. One arg() call fills each place where "%1" occurs.
const char* const bemEntw[] = {
    "%1 arbeitet im Unterricht aufmerksam mit und äußert sich häufig.\nDie Hausaufgaben sind meist "
    "vollständig.\nIm Umgang mit den Mitschülern ist %1 hilfsbereit.",
    "%1 fällt es noch schwer, sich über längere Zeit zu konzentrieren.\nIn Gruppenarbeiten übernimmt %1 gern "
    "Verantwortung.",
    "%1 hat sich im Halbjahr gut entwickelt und größere Selbstständigkeit gewonnen.",
};
const char* const zusatzTexte[] = {
    "Arbeitet konzentriert.\nBraucht Hilfe bei Textaufgaben.",
    "Hat im Praktikum „sehr zuverlässig“ gearbeitet.",
};

// ---- Writing

QString u(const char* s)
{
    // The literals hold umlauts and typographic quotes as UTF-8, so they have to be decoded as
    // such and not as Latin-1.
    return QString::fromUtf8(s);
}

// Competences per area in the demo grids ("KompetenzenFueb.txt", "Kompetenzen7.txt"):
// levels stand only where the grid has a competence.
constexpr int kFuebZeilen[4] = {6, 6, 6, 4};
// The index is the area, 0 to 3 for Komp1 to Komp4. A count above 8 would have no effect, because
// kompString() has only eight places for levels.
constexpr int kRasterZeilen[4] = {4, 5, 4, 3};

// Nine levels '0'..'5' that vary with pupil, stage and area: the first
// `zeilen` are levels, the rest '0'. The ninth is the area's level 1..5 (in
// "Fueb" rows the report rating), or '0' when asked.
QString kompString(int nr, int salt, bool stufe9, int zeilen = 8)
{
    // The result has nine characters whatever the arguments. For nr = 1, salt = 1 and zeilen = 6
    // the levels are 8 % 6 = 2, then 3, 4, 5, 0, 1, followed by "00" and the ninth character 1 + 2
    // % 5 = 3: "234501003". Both nr and salt must not be negative, or the remainder could fall
    // below '0'.
    QString s;
    for (int i = 0; i < 8; ++i)
        s += i < zeilen ? QChar(u'0' + (nr * 3 + salt * 5 + i * 7) % 6) : QChar(u'0');
    s += stufe9 ? QChar(u'1' + (nr + salt) % 5) : QChar(u'0');
    return s;
}

// Carries the state of a whole run of inserts. It keeps only a reference, so the database has to
// outlive it, and it neither begins nor ends a transaction; schreibe() does that around it.
class Schreiber {
public:
    Schreiber(Database& db) : db_(db) {}

    // The values are bound in the order of the columns, so both lists need the same length and
    // order; two columns give "VALUES (?, ?)". Table and column names go into the statement as
    // plain text and must therefore come from the code, not from input.
    bool insert(const char* table, const QStringList& columns, const SqlParams& values)
    {
        if (!ok_)
            return false;
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // After a failure no further statement is sent through this object, so the error text
        // schreibe() fetches later still belongs to the statement that failed first.
        if (!db_.exec(sql, values))
            ok_ = false;
        return ok_;
    }
    // Shares the flag with insert(): a table that can't be created also stops the rows that were
    // to go into it.
    bool script(const char* sql)
    {
        if (ok_ && !db_.execScript(QString::fromUtf8(sql)))
            ok_ = false;
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    Database& db_;
    bool ok_ = true;
};

// Splits at a comma followed by one blank, exactly. A list that runs over two source lines has to
// keep that blank at the end of the first part, or two names stick together.
QStringList spalten(const char* list)
{
    return QString::fromLatin1(list).split(QStringLiteral(", "));
}

// Expects the tables to exist and the options to have passed the checks in schreibe(). Which pupil
// gets which rows depends on the position in p, not on the pupil number, so reordering
// schuelerTabelle moves the special cases to other pupils. The return value tells whether each
// insert worked.
bool fuelle(Schreiber& w, const KlassenDbOptions& o)
{
    const QString jhrg = jahrgang(o);
    const int g = o.jahrgangsstufe;
    // For grade 6 these are "061" and "062", and the previous half-year is "052". An empty vorher
    // makes the blocks below leave out that half-year.
    const QString a1 = stufe(g, 1);
    const QString a2 = stufe(g, 2);
    const QString vorher = g > 5 ? stufe(g - 1, 2) : QString(); // grade 5 has no previous half-year
    const QVariant null;

    // School and year group
    {
        SqlParams schule = {u("Gesamtschule am Lindenpark"),
                            u("Gesamtschule"),
                            u("GS Lindenpark"),
                            u("Frau Dr. Brüggemann"),
                            u("W"),
                            u("Herr Wendt"),
                            u("M")};
        QStringList c = spalten("Schule, SchulForm, SchuleKurz, SchuleLtng1, SchuleLtngGeschl1, SchuleLtng2, "
                                "SchuleLtngGeschl2");
        // Column and value are added together, so that the two lists stay equally long.
        if (!o.alt) {
            c << QStringLiteral("Ident");
            schule << (o.passwort.isEmpty() ? QString(QLatin1String("")) : ClassDatabase::passwordDigest(o.passwort));
        }
        w.insert("Schule", c, schule);
        if (o.alt)
            w.insert("Jahrgaenge", spalten("JahrgSchulform"), {u("Gesamtschule")});
        else
            w.insert("Jahrgaenge", spalten("JahrgSchulform, Ident"), {u("Gesamtschule"), u("")});
    }

    // Classes: the first row is the class; a parallel class without pupils.
    const QString g1 = QString::number(g);
    // The second class must not bear the name of the first: "6a" gets "6b" beside it, but "6b"
    // gets "6c".
    const QString parallel = g1 + (o.klasse == g1 + QLatin1Char('b') ? QLatin1Char('c') : QLatin1Char('b'));
    const QStringList kc = spalten("KlasseID, KlasseKurz, KlasseLang, Tutor1, Tutor2, tutor3, Jahrgang");
    w.insert("Klassen", kc, {1, o.klasse, QStringLiteral("Klasse ") + o.klasse, u("KES"), u("HUB"), u(""), jhrg});
    w.insert("Klassen", kc, {2, parallel, QStringLiteral("Klasse ") + parallel, u("MAR"), u(""), u(""), jhrg});

    // Pupils
    const QStringList sc = spalten("SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang, Status, Gebtag, email, "
                                   "Gebort, Nation, Telefon, Whl, Prognose, Notiz");
    // A copy, because the update adds a pupil. The shared table stays as it is, and schueler() and
    // klassenSchueler() don't know the newcomer.
    QList<Schueler> alle = schuelerTabelle;
    if (o.update)
        alle << neuerSchueler;
    for (const Schueler& s : alle) {
        // Empty unless a row of notizen has the pupil's number. These lie inside the loop so that
        // nothing carries over from one pupil to the next.
        QString gebort, nation, telefon, notiz;
        for (const Notiz& n : notizen)
            if (n.schNummer == s.schNummer) {
                gebort = u(n.gebort);
                nation = u(n.nation);
                telefon = u(n.telefon);
                notiz = u(n.notiz);
            }
        // Status stays NULL where the other program leaves it unset.
        const QVariant status = *s.status ? QVariant(u(s.status)) : null;
        // The archived pupil keeps the class but gets "(A)" behind the year group, so a year group
        // of 2023 becomes "2023(A)". The fifteen values follow the order of sc.
        w.insert("Schueler", sc,
                 {s.schNummer, u(s.name), u(s.vorname), u(s.geschl), o.klasse,
                  s.archiviert ? jhrg + QStringLiteral("(A)") : jhrg, status, u(s.gebtag), u(""), gebort, nation,
                  telefon, u(""), u(""), notiz});
    }

    for (const Lehrer& l : lehrerTabelle)
        w.insert("Lehrer", spalten("LehrerKuerzel, LehrerAnrede, LehrerTitel, LehrerName"),
                 {u(l.kuerzel), u(l.anrede), u(l.titel), u(l.name)});

    // Counted up before use, so the first subject gets 1.
    int fachNummer = 0;
    for (const Fach& f : faecherTabelle)
        w.insert("Faecher", spalten("FachNummer, FachKuerzel, FachName, FachZusatz, Fachkennung"),
                 {++fachNummer, u(f.kuerzel), u(f.name), u(""), u(f.kennung)});

    for (const Kurs& k : kurseTabelle)
        w.insert("Kurse", spalten("Jahrgang, stufe, FachKuerzel, LehrerKuerzel"),
                 {jhrg, stufe(g, k.hj), u(k.fach), u(k.lehrer)});

    // The 28 pupils of the table who are not archived, in table order, and the newcomer last.
    // Because number 13 is missing, the index is not simply the number less one: p[12] is pupil
    // 14.
    QList<int> p = klassenSchueler();
    if (o.update)
        p << neuerSchueler.schNummer;
    // Searches the local list and not the shared table, because only the local one holds the
    // newcomer.
    auto vorname = [&alle](int nr) {
        for (const Schueler& s : alle)
            if (s.schNummer == nr)
                return u(s.vorname);
        return QString();
    };

    // These are positions in p. With the present table they mean pupils 1, 2, 3, 6 and 9, so the
    // course table covers only part of the class.
    for (int i : {0, 1, 2, 5, 8})
        w.insert("KurseSch", spalten("SchNummer"), {p[i]});
    for (int i : {0, 3, 7})
        w.insert("NiveauSch", spalten("SchNummer"), {p[i]});
    for (int i : {1, 2, 4, 6})
        w.insert("Fremdsprachen", spalten("SchNummer"), {p[i]});

    // Remarks: every second pupil in the first half-year, every third in the
    // second, a few in the previous one; one row with three empty sections.
    if (!o.alt) {
        const QStringList bc = spalten("SchNummer, Stufe, BemNeig, BemNoten, BemEntw");
        auto bemerkung = [&](int nr, const QString& st, int k) {
            // In the updated database each remark moves on by one text, so the same pupil and
            // stage carry other wording than before.
            k += o.update ? 1 : 0;
            // Each of the three lists wraps at its own length, 4, 3 and 3. For k = 5 the texts are
            // bemNeig[1], bemNoten[2] and bemEntw[2], so a combination returns only after twelve
            // steps.
            w.insert("ZBemerkung", bc,
                     {nr, st, u(bemNeig[k % std::size(bemNeig)]), u(bemNoten[k % std::size(bemNoten)]),
                      u(bemEntw[k % std::size(bemEntw)]).arg(vorname(nr))});
        };
        for (int i = 0; i < p.size(); ++i) {
            if (i % 2 == 0)
                bemerkung(p[i], a1, i / 2);
            if (i % 3 == 0)
                bemerkung(p[i], a2, i / 3 + 1);
            // Positions 0, 2, 4 and 6, which makes four pupils with a remark from the previous
            // grade.
            if (!vorher.isEmpty() && i % 2 == 0 && i < 8)
                bemerkung(p[i], vorher, i + 2);
        }
        // Position 1 is odd and gets no remark for a1 in the loop, so this empty row is the only
        // one for that pupil and stage.
        w.insert("ZBemerkung", bc, {p[1], a1, u(""), u(""), u("")});
    }

    // Cross-subject competences ("Fueb"), the grade's grid ("zen<grade>").
    const QStringList kmc = spalten("SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, Komp4, Zusatz");
    const QString fueb = QStringLiteral("Fueb");
    const QString raster = QStringLiteral("zen") + g1;
    // The four areas use salt to salt + 3 and so differ from each other. A missing kind becomes an
    // empty string, which isn't "Fueb", and takes the row counts of the grade's grid.
    auto kompetenz = [&](int nr, const QString& st, const QVariant& art, int salt, const QString& zusatz) {
        const int* z = art.toString() == fueb ? kFuebZeilen : kRasterZeilen;
        w.insert("Kompetenzen", kmc,
                 {nr, st, art, kompString(nr, salt, true, z[0]), kompString(nr, salt + 1, true, z[1]),
                  kompString(nr, salt + 2, true, z[2]), kompString(nr, salt + 3, true, z[3]), zusatz});
    };
    for (int i = 0; i < p.size(); ++i) {
        // Each fifth pupil gets an additional text, and the two texts take turns: position 0 the
        // first, 5 the second, 10 the first again.
        const QString zusatz = i % 5 == 0 ? u(zusatzTexte[(i / 5) % std::size(zusatzTexte)]) : u("");
        // The last three pupils stay without a row at this stage. The old format needs that: its
        // repair rows further down go to exactly these three.
        if (i < p.size() - 3)
            kompetenz(p[i], a1, fueb, 1, zusatz);
        if (i < 20)
            kompetenz(p[i], a2, fueb, 2, zusatz);
        if (!vorher.isEmpty() && i % 2 == 0)
            kompetenz(p[i], vorher, fueb, 0, u(""));
        if (i < 4)
            kompetenz(p[i], a1, raster, 3, u(""));
    }

    // Per-subject competences: the window writes '0' as the ninth character.
    if (!o.alt) {
        const QStringList fc = spalten("SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, Komp4");
        int salt = 0;
        for (const char* fach : {"Deu", "Eng", "Mat"}) {
            ++salt;
            for (int i = 0; i < 8; ++i) {
                const QString st[] = {a1, a2};
                // The first five pupils have both half-years, the next three only the first. That
                // makes 13 rows for each of the three subjects.
                for (int h = 0; h < (i < 5 ? 2 : 1); ++h)
                    w.insert("KompetenzenFach", fc,
                             {p[i], st[h], u(fach), fueb, kompString(p[i], salt + h, false, kFuebZeilen[0]),
                              kompString(p[i], salt + h + 1, false, kFuebZeilen[1]),
                              kompString(p[i], salt + h + 2, false, kFuebZeilen[2]),
                              kompString(p[i], salt + h + 3, false, kFuebZeilen[3])});
            }
        }
    }

    // Absences: most pupils in both half-years, one row all zeros, Versp on some.
    const QStringList ac = spalten("SchNummer, Stufe, Tage, Tageu, Stunden, StundenU, Versp");
    // For pupil 2 with salt 0 this gives 6 days, 1 of them in Tageu since 6 is above 4, and 10
    // hours with 10 % 3 = 1 in StundenU. The second number therefore can't exceed the first. An
    // update shifts the salt by 2, which changes the days and hours outside the zero row.
    auto fehlzeit = [&](int nr, const QString& st, int salt, int i) {
        salt += o.update ? 2 : 0;
        const int tage = (nr * 3 + salt) % 9;
        const int stunden = (nr * 5 + salt) % 13;
        // NULL and a number both occur here: position 1 gets 2, position 5 gets 3, while position
        // 0 gets none. The row of zeros below writes a real 0 instead.
        const QVariant versp = i % 4 == 1 ? QVariant(i % 3 + 1) : null;
        if (i == 3 && st == a1)
            w.insert("FehlzSch", ac, {nr, st, 0, 0, 0, 0, 0});
        else
            w.insert("FehlzSch", ac, {nr, st, tage, tage > 4 ? 1 : 0, stunden, stunden % 3, versp});
    };
    for (int i = 0; i < p.size(); ++i) {
        // Leaves out the last two pupils, who receive the absence rows without a stage code in the
        // old format.
        if (i < p.size() - 2)
            fehlzeit(p[i], a1, 0, i);
        if (i < 24)
            fehlzeit(p[i], a2, 1, i);
    }

    // The year group's further pupils with four half-years of everything.
    if (o.schuelerzahl > int(alle.size())) {
        const QString halbjahre[] = {stufe(std::max(g - 1, 5), 1), stufe(std::max(g - 1, 5), 2), a1, a2};
        const QStringList fc = spalten("SchNummer, Stufe, Fach, KompArt, Komp1, Komp2, Komp3, Komp4");
        // schuelerzahl counts the rows in Schueler, the archived pupil included. The table has 29,
        // so 200 adds 171 further pupils with the numbers 100 to 270. They start at 100 to stay
        // clear of the fixed numbers, which end at 31.
        for (int k = 0; k < o.schuelerzahl - int(alle.size()); ++k) {
            const int nr = 100 + k;
            const QString vorname = QStringLiteral("Kim%1").arg(k);
            w.insert("Schueler", sc,
                     {nr, QStringLiteral("Muster%1").arg(k), vorname, k % 2 ? u("W") : u("M"), o.klasse, jhrg, null,
                      u("2013-04-01"), u(""), u(""), u(""), u(""), u(""), u(""), u("")});
            for (int h = 0; h < 4; ++h) {
                const QString& st = halbjahre[h];
                // The pieces are joined before arg() is called, so a single call puts the name
                // into each of them. With three texts in the list the fourth piece repeats the
                // first, which gives a long remark of several lines.
                if (!o.alt)
                    w.insert("ZBemerkung", spalten("SchNummer, Stufe, BemNeig, BemNoten, BemEntw"),
                             {nr, st, u(bemNeig[(k + h) % std::size(bemNeig)]),
                              u(bemNoten[(k + h) % std::size(bemNoten)]),
                              (u(bemEntw[(k + h) % std::size(bemEntw)]) + u("\n") +
                               u(bemEntw[(k + h + 1) % std::size(bemEntw)]) + u("\n") +
                               u(bemEntw[(k + h + 2) % std::size(bemEntw)]) + u("\n") +
                               u(bemEntw[(k + h) % std::size(bemEntw)]))
                                  .arg(vorname)});
                kompetenz(nr, st, fueb, h, u(zusatzTexte[(k + h) % std::size(zusatzTexte)]));
                kompetenz(nr, st, raster, h + 1, u(""));
                // One row for each of the 13 subjects and each of the four half-years, so 52 per
                // pupil. This part grows fastest when schuelerzahl is raised.
                if (!o.alt)
                    for (const Fach& f : faecherTabelle)
                        w.insert("KompetenzenFach", fc,
                                 {nr, st, u(f.kuerzel), fueb, kompString(nr, h, false, kFuebZeilen[0]),
                                  kompString(nr, h + 1, false, kFuebZeilen[1]),
                                  kompString(nr, h + 2, false, kFuebZeilen[2]),
                                  kompString(nr, h + 3, false, kFuebZeilen[3])});
                w.insert("FehlzSch", ac, {nr, st, (nr + h) % 9, 0, (nr * 5 + h) % 13, 0, null});
            }
        }
    }

    // The repair cases of an older file: rows without a stage code and a
    // competence row without a grid kind, for pupils that have no row at the
    // current stage, so the repair makes no duplicate.
    if (o.alt) {
        // With the present table these are pupils 27, 28 and 29. Moving the limits p.size() - 3
        // and p.size() - 2 above means moving these positions as well.
        const int n = p.size();
        kompetenz(p[n - 3], u(""), fueb, 4, u(""));
        kompetenz(p[n - 2], u("0"), fueb, 5, u(""));
        // The kind is NULL here while the stage is valid, the reverse of the two rows before. The
        // levels follow the grid's row counts, because kompetenz() doesn't see "Fueb".
        kompetenz(p[n - 1], a1, null, 6, u(""));
        fehlzeit(p[n - 2], u(""), 2, 0);
        fehlzeit(p[n - 1], u("0"), 3, 0);
    }
    return w.ok();
}

Ergebnis fehler(const QString& text)
{
    return Ergebnis::fehler(text);
}

} // namespace

// Two digits for the grade and one for the half-year: 7 and 1 give "071", 10 and 2 give "102".
// Thanks to the leading zero, sorting the codes as text puts them in order of time.
QString stufe(int jahrgangsstufe, int hj)
{
    return QStringLiteral("%1%2").arg(jahrgangsstufe, 2, 10, QLatin1Char('0')).arg(hj);
}

// The year in which the class began grade 5, unless the options name a year group themselves.
QString jahrgang(const KlassenDbOptions& o)
{
    if (!o.jahrgang.isEmpty())
        return o.jahrgang;
    const QDate heute = Clock::today();
    // The school year starts in August and bears the year of its start. In March 2025 that is
    // 2024, so a grade 7 gets 2024 - 2 = 2022; from August 2025 on it would be 2023.
    const int schuljahr = heute.month() >= 8 ? heute.year() : heute.year() - 1;
    return QString::number(schuljahr - (o.jahrgangsstufe - 5));
}

// Refers to the table itself, with the archived pupil but without the one an update adds. The
// table is set up when the program starts, so don't call this while another source file's global
// objects are being initialised.
const QList<Schueler>& schueler()
{
    return schuelerTabelle;
}

// Keeps the order of the table, on which fuelle() relies for its positions. The pupil added by an
// update is not part of it; fuelle() appends that number itself.
QList<int> klassenSchueler()
{
    QList<int> n;
    for (const Schueler& s : schuelerTabelle)
        if (!s.archiviert)
            n << s.schNummer;
    return n;
}

// Opens the file for reading only, so checking doesn't change it. The test is whether the table
// Schueler exists; its columns and rows and the other tables are not looked at.
Ergebnis pruefe(const QString& path)
{
    Database db;
    if (db.open(path, ClassDatabase::key(), Database::Zugriff::NurLesen) != Database::OpenResult::Ok)
        return fehler(db.lastError());
    if (!db.tableExists(QStringLiteral("Schueler")))
        return fehler(QStringLiteral("Die Datei ist keine Klassendatenbank (ihr fehlt die Tabelle Schueler)."));
    return Ergebnis::Erledigt;
}

// The options are checked before any file is touched, so a wrong one can't leave anything behind.
// After that there are three outcomes: the target is replaced, the target is as before and the new
// file removed, or the rename failed and both files remain.
Ergebnis schreibe(const QString& path, const KlassenDbOptions& o)
{
    if (path.isEmpty())
        return fehler(QStringLiteral("Es ist keine Datei angegeben."));
    // The blanks are cut only for this test; the name is stored as given.
    if (o.klasse.trimmed().isEmpty())
        return fehler(QStringLiteral("Es ist keine Klasse angegeben."));
    // stufe() and the previous half-year are laid out for these grades: 5 has nothing before it,
    // and 10 is the last that occurs.
    if (o.jahrgangsstufe < 5 || o.jahrgangsstufe > 10)
        return fehler(QStringLiteral("Die Klassenstufe muss zwischen 5 und 10 liegen."));
    // The year group becomes part of folder names.
    const QString jhrg = jahrgang(o);
    if (jhrg.contains(QLatin1Char('/')) || jhrg.contains(QLatin1Char('\'')) || jhrg.contains(QLatin1Char('"')))
        return fehler(QStringLiteral("Der Jahrgang darf weder „/“ noch Anführungszeichen enthalten."));
    // The old Schule table has no Ident column, so there would be no place for the password's
    // digest.
    if (o.alt && !o.passwort.isEmpty())
        return fehler(QStringLiteral("Eine Datenbank im alten Format hat kein Klassenkennwort."));

    // Written beside the target and moved over it at the end, so a failure
    // leaves an existing file untouched.
    const QString ziel = QFileInfo(path).absoluteFilePath();
    // In the same folder as the target, so the rename at the end stays within one file system and
    // needn't copy.
    const QString neu = ziel + QStringLiteral(".neu");
    // A file left by an earlier run would already contain the tables, and creating them again
    // would fail.
    QFile::remove(neu);
    {
        // Creating the file with Qt first gives a clear reason when the folder is missing or can't
        // be written. The block closes it again before the database opens it.
        QFile f(neu);
        if (!f.open(QIODevice::WriteOnly))
            return fehler(QStringLiteral("Die Datei „%1“ kann nicht angelegt werden: %2")
                              .arg(QDir::toNativeSeparators(ziel), f.errorString()));
    }

    bool ok = false;
    QString grund;
    {
        // The block ends the life of db before the file is removed or renamed below.
        Database db;
        if (db.openWithKey(neu, o.plain ? QByteArray() : ClassDatabase::key()) == Database::OpenResult::Ok) {
            Schreiber w(db);
            // Each step runs only if the one before it worked, so the commit is reached only with
            // the tables and rows complete. The single transaction also spares the database a
            // separate commit for each of the many inserts.
            ok = db.exec(QStringLiteral("begin transaction")) && w.script(schemaGemeinsam) &&
                 w.script(o.alt ? schemaAlt : schemaNeu) && fuelle(w, o) && db.exec(QStringLiteral("commit"));
        }
        if (!ok) {
            // Fetched before the rollback, which is a statement of its own and could replace the
            // message.
            grund = db.lastError();
            db.exec(QStringLiteral("rollback"));
        }
    }
    if (!ok) {
        QFile::remove(neu);
        return fehler(QStringLiteral("Datenbankfehler: ") + grund);
    }
    // One step: the new file takes the old one's place, or nothing changes.
    std::error_code ec;
    // QFile::rename refuses to overwrite an existing file, so the standard library's function is
    // used here. With ec it reports a failure instead of throwing. The finished database is then
    // kept and named in the message, unlike after a database error, where the half-written file is
    // deleted.
    std::filesystem::rename(QFile::encodeName(neu).toStdString(), QFile::encodeName(ziel).toStdString(), ec);
    if (ec)
        return fehler(QStringLiteral("Die Datei „%1“ kann nicht ersetzt werden (%2). Die neue Datenbank liegt "
                                     "unter „%3“.")
                          .arg(QDir::toNativeSeparators(ziel), QString::fromLocal8Bit(ec.message()),
                               QDir::toNativeSeparators(neu)));
    return Ergebnis::Erledigt;
}
} // namespace KlassenDb
