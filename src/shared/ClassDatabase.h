#pragma once
#include <QByteArray>
#include <QString>

// Fixed facts of the class database file that stored data relies on.
namespace ClassDatabase {
// The fixed key of every class database: five lowercase ASCII letters.
inline QByteArray key()
{
    return QByteArrayLiteral("quarz");
}
// The digest of the password a teacher types while no class password is
// stored yet; the program holds only the digest.
inline QString initialPasswordDigest()
{
    return QStringLiteral("JnZChqh2aYRV89VtSEJUNQ==");
}
// Stored form of a password: Base64 of the MD5 of its UTF-8 bytes (24 characters).
QString passwordDigest(const QString& password);
} // namespace ClassDatabase
