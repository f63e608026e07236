#pragma once
#include <QString>

// Who a pupil is: the one rule every list, import, update and rename uses to
// tell two pupils apart by their stored names.
namespace SchuelerIdentitaet {
// Whether two stored names (surname, first name) are one pupil's as the
// lists tell pupils apart: their sort keys are equal in German order.
bool gleicherName(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2);
} // namespace SchuelerIdentitaet
