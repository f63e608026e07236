#pragma once
// Carrying out a data update's plan inside one transaction.
#include "masterdata/UpdatePlan.h"

class Transaction;

namespace DatenUpdate {
// The plan's row operations in its order, and no others, each by the rowid
// or with the values the plan holds. With the pupils taken, the numbers in
// use are first kept from later new pupils (a pupil the run removes keeps
// his). The first failing statement fails t, and nothing after it runs.
void schreiben(const Plan& plan, Transaction& t);
} // namespace DatenUpdate
