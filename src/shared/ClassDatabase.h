#pragma once
#include <QByteArray>
#include <QString>

// Fixed facts of the class database file that stored data relies on.
namespace ClassDatabase {
// The fixed five-letter key of every class database.
inline QByteArray key()
{
    return QByteArrayLiteral("Quarz");
}
// The password a teacher types while no class password is stored yet.
inline QString initialPassword()
{
    return QStringLiteral("kalvestra");
}
// Stored form of a password: Base64 of the MD5 of its UTF-8 bytes.
QString passwordDigest(const QString& password);
} // namespace ClassDatabase
