/*
 * Settles the path a save writes to in a fixed order: the ending first, then the check of the
 * target, then the question about an existing file, as both need the completed name.
 */
#include "ui/Speicherziel.h"

#include "shared/Dateianlage.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"

#include <QFileInfo>

namespace Speicherziel {
QString mitEndung(const QString& pfad, const QStringList& endungen)
{
    if (pfad.isEmpty() || endungen.isEmpty())
        return pfad;
    const QString name = QFileInfo(pfad).fileName();
    // Something must stand before the dot: with the ending "csv", "a.csv" (5 > 4) stays, but
    // ".csv" (4 > 4 fails) becomes ".csv.csv".
    for (const QString& e : endungen)
        if (name.size() > e.size() + 1 && name.endsWith(QLatin1Char('.') + e, Qt::CaseInsensitive))
            return pfad;
    return pfad + QLatin1Char('.') + endungen.first();
}

QString fertig(const QString& gewaehlt, const QStringList& endungen)
{
    const QString pfad = mitEndung(gewaehlt, endungen);
    if (pfad.isEmpty())
        return pfad;
    // Refused before the question whether to replace it.
    if (const Ergebnis r = Dateianlage::ausgabeziel(pfad); r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return {};
    }
    // Only a completed name, say "liste" turned into "liste.csv", can meet a file here that the
    // chooser did not ask about.
    if (pfad == gewaehlt || DateiverwaltungUa::fehlt(pfad))
        return pfad;
    Question q;
    q.message = QStringLiteral("Die Datei \"") + QFileInfo(pfad).fileName() + QStringLiteral("\" gibt es schon.");
    q.explanation = QStringLiteral("Soll sie ersetzt werden?");
    q.actionCaption = QStringLiteral("Ersetzen");
    q.cancelCaption = QStringLiteral("Abbruch");
    // Enter keeps the file that is there.
    q.defaultCaption = q.cancelCaption;
    return Dialogs::ask(q) ? pfad : QString();
}
} // namespace Speicherziel
