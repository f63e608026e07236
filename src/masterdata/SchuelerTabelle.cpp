#include "masterdata/SchuelerTabelle.h"

#include "shared/Database.h"
#include "shared/Fremdaenderung.h"
#include "shared/Lesefehler.h"
#include "shared/SchuelerDateien.h"
#include "shared/globalsModule.h"

#include <algorithm>
#include <climits>

namespace SchuelerTabelle {
namespace {
const QString kZeile = QStringLiteral("SELECT rowid, * FROM Schueler WHERE SchNummer = ?");

// Tables whose rows name a pupil and outlive the pupil's delete.
const char* const kNummernTabellen[] = {"Schueler", "ZBemerkung", "Kompetenzen", "KompetenzenFach", "FehlzSch"};
} // namespace

bool istWeiblich(const QString& geschl)
{
    return geschl.compare(QLatin1String("W"), Qt::CaseInsensitive) == 0;
}

bool istInklusion(const QString& status)
{
    return !status.isEmpty();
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

int naechsteNummer(Transaction& t)
{
    qint64 hoechste = 0;
    for (const char* tabelle : kNummernTabellen) {
        const QString name = QLatin1String(tabelle);
        if (name != QLatin1String("Schueler") && !t.tableExists(name)) {
            if (!t.ok())
                return 0;
            continue;
        }
        // Whole numbers only: SQLite sorts a text such as '12abc' above every
        // number, and its leading digits would give a number already in use.
        auto rs = t.query(QStringLiteral("SELECT MAX(SchNummer) AS m FROM ") + name +
                          QStringLiteral(" WHERE typeof(SchNummer) = 'integer'"));
        if (!rs)
            return 0;
        if (!rs->isEmpty())
            hoechste = std::max(hoechste, rs->first().integer(QStringLiteral("m")));
    }
    // No number is left after the largest a pupil number can be.
    return hoechste < INT_MAX ? int(hoechste + 1) : 0;
}

bool loesche(Transaction& t, int nummer)
{
    for (const QString& sql : {QStringLiteral("DELETE FROM KurseSch WHERE SchNummer = ?"),
                               QStringLiteral("DELETE FROM Schueler WHERE SchNummer = ?"),
                               QStringLiteral("DELETE FROM NiveauSch WHERE SchNummer = ?"),
                               QStringLiteral("DELETE FROM Fremdsprachen WHERE SchNummer = ?")})
        if (!t.exec(sql, {nummer}))
            return false;
    return true;
}

Ergebnis loescheSchueler(const QList<int>& nummern)
{
    Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
    for (int n : nummern)
        if (!loesche(t, n))
            break;
    return t.abschliessen();
}

Gespeichert speichere(const Schueler& s, const QString& jahrgang, std::optional<Schueler>& geladen)
{
    if (s.nummer == 0) {
        Transaction t(globalsModule::SekIDB, Transaction::Meldung::Still);
        const int neu = naechsteNummer(t);
        if (neu <= 0 && t.ok()) {
            t.rollback();
            return {Ergebnis::fehler(QStringLiteral("Für einen neuen Schüler ist keine Schülernummer mehr frei: Die "
                                                    "höchste mögliche Nummer (%1) ist schon vergeben.")
                                         .arg(INT_MAX)),
                    0, true};
        }
        const QVariant status = s.inklusion ? QVariant(QStringLiteral("I")) : QVariant();
        if (neu > 0)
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
