#pragma once
// The wording of the data update's question: it reads only the plan (and the
// files the plan's renames and departures concern).
#include "masterdata/UpdatePlan.h"

namespace DatenUpdate {
struct Frage {
    // One line per number in their order, then the files set aside.
    QStringList zeilen;
    // The run takes something from a child: removes a pupil, deletes a
    // child's rows, gives them to another or leaves them without one.
    // Otherwise the lines only say what follows a pupil, and nothing is asked.
    bool warnt = false;
};
// umbenannt: by number, the files a rename renames ("Anm 7a-1/A.txt → B.txt");
// beiseite: the files the departures set aside.
Frage frage(const Plan& plan, const QString& stufe, const QHash<int, QStringList>& umbenannt,
            const QStringList& beiseite);
// The teacher decides; the safe answer, and Enter, take nothing.
bool trotzdemUebernehmen(const Frage& frage);
} // namespace DatenUpdate
