#pragma once
// The wording of the data update's question: it reads only the plan.
#include "masterdata/UpdatePlan.h"

namespace DatenUpdate {
// One line per number in their order: a pupil the run removes, rows that pass
// to another child, rows left or stored without a pupil, a child's rows of
// the half-year it deletes or replaces with another's.
QStringList verwechslungen(const Plan& plan, const QString& stufe);
// The teacher decides; the safe answer, and Enter, take nothing.
bool trotzdemUebernehmen(const QStringList& verwechselt);
} // namespace DatenUpdate
