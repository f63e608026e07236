#include "shared/SchuelerDateien.h"

#include "shared/Dateianlage.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/RemarkReader.h"
#include "shared/Systemgrund.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace SchuelerDateien {
QStringList anmerkungsOrte(const QString& ordner, const QString& klasse)
{
    if (ordner.isEmpty())
        return {};
    const QDir d(ordner);
    const QString& stufe = globalsModule::stufe;
    return {ordner, d.filePath(QStringLiteral("Anm ") + globalsModule::Jhrg + QLatin1Char('-') + stufe),
            d.filePath(QStringLiteral("Anm ") + klasse + QLatin1Char('-') + stufe.right(1))};
}

QString anmerkungsStandardordner()
{
    if (globalsModule::OrdnKlasse.isEmpty())
        return {};
    return QDir(globalsModule::OrdnKlasse)
        .filePath(QStringLiteral("Anm ") + globalsModule::Klasse + QLatin1Char('-') +
                  QString::number(globalsModule::Hj));
}

namespace {
using Ausgang = Dateianlage::Umbenennung;

// Renames von to nach unless something stands at nach already: no file is
// ever written over.
Ausgang benenneUm(const QString& von, const QString& nach, int& fehler)
{
    return Dateianlage::umbenennen(von, nach, fehler);
}

// "Anm 7a-1/SchulzEmma.txt": the file from the class folder on, as the
// teacher finds it; a file elsewhere by its whole path.
QString anzeige(const QString& pfad)
{
    const QString& klasse = globalsModule::OrdnKlasse;
    if (!klasse.isEmpty() && pfad.startsWith(QDir(klasse).absolutePath() + QLatin1Char('/')))
        return QDir(klasse).relativeFilePath(pfad);
    return QDir::toNativeSeparators(pfad);
}

struct Paar {
    QString von, nach;
};

// The pairs of old and new paths of the pupil's files; a name that would
// leave its folder has no file.
QList<Paar> paare(const Namen& alt, const Namen& neu, const QString& klasse)
{
    QList<Paar> p;
    const auto dazu = [&](const QString& von, const QString& nach) {
        if (globalsModule::DateinameImOrdner(QFileInfo(von).fileName()) &&
            globalsModule::DateinameImOrdner(QFileInfo(nach).fileName()) && von != nach)
            p << Paar{von, nach};
    };
    const QString vorher = globalsModule::NameFuerSchDat(alt.name, alt.vorname);
    const QString nachher = globalsModule::NameFuerSchDat(neu.name, neu.vorname);
    // Before the notes window first opened there is no notes folder yet: its files lie in the standard one.
    const QString& anm = DateiverwaltungUa::AnmOrdner;
    for (const QString& ort : anmerkungsOrte(anm.isEmpty() ? anmerkungsStandardordner() : anm, klasse))
        dazu(QDir(ort).filePath(vorher), QDir(ort).filePath(nachher));
    const QString bem = globalsModule::BemOrdnerDerKlasse();
    if (!bem.isEmpty()) {
        const QString& stufe = globalsModule::stufe;
        const QStringList von =
            globalsModule::bemDateiorte(bem, klasse, globalsModule::bemDateinamen(alt.name, alt.vorname, stufe), stufe);
        const QStringList nach =
            globalsModule::bemDateiorte(bem, klasse, globalsModule::bemDateinamen(neu.name, neu.vorname, stufe), stufe);
        for (int i = 0; i < von.size(); ++i)
            dazu(von[i], nach[i]);
    }
    return p;
}
} // namespace

QString umbenennen(const Namen& alt, const Namen& neu, const QString& klasse)
{
    const QString vorher = globalsModule::NameFuerSchDat(alt.name, alt.vorname);
    const QString nachher = globalsModule::NameFuerSchDat(neu.name, neu.vorname);
    if (globalsModule::SchuelerDateiname({}, neu.name, neu.vorname).isEmpty())
        return globalsModule::DateinameAbgelehnt(neu.name, neu.vorname) +
               QStringLiteral(" Die Dateien unter dem alten Namen „%1“ bleiben, wie sie sind.").arg(vorher);
    QStringList umbenannt, belegt, fehler;
    QSet<QString> erledigt;
    for (const Paar& p : paare(alt, neu, klasse)) {
        if (erledigt.contains(p.von))
            continue;
        erledigt.insert(p.von);
        int err = 0;
        switch (benenneUm(p.von, p.nach, err)) {
        case Ausgang::Umbenannt:
            umbenannt << anzeige(p.von) + QStringLiteral(" → ") + QFileInfo(p.nach).fileName();
            break;
        case Ausgang::Fehlt:
            break;
        case Ausgang::Belegt:
            belegt << anzeige(p.von) + QStringLiteral(" neben ") + QFileInfo(p.nach).fileName();
            break;
        case Ausgang::Fehler:
            fehler << anzeige(p.von) + QStringLiteral(": ") + Systemgrund::text(err);
            break;
        }
    }
    if (vorher == nachher && umbenannt.isEmpty() && belegt.isEmpty() && fehler.isEmpty())
        return {};
    QStringList absaetze{QStringLiteral("Mit dem neuen Namen heißen die Dateien von %1 jetzt „%2“ statt „%3“.")
                             .arg(globalsModule::namensFormen(neu.name, neu.vorname, {}).voll, nachher, vorher)};
    if (!umbenannt.isEmpty())
        absaetze << QStringLiteral("Umbenannt wurden:\n") + umbenannt.join(QLatin1Char('\n'));
    if (!belegt.isEmpty())
        absaetze << QStringLiteral("Nicht umbenannt, weil es eine Datei des neuen Namens schon gibt (beide Dateien "
                                   "bleiben, wie sie sind; bitte prüfen Sie, welche gilt):\n") +
                        belegt.join(QLatin1Char('\n'));
    if (!fehler.isEmpty())
        absaetze << QStringLiteral("Nicht umbenannt werden konnten:\n") + fehler.join(QLatin1Char('\n'));
    absaetze << QStringLiteral("Dateien, die andere Programme schreiben (Fehlzeiten wie „Vers %1“, die Dateien der "
                               "Kurslehrer), werden jetzt unter dem neuen Namen gesucht.")
                    .arg(nachher);
    return absaetze.join(QStringLiteral("\n\n"));
}
} // namespace SchuelerDateien
