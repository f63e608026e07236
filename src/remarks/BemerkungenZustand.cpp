#include "remarks/BemerkungenZustand.h"

#include "shared/Dialogs.h"

bool BemerkungenZustand::gesichert()
{
    if (!schliessen())
        return false;
    change = false;
    return true;
}

BemerkungenZustand::Wechsel BemerkungenZustand::auswahl(int gewaehlt)
{
    return Schuelerwahl::wechsel(gewaehlt, lesefehler ? 0 : SchNumber, [this] { return gesichert(); });
}

void BemerkungenZustand::geladen(int schNummer)
{
    SchNumber = schNummer;
    change = false;
}

void BemerkungenZustand::gespeichert(bool ok)
{
    if (ok)
        change = false;
}

bool BemerkungenZustand::schliessen()
{
    // Remarks that were not read have nothing that could be saved.
    if (!change || lesefehler)
        return true;
    Question q;
    q.message = QStringLiteral("Soll der Text gesichert werden?");
    q.explanation = QStringLiteral("(Ungesicherte Eingaben gehen verloren.)");
    // "Zurück" is the cancel button, so that Esc keeps the text; Enter too.
    q.actionCaption = QStringLiteral("Nein, weiter");
    q.cancelCaption = QStringLiteral("Zurück");
    q.defaultCaption = q.cancelCaption;
    return Dialogs::question(q).compare(QStringLiteral("Zurück"), Qt::CaseInsensitive) != 0;
}
