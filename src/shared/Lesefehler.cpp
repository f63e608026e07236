/*
 * Words the message for a failed read from three pieces: the caller's subject in a fixed sentence,
 * the reason carried by an Ergebnis, and a closing line chosen by whether damage is known.
 */
#include "shared/Lesefehler.h"

#include "shared/Database.h"
#include "shared/Dialogs.h"
#include "shared/globalsModule.h"

namespace Lesefehler {
Ergebnis ausDatenbank(const Database& db)
{
    return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
}

QString text(const QString& was)
{
    return was + QStringLiteral(" konnte nicht gelesen werden.");
}

// Decided anew at each call, so the advice to retry disappears as soon as damage is noted.
QString folge()
{
    // A damaged file does not heal by waiting: the damage message says what to do.
    if (globalsModule::DBbeschaedigt || globalsModule::SekIDB.schadenGesehen())
        return QStringLiteral("Es wird nichts davon angezeigt und nichts darüber gespeichert.");
    return QStringLiteral("Es wird nichts davon angezeigt und nichts darüber gespeichert, bis es gelesen werden "
                          "kann. Bitte versuchen Sie es später noch einmal.");
}

void melden(const QString& was, const Ergebnis& grund)
{
    Dialogs::message(text(was), grund.grund() + QStringLiteral("\n\n") + folge());
}
} // namespace Lesefehler
