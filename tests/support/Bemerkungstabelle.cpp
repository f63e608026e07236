/*
 * Reads the remarks table into one text line per row, so two states can be compared as string
 * lists; a failed query gives an empty list, just as an empty table does.
 */
#include "support/Bemerkungstabelle.h"

#include "shared/Database.h"
#include "shared/globalsModule.h"

namespace Bemerkungstabelle {
QStringList zeilen()
{
    QStringList z;
    auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT rowid, SchNummer, Stufe, quote(BemNeig) AS a, quote(BemNoten) AS b, "
                       "quote(BemEntw) AS c FROM ZBemerkung ORDER BY SchNummer, Stufe, rowid"));
    for (int i = 0; rs && i < rs->size(); ++i) {
        const auto r = rs->row(i);
        z << QStringList{r.text("rowid"), r.text("SchNummer"), r.text("Stufe"), r.text("a"), r.text("b"), r.text("c")}
                 .join(QLatin1Char('|'));
    }
    return z;
}

QStringList ohneRowid(QStringList zeilen)
{
    // "7|12|3|NULL|''|'x'" becomes "12|3|NULL|''|'x'"; a bar inside a remark stays.
    for (QString& s : zeilen)
        s = s.section(QLatin1Char('|'), 1);
    return zeilen;
}
} // namespace Bemerkungstabelle
