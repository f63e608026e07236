#pragma once
// Carrying out a data update's plan inside one transaction.
#include "masterdata/UpdatePlan.h"

class Transaction;

namespace DatenUpdate {
// The source's pupils in place of those under the plan's numbers.
void schuelerdaten(const ResultSet& rs, const Plan& plan, Transaction& t);
// A renumbered pupil's rows to the number the source gives him (Fall::mitgehen), and
// his rows the source replaces there gone (Fall::ueberholt).
void mitnehmen(const Plan& plan, Transaction& t);
void bemerkungen(const QList<Bemerkung>& liste, const Plan& plan, Transaction& t, const QString& stufe);
void versaeumnisse(const ResultSet& rs, const Plan& plan, Transaction& t, const QString& stufe);
void kompetenzen(const ResultSet& rs, const Plan& plan, Transaction& t, const QString& stufe);
} // namespace DatenUpdate
