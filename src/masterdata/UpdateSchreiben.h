#pragma once
// Carrying out a data update's plan inside one transaction.
#include "masterdata/UpdatePlan.h"

class Transaction;

namespace DatenUpdate {
// The source's pupils in place of those under the plan's numbers.
void schuelerdaten(const ResultSet& rs, const Plan& plan, Transaction& t);
// The rows of pupils who leave, and a renumbered pupil's that the source
// replaces, gone (Fall::weg); a renumbered pupil's other rows to the number
// the source gives him (Fall::mitgehen).
void mitnehmen(const Plan& plan, Transaction& t);
void bemerkungen(const QList<Bemerkung>& liste, const Plan& plan, Transaction& t, const QString& stufe);
void versaeumnisse(const ResultSet& rs, const Plan& plan, Transaction& t, const QString& stufe);
void kompetenzen(const ResultSet& rs, const Plan& plan, Transaction& t, const QString& stufe);
} // namespace DatenUpdate
