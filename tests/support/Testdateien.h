#pragma once
#include <QByteArray>
#include <QString>

// Files a test lays out and reads back, for comparisons in one line.
namespace Testdateien {
// The file's bytes; "<fehlt>" when it cannot be opened (there is none).
QByteArray lies(const QString& pfad);
// Writes the bytes, making the folders on the way; a file that cannot be
// written fails the test.
void schreib(const QString& pfad, const QByteArray& bytes);
// The SHA-256 of the file's bytes; empty when it cannot be opened.
QByteArray pruefsumme(const QString& pfad);
} // namespace Testdateien
