#include "absences/FehlzeitenImport.h"

#include "shared/FileHelpers.h"
#include "shared/globalsModule.h"

#include <QFile>

namespace FehlzeitenImport {
using DateiverwaltungUa::ZeilenFund;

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
    return QStringLiteral("Vers ") + globalsModule::NameFuerSchDat(name, vorname);
}

EinKlasse einKlasse(Database& db, const QString& ordner, const QList<int>& schnu)
{
    EinKlasse e;
    for (int n : schnu) {
        std::optional<Fehlzeiten::Summen> zeile;
        const auto rs = db.query(QStringLiteral("SELECT rowid, Name, Vorname FROM Schueler WHERE SchNummer = ?"), {n});
        if (!rs) {
            e.ok = false;
            return e;
        }
        if (!rs->isEmpty()) {
            const auto r = rs->first();
            const DateiFund fund = DateiverwaltungUa::PruefeFile(
                ordner, dateiname(r.text(QStringLiteral("Name")), r.text(QStringLiteral("Vorname"))));
            QString zeile1;
            switch (DateiverwaltungUa::leseErsteZeile(fund, zeile1)) {
            case ZeilenFund::Zeile:
                zeile = felder(zeile1);
                break;
            case ZeilenFund::Unlesbar:
                e.unlesbar << fund.pfad();
                break;
            case ZeilenFund::KeineDatei:
            case ZeilenFund::KeineZeile:
                break;
            }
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
        showDatabaseError(db.lastError());
        a.ok = false;
        return a;
    }
    if (klassen->isEmpty())
        return a;
    Transaction t(db);
    for (int k = 0; k < klassen->size(); ++k) {
        const QString klasse = klassen->row(k).text(QStringLiteral("Klassekurz"));
        QString ordner = QStringLiteral("Vers ") + klasse + QLatin1Char('-') + QString::number(hj);
        bool gefunden = false;
        QByteArray nativ;
        DateiverwaltungUa::RecurseFolder(wurzel, ordner, gefunden, &nativ);
        if (!gefunden)
            continue;
        ++a.klassen;
        const auto schueler =
            t.query(QStringLiteral("SELECT rowid, SchNummer, Name, Vorname FROM Schueler WHERE Klasse = ?"), {klasse});
        if (!schueler) {
            a.ok = false;
            return a;
        }
        for (int i = 0; i < schueler->size(); ++i) {
            const auto r = schueler->row(i);
            const DateiFund fund = DateiverwaltungUa::PruefeFileNativ(
                nativ, dateiname(r.text(QStringLiteral("Name")), r.text(QStringLiteral("Vorname"))));
            QString zeile1;
            const ZeilenFund f = DateiverwaltungUa::leseErsteZeile(fund, zeile1);
            if (f == ZeilenFund::Unlesbar)
                a.unlesbar << fund.pfad();
            if (f != ZeilenFund::Zeile || zeile1.trimmed().isEmpty())
                continue;
            const Fehlzeiten::Summen s = felder(zeile1);
            if (s[0].isEmpty() && s[1].isEmpty() && s[2].isEmpty() && s[3].isEmpty())
                continue;
            const std::array<int, 4> w{Fehlzeiten::wert(s[0]), Fehlzeiten::wert(s[1]), Fehlzeiten::wert(s[2]),
                                       Fehlzeiten::wert(s[3])};
            if (!Fehlzeiten::schreibe(t, int(r.integer(QStringLiteral("SchNummer"))), stufe, w)) {
                a.ok = false;
                return a;
            }
            ++a.schueler;
        }
    }
    a.ok = t.commit();
    return a;
}

QString unlesbarMeldung(const QStringList& pfade)
{
    if (pfade.isEmpty())
        return {};
    return QStringLiteral("Diese Dateien konnten nicht gelesen werden und wurden übergangen:\n") +
           pfade.join(QLatin1Char('\n'));
}
} // namespace FehlzeitenImport
