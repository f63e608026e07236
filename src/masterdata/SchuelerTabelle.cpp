#include "masterdata/SchuelerTabelle.h"

#include "masterdata/SchuelerZeilen.h"
#include "shared/Database.h"
#include "shared/Fremdaenderung.h"
#include "shared/Lesefehler.h"
#include "shared/SchuelerDateien.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

#include <algorithm>
#include <climits>

namespace SchuelerTabelle {
namespace {
const QString kZeile = QStringLiteral("SELECT rowid, * FROM Schueler WHERE SchNummer = ?");

// The tables the other program keeps per pupil: a delete hits them in this
// order, and they must be there.
const char* const kEigeneTabellen[] = {"KurseSch", "Schueler", "NiveauSch", "Fremdsprachen"};
} // namespace

bool istWeiblich(const QString& geschl)
{
    return geschl.compare(QLatin1String("W"), Qt::CaseInsensitive) == 0;
}

bool istInklusion(const QString& status)
{
    return !status.isEmpty();
}

bool istArchiviert(const QString& jahrgang)
{
    return jahrgang.endsWith(QLatin1String("(A)"));
}

QString vornameAnzeige(const QString& vorname)
{
    if (vorname.endsWith(QLatin1Char(' ')))
        return vorname.left(vorname.size() - 1) + QLatin1Char('#');
    return vorname;
}

QString vornameAusFeld(const QString& feld)
{
    if (feld.endsWith(QLatin1Char('#')))
        return feld.left(feld.size() - 1) + QLatin1Char(' ');
    return feld;
}

namespace {
Schueler ausZeile(const ResultSet::Row& r)
{
    Schueler s;
    s.nummer = int(r.integer(QStringLiteral("SchNummer")));
    s.name = r.text(QStringLiteral("Name"));
    s.vorname = r.text(QStringLiteral("Vorname"));
    s.geschl = r.text(QStringLiteral("Geschl"));
    s.klasse = r.text(QStringLiteral("Klasse"));
    s.inklusion = istInklusion(r.text(QStringLiteral("Status")));
    return s;
}
} // namespace

Ergebnis lade(int nummer, Schueler& s)
{
    s = {};
    auto rs = globalsModule::SekIDB.query(kZeile, {nummer});
    if (!rs)
        return Lesefehler::ausDatenbank(globalsModule::SekIDB);
    if (rs->isEmpty())
        return Ergebnis::NichtsGefunden;
    s = ausZeile(rs->first());
    return Ergebnis::Erledigt;
}

namespace {
// The highest number the class file ever gave, kept in a table of its own:
// a copy of the file carries it, and no stored table or column changes. A
// deleted pupil takes his rows along; without it his number would go to the
// next new pupil, whom every copy made before the delete pairs with him.
const QString kVergabe = QStringLiteral("Schuelernummern");

// The highest number in use in any table that keeps rows by number, or kept
// as given; nullopt when a query failed (the transaction has then failed).
std::optional<qint64> hoechsteNummer(Transaction& t)
{
    // Every table that keeps rows by number: a number in use anywhere would
    // hand its rows to the new pupil.
    const auto weitere = SchuelerZeilen::tabellen(t);
    if (!weitere)
        return std::nullopt;
    const QStringList tabellen = QStringList{QStringLiteral("Schueler")} + *weitere;
    const bool vergabe = t.tableExists(kVergabe);
    if (!t.ok())
        return std::nullopt;
    qint64 hoechste = 0;
    const auto groesste = [&t, &hoechste](const QString& tabelle, const QString& spalte) {
        // Whole numbers only: SQLite sorts a text such as '12abc' above every
        // number, and its leading digits would give a number already in use.
        // The column is one of ours, the table's name quoted as an identifier.
        auto rs = t.query(QStringLiteral("SELECT MAX(") + spalte + QStringLiteral(") AS m FROM ") +
                          SchuelerZeilen::bezeichner(tabelle) + QStringLiteral(" WHERE typeof(") + spalte +
                          QStringLiteral(") = 'integer'"));
        if (!rs)
            return false;
        if (!rs->isEmpty())
            hoechste = std::max(hoechste, rs->first().integer(QStringLiteral("m")));
        return true;
    };
    for (const QString& name : tabellen)
        if (!groesste(name, QStringLiteral("SchNummer")))
            return std::nullopt;
    if (vergabe && !groesste(kVergabe, QStringLiteral("Vergeben")))
        return std::nullopt;
    return hoechste;
}

// Keeps nummer as the highest given, in the table made for it here.
bool vergabeMerken(Transaction& t, qint64 nummer)
{
    return t.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kVergabe + QStringLiteral("(Vergeben Integer)")) &&
           t.exec(QStringLiteral("DELETE FROM ") + kVergabe) &&
           t.exec(QStringLiteral("INSERT INTO ") + kVergabe + QStringLiteral(" (Vergeben) VALUES (?)"), {nummer});
}
} // namespace

bool nummernBehalten(Transaction& t)
{
    const auto hoechste = hoechsteNummer(t);
    return hoechste && vergabeMerken(t, *hoechste);
}

int naechsteNummer(Transaction& t)
{
    const auto hoechste = hoechsteNummer(t);
    if (!hoechste)
        return 0;
    // No number is left after the largest a pupil number can be.
    return *hoechste < INT_MAX ? int(*hoechste + 1) : 0;
}

bool loesche(Transaction& t, int nummer)
{
    for (const char* tabelle : kEigeneTabellen)
        if (!t.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabelle) + QStringLiteral(" WHERE SchNummer = ?"),
                    {nummer}))
            return false;
    // His remarks, ratings, absences and every other row under his number go
    // with him: kept, they would pass to the next pupil given the number.
    const auto weitere = SchuelerZeilen::tabellen(t);
    if (!weitere)
        return false;
    for (const QString& tabelle : *weitere) {
        const bool schonGeloescht =
            std::any_of(std::begin(kEigeneTabellen), std::end(kEigeneTabellen), [&tabelle](const char* e) {
                return tabelle.compare(QLatin1String(e), Qt::CaseInsensitive) == 0;
            });
        if (!schonGeloescht && !t.exec(QStringLiteral("DELETE FROM ") + SchuelerZeilen::bezeichner(tabelle) +
                                           QStringLiteral(" WHERE SchNummer = ?"),
                                       {nummer}))
            return false;
    }
    return true;
}

Ergebnis mitGeloescht(const QList<int>& nummern, QStringList& zeilen)
{
    zeilen.clear();
    Database& db = globalsModule::SekIDB;
    for (int n : nummern) {
        SchuelerIdentitaet::Schueler s;
        if (const Ergebnis r = SchuelerIdentitaet::lies(db, n, s); r.fehlgeschlagen())
            return r;
        const auto arten = SchuelerZeilen::artenVon(db, n);
        if (!arten)
            return Lesefehler::ausDatenbank(db);
        const QString wer = s.name.isEmpty() && s.vorname.isEmpty()
                                ? QStringLiteral("Nr. %1").arg(n)
                                : QStringLiteral("„") + s.text() + QStringLiteral("“");
        zeilen << wer + QStringLiteral(": ") +
                      (arten->isEmpty() ? QStringLiteral("keine weiteren Daten") : Textwerkzeuge::aufzaehlung(*arten));
    }
    return Ergebnis::Erledigt;
}

namespace {
// The pupils who go, with the class their rows name, and the class with them.
Ergebnis abgaenge(const QList<int>& nummern, QList<SchuelerDateien::Abgang>& gehen,
                  QList<SchuelerIdentitaet::Schueler>& vorher)
{
    gehen.clear();
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(vorher); r.fehlgeschlagen())
        return r;
    for (int n : nummern) {
        Schueler s;
        if (const Ergebnis r = lade(n, s); r.fehlgeschlagen())
            return r;
        else if (r.erledigt())
            gehen << SchuelerDateien::Abgang{{n, s.name, s.vorname}, s.klasse};
    }
    return Ergebnis::Erledigt;
}
} // namespace

namespace {
// How the delete question speaks of the pupils: several as "sie", one as
// "er" or "sie".
struct Fuerwort {
    QString mit, nummer, dateien;
};
Fuerwort fuerwort(const QList<int>& nummern)
{
    if (nummern.size() != 1)
        return {QStringLiteral("ihnen"), QStringLiteral("ihrer"), QStringLiteral("Ihre")};
    Schueler s;
    if (lade(nummern.first(), s).erledigt() && istWeiblich(s.geschl))
        return {QStringLiteral("ihr"), QStringLiteral("ihrer"), QStringLiteral("Ihre")};
    return {QStringLiteral("ihm"), QStringLiteral("seiner"), QStringLiteral("Seine")};
}
} // namespace

Ergebnis dateienMit(const QList<int>& nummern, QString& text)
{
    text.clear();
    QList<SchuelerDateien::Abgang> gehen;
    QList<SchuelerIdentitaet::Schueler> vorher;
    if (const Ergebnis r = abgaenge(nummern, gehen, vorher); r.fehlgeschlagen())
        return r;
    const QStringList zeilen = SchuelerDateien::beiseiteZuLegen(gehen, vorher);
    if (!zeilen.isEmpty())
        text = fuerwort(nummern).dateien +
               QStringLiteral(" Dateien werden nicht gelöscht, sondern in einen Ordner „%1“ neben ihnen gelegt, in "
                              "dem das Programm keine Datei sucht; so werden sie keinem anderen Kind gezeigt:\n")
                   .arg(SchuelerDateien::ablageName()) +
               zeilen.join(QLatin1Char('\n'));
    return Ergebnis::Erledigt;
}

Ergebnis loeschFrage(const QList<int>& nummern, LoeschFrage& frage)
{
    frage = {QStringLiteral("en die Schüler"), {}};
    QStringList mit;
    QString dateien;
    if (const Ergebnis r = mitGeloescht(nummern, mit); r.fehlgeschlagen())
        return r;
    if (const Ergebnis r = dateienMit(nummern, dateien); r.fehlgeschlagen())
        return r;
    const Fuerwort f = fuerwort(nummern);
    if (nummern.size() == 1) {
        SchuelerIdentitaet::Schueler s;
        if (const Ergebnis r = SchuelerIdentitaet::lies(globalsModule::SekIDB, nummern.first(), s); r.erledigt())
            frage.wer = QLatin1Char(' ') + Textwerkzeuge::inAnfuehrung(s.text());
        else
            frage.wer = QStringLiteral(" der Schüler Nr. %1").arg(nummern.first());
    }
    QStringList absaetze;
    if (!mit.isEmpty())
        absaetze << QStringLiteral("Mit %1 wird alles gelöscht, was unter %2 Nummer gespeichert ist:\n")
                            .arg(f.mit, f.nummer) +
                        mit.join(QLatin1Char('\n'));
    if (!dateien.isEmpty())
        absaetze << dateien;
    frage.erklaerung = absaetze.join(QStringLiteral("\n\n"));
    return Ergebnis::Erledigt;
}

Ergebnis loescheSchueler(const QList<int>& nummern, QString* dateien)
{
    if (dateien)
        dateien->clear();
    // Whose the files are is judged by the class with them.
    QList<SchuelerDateien::Abgang> gehen;
    QList<SchuelerIdentitaet::Schueler> vorher;
    if (const Ergebnis r = abgaenge(nummern, gehen, vorher); r.fehlgeschlagen())
        return Ergebnis::fehler(r.grund() + QStringLiteral(" Es wurde nichts gelöscht."));
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    // Their numbers stay given.
    if (nummernBehalten(t))
        for (int n : nummern)
            if (!loesche(t, n))
                break;
    const Ergebnis r = t.abschliessen();
    if (!r.erledigt())
        return r;
    const QString bericht = SchuelerDateien::beiseitelegen(gehen, vorher);
    if (dateien)
        *dateien = bericht;
    return r;
}

namespace {
// Another pupil of the class under the name, other than the pupil numbered
// ausser: the refusal naming him; "" when there is none. A failed read fails
// the transaction (Db a Transaction) or is "" (Db a Database: the save's own
// check then meets it).
template <class Db> QString gleichnamig(Db& t, const QString& name, const QString& vorname, int ausser)
{
    const auto rs = t.query(QStringLiteral("SELECT rowid, * FROM Schueler"));
    if (!rs)
        return {};
    QStringList andere;
    for (int i = 0; i < rs->size(); ++i) {
        const auto r = rs->row(i);
        const auto n = r.ganzzahl32(QStringLiteral("SchNummer"));
        if (n && *n == ausser)
            continue;
        const SchuelerIdentitaet::Schueler a{n.value_or(0), r.text(QStringLiteral("Name")),
                                             r.text(QStringLiteral("Vorname"))};
        // An archived pupil stands in no list: the teacher is told why he
        // does not find him.
        if (SchuelerIdentitaet::gleicherName(a.name, a.vorname, name, vorname))
            andere << QStringLiteral("„") + a.text() + QStringLiteral("“ (Nr. ") + r.text(QStringLiteral("SchNummer")) +
                          (istArchiviert(r.text(QStringLiteral("Jahrgang")))
                               ? QStringLiteral(", archiviert und darum in keiner Liste)")
                               : QStringLiteral(")"));
    }
    if (andere.isEmpty())
        return {};
    return QStringLiteral("In der Klasse gibt es schon ") + Textwerkzeuge::aufzaehlung(andere) + QStringLiteral(". ") +
           SchuelerIdentitaet::namensHinweis() + QStringLiteral("\n\nEs wurde nichts gespeichert.");
}
} // namespace

Ergebnis vorabPruefen(const Schueler& s, const std::optional<Schueler>& geladen)
{
    Database& db = globalsModule::SekIDB;
    if (s.nummer != 0 && geladen && geladen->nummer == s.nummer)
        if (const Ergebnis r = SchuelerIdentitaet::nochDerselbe(db, {s.nummer, geladen->name, geladen->vorname});
            r.fehlgeschlagen())
            return r;
    if (const QString doppelt = gleichnamig(db, s.name, s.vorname, s.nummer); !doppelt.isEmpty())
        return Ergebnis::fehler(doppelt);
    return Ergebnis::Erledigt;
}

Gespeichert speichere(const Schueler& s, const QString& jahrgang, std::optional<Schueler>& geladen)
{
    if (s.nummer == 0) {
        Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
        if (const QString doppelt = gleichnamig(t, s.name, s.vorname, 0); !doppelt.isEmpty()) {
            t.rollback();
            return {Ergebnis::fehler(doppelt), 0, true};
        }
        const int neu = t.ok() ? naechsteNummer(t) : 0;
        if (neu <= 0 && t.ok()) {
            t.rollback();
            return {Ergebnis::fehler(QStringLiteral("Für einen neuen Schüler ist keine Schülernummer mehr frei: Die "
                                                    "höchste mögliche Nummer (%1) ist schon vergeben.")
                                         .arg(INT_MAX)),
                    0, true};
        }
        const QVariant status = s.inklusion ? QVariant(QStringLiteral("I")) : QVariant();
        if (neu > 0 && vergabeMerken(t, neu))
            t.exec(QStringLiteral("INSERT INTO Schueler (SchNummer, Vorname, Name, Geschl, Klasse, Jahrgang, "
                                  "Status) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {neu, s.vorname, s.name, s.geschl, s.klasse, jahrgang, status});
        Gespeichert g{t.abschliessen(), neu, true};
        if (g.ergebnis.erledigt()) {
            geladen = s;
            geladen->nummer = neu;
        }
        return g;
    }
    // Only the row this window loaded is compared: a pupil shown without it is
    // written as before. The row moves on with each "Überschreiben", geladen
    // only with a save.
    std::optional<Schueler> basis = geladen && geladen->nummer == s.nummer ? geladen : std::nullopt;
    bool fehlt = false;
    QString verweigert;              // why nothing was written
    std::optional<Schueler> ersetzt; // the stored row the save replaces
    const auto versuch = [&](Transaction& t) -> QList<int> {
        auto rs = t.query(kZeile, {s.nummer});
        if (!rs)
            return {};
        if (rs->isEmpty()) {
            fehlt = true;
            return {};
        }
        const Schueler jetzt = ausZeile(rs->first());
        // The number names another child now (a renumbering update, another
        // program): his row is not the one the form shows.
        if (basis && !SchuelerIdentitaet::gleicherName(basis->name, basis->vorname, jetzt.name, jetzt.vorname)) {
            verweigert =
                SchuelerIdentitaet::nochDerselbe(globalsModule::SekIDB, {s.nummer, basis->name, basis->vorname})
                    .grund();
            return {};
        }
        if (!SchuelerIdentitaet::gleicherName(jetzt.name, jetzt.vorname, s.name, s.vorname)) {
            verweigert = gleichnamig(t, s.name, s.vorname, s.nummer);
            if (!verweigert.isEmpty() || !t.ok())
                return {};
        }
        if (basis && Fremdaenderung::ueberschreibt(*basis, jetzt, s)) {
            basis = jetzt;
            return {s.nummer};
        }
        ersetzt = jetzt;
        t.exec(QStringLiteral("UPDATE Schueler SET Name = ?, Vorname = ?, Geschl = ?, Klasse = ?, Status = ? "
                              "WHERE rowid = ?"),
               {s.name, s.vorname, s.geschl, s.klasse, s.inklusion ? QStringLiteral("I") : QString(QLatin1String("")),
                rs->first().rowid()});
        return {};
    };
    const Fremdaenderung::Ausgang e =
        Fremdaenderung::speichere(globalsModule::SekIDB, QStringLiteral("Die Schülerdaten"), versuch);
    if (fehlt)
        return {Ergebnis::fehler(QStringLiteral("Der Schüler ist nicht mehr in der Datenbank vorhanden. Es wurde "
                                                "nichts gespeichert.")),
                s.nummer};
    if (!verweigert.isEmpty() && e.ergebnis.erledigt())
        return {Ergebnis::fehler(verweigert), s.nummer, false, true};
    if (!e.gespeichert())
        return {e.ergebnis, s.nummer, false, e.abgebrochen};
    geladen = s;
    // The files named after the pupil follow the saved name.
    const QString dateien = ersetzt ? SchuelerDateien::umbenennen({ersetzt->name, ersetzt->vorname},
                                                                  {s.name, s.vorname}, ersetzt->klasse, s.nummer)
                                    : QString();
    return {e.ergebnis, s.nummer, false, e.abgebrochen, dateien};
}
} // namespace SchuelerTabelle
