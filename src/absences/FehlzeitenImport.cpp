#include "absences/FehlzeitenImport.h"

#include "shared/FileHelpers.h"
#include "shared/globalsModule.h"

#include <QFile>

namespace FehlzeitenImport {
Fehlzeiten::Summen felder(const QString& zeile1)
{
    const QStringList f = globalsModule::zerlege(zeile1, QStringLiteral(";"));
    Fehlzeiten::Summen s;
    for (int k = 0; k < 4; ++k)
        s[k] = f.value(k + 2);
    return s;
}

QString dateiname(const QString& name, const QString& vorname)
{
    return globalsModule::SchuelerDateiname(QStringLiteral("Vers "), name, vorname);
}

namespace {
// The pupil as the run's message names him.
QString anzeige(const QString& name, const QString& vorname)
{
    return globalsModule::namensFormen(name, vorname, {}).voll;
}
} // namespace

EinKlasse einKlasse(Database& db, const QString& ordner, const QList<int>& schnu)
{
    EinKlasse e;
    // Listed once for the class: a pupil without a file costs no listing of its own.
    const DateiverwaltungUa::Ordnerinhalt inhalt(QFile::encodeName(ordner));
    for (int n : schnu) {
        std::optional<Fehlzeiten::Summen> zeile;
        const auto rs = db.query(QStringLiteral("SELECT rowid, Name, Vorname FROM Schueler WHERE SchNummer = ?"), {n});
        if (!rs) {
            e.ergebnis = Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
            return e;
        }
        if (!rs->isEmpty()) {
            const auto r = rs->first();
            const QString name = r.text(QStringLiteral("Name")), vorname = r.text(QStringLiteral("Vorname"));
            const QString datei = dateiname(name, vorname);
            if (datei.isEmpty()) {
                e.abgelehnt << anzeige(name, vorname);
                e.zeilen << zeile;
                continue;
            }
            const DateiFund fund = inhalt.finde(datei);
            QString zeile1;
            const Ergebnis gelesen = DateiverwaltungUa::leseErsteZeile(fund, zeile1);
            if (gelesen.erledigt())
                zeile = felder(zeile1);
            else if (gelesen.fehlgeschlagen())
                e.unlesbar << gelesen.grund();
        }
        e.zeilen << zeile;
    }
    return e;
}

AlleKlassen alleKlassen(Database& db, const QString& wurzel, const QString& jhrg, int hj, const QString& stufe)
{
    AlleKlassen a;
    const auto klassen = db.query(QStringLiteral("SELECT rowid, * FROM Klassen WHERE Jahrgang = ?"), {jhrg});
    if (!klassen) {
        a.ergebnis = Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
        return a;
    }
    if (klassen->isEmpty()) {
        a.ergebnis = Ergebnis::NichtsGefunden;
        return a;
    }
    // Every class folder from one walk through the tree.
    QStringList ordner;
    for (int k = 0; k < klassen->size(); ++k)
        ordner << QStringLiteral("Vers ") + klassen->row(k).text(QStringLiteral("Klassekurz")) + QLatin1Char('-') +
                      QString::number(hj);
    const QList<QByteArray> funde = DateiverwaltungUa::RecurseFolders(wurzel, ordner);
    Transaction t(db, Transaction::Meldung::Still);
    for (int k = 0; k < klassen->size(); ++k) {
        const QString klasse = klassen->row(k).text(QStringLiteral("Klassekurz"));
        const QByteArray& nativ = funde[k];
        if (nativ.isEmpty())
            continue;
        ++a.klassen;
        const DateiverwaltungUa::Ordnerinhalt inhalt(nativ);
        const auto schueler =
            t.query(QStringLiteral("SELECT rowid, SchNummer, Name, Vorname FROM Schueler WHERE Klasse = ?"), {klasse});
        if (!schueler) {
            a.ergebnis = t.abschliessen();
            return a;
        }
        for (int i = 0; i < schueler->size(); ++i) {
            const auto r = schueler->row(i);
            const QString name = r.text(QStringLiteral("Name")), vorname = r.text(QStringLiteral("Vorname"));
            const QString datei = dateiname(name, vorname);
            if (datei.isEmpty()) {
                a.abgelehnt << anzeige(name, vorname) + QStringLiteral(" (") + klasse + QLatin1Char(')');
                continue;
            }
            const DateiFund fund = inhalt.finde(datei);
            QString zeile1;
            const Ergebnis gelesen = DateiverwaltungUa::leseErsteZeile(fund, zeile1);
            if (gelesen.fehlgeschlagen())
                a.unlesbar << gelesen.grund();
            if (!gelesen.erledigt() || zeile1.trimmed().isEmpty())
                continue;
            const Fehlzeiten::Summen s = felder(zeile1);
            if (s[0].isEmpty() && s[1].isEmpty() && s[2].isEmpty() && s[3].isEmpty())
                continue;
            const std::array<int, 4> w{Fehlzeiten::wert(s[0]), Fehlzeiten::wert(s[1]), Fehlzeiten::wert(s[2]),
                                       Fehlzeiten::wert(s[3])};
            // Written under a number that is none, the totals would belong to nobody.
            const auto nummer = r.ganzzahl32(QStringLiteral("SchNummer"));
            if (!nummer) {
                a.unlesbar << anzeige(name, vorname) + QStringLiteral(" (") + klasse +
                                  QStringLiteral("): Die Schülernummer „") + r.text(QStringLiteral("SchNummer")) +
                                  QStringLiteral("“ ist keine ganze Zahl, die gelesen werden kann.");
                continue;
            }
            if (!Fehlzeiten::schreibe(t, *nummer, stufe, w)) {
                a.ergebnis = t.abschliessen();
                return a;
            }
            ++a.schueler;
        }
    }
    a.ergebnis = t.abschliessen();
    return a;
}

QString unlesbarMeldung(const QStringList& gruende)
{
    if (gruende.isEmpty())
        return {};
    return QStringLiteral("Nicht alle Dateien konnten gelesen werden; diese wurden übergangen:\n\n") +
           gruende.join(QLatin1Char('\n'));
}
} // namespace FehlzeitenImport
