#pragma once
// The lock file a crashed run of this program leaves behind: written as a
// live run writes it, then naming a process that is gone.
//
//   ASSERT_TRUE(verwaisteSperreLegen(KlassenSperre::dateiFuer(db)));
#include <QString>

// False when the lock file could not be written.
bool verwaisteSperreLegen(const QString& sperre);
