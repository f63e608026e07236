#include "shared/SchuelerDateien.h"

#include "shared/Dateianlage.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/FileHelpers.h"
#include "shared/ProgramFolder.h"
#include "shared/RemarkReader.h"
#include "shared/Systemgrund.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace SchuelerDateien {
QStringList anmerkungsOrte(const QString& ordner, const QString& klasse, const QString& stufe)
{
    if (ordner.isEmpty())
        return {};
    const QDir d(ordner);
    const QString& st = stufe.isEmpty() ? globalsModule::stufe : stufe;
    return {ordner, d.filePath(QStringLiteral("Anm ") + globalsModule::Jhrg + QLatin1Char('-') + st),
            d.filePath(QStringLiteral("Anm ") + klasse + QLatin1Char('-') + st.right(1))};
}

QString anmerkungsStandardordner(int hj)
{
    if (globalsModule::OrdnKlasse.isEmpty())
        return {};
    return QDir(globalsModule::OrdnKlasse)
        .filePath(QStringLiteral("Anm ") + globalsModule::Klasse + QLatin1Char('-') +
                  QString::number(hj == 0 ? globalsModule::Hj : hj));
}

namespace {
const QString kBilder = QStringLiteral("Bilder");
}

QString bildOrdner()
{
    if (!globalsModule::DateinameImOrdner(globalsModule::Klasse))
        return {};
    return QDir(ProgramFolder::child(kBilder)).filePath(globalsModule::Klasse);
}

SchuelerIdentitaet::Namensregel bildnamen()
{
    return SchuelerIdentitaet::bildnamen();
}

QString alterBildOrdner()
{
    return ProgramFolder::child(kBilder);
}

SchuelerIdentitaet::Namensregel alteBildnamen()
{
    return SchuelerIdentitaet::alteBildnamen();
}

namespace {
// Anything at the path, a link to nothing too: only what the system calls missing is no file.
bool da(const QString& pfad)
{
    return !DateiverwaltungUa::fehlt(pfad) || QFileInfo(pfad).isSymLink();
}

// "Bilder/7a/BrandtTim.jpg": a photo from the program folder on.
QString bildAnzeige(const QString& pfad)
{
    return QDir(ProgramFolder::path()).relativeFilePath(pfad);
}
} // namespace

Ergebnis bild(const SchuelerIdentitaet::Schueler& s, const QList<SchuelerIdentitaet::Schueler>& klasse, QString& pfad,
              QString& hinweis)
{
    pfad.clear();
    hinweis.clear();
    const QString ordner = bildOrdner();
    if (ordner.isEmpty())
        return Ergebnis::fehler(
            QStringLiteral("Aus dem Klassennamen „%1“ entsteht kein zulässiger Ordnername für die Bilder.")
                .arg(globalsModule::Klasse));
    const QString eigen = bildnamen()(s).eigen;
    if (globalsModule::DateinameImOrdner(eigen) && da(QDir(ordner).filePath(eigen))) {
        // His own name, unless another pupil's names give it too.
        const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(eigen, klasse, bildnamen());
        if (z.gehoert(s)) {
            pfad = QDir(ordner).filePath(eigen);
            return Ergebnis::Erledigt;
        }
        hinweis = SchuelerIdentitaet::strittigeDatei(bildAnzeige(QDir(ordner).filePath(eigen)), z, bildnamen());
        return Ergebnis::NichtsGefunden;
    }
    const QString alt = alteBildnamen()(s).aeltere.value(0);
    const QString alterPfad = QDir(alterBildOrdner()).filePath(alt);
    if (!globalsModule::DateinameImOrdner(alt) || !da(alterPfad))
        return Ergebnis::NichtsGefunden;
    const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(alt, klasse, alteBildnamen());
    if (z.gehoert(s)) {
        pfad = alterPfad;
        return Ergebnis::Erledigt;
    }
    if (z.strittig())
        hinweis = SchuelerIdentitaet::strittigeDatei(bildAnzeige(alterPfad), z, alteBildnamen());
    return Ergebnis::NichtsGefunden;
}

QString anzeige(const QString& pfad)
{
    if (pfad.startsWith(QDir(alterBildOrdner()).absolutePath() + QLatin1Char('/')))
        return bildAnzeige(pfad);
    const QString& klasse = globalsModule::OrdnKlasse;
    if (!klasse.isEmpty() && pfad.startsWith(QDir(klasse).absolutePath() + QLatin1Char('/')))
        return QDir(klasse).relativeFilePath(pfad);
    return QDir::toNativeSeparators(pfad);
}

namespace {
using Ausgang = Dateianlage::Umbenennung;

// Renames von to nach unless something stands at nach already: no file is
// ever written over.
Ausgang benenneUm(const QString& von, const QString& nach, int& fehler)
{
    return Dateianlage::umbenennen(von, nach, fehler);
}

using SchuelerIdentitaet::Namensregel;
using SchuelerIdentitaet::Schueler;

// One of the pupil's files to rename: from von (named by regelVon) to nach
// (named by regelNach) when that is his, else to ersatz.
struct Paar {
    QString von, nach, ersatz;
    Namensregel regelVon, regelNach;
    bool ordnerAnlegen = false; // nach's folder is made when missing
};

// The pupil's possible files of both half-years and where each goes.
QList<Paar> paare(const Namen& alt, const Namen& neu, const QString& klasse)
{
    QList<Paar> p;
    const QString vorher = globalsModule::NameFuerSchDat(alt.name, alt.vorname);
    const QString nachher = globalsModule::NameFuerSchDat(neu.name, neu.vorname);
    const auto dazu = [&](const QString& von, const QString& nach, const Namensregel& regel) {
        p << Paar{von, nach, QDir(QFileInfo(von).path()).filePath(nachher), regel, regel};
    };
    // The notes folder as set (before the notes window first opened there is
    // none: the standard one), and the standard folders of both half-years.
    QStringList anmOrdner;
    const QString& anm = DateiverwaltungUa::AnmOrdner;
    for (const QString& o :
         {anm.isEmpty() ? anmerkungsStandardordner() : anm, anmerkungsStandardordner(1), anmerkungsStandardordner(2)})
        if (!o.isEmpty() && !anmOrdner.contains(QDir::cleanPath(o)))
            anmOrdner << QDir::cleanPath(o);
    const QString stufe2 = globalsModule::stufe.left(2);
    for (int hj = 1; hj <= 2; ++hj) {
        const QString stufe = stufe2 + QString::number(hj);
        for (const QString& ordner : anmOrdner)
            for (const QString& ort : anmerkungsOrte(ordner, klasse, stufe))
                dazu(QDir(ort).filePath(vorher), QDir(ort).filePath(nachher), SchuelerIdentitaet::ganzerName());
        if (globalsModule::OrdnKlasse.isEmpty())
            continue;
        const QString bem =
            QDir(globalsModule::OrdnKlasse)
                .filePath(QStringLiteral("Bem ") + globalsModule::Klasse + QLatin1Char('-') + QString::number(hj));
        const QStringList von =
            globalsModule::bemDateiorte(bem, klasse, globalsModule::bemDateinamen(alt.name, alt.vorname, stufe), stufe);
        const QStringList nach =
            globalsModule::bemDateiorte(bem, klasse, globalsModule::bemDateinamen(neu.name, neu.vorname, stufe), stufe);
        for (int i = 0; i < von.size(); ++i)
            dazu(von[i], nach[i], SchuelerIdentitaet::bemerkungsnamen(stufe));
    }
    // The photo, an old one into the class's folder of photos.
    if (const QString ordner = bildOrdner(); !ordner.isEmpty()) {
        const QString bildNeu = QDir(ordner).filePath(bildnamen()(Schueler{0, neu.name, neu.vorname}).eigen);
        p << Paar{QDir(ordner).filePath(bildnamen()(Schueler{0, alt.name, alt.vorname}).eigen), bildNeu, bildNeu,
                  bildnamen(), bildnamen()};
        p << Paar{
            QDir(alterBildOrdner()).filePath(alteBildnamen()(Schueler{0, alt.name, alt.vorname}).aeltere.value(0)),
            bildNeu,
            bildNeu,
            alteBildnamen(),
            bildnamen(),
            true};
    }
    return p;
}
} // namespace

QString umbenennen(const Namen& alt, const Namen& neu, const QString& klasse, int schNummer)
{
    if (alt.name == neu.name && alt.vorname == neu.vorname)
        return {};
    const QString vorher = globalsModule::NameFuerSchDat(alt.name, alt.vorname);
    const QString nachher = globalsModule::NameFuerSchDat(neu.name, neu.vorname);
    const QString wer = globalsModule::namensFormen(neu.name, neu.vorname, {}).voll;
    const QString bleiben =
        QStringLiteral(" Die Dateien unter dem alten Namen „%1“ bleiben, wie sie sind.").arg(vorher);
    if (globalsModule::SchuelerDateiname({}, neu.name, neu.vorname).isEmpty())
        return globalsModule::DateinameAbgelehnt(neu.name, neu.vorname) + bleiben;
    // Whose a file is, is asked of the class as it was, with him under his old name.
    QList<Schueler> jetzt;
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(jetzt); !r.erledigt())
        return QStringLiteral("Die Dateien von %1 wurden nicht umbenannt: Die Schüler der Klasse konnten nicht "
                              "gelesen werden (%2).")
                   .arg(wer, r.grund()) +
               bleiben;
    qsizetype stelle = -1;
    for (qsizetype i = 0; i < jetzt.size() && stelle < 0; ++i)
        if (schNummer != 0 ? jetzt[i].nummer == schNummer
                           : jetzt[i].name == neu.name && jetzt[i].vorname == neu.vorname)
            stelle = i;
    const Schueler ichAlt{stelle < 0 ? schNummer : jetzt[stelle].nummer, alt.name, alt.vorname};
    const Schueler ichNeu{ichAlt.nummer, neu.name, neu.vorname};
    QList<Schueler> davor = jetzt, danach = jetzt;
    if (stelle < 0) {
        davor << ichAlt;
        danach << ichNeu;
    } else {
        davor[stelle] = ichAlt;
        danach[stelle] = ichNeu;
    }
    // Files of a name that another pupil's names give too would be his no more.
    if (const SchuelerIdentitaet::Zuordnung z =
            SchuelerIdentitaet::wessenDatei(nachher, danach, SchuelerIdentitaet::ganzerName());
        !z.gehoert(ichNeu))
        return SchuelerIdentitaet::strittigeDatei(nachher, z, SchuelerIdentitaet::ganzerName()) + bleiben;

    QStringList umbenannt, belegt, fehler, strittig;
    QSet<QString> erledigt;
    for (const Paar& p : paare(alt, neu, klasse)) {
        if (erledigt.contains(p.von))
            continue;
        erledigt.insert(p.von);
        const QString name = QFileInfo(p.von).fileName();
        // A name that would leave its folder has no file.
        if (!globalsModule::DateinameImOrdner(name) || !da(p.von))
            continue;
        const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(name, davor, p.regelVon);
        if (z.strittig()) {
            // Named with the names the pupils have now.
            SchuelerIdentitaet::Zuordnung jetzt = z;
            for (Schueler& s : jetzt.anwaerter)
                if (s == ichAlt)
                    s = ichNeu;
            strittig << SchuelerIdentitaet::strittigeDatei(anzeige(p.von), jetzt, p.regelVon,
                                                           SchuelerIdentitaet::Anlass::Umbenennen);
        }
        if (!z.gehoert(ichAlt))
            continue;
        const bool seins =
            SchuelerIdentitaet::wessenDatei(QFileInfo(p.nach).fileName(), danach, p.regelNach).gehoert(ichNeu);
        const QString nach = seins ? p.nach : p.ersatz;
        if (nach == p.von || !globalsModule::DateinameImOrdner(QFileInfo(nach).fileName()))
            continue;
        if (p.ordnerAnlegen && !QDir().mkpath(QFileInfo(nach).path())) {
            fehler << anzeige(p.von) + QStringLiteral(": Der Ordner „%1“ kann nicht angelegt werden.")
                                           .arg(anzeige(QFileInfo(nach).path()));
            continue;
        }
        int err = 0;
        switch (benenneUm(p.von, nach, err)) {
        case Ausgang::Umbenannt:
            umbenannt << anzeige(p.von) + QStringLiteral(" → ") +
                             (QFileInfo(nach).path() == QFileInfo(p.von).path() ? QFileInfo(nach).fileName()
                                                                                : anzeige(nach));
            break;
        case Ausgang::Fehlt:
            break;
        case Ausgang::Belegt:
            belegt << anzeige(p.von) + QStringLiteral(" neben ") + QFileInfo(nach).fileName();
            break;
        case Ausgang::Fehler:
            fehler << anzeige(p.von) + QStringLiteral(": ") + Systemgrund::text(err);
            break;
        }
    }
    if (vorher == nachher && umbenannt.isEmpty() && belegt.isEmpty() && fehler.isEmpty() && strittig.isEmpty())
        return {};
    QStringList absaetze{QStringLiteral("Mit dem neuen Namen heißen die Dateien von %1 jetzt „%2“ statt „%3“.")
                             .arg(wer, nachher, vorher)};
    if (!umbenannt.isEmpty())
        absaetze << QStringLiteral("Umbenannt wurden:\n") + umbenannt.join(QLatin1Char('\n'));
    if (!belegt.isEmpty())
        absaetze << QStringLiteral("Nicht umbenannt, weil es eine Datei des neuen Namens schon gibt (beide Dateien "
                                   "bleiben, wie sie sind; bitte prüfen Sie, welche gilt):\n") +
                        belegt.join(QLatin1Char('\n'));
    if (!fehler.isEmpty())
        absaetze << QStringLiteral("Nicht umbenannt werden konnten:\n") + fehler.join(QLatin1Char('\n'));
    absaetze << strittig;
    absaetze << QStringLiteral("Dateien, die andere Programme schreiben (Fehlzeiten wie „Vers %1“, die Dateien der "
                               "Kurslehrer), werden jetzt unter dem neuen Namen gesucht.")
                    .arg(nachher);
    return absaetze.join(QStringLiteral("\n\n"));
}
} // namespace SchuelerDateien
