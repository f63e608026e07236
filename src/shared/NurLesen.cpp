/*
 * Answers whether the class database is open read-only and words the reason. The state itself is
 * asked from the database connection at each call; the stored reason only selects the text.
 * Writers come in through pruefen(), which hands the refusal back as an Ergebnis, or verweigert(),
 * which shows it at once.
 */
#include "shared/NurLesen.h"

#include "shared/Dialogs.h"
#include "shared/globalsModule.h"

namespace NurLesen {
namespace {
// Stays until the next setzen(). aktiv() does not look at it, so setting a reason alone blocks no
// write.
Grund g_grund = Grund::Keiner;
}

void setzen(Grund grund)
{
    g_grund = grund;
}

Grund grund()
{
    return g_grund;
}

bool aktiv()
{
    // A closed database counts as not read-only, so pruefen() and verweigert() then let the caller
    // go on.
    return globalsModule::SekIDB.isOpen() && globalsModule::SekIDB.isReadOnly();
}

QString meldung()
{
    return QStringLiteral("Die Klasse ist „Nur zum Lesen“ geöffnet: Es wird nichts gespeichert.");
}

QString erklaerung()
{
    QString warum;
    // Known damage outranks the stored reason: with AndererLauf stored and the flag set, the text
    // names the damage.
    switch (globalsModule::DBbeschaedigt ? Grund::Beschaedigt : g_grund) {
    case Grund::AndererLauf:
        warum = QStringLiteral("Die Klassen-Datenbank ist in einem anderen Programm geöffnet; was hier gespeichert "
                               "würde, könnte dort Eingaben überschreiben.");
        break;
    case Grund::Schreibschutz:
        warum = QStringLiteral("Die Klassen-Datenbank oder ihr Ordner ist schreibgeschützt.");
        break;
    case Grund::Beschaedigt:
        warum = QStringLiteral("Die Klassen-Datenbank ist beschädigt.");
        break;
    case Grund::Keiner:
        warum = QStringLiteral("Die Klassen-Datenbank ist nur zum Lesen geöffnet.");
        break;
    }
    return warum + QStringLiteral(" Solange das so ist, schreibt das Programm auch keine Datei der Klasse: keine "
                                  "Anmerkungen, keine Bausteine, keine Bemerkungstexte und keine Schülerbilder.");
}

QString schreibsperre(Grund grund)
{
    switch (grund) {
    case Grund::AndererLauf:
        return QStringLiteral("Die Klassen-Datenbank ist in einem anderen Programm geöffnet und hier nur zum Lesen "
                              "geöffnet; es wird nichts gespeichert.");
    case Grund::Schreibschutz:
        return QStringLiteral("Die Klassen-Datenbank oder ihr Ordner ist schreibgeschützt; es wird nichts "
                              "gespeichert.");
    case Grund::Beschaedigt:
        return QStringLiteral("Die Klassen-Datenbank ist beschädigt und nur zum Lesen geöffnet; es wird nichts "
                              "gespeichert.");
    // Leaves the switch for the general sentence below. Unlike erklaerung(), this function goes by
    // its argument alone and does not consult the damage flag.
    case Grund::Keiner:
        break;
    }
    return QStringLiteral("Die Klassen-Datenbank ist nur zum Lesen geöffnet; es wird nichts gespeichert.");
}

Ergebnis pruefen()
{
    if (!aktiv())
        return Ergebnis::Erledigt;
    return Ergebnis::fehler(meldung() + QStringLiteral("\n\n") + erklaerung());
}

bool verweigert()
{
    if (!aktiv())
        return false;
    Dialogs::message(meldung(), erklaerung());
    return true;
}
} // namespace NurLesen
