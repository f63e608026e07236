#pragma once
// Carrying out a data update's plan inside one transaction.
#include "masterdata/UpdatePlan.h"

class Transaction;

namespace DatenUpdate {
void schuelerdaten(const ResultSet& rs, Transaction& t);
void bemerkungen(const QList<Bemerkung>& liste, const Plan& plan, Transaction& t, const QString& stufe);
void versaeumnisse(const ResultSet& rs, const Plan& plan, Transaction& t, const QString& stufe);
void kompetenzen(const ResultSet& rs, const Plan& plan, Transaction& t, const QString& stufe);
} // namespace DatenUpdate
