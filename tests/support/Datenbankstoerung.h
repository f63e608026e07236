#pragma once
// A class database that cannot be read, for tests of the readers: another
// program holding it locked, and a damaged page under a table.
//
//   Database::setBusyTimeout(200);        // for connections opened from now on
//   ASSERT_TRUE(wiederOeffnen());          // SekIDB again, with the short wait
//   {
//       const SperrendesProgramm sperre(globalsModule::SekIDB.path());
//       ... every read of SekIDB fails with "busy" ...
//   }                                      // the lock is gone
//
//   ASSERT_TRUE(beschaedigeTabelle(globalsModule::SekIDB.path(), "ZBemerkung"));
//   ASSERT_TRUE(wiederOeffnen());          // no page of it kept from before
#include <QString>

#include <memory>

// Another program's connection to the file that holds "BEGIN EXCLUSIVE" in a
// thread of its own while the object lives: no other connection can read.
class SperrendesProgramm {
public:
    explicit SperrendesProgramm(const QString& db);
    ~SperrendesProgramm();
    SperrendesProgramm(const SperrendesProgramm&) = delete;
    SperrendesProgramm& operator=(const SperrendesProgramm&) = delete;
    bool gesperrt() const; // the lock was taken

private:
    struct Faden;
    std::unique_ptr<Faden> m_faden;
};

// Overwrites the middle of the first page of the table in the file (the
// class key opens it), so that reading the table reports the file damaged.
// False when the table is not found.
bool beschaedigeTabelle(const QString& db, const QString& tabelle);

// Opens globalsModule::SekIDB again on its file, without reading a table
// (the settings of the open class stay).
bool wiederOeffnen();
