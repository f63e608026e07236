#include "shared/ClassDatabase.h"

#include <QCryptographicHash>

namespace ClassDatabase {
QString passwordDigest(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toBase64());
}
} // namespace ClassDatabase
