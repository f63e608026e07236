/*
 * Decides whether the shown note may be replaced or the window closed, asking first while unsaved
 * edits exist; a pupil change goes through the same question as closing.
 */
#include "notes/AnmZustand.h"

#include "shared/Dialogs.h"
#include "shared/globalsModule.h"

Anmerkungen::Ort AnmZustand::ort() const
{
    return {ordner, globalsModule::stufe};
}

bool AnmZustand::gesichert()
{
    // Closing leaves the flag set after "Nein, weiter"; only here is the edit dropped for good.
    if (!schliessen())
        return false;
    change = false;
    return true;
}

AnmZustand::Wechsel AnmZustand::auswahl(int gewaehlt)
{
    // With Name1 empty, 0 stands for the shown pupil, even if SchNumber is still set.
    return Schuelerwahl::wechsel(gewaehlt, Name1.isEmpty() ? 0 : SchNumber, [this] { return gesichert(); });
}

void AnmZustand::geladen(int schNummer, const QString& dateiname)
{
    SchNumber = schNummer;
    Name1 = dateiname;
    change = false;
}

void AnmZustand::gespeichert(bool ok)
{
    if (ok)
        change = false;
}

bool AnmZustand::schliessen()
{
    // A note that was not read has nothing that could be saved.
    if (!change || lesefehler)
        return true;
    Question q;
    q.message = QStringLiteral("Soll der Text gesichert werden?");
    q.explanation = QStringLiteral("(Ungesicherte Eingaben gehen verloren.)");
    q.actionCaption = QStringLiteral("Sichern");
    q.alternateCaption = QStringLiteral("Nein, weiter");
    // Esc goes back to the note, never past it.
    q.cancelCaption = QStringLiteral("Zurück");
    const QString antwort = Dialogs::question(q);
    if (antwort.compare(q.alternateCaption, Qt::CaseInsensitive) == 0)
        return true;
    // Any answer but the two known captions counts as staying.
    if (antwort.compare(q.actionCaption, Qt::CaseInsensitive) != 0)
        return false;
    // Without a save function the save counts as failed, so the edit is kept.
    const bool ok = speichern ? speichern() : false;
    gespeichert(ok);
    return ok;
}
