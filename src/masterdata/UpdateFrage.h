#pragma once
// The wording of the data update's questions: they read only the plan.
#include "masterdata/UpdatePlan.h"

namespace DatenUpdate {
struct Frage {
    // The teacher's answers, one line per number in their order, the rows no
    // child here gets, then the files set aside.
    QStringList zeilen;
    // The run takes something from a child: removes a pupil, deletes or
    // empties a child's values, leaves a child's rows there untaken, sets
    // files aside; or it follows the teacher's answers. Otherwise the lines
    // only say what follows a pupil, and nothing is asked.
    bool warnt = false;
};
Frage frage(const Plan& plan);
// The teacher decides; the safe answer, and Enter, take nothing.
bool trotzdemUebernehmen(const Frage& frage);

// The pairs the rule cannot tell apart, each with what both files know of
// the two children: the teacher says per pair "derselbe Schüler" or "zwei
// verschiedene Kinder", neither chosen beforehand. nullopt when he takes
// nothing (the safe answer, also Enter and Esc).
std::optional<Antworten> entscheiden(const QList<Zweifel>& zweifel, const Namen& hier, const Namen& dort);

// For the end message: what the teacher answered, and the rows no child here
// got.
QStringList antwortSaetze(const Plan& plan);
QStringList nichtGenommenSaetze(const Plan& plan);
} // namespace DatenUpdate
