#pragma once
#include "shared/Ergebnis.h"

#include <QString>

class Database;

// A read that failed is never shown as "nothing stored": a window that could
// not read what it would show says so, shows nothing of it to edit and saves
// nothing over it, until a read succeeds.
//
//   const BemDaten::Gelesen g = BemDaten::lesen(n, stufe);
//   if (g.ergebnis.fehlgeschlagen()) {
//       Lesefehler::melden(QStringLiteral("Die Zeugnisbemerkung von ") + name, g.ergebnis);
//       ... fields read-only, no save ...
//   }
namespace Lesefehler {
// The failed select of db as a reader returns it: "Datenbankfehler: " and the
// database's reason (German, then SQLite's own text).
Ergebnis ausDatenbank(const Database& db);

// The one message: "<was> konnte nicht gelesen werden.", the reason below,
// then that nothing of it is shown or saved. was names what and whose, as a
// subject in the singular ("Die Zeugnisbemerkung von Albers, Anna").
void melden(const QString& was, const Ergebnis& grund);
// Its text, for a caller that adds the message to another one.
QString text(const QString& was);
// The line below the reason (no "try again later" once the file is known damaged).
QString folge();
} // namespace Lesefehler
