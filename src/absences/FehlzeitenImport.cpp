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

// Why a file whose fields are not all counts is not taken.
QString keineAnzahl(const DateiFund& fund, const Fehlzeiten::Summen& s)
{
    return QStringLiteral("Die Datei \"") + fund.pfad() +
           QStringLiteral("\" nennt Fehlzeiten, die keine Anzahl sein können: ") + Fehlzeiten::keineAnzahlen(s) +
           QLatin1Char('.');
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
            if (gelesen.erledigt()) {
                const Fehlzeiten::Summen s = felder(zeile1);
                if (Fehlzeiten::werte(s))
                    zeile = s;
                else
                    e.unlesbar << keineAnzahl(fund, s);
            } else if (gelesen.fehlgeschlagen())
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
    QStringList& ordner = a.ordner;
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
        const int vorher = a.schueler;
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
            // A field that is no count leaves the stored totals as they are.
            const auto w = Fehlzeiten::werte(s);
            if (!w) {
                a.unlesbar << keineAnzahl(fund, s);
                continue;
            }
            // Written under a number that is none, the totals would belong to nobody.
            const auto nummer = r.ganzzahl32(QStringLiteral("SchNummer"));
            if (!nummer) {
                a.unlesbar << anzeige(name, vorname) + QStringLiteral(" (") + klasse +
                                  QStringLiteral("): Die Schülernummer „") + r.text(QStringLiteral("SchNummer")) +
                                  QStringLiteral("“ ist keine ganze Zahl, die gelesen werden kann.");
                continue;
            }
            if (!Fehlzeiten::schreibe(t, *nummer, stufe, *w)) {
                a.ergebnis = t.abschliessen();
                return a;
            }
            ++a.schueler;
        }
        if (a.schueler > vorher)
            ++a.klassenMitSchuelern;
    }
    a.ergebnis = t.abschliessen();
    return a;
}

QString abschluss(const AlleKlassen& a)
{
    if (a.ergebnis.fehlgeschlagen())
        return a.ergebnis.grund() + QStringLiteral("\n\nEs wurden keine Fehlzeiten übernommen.");
    QString zeile;
    if (a.schueler > 0)
        zeile = QStringLiteral("Für %1 Schüler aus %2 %3 wurden Fehlzeiten übernommen.")
                    .arg(a.schueler)
                    .arg(a.klassenMitSchuelern)
                    .arg(a.klassenMitSchuelern == 1 ? QStringLiteral("Klasse") : QStringLiteral("Klassen"));
    else if (a.klassen == 0 && !a.ordner.isEmpty())
        zeile = QStringLiteral("Es wurden keine Fehlzeiten übernommen: Im gewählten Verzeichnis fand sich ") +
                (a.ordner.size() == 1 ? QStringLiteral("kein Ordner „") : QStringLiteral("keiner der Ordner „")) +
                a.ordner.join(QStringLiteral("“, „")) + QStringLiteral("“.");
    else
        zeile = QStringLiteral("Es wurden keine Fehlzeiten übernommen.");
    QStringList absaetze{zeile};
    if (!a.unlesbar.isEmpty())
        absaetze << QStringLiteral("Übergangen wurden:\n") + a.unlesbar.join(QLatin1Char('\n'));
    if (!a.abgelehnt.isEmpty())
        absaetze << globalsModule::DateinamenAbgelehnt(a.abgelehnt);
    return absaetze.join(QStringLiteral("\n\n"));
}

QString unlesbarMeldung(const QStringList& gruende)
{
    if (gruende.isEmpty())
        return {};
    return QStringLiteral("Nicht alle Dateien konnten gelesen werden; diese wurden übergangen:\n\n") +
           gruende.join(QLatin1Char('\n'));
}
} // namespace FehlzeitenImport
