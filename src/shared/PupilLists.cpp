#include "shared/PupilLists.h"

#include "shared/Dialogs.h"
#include "shared/GermanSort.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/globalsModule.h"

#include <algorithm>

#include <QCoreApplication>

namespace MenueListboxPopup {
namespace {
// Keeps the window painted during long loops without taking user input in the
// middle of a refill.
void yieldOnce()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The pupil of a row whose number cannot be read, as a list names him:
// "Keller, Tom: „12abc“". The name comes from the row, else from its rowid.
QString unlesbareZeile(const ResultSet::Row& r)
{
    QString name, vorname;
    if (r.has(QStringLiteral("Name"))) {
        name = r.text(QStringLiteral("Name"));
        vorname = r.text(QStringLiteral("Vorname"));
    } else if (const auto rs = globalsModule::SekIDB.query(
                   QStringLiteral("SELECT rowid, Name, Vorname FROM Schueler WHERE rowid = ?"), {r.rowid()});
               rs && !rs->isEmpty()) {
        name = rs->first().text(QStringLiteral("Name"));
        vorname = rs->first().text(QStringLiteral("Vorname"));
    }
    const QString wer = name.isEmpty() && vorname.isEmpty() ? QStringLiteral("Ein Schüler ohne Namen")
                                                            : globalsModule::namensFormen(name, vorname, {}).voll;
    return wer + QStringLiteral(": Schülernummer „") + r.text(QStringLiteral("SchNummer")) + QStringLiteral("“");
}

void anhaengen(const ResultSet& rows, QStringList& keys, QList<int>& numbers)
{
    QStringList unlesbar;
    for (int i = 0; i < rows.size(); ++i) {
        // A row whose number is none (1e300, "12abc") cannot be read or
        // written by its number: listed under another, it would take the
        // rows of a pupil that does not exist. It is named, not dropped.
        const auto nummer = rows.row(i).ganzzahl32(QStringLiteral("SchNummer"));
        if (!nummer) {
            unlesbar << unlesbareZeile(rows.row(i));
            continue;
        }
        const int n = *nummer;
        numbers << n;
        keys << globalsModule::SchuelerName4(n);
        yieldOnce();
    }
    meldeUnlesbare(unlesbar);
}
} // namespace

void meldeUnlesbare(const QStringList& zeilen)
{
    if (zeilen.isEmpty())
        return;
    Dialogs::message(QStringLiteral("Diese Schüler fehlen in der Liste: Ihre gespeicherte Schülernummer ist keine "
                                    "ganze Zahl, die gelesen werden kann.\n\n") +
                         zeilen.join(QLatin1Char('\n')),
                     QStringLiteral("Ihre Zeugnisbemerkungen, Fehlzeiten, Bewertungen und Anmerkungen können erst "
                                    "bearbeitet werden, wenn die Schülernummer in der Klassendatenbank berichtigt "
                                    "ist."));
}

SchuelerZeile zerlegeVollform(int nummer, const QString& vollform)
{
    SchuelerZeile z;
    z.nummer = nummer;
    const qsizetype k = vollform.indexOf(QLatin1Char(','));
    if (k < 0) { // a pupil without a row has no full form
        z.name = vollform;
        return z;
    }
    z.name = vollform.left(k);
    z.vorname = vollform.mid(k + 2);
    return z;
}

QList<SchuelerZeile> schuelerZeilen(const QList<int>& nummern)
{
    QList<SchuelerZeile> zeilen;
    for (int n : nummern) {
        zeilen << zerlegeVollform(n, globalsModule::SchuelerName3(n));
        yieldOnce();
    }
    return zeilen;
}

std::optional<SchuelerZeile> gespeicherteNamen(Database& db, int nummer, bool* gelesen)
{
    SchuelerIdentitaet::Schueler s;
    const Ergebnis r = SchuelerIdentitaet::lies(db, nummer, s);
    if (gelesen)
        *gelesen = !r.fehlgeschlagen();
    if (!r.erledigt())
        return std::nullopt; // gelesen tells a failed read from "no such pupil"
    return SchuelerZeile{nummer, s.name, s.vorname};
}

void SortiereSchueler1(const ResultSet& rows, QStringList& keys, QList<int>& numbers)
{
    keys.clear();
    numbers.clear();
    anhaengen(rows, keys, numbers);
    Sortiere(keys, numbers);
}

bool SortiereSchueler(const QString& sql, const SqlParams& params, QStringList& keys, QList<int>& numbers)
{
    auto rs = globalsModule::SekIDB.query(sql, params);
    if (!rs)
        return false;
    if (rs->isEmpty())
        return true;
    anhaengen(*rs, keys, numbers);
    Sortiere(keys, numbers);
    return true;
}

void Sortiere(QStringList& keys, QList<int>& numbers)
{
    GermanSort::sortiere(keys, numbers);
}

} // namespace MenueListboxPopup
