#pragma once
#include <QString>

// The half-year a window's rows were loaded for. The start window may choose
// another half-year while work windows are open; they are not loaded again,
// so what they show and what is typed into them still belongs to the
// half-year it came from. A save writes there, never into the rows of the
// half-year chosen since. Before the first such save after a load the teacher
// is asked, with both half-years named, so that input meant for the new
// half-year is not stored over the old one unawares:
//
//   m_halbjahr.geladen();                    // where the rows are read
//   ... lesen(..., m_halbjahr.stufe(), ...);
//   if (!m_halbjahr.sichernErlaubt(QStringLiteral("Die Bemerkungen")))
//       return false;                        // "Abbrechen": the input stays
//   ... speichern(..., m_halbjahr.stufe(), ...);
class GeladenesHalbjahr {
public:
    // The rows shown from now on are read for the stage code the start
    // window has chosen now.
    void geladen();
    // The stage code the rows were loaded for (the current one before the
    // first load): reads and saves of the shown rows use it.
    QString stufe() const;
    // Before a save: true when the start window still has that half-year
    // chosen, or the teacher answers "In 7/1 sichern" to the question naming
    // both; false on "Abbrechen" (nothing may be saved; the input stays).
    // Asked once per load and choice of the start window.
    bool sichernErlaubt(const QString& was);

    // Before a deletion of what was loaded: true in the half-year chosen now,
    // or when the teacher answers "In 7/1 löschen" to the same question
    // naming both ("Abbrechen" on Enter and Esc). Asked before each deletion.
    bool loeschenErlaubt(const QString& was) const;

    // The question: "<was> wurden für das Halbjahr 7/1 geladen; im
    // Startfenster ist inzwischen 7/2 gewählt." True for "In 7/1 sichern".
    static bool frage(const QString& was, const QString& geladen, const QString& gewaehlt);

private:
    QString m_stufe;
    QString m_bestaetigt; // the start window's choice the teacher agreed to save beside
};
