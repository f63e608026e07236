#pragma once
#include "shared/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// The one question before an import or a mean writes over values a teacher
// stored or typed. It names every pupil whose values would change, each with
// what changes, and keeps them on Enter (and Esc). Pupils whose values stay
// as they are, or who had none yet, are not named; with nobody to name,
// nothing is asked.
namespace Ersetzfrage {
struct Ersetzt {
    QString schueler; // as the window's list shows him
    QStringList was;  // what changes, briefly: "Tage 4 → 2", "Fächer Deu, Eng"
};

struct Frage {
    QString titel; // the asking window's title
    // What is replaced and by what, as the sentence names them: "die
    // gespeicherten Fehlzeiten (Halbjahr 7/1)", "die Werte der Dateien".
    QString werte;
    QString durch;
    QString hinweis;                                // a paragraph below the pupils; "" for none
    QString behalten = QStringLiteral("Abbrechen"); // the answer that keeps (Enter and Esc)
};

// "Sollen <werte> dieser 3 Schüler durch <durch> ersetzt werden?", one line
// per pupil below it ("Albers, Jonas: Tage 4 → 2, Stunden 12 → 0"), then the
// hint; "Ersetzen" writes.
Question frage(const Frage& f, const QList<Ersetzt>& ersetzt);
// True when the caller may write: nobody is named, or "Ersetzen" was chosen.
bool erlaubt(const Frage& f, const QList<Ersetzt>& ersetzt);
// "4 → 2": a value before and after, as a line of the question shows it.
QString vorherNachher(const QString& vorher, const QString& nachher);
} // namespace Ersetzfrage
