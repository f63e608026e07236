#pragma once
// Another run of the program on this computer, as a process of its own: it
// takes the class lock of a database file as its login does, and holds what
// it got until the object ends. Lock tests use it in place of a second
// connection of the test's own process.
//
//   const ZweiterLauf zweiter(db);
//   EXPECT_EQ(zweiter.art(), KlassenSperre::Art::Belegt); // told the class is open
#include "shared/KlassenSperre.h"

#include <QString>

#include <memory>

class QProcess;

class ZweiterLauf {
public:
    explicit ZweiterLauf(const QString& db);
    ~ZweiterLauf();
    ZweiterLauf(const ZweiterLauf&) = delete;
    ZweiterLauf& operator=(const ZweiterLauf&) = delete;
    // What its try gave; Unmoeglich also when the process did not answer.
    KlassenSperre::Art art() const { return m_art; }

private:
    std::unique_ptr<QProcess> m_prozess;
    KlassenSperre::Art m_art = KlassenSperre::Art::Unmoeglich;
};

// Called first by the test programs' main: in the second process it does its
// part and returns the exit code; in a test program -1.
int zweiterLaufAusfuehren();
