#pragma once
// The class files the whole-file benchmarks run on (the demo class, a year
// group of 350 and one of 3,500 pupils) and SQLCipher's own check of one.
#include "KlassenDb.h"
#include "Messwerte.h"

#include "shared/ClassDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <sqlite3.h>
#include <utility>

namespace Messwerte {
struct Klassendatei {
    QString name; // "demo class", "350 pupils", "3,500 pupils"
    QString db;
};

// Writes the three class databases below ordner and says each one's size;
// false (the reason said) when one cannot be written.
inline bool dreiKlassen(const QString& ordner, QList<Klassendatei>& klassen)
{
    for (const auto& [name, zahl] :
         {std::pair{QStringLiteral("demo class"), 0}, std::pair{QStringLiteral("350 pupils"), 350},
          std::pair{QStringLiteral("3,500 pupils"), 3500}}) {
        Klassendatei k{name, QDir(ordner).absoluteFilePath(QStringLiteral("jg%1/7a.rbd").arg(zahl))};
        QDir().mkpath(QFileInfo(k.db).absolutePath());
        KlassenDbOptions o;
        o.schuelerzahl = zahl;
        if (const Ergebnis r = KlassenDb::schreibe(k.db, o); !r.erledigt()) {
            out << r.grund() << Qt::endl;
            return false;
        }
        out << k.name << ": " << QString::number(QFileInfo(k.db).size() / 1e6, 'f', 1) << " MB" << Qt::endl;
        klassen << k;
    }
    return true;
}

// PRAGMA quick_check through SQLCipher's C API on a fresh keyed read-only
// connection: whether it said "ok".
inline bool quickCheck(const QString& db)
{
    const QByteArray datei = QFile::encodeName(db);
    const QByteArray k = ClassDatabase::key();
    bool ok = false;
    const auto zeile = [](void* ok, int n, char** werte, char**) {
        *static_cast<bool*>(ok) = n == 1 && werte[0] && qstrcmp(werte[0], "ok") == 0;
        return 0;
    };
    sqlite3* s = nullptr;
    if (sqlite3_open_v2(datei.constData(), &s, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_key(s, k.constData(), int(k.size()));
        if (sqlite3_exec(s, "PRAGMA quick_check", zeile, &ok, nullptr) != SQLITE_OK)
            ok = false;
    }
    sqlite3_close(s);
    return ok;
}
} // namespace Messwerte
