#include "shared/ClassDatabase.h"

#include "shared/Database.h"

#include <QCryptographicHash>
#include <QList>

namespace ClassDatabase {
QString passwordDigest(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toBase64());
}

namespace {
// Table names cannot be bound, so each index has its statements written out.
struct Suchindex {
    const char* name;
    const char* tableInfo;
    const char* anlegen;
    bool mitStufe; // on (SchNummer, Stufe); else on SchNummer alone
};
const Suchindex kSuchindizes[] = {
    {"kalvestra_ZBemerkung_SchNummer_Stufe", "PRAGMA table_info(ZBemerkung)",
     "CREATE INDEX IF NOT EXISTS kalvestra_ZBemerkung_SchNummer_Stufe ON ZBemerkung(SchNummer, Stufe)", true},
    {"kalvestra_Kompetenzen_SchNummer_Stufe", "PRAGMA table_info(Kompetenzen)",
     "CREATE INDEX IF NOT EXISTS kalvestra_Kompetenzen_SchNummer_Stufe ON Kompetenzen(SchNummer, Stufe)", true},
    {"kalvestra_KompetenzenFach_SchNummer_Stufe", "PRAGMA table_info(KompetenzenFach)",
     "CREATE INDEX IF NOT EXISTS kalvestra_KompetenzenFach_SchNummer_Stufe ON KompetenzenFach(SchNummer, Stufe)", true},
    {"kalvestra_FehlzSch_SchNummer_Stufe", "PRAGMA table_info(FehlzSch)",
     "CREATE INDEX IF NOT EXISTS kalvestra_FehlzSch_SchNummer_Stufe ON FehlzSch(SchNummer, Stufe)", true},
    // Every list, printout and insertion looks each pupil's name up by number.
    {"kalvestra_Schueler_SchNummer", "PRAGMA table_info(Schueler)",
     "CREATE INDEX IF NOT EXISTS kalvestra_Schueler_SchNummer ON Schueler(SchNummer)", false},
};

// rs: the result of the table's "PRAGMA table_info(...)"; a missing table has no column.
bool hatSpalten(const ResultSet& rs, bool mitStufe)
{
    bool nummer = false, stufe = !mitStufe;
    for (int i = 0; i < rs.size(); ++i) {
        const QString name = rs.row(i).text(QStringLiteral("name"));
        nummer = nummer || name.compare(QLatin1String("SchNummer"), Qt::CaseInsensitive) == 0;
        stufe = stufe || name.compare(QLatin1String("Stufe"), Qt::CaseInsensitive) == 0;
    }
    return nummer && stufe;
}
} // namespace

Ergebnis indizesAnlegen(Database& db)
{
    // Read first: a file that has them all is not locked for writing.
    QList<const Suchindex*> fehlend;
    for (const Suchindex& s : kSuchindizes) {
        const auto da =
            db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                     {QString::fromLatin1(s.name)});
        const auto spalten = da && da->isEmpty() ? db.query(QLatin1String(s.tableInfo)) : std::nullopt;
        if (!da || (da->isEmpty() && !spalten))
            return Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + db.lastError());
        if (spalten && hatSpalten(*spalten, s.mitStufe))
            fehlend << &s;
    }
    if (fehlend.isEmpty())
        return Ergebnis::Erledigt;
    Transaction t(db, Transaction::Meldung::Still);
    for (const Suchindex* s : fehlend)
        t.exec(QLatin1String(s->anlegen));
    return t.abschliessen();
}
} // namespace ClassDatabase
