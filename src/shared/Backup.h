#pragma once
#include <QDateTime>
#include <QString>

// Dated copies of the class database in "Sicherungskopien" beside it.
namespace globalsModule {
// Run at quit: closes the class database and, once per run, offers a copy
// (after a "Kopierfehler" again, until it is made or the teacher ends); then
// releases the class database's lock.
void Sicherungskopie();
// Makes a copy without asking; the database stays open. The copy is of the
// file the open class database has open, as of its last commit (another
// program's write half-way is waited for, never copied), and it gets its name
// only once it proved sound. False after the message "Kopierfehler"; then no
// copy is left.
bool Sicherungskopie1();
// "7b(10.12. 16.56).rbd": the database file's name up to its first "." (the
// whole name without one), then day, month, hour and minute of the moment; a
// copy of a damaged database ends in " beschädigt.rbd", so that it is never
// taken for a good one. A base too long for a file name is cut at its end.
QString sicherungsName(const QString& dbDateiname, const QDateTime& zeitpunkt, bool beschaedigt = false);
// The name in folder, or with " 2", " 3", ... before ".rbd" when taken (or
// when the system cannot say whether it is).
QString freierName(const QString& ordner, const QString& name);
} // namespace globalsModule
