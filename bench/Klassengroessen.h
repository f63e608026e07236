#pragma once
// The three class sizes the whole-file benchmarks run on: the demo class, a
// year group of 350 and one of 3,500 pupils, each in a folder of its own.
#include "KlassenDb.h"
#include "Messwerte.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>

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
} // namespace Messwerte
