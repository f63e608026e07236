#include "remarks/BemerkungenDaten.h"

#include "printing/Druck.h"
#include "shared/RemarkReader.h"
#include "shared/globalsModule.h"

#include <QFileInfo>

namespace BemDaten {
namespace {
const QString kZeile = QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE Stufe = ? AND SchNummer = ?");
}

std::optional<BemText::Abschnitte> lesen(int schNummer, const QString& stufe)
{
    auto rs = globalsModule::SekIDB.query(kZeile, {stufe, schNummer});
    if (!rs || rs->isEmpty())
        return std::nullopt;
    const auto r = rs->first();
    return BemText::Abschnitte{r.text(QStringLiteral("BemNeig")), r.text(QStringLiteral("BemNoten")),
                               r.text(QStringLiteral("BemEntw"))};
}

std::optional<BemText::Abschnitte> ladeSchueler(int schNummer, const QString& stufe)
{
    if (auto a = lesen(schNummer, stufe))
        return a;
    const QString& ordner = globalsModule::BemOrdner;
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return std::nullopt;
    BemText::Abschnitte a;
    bool gefunden = false;
    QString datei;
    globalsModule::LeseBemerkungen(schNummer, a.s1, a.s2, a.s3, QString(), gefunden, datei, stufe);
    globalsModule::SBem = datei;
    if (!gefunden)
        return std::nullopt;
    for (int i = 0; i < 3; ++i)
        Druck::reinerText(a[i]);
    return a;
}

bool speichern(int schNummer, const QString& stufe, const BemText::Abschnitte& a)
{
    const QString s1 = a.s1.trimmed(), s2 = a.s2.trimmed(), s3 = a.s3.trimmed();
    Transaction t(globalsModule::SekIDB);
    auto rs = t.query(kZeile, {stufe, schNummer});
    if (rs && !rs->isEmpty()) {
        t.exec(QStringLiteral("UPDATE ZBemerkung SET BemNeig = ?, BemNoten = ?, BemEntw = ? WHERE rowid = ?"),
               {s1, s2, s3, rs->first().rowid()});
    } else if (t.ok()) {
        t.exec(QStringLiteral("INSERT INTO ZBemerkung (SchNummer, Stufe, BemNeig, BemNoten, BemEntw) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {schNummer, stufe, s1, s2, s3});
    }
    return t.commit();
}
} // namespace BemDaten
