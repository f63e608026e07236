#include "shared/SchuelerDateien.h"

#include "shared/Dateianlage.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/FileHelpers.h"
#include "shared/ProgramFolder.h"
#include "shared/RemarkReader.h"
#include "shared/Systemgrund.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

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

// The rule a message names an old photo's claimants by: the photo each could
// have under his own name in the class's folder. A second first name never
// changes an old photo's name; renaming or removing the file helps.
SchuelerIdentitaet::Namensregel alteBildnamenFuerMeldung()
{
    return [](const SchuelerIdentitaet::Schueler& s) {
        return SchuelerIdentitaet::Schreibweisen{bildAnzeige(QDir(bildOrdner()).filePath(bildnamen()(s).eigen)), {}};
    };
}

// An old photo this class has set aside: its copy lies in the set-aside
// folder of the class's photos, and no child of the class is given it.
bool schonBeiseite(const QString& altesBild)
{
    const QString ordner = bildOrdner();
    return !ordner.isEmpty() && da(QDir(ablage(ordner)).filePath(QFileInfo(altesBild).fileName()));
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
    if (schonBeiseite(alterPfad))
        return Ergebnis::NichtsGefunden;
    const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(alt, klasse, alteBildnamen());
    if (z.gehoert(s)) {
        pfad = alterPfad;
        return Ergebnis::Erledigt;
    }
    if (z.strittig())
        hinweis = SchuelerIdentitaet::strittigeDatei(bildAnzeige(alterPfad), z, alteBildnamenFuerMeldung());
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
using SchuelerIdentitaet::Namensregel;
using SchuelerIdentitaet::Schueler;
using Textwerkzeuge::inAnfuehrung;

const QString kAblage = QStringLiteral("Beiseitegelegt");

QString wer(const Schueler& s)
{
    return globalsModule::namensFormen(s.name, s.vorname, {}).voll;
}

// Said where a rename leaves the pupil's files under his old name.
QString dateienBleiben(const Namen& alt)
{
    return QStringLiteral(" Die Dateien unter dem alten Namen „%1“ bleiben, wie sie sind.")
        .arg(globalsModule::NameFuerSchDat(alt.name, alt.vorname));
}

// A place where a reader looks for a file of a pupil's name.
enum class Art {
    Datei,     // a notes or remark file
    Bild,      // the photo in the class's folder
    AltesBild, // the old photo in "Bilder" itself, read by every class
};
struct Stelle {
    QString pfad;
    Namensregel regel;
    Art art;
};

// Every place a reader looks for a file of the name, in both half-years, with
// the rule its spellings follow there.
QList<Stelle> stellen(const Namen& n, const QString& klasse)
{
    QList<Stelle> s;
    const QString datei = globalsModule::NameFuerSchDat(n.name, n.vorname);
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
                s << Stelle{QDir(ort).filePath(datei), SchuelerIdentitaet::ganzerName(), Art::Datei};
        if (globalsModule::OrdnKlasse.isEmpty())
            continue;
        const QString bem =
            QDir(globalsModule::OrdnKlasse)
                .filePath(QStringLiteral("Bem ") + globalsModule::Klasse + QLatin1Char('-') + QString::number(hj));
        for (const QString& pfad :
             globalsModule::bemDateiorte(bem, klasse, globalsModule::bemDateinamen(n.name, n.vorname, stufe), stufe))
            s << Stelle{pfad, SchuelerIdentitaet::bemerkungsnamen(stufe), Art::Datei};
    }
    if (const QString ordner = bildOrdner(); !ordner.isEmpty()) {
        const Schueler ich{0, n.name, n.vorname};
        s << Stelle{QDir(ordner).filePath(bildnamen()(ich).eigen), bildnamen(), Art::Bild};
        s << Stelle{QDir(alterBildOrdner()).filePath(alteBildnamen()(ich).aeltere.value(0)), alteBildnamen(),
                    Art::AltesBild};
    }
    return s;
}

// Where the pupil's own file of a place is: beside it under his whole name;
// a photo in the class's folder.
QString eigenerPfad(const Stelle& st, const Schueler& s)
{
    if (st.art == Art::Datei)
        return QDir(QFileInfo(st.pfad).path()).filePath(globalsModule::NameFuerSchDat(s.name, s.vorname));
    return QDir(bildOrdner()).filePath(bildnamen()(s).eigen);
}

Namensregel meldungsregel(const Stelle& st)
{
    return st.art == Art::AltesBild ? alteBildnamenFuerMeldung() : st.regel;
}

// A file a reader would take at the place: a name that stays in its folder,
// something there, and no old photo this class has set aside.
bool liegtDa(const Stelle& st)
{
    if (!globalsModule::DateinameImOrdner(QFileInfo(st.pfad).fileName()) || !da(st.pfad))
        return false;
    return st.art != Art::AltesBild || !schonBeiseite(st.pfad);
}

// The set-aside folder of a place's file.
QString ablageOrdner(const Stelle& st)
{
    return st.art == Art::AltesBild ? ablage(bildOrdner()) : ablage(QFileInfo(st.pfad).path());
}

// What a line naming a file set aside adds: an old photo stays; a file in
// doubt could be any of anwaerter's.
QString ablageZusatz(bool altesBild, const QStringList& anwaerter)
{
    QString z;
    if (altesBild)
        z += QStringLiteral(" (ein altes Bild, das alle Klassen lesen: Es bleibt, und eine Kopie wird beiseitegelegt)");
    if (!anwaerter.isEmpty())
        z += QStringLiteral(" (kann zu ") + Textwerkzeuge::aufzaehlung(anwaerter, QStringLiteral("oder")) +
             QStringLiteral(" gehören)");
    return z;
}

// A file that leaves the places the readers look.
struct Ablage {
    Stelle stelle;
    QList<Schueler> anwaerter;    // the file was in doubt between them; empty: his own
    std::optional<Schueler> erbe; // the child it would have passed to
};

// The files of the places that were in doubt among vorher and that the change
// to nachher would give to a child, or leave to the next.
void zweifelhafte(const QList<Stelle>& orte, const QList<Schueler>& vorher, const QList<Schueler>& nachher,
                  QSet<QString>& gesehen, QList<Ablage>& ablagen)
{
    for (const Stelle& st : orte) {
        if (gesehen.contains(st.pfad) || !liegtDa(st))
            continue;
        const QString name = QFileInfo(st.pfad).fileName();
        const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(name, vorher, st.regel);
        if (!z.strittig())
            continue;
        const SchuelerIdentitaet::Zuordnung danach = SchuelerIdentitaet::wessenDatei(name, nachher, st.regel);
        if (danach.strittig())
            continue; // still nobody's
        gesehen.insert(st.pfad);
        ablagen << Ablage{st, z.anwaerter, danach.besitzer};
    }
}

// Makes the set-aside folder; never through a link standing in its place.
Ergebnis ablageAnlegen(const QString& ordner)
{
    if (QFileInfo(ordner).isSymLink())
        return Ergebnis::fehler(
            QStringLiteral("An der Stelle des Ordners „%1“ steht eine Verknüpfung.").arg(anzeige(ordner)));
    return Dateianlage::ordnerAnlegen(ordner);
}

// A copy of von at nach, made new: nothing that stands at nach is replaced,
// no link followed. Belegt when something stands there.
Ergebnis kopieren(const QString& von, const QString& nach, bool& belegt)
{
    belegt = da(nach);
    if (belegt)
        return Ergebnis::NichtsGefunden;
    QByteArray bytes;
    if (const Ergebnis r = DateiverwaltungUa::leseDatei(QFile::encodeName(von), anzeige(von), bytes); !r.erledigt())
        return r;
    return Dateianlage::neuSchreiben(
        nach, QByteArrayLiteral(".kalv-"), bytes.size(),
        [&bytes](const Dateianlage::Schreiber& schreibe) {
            schreibe(bytes.constData(), bytes.size());
            return Ergebnis(Ergebnis::Erledigt);
        },
        [](const QString&) { return Ergebnis(Ergebnis::Erledigt); });
}

// The name a file takes in a set-aside folder: its own, or when that is
// taken (or planned for another), "VogelLeo (2).txt" and so on.
QString freierName(const QString& ordner, const QString& datei, int ab, const QSet<QString>& verplant)
{
    const QFileInfo f(datei);
    const QString punkt = datei.contains(QLatin1Char('.')) ? QStringLiteral(".") : QString();
    for (int i = ab; i < 100; ++i) {
        const QString nach = QDir(ordner).filePath(
            i == 1 ? datei : f.completeBaseName() + QStringLiteral(" (%1)").arg(i) + punkt + f.suffix());
        if (!da(nach) && !verplant.contains(nach))
            return nach;
    }
    return {};
}

// Moves the file of the step into its set-aside folder, under the name
// planned or, when that is taken by now, the next free one; an old photo is
// copied there and stays for the other classes (a copy already there is
// enough). nach gets where it went; Fehler names why it stays.
Ergebnis ablegen(const Dateischritt& s, QString& nach)
{
    const QString ordner = QFileInfo(s.nach).path();
    nach.clear();
    if (const Ergebnis r = ablageAnlegen(ordner); r.fehlgeschlagen())
        return r;
    const QString datei = QFileInfo(s.von).fileName();
    if (s.altesBild) {
        nach = s.nach;
        bool belegt = false;
        const Ergebnis r = kopieren(s.von, nach, belegt);
        return belegt ? Ergebnis(Ergebnis::Erledigt) : r;
    }
    nach = s.nach;
    for (int i = 2; !nach.isEmpty(); ++i) {
        int err = 0;
        switch (Dateianlage::umbenennen(s.von, nach, err)) {
        case Ausgang::Umbenannt:
            return Ergebnis::Erledigt;
        case Ausgang::Belegt:
            nach = freierName(ordner, datei, i, {});
            continue;
        case Ausgang::Fehlt:
            nach.clear();
            return Ergebnis::NichtsGefunden;
        case Ausgang::Fehler:
            nach.clear();
            return Ergebnis::fehler(Systemgrund::text(err));
        }
    }
    return Ergebnis::fehler(QStringLiteral("Im Ordner „%1“ ist kein freier Name mehr.").arg(anzeige(ordner)));
}

// The step that sets a file aside, its place there planned; a file in doubt
// with the names it can be given back by among nachher, the class after.
std::optional<Dateischritt> ablageSchritt(const Ablage& a, const QList<Schueler>& nachher, QSet<QString>& verplant)
{
    Dateischritt s;
    s.art = Dateischritt::Art::Beiseite;
    s.von = a.stelle.pfad;
    s.altesBild = a.stelle.art == Art::AltesBild;
    const QString ordner = ablageOrdner(a.stelle);
    const QString datei = QFileInfo(a.stelle.pfad).fileName();
    s.nach = s.altesBild ? QDir(ordner).filePath(datei) : freierName(ordner, datei, 1, verplant);
    if (s.nach.isEmpty())
        return std::nullopt;
    verplant.insert(s.nach);
    for (const Schueler& w : a.anwaerter) {
        s.anwaerter << wer(w);
        if (nachher.contains(w))
            s.ziele << inAnfuehrung(anzeige(eigenerPfad(a.stelle, w)));
    }
    if (a.erbe)
        s.erbe = wer(*a.erbe);
    return s;
}

// The message naming a file in doubt that was set aside (at nach), with the
// names the pupils have now, and by which it may be given back.
QString zweifelMeldung(const Dateischritt& s, const QString& nach)
{
    QString text = inAnfuehrung(anzeige(s.von)) + QStringLiteral(" kann zu ") +
                   Textwerkzeuge::aufzaehlung(s.anwaerter, QStringLiteral("oder")) + QStringLiteral(" gehören. ");
    text += (!s.erbe.isEmpty() ? QStringLiteral("Damit sie nicht ungefragt %1 gegeben wird, ").arg(s.erbe)
                               : QStringLiteral("Damit sie keinem neuen Schüler gegeben wird, ")) +
            (s.altesBild
                 ? QStringLiteral("liegt eine Kopie in „%1“, und diese Klasse zeigt sie keinem Schüler mehr (für die "
                                  "anderen Klassen bleibt sie, wo sie ist).")
                       .arg(anzeige(QFileInfo(nach).path()))
                 : QStringLiteral("liegt sie jetzt in „%1“.").arg(anzeige(nach)));
    if (!s.ziele.isEmpty())
        text += QStringLiteral(" Bitte geben Sie ihr den Namen des Schülers, zu dem sie gehört: ") +
                Textwerkzeuge::aufzaehlung(s.ziele, QStringLiteral("oder")) + QLatin1Char('.');
    return text;
}

// One of the pupil's files to rename: from von to nach (named by regelNach)
// when that is his, else to ersatz. An old photo is copied, never moved:
// every class reads it.
struct Paar {
    Stelle von;
    QString nach, ersatz;
    Namensregel regelNach;
};

// The pupil's possible files of both half-years and where each goes.
QList<Paar> paare(const Namen& alt, const Namen& neu, const QString& klasse)
{
    const QList<Stelle> von = stellen(alt, klasse), nach = stellen(neu, klasse);
    const QString nachher = globalsModule::NameFuerSchDat(neu.name, neu.vorname);
    QList<Paar> p;
    for (qsizetype i = 0; i < von.size() && i < nach.size(); ++i) {
        if (von[i].art == Art::Datei) {
            p << Paar{von[i], nach[i].pfad, QDir(QFileInfo(von[i].pfad).path()).filePath(nachher), nach[i].regel};
            continue;
        }
        // A photo, an old one too, into the class's folder of photos.
        const auto bildNeu = std::find_if(nach.begin(), nach.end(), [](const Stelle& n) { return n.art == Art::Bild; });
        if (bildNeu != nach.end())
            p << Paar{von[i], bildNeu->pfad, bildNeu->pfad, bildNeu->regel};
    }
    return p;
}

// The pupils with the one in place of the other.
QList<Schueler> ersetzt(QList<Schueler> klasse, const Schueler& alt, const Schueler& neu)
{
    for (Schueler& s : klasse)
        if (s == alt)
            s = neu;
    return klasse;
}
} // namespace

QString ablage(const QString& ordner)
{
    return QDir(ordner).filePath(kAblage);
}

QString ablageName()
{
    return kAblage;
}

QString Dateischritt::zeile() const
{
    if (art != Art::Beiseite)
        return anzeige(von) + QStringLiteral(" → ") +
               (QFileInfo(nach).path() == QFileInfo(von).path() ? QFileInfo(nach).fileName() : anzeige(nach));
    return anzeige(von) + QStringLiteral(" → ") + anzeige(nach) + ablageZusatz(altesBild, anwaerter);
}

namespace {
// What becomes of the files of a pupil renamed from alt (ichAlt among davor,
// the class before) to neu (ichNeu among danach, the class after); nothing
// is touched. verplant: the places the plan's other steps take.
Dateiplan::Umbenennung planeUmbenennung(const Namen& alt, const Namen& neu, const QString& klasse,
                                        const Schueler& ichAlt, const Schueler& ichNeu, const QList<Schueler>& davor,
                                        const QList<Schueler>& danach, QSet<QString>& gesehen, QSet<QString>& verplant)
{
    Dateiplan::Umbenennung u;
    u.nummer = ichAlt.nummer;
    if (alt.name == neu.name && alt.vorname == neu.vorname)
        return u;
    u.vorher = globalsModule::NameFuerSchDat(alt.name, alt.vorname);
    u.nachher = globalsModule::NameFuerSchDat(neu.name, neu.vorname);
    u.wer = globalsModule::namensFormen(neu.name, neu.vorname, {}).voll;
    const QString bleiben = dateienBleiben(alt);
    if (globalsModule::SchuelerDateiname({}, neu.name, neu.vorname).isEmpty()) {
        u.abgelehnt = globalsModule::DateinameAbgelehnt(neu.name, neu.vorname) + bleiben;
        return u;
    }
    // Files of a name that another pupil's names give too would be his no more.
    if (const SchuelerIdentitaet::Zuordnung z =
            SchuelerIdentitaet::wessenDatei(u.nachher, danach, SchuelerIdentitaet::ganzerName());
        !z.gehoert(ichNeu)) {
        u.abgelehnt = SchuelerIdentitaet::strittigeDatei(u.nachher, z, SchuelerIdentitaet::ganzerName()) + bleiben;
        return u;
    }
    // A file in doubt before is given to nobody by the rename: set aside.
    QList<Ablage> zweifel;
    zweifelhafte(stellen(alt, klasse) + stellen(neu, klasse), davor, danach, gesehen, zweifel);
    for (Ablage& a : zweifel) {
        a.anwaerter = ersetzt(a.anwaerter, ichAlt, ichNeu);
        if (const auto s = ablageSchritt(a, danach, verplant))
            u.schritte << *s;
    }
    QSet<QString> erledigt;
    for (const Paar& p : paare(alt, neu, klasse)) {
        const QString& von = p.von.pfad;
        if (erledigt.contains(von))
            continue;
        erledigt.insert(von);
        if (!liegtDa(p.von))
            continue;
        const QString name = QFileInfo(von).fileName();
        const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(name, davor, p.von.regel);
        if (z.strittig()) {
            // Named with the names the pupils have now.
            SchuelerIdentitaet::Zuordnung jetzt = z;
            jetzt.anwaerter = ersetzt(z.anwaerter, ichAlt, ichNeu);
            u.strittig << SchuelerIdentitaet::strittigeDatei(anzeige(von), jetzt, meldungsregel(p.von),
                                                             SchuelerIdentitaet::Anlass::Umbenennen);
        }
        if (!z.gehoert(ichAlt))
            continue;
        const bool seins =
            SchuelerIdentitaet::wessenDatei(QFileInfo(p.nach).fileName(), danach, p.regelNach).gehoert(ichNeu);
        const QString nach = seins ? p.nach : p.ersatz;
        if (nach == von || !globalsModule::DateinameImOrdner(QFileInfo(nach).fileName()))
            continue;
        // A file of the new name is never written over: both stay.
        if (da(nach) || verplant.contains(nach)) {
            u.belegt << anzeige(von) + QStringLiteral(" neben ") +
                            (p.von.art == Art::AltesBild ? anzeige(nach) : QFileInfo(nach).fileName());
            continue;
        }
        verplant.insert(nach);
        Dateischritt s;
        s.art = p.von.art == Art::AltesBild ? Dateischritt::Art::Kopieren : Dateischritt::Art::Umbenennen;
        s.von = von;
        s.nach = nach;
        s.altesBild = p.von.art == Art::AltesBild;
        s.ordnerAnlegen = p.von.art != Art::Datei;
        u.schritte << s;
    }
    return u;
}

// Carries out the steps of a rename: the report for the teacher (what was
// renamed, what was not, and that the files other programs write are looked
// for under the new name); "" when no file name changed.
QString umbenennungAusfuehren(const Dateiplan::Umbenennung& u)
{
    if (!u.abgelehnt.isEmpty())
        return u.abgelehnt;
    if (u.vorher.isEmpty())
        return {};
    QStringList umbenannt, kopiert, belegt = u.belegt, fehler, beiseite;
    for (const Dateischritt& s : u.schritte) {
        switch (s.art) {
        case Dateischritt::Art::Beiseite: {
            QString nach;
            if (const Ergebnis r = ablegen(s, nach); r.fehlgeschlagen())
                fehler << anzeige(s.von) +
                              QStringLiteral(" (kann zu mehreren Schülern gehören) wurde nicht beiseitegelegt: ") +
                              r.grund();
            else if (r.erledigt())
                beiseite << zweifelMeldung(s, nach);
            break;
        }
        case Dateischritt::Art::Kopieren:
        case Dateischritt::Art::Umbenennen: {
            // The class's folder of photos is made for the first one.
            if (s.ordnerAnlegen)
                if (const Ergebnis r = Dateianlage::ordnerAnlegen(QFileInfo(s.nach).path()); r.fehlgeschlagen()) {
                    fehler << anzeige(s.von) + QStringLiteral(": ") + r.grund();
                    break;
                }
            if (s.art == Dateischritt::Art::Kopieren) {
                bool schonDa = false;
                const Ergebnis r = kopieren(s.von, s.nach, schonDa);
                if (schonDa) {
                    belegt << anzeige(s.von) + QStringLiteral(" neben ") + anzeige(s.nach);
                    break;
                }
                if (r.fehlgeschlagen()) {
                    fehler << anzeige(s.von) + QStringLiteral(": ") + r.grund();
                    break;
                }
                kopiert << s.zeile();
                // The old name stays in the shared folder: kept from the next child of this class.
                Dateischritt kopie;
                kopie.art = Dateischritt::Art::Beiseite;
                kopie.von = s.von;
                kopie.nach = QDir(ablage(bildOrdner())).filePath(QFileInfo(s.von).fileName());
                kopie.altesBild = true;
                QString wohin;
                if (const Ergebnis a = ablegen(kopie, wohin); a.fehlgeschlagen())
                    fehler << anzeige(s.von) + QStringLiteral(": ") + a.grund();
                break;
            }
            int err = 0;
            switch (Dateianlage::umbenennen(s.von, s.nach, err)) {
            case Ausgang::Umbenannt:
                umbenannt << s.zeile();
                break;
            case Ausgang::Fehlt:
                break;
            case Ausgang::Belegt:
                belegt << anzeige(s.von) + QStringLiteral(" neben ") + QFileInfo(s.nach).fileName();
                break;
            case Ausgang::Fehler:
                fehler << anzeige(s.von) + QStringLiteral(": ") + Systemgrund::text(err);
                break;
            }
            break;
        }
        }
    }
    if (u.vorher == u.nachher && umbenannt.isEmpty() && kopiert.isEmpty() && belegt.isEmpty() && fehler.isEmpty() &&
        u.strittig.isEmpty() && beiseite.isEmpty())
        return {};
    QStringList absaetze{QStringLiteral("Mit dem neuen Namen heißen die Dateien von %1 jetzt „%2“ statt „%3“.")
                             .arg(u.wer, u.nachher, u.vorher)};
    if (!umbenannt.isEmpty())
        absaetze << QStringLiteral("Umbenannt wurden:\n") + umbenannt.join(QLatin1Char('\n'));
    if (!kopiert.isEmpty())
        absaetze << QStringLiteral("Kopiert wurden (ein altes Bild in „Bilder“ lesen alle Klassen: Es bleibt dort, "
                                   "wird in dieser Klasse aber keinem Schüler mehr gezeigt):\n") +
                        kopiert.join(QLatin1Char('\n'));
    if (!belegt.isEmpty())
        absaetze << QStringLiteral("Nicht umbenannt, weil es eine Datei des neuen Namens schon gibt (beide Dateien "
                                   "bleiben, wie sie sind; bitte prüfen Sie, welche gilt):\n") +
                        belegt.join(QLatin1Char('\n'));
    if (!fehler.isEmpty())
        absaetze << QStringLiteral("Nicht umbenannt werden konnten:\n") + fehler.join(QLatin1Char('\n'));
    absaetze << u.strittig << beiseite;
    absaetze << QStringLiteral("Dateien, die andere Programme schreiben (Fehlzeiten wie „Vers %1“, die Dateien der "
                               "Kurslehrer), werden jetzt unter dem neuen Namen gesucht.")
                    .arg(u.nachher);
    return absaetze.join(QStringLiteral("\n\n"));
}

// The rename of one pupil in the pupil window, planned against the class as
// it is now (he under his new name already, or found by it).
Dateiplan::Umbenennung umbenennungHier(const Namen& alt, const Namen& neu, const QString& klasse, int schNummer,
                                       QString& fehler)
{
    const QString wer = globalsModule::namensFormen(neu.name, neu.vorname, {}).voll;
    // Whose a file is, is asked of the class as it was, with him under his old name.
    QList<Schueler> jetzt;
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(jetzt); !r.erledigt()) {
        fehler = QStringLiteral("Die Dateien von %1 wurden nicht umbenannt: Die Schüler der Klasse konnten nicht "
                                "gelesen werden (%2).")
                     .arg(wer, r.grund()) +
                 dateienBleiben(alt);
        return {};
    }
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
    QSet<QString> gesehen, verplant;
    return planeUmbenennung(alt, neu, klasse, ichAlt, ichNeu, davor, danach, gesehen, verplant);
}
} // namespace

QString umbenennen(const Namen& alt, const Namen& neu, const QString& klasse, int schNummer)
{
    if (alt.name == neu.name && alt.vorname == neu.vorname)
        return {};
    QString fehler;
    const Dateiplan::Umbenennung u = umbenennungHier(alt, neu, klasse, schNummer, fehler);
    return fehler.isEmpty() ? umbenennungAusfuehren(u) : fehler;
}

QStringList umzubenennen(const Namen& alt, const Namen& neu, const QString& klasse, int schNummer)
{
    if (alt.name == neu.name && alt.vorname == neu.vorname)
        return {};
    QString fehler;
    QStringList zeilen;
    for (const Dateischritt& s : umbenennungHier(alt, neu, klasse, schNummer, fehler).schritte)
        if (s.art != Dateischritt::Art::Beiseite)
            zeilen << s.zeile();
    return zeilen;
}

QStringList beiseiteGelegt(const Namen& n, const QString& klasse)
{
    QStringList liegen;
    for (const Stelle& st : stellen(n, klasse)) {
        const QString pfad = QDir(ablageOrdner(st)).filePath(QFileInfo(st.pfad).fileName());
        if (da(pfad) && !liegen.contains(anzeige(pfad)))
            liegen << anzeige(pfad);
    }
    return liegen;
}

namespace {
// The files the departure of gehen takes out of the readers' places: each
// one's own among vorher, and those in doubt that it would give to a child.
// nachNamen: a pupil whose name the class keeps keeps his files.
QList<Ablage> ablagen(const QList<Abgang>& gehen, const QList<Schueler>& vorher, const QList<Schueler>& nachher,
                      QSet<QString>& gesehen, bool nachNamen)
{
    QList<Ablage> a;
    for (const Abgang& g : gehen) {
        const bool bleibt =
            nachNamen && std::any_of(nachher.begin(), nachher.end(), [&g](const Schueler& s) {
                return SchuelerIdentitaet::gleicherName(s.name, s.vorname, g.schueler.name, g.schueler.vorname);
            });
        if (bleibt)
            continue;
        const QList<Stelle> orte = stellen({g.schueler.name, g.schueler.vorname}, g.klasse);
        for (const Stelle& st : orte) {
            if (gesehen.contains(st.pfad) || !liegtDa(st))
                continue;
            if (SchuelerIdentitaet::wessenDatei(QFileInfo(st.pfad).fileName(), vorher, st.regel).gehoert(g.schueler)) {
                gesehen.insert(st.pfad);
                a << Ablage{st, {}, {}};
            }
        }
        zweifelhafte(orte, vorher, nachher, gesehen, a);
    }
    return a;
}

QString ablageZeile(const Ablage& a)
{
    QStringList namen;
    for (const Schueler& s : a.anwaerter)
        namen << wer(s);
    return anzeige(a.stelle.pfad) + ablageZusatz(a.stelle.art == Art::AltesBild, namen);
}

QList<Dateischritt> abgangSchritte(const QList<Abgang>& gehen, const QList<Schueler>& vorher,
                                   const QList<Schueler>& nachher, QSet<QString>& gesehen, QSet<QString>& verplant,
                                   bool nachNamen)
{
    QList<Dateischritt> schritte;
    for (const Ablage& a : ablagen(gehen, vorher, nachher, gesehen, nachNamen))
        if (const auto s = ablageSchritt(a, nachher, verplant))
            schritte << *s;
    return schritte;
}

// Carries out the set-asides of departures: the report for the teacher
// (where each file went, the files in doubt named as such, and what could
// not be moved, with the reason); "" when no file went.
QString abgaengeAusfuehren(const QList<Dateischritt>& schritte)
{
    QStringList gelegt, zweifel, fehler;
    for (const Dateischritt& s : schritte) {
        QString nach;
        const Ergebnis r = ablegen(s, nach);
        if (r.fehlgeschlagen())
            fehler << anzeige(s.von) + QStringLiteral(": ") + r.grund();
        else if (r.erledigt() && !s.anwaerter.isEmpty())
            zweifel << zweifelMeldung(s, nach);
        else if (r.erledigt())
            gelegt << anzeige(s.von) + QStringLiteral(" → ") + anzeige(nach) +
                          (s.altesBild ? QStringLiteral(" (eine Kopie; das alte Bild bleibt für die anderen Klassen)")
                                       : QString());
    }
    QStringList absaetze;
    if (!gelegt.isEmpty())
        absaetze << QStringLiteral("Die Dateien der entfernten Schüler liegen jetzt in einem Ordner „%1“ neben "
                                   "ihnen, in dem das Programm keine Datei sucht; so werden sie keinem anderen Kind "
                                   "gezeigt:\n")
                            .arg(kAblage) +
                        gelegt.join(QLatin1Char('\n'));
    absaetze << zweifel;
    if (!fehler.isEmpty())
        absaetze << QStringLiteral("Nicht beiseitegelegt werden konnten (sie liegen, wo sie lagen, und würden einem "
                                   "neuen Schüler gleichen Namens gezeigt; bitte legen Sie sie selbst beiseite):\n") +
                        fehler.join(QLatin1Char('\n'));
    return absaetze.join(QStringLiteral("\n\n"));
}

QList<Schueler> ohne(const QList<Schueler>& vorher, const QList<Abgang>& gehen)
{
    QList<Schueler> nachher;
    for (const Schueler& s : vorher)
        if (std::none_of(gehen.begin(), gehen.end(), [&s](const Abgang& g) { return g.schueler == s; }))
            nachher << s;
    return nachher;
}
} // namespace

QStringList beiseiteZuLegen(const QList<Abgang>& gehen, const QList<Schueler>& vorher)
{
    QSet<QString> gesehen;
    QStringList zeilen;
    for (const Ablage& a : ablagen(gehen, vorher, ohne(vorher, gehen), gesehen, true))
        zeilen << ablageZeile(a);
    return zeilen;
}

QString beiseitelegen(const QList<Abgang>& gehen, const QList<Schueler>& vorher)
{
    if (gehen.isEmpty())
        return {};
    QList<Schueler> nachher;
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(nachher); !r.erledigt())
        return QStringLiteral("Die Dateien der entfernten Schüler wurden nicht beiseitegelegt: Die Schüler der Klasse "
                              "konnten nicht gelesen werden (%1). Bitte legen Sie ihre Dateien selbst beiseite, sonst "
                              "werden sie einem neuen Schüler gleichen Namens gezeigt.")
            .arg(r.grund());
    QSet<QString> gesehen, verplant;
    return abgaengeAusfuehren(abgangSchritte(gehen, vorher, nachher, gesehen, verplant, true));
}

Dateiplan planen(const QList<Wechsel>& wechsel, const QList<Abgang>& gehen, const QList<Schueler>& vorher,
                 const QList<Schueler>& nachher)
{
    Dateiplan plan;
    QSet<QString> gesehen, verplant;
    for (const Wechsel& w : wechsel)
        plan.umbenennungen << planeUmbenennung({w.alt.name, w.alt.vorname}, {w.neu.name, w.neu.vorname}, w.klasse,
                                               w.alt, w.neu, vorher, nachher, gesehen, verplant);
    // Whoever comes, the files of a child who leaves are his: they go too.
    plan.abgaenge = abgangSchritte(gehen, vorher, nachher, gesehen, verplant, false);
    return plan;
}

QStringList ausfuehren(const Dateiplan& plan)
{
    QStringList berichte;
    for (const Dateiplan::Umbenennung& u : plan.umbenennungen)
        if (const QString r = umbenennungAusfuehren(u); !r.isEmpty())
            berichte << r;
    if (const QString r = abgaengeAusfuehren(plan.abgaenge); !r.isEmpty())
        berichte << r;
    return berichte;
}
} // namespace SchuelerDateien
