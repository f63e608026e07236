#include "shared/SchuelerIdentitaet.h"

#include "shared/Database.h"
#include "shared/GermanSort.h"
#include "shared/Lesefehler.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace SchuelerIdentitaet {
namespace {
QString nfc(const QString& s)
{
    return s.normalized(QString::NormalizationForm_C);
}

// A file name as a file system that ignores letter case and the form of an
// umlaut finds it.
QString vergleichsname(const QString& datei)
{
    return nfc(datei).toCaseFolded();
}

QString voll(const Schueler& s)
{
    return globalsModule::namensFormen(s.name, s.vorname, {}).voll;
}

// "A", "A oder B", "A, B oder C".
QString oderListe(const QStringList& teile)
{
    return Textwerkzeuge::aufzaehlung(teile, QStringLiteral("oder"));
}

using Textwerkzeuge::inAnfuehrung;

// The name as the lists sort it, folded as German order compares it.
QString sortierschluessel(const QString& name, const QString& vorname)
{
    // A name typed with other blanks or dots, or whose umlauts came
    // decomposed (as a Mac writes them), is the same name; letter case counts
    // as the lists' comparison counts it, not at all.
    const auto bereinigt = [](const QString& s) { return nfc(s).simplified(); };
    QString k = globalsModule::namensFormen(bereinigt(name), bereinigt(vorname), {}).sortierung;
    k.remove(QLatin1Char(' '));
    k.remove(QLatin1Char('.'));
    return GermanSort::vergleichsform(k).toCaseFolded();
}

// The name of the pupil's files as the file rule compares file names: two
// pupils whose keys are equal would share every file.
QString dateischluessel(const QString& name, const QString& vorname)
{
    return vergleichsname(globalsModule::NameFuerSchDat(name, vorname));
}

// The pupil numbered nummer from the rows of kZeile: NichtsGefunden without
// a row or without a result (the caller names the failed read).
Ergebnis ausZeile(const std::optional<ResultSet>& rs, int nummer, Schueler& s, Angaben* angaben)
{
    s = Schueler{nummer, {}, {}};
    if (angaben)
        *angaben = {};
    if (!rs || rs->isEmpty())
        return Ergebnis::NichtsGefunden;
    const auto r = rs->first();
    s.name = r.text(QStringLiteral("Name"));
    s.vorname = r.text(QStringLiteral("Vorname"));
    // A table made elsewhere may lack a column the windows only show.
    if (angaben && r.has(QStringLiteral("Klasse")))
        angaben->klasse = r.text(QStringLiteral("Klasse"));
    if (angaben && r.has(QStringLiteral("Geschl")))
        angaben->geschl = r.text(QStringLiteral("Geschl"));
    return Ergebnis::Erledigt;
}

// Without a name column the read fails; the other columns are taken where the table has them.
const QString kZeile = QStringLiteral("SELECT rowid, Name, Vorname, * FROM Schueler WHERE SchNummer = ?");
} // namespace

QStringList schluessel(const QString& name, const QString& vorname)
{
    // Marked by kind: a sort key never meets a file key.
    return {QStringLiteral("s:") + sortierschluessel(name, vorname),
            QStringLiteral("d:") + dateischluessel(name, vorname)};
}

bool gleicherName(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2)
{
    return sortierschluessel(name1, vorname1) == sortierschluessel(name2, vorname2) ||
           dateischluessel(name1, vorname1) == dateischluessel(name2, vorname2);
}

bool korrigierterName(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2)
{
    if (gleicherName(name1, vorname1, name2, vorname2))
        return true;
    // The first names word by word (a hyphen joins two names): the shorter
    // list must begin the longer one, the same as gleicherName compares.
    static const QRegularExpression trenner(QStringLiteral("[\\s-]+"));
    const QStringList w1 = nfc(vorname1).split(trenner, Qt::SkipEmptyParts);
    const QStringList w2 = nfc(vorname2).split(trenner, Qt::SkipEmptyParts);
    const qsizetype k = std::min(w1.size(), w2.size());
    if (k == 0)
        return false;
    return gleicherName(name1, w1.first(k).join(QLatin1Char(' ')), name2, w2.first(k).join(QLatin1Char(' ')));
}

std::optional<QDate> geburtstag(const QString& gebtag)
{
    const QDate d = QDate::fromString(gebtag.trimmed().left(10), Qt::ISODate);
    if (!d.isValid() || d == QDate(1900, 1, 1))
        return std::nullopt;
    return d;
}

bool unterscheidbar(const Merkmale& a, const Merkmale& b)
{
    const bool tag = a.geburtstag && b.geburtstag && *a.geburtstag != *b.geburtstag;
    const bool geschlecht = a.weiblich && b.weiblich && *a.weiblich != *b.weiblich;
    return tag || geschlecht;
}

bool nachnameGeaendert(const QString& vorname1, const Merkmale& a, const QString& vorname2, const Merkmale& b)
{
    // The first names compared under one surname: only they must be his.
    const QString gleich = QStringLiteral("X");
    return a.geburtstag && b.geburtstag && !unterscheidbar(a, b) &&
           korrigierterName(gleich, vorname1, gleich, vorname2);
}

Ergebnis lies(Database& db, int nummer, Schueler& s, Angaben* angaben)
{
    const auto rs = db.query(kZeile, {nummer});
    const Ergebnis r = ausZeile(rs, nummer, s, angaben);
    return rs ? r : Lesefehler::ausDatenbank(db);
}

Ergebnis lies(Transaction& t, int nummer, Schueler& s, Angaben* angaben)
{
    const auto rs = t.query(kZeile, {nummer});
    const Ergebnis r = ausZeile(rs, nummer, s, angaben);
    return rs ? r : Ergebnis::fehler(QStringLiteral("Datenbankfehler: ") + t.error());
}

Ergebnis nochDerselbe(Database& db, const Schueler& geladen)
{
    Schueler jetzt;
    const Ergebnis r = lies(db, geladen.nummer, jetzt);
    if (r.fehlgeschlagen())
        return Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts gespeichert."));
    if (r.erledigt() && gleicherName(geladen.name, geladen.vorname, jetzt.name, jetzt.vorname))
        return Ergebnis::Erledigt;
    const QString nr = QStringLiteral("Nr. %1").arg(geladen.nummer);
    const QString wer = QStringLiteral("„") + geladen.text() + QStringLiteral("“ (") + nr + QLatin1Char(')');
    const QString jetztDa =
        r.erledigt()
            ? QStringLiteral("steht unter ") + nr + QStringLiteral(" inzwischen „") + jetzt.text() + QStringLiteral("“")
            : QStringLiteral("gibt es unter ") + nr + QStringLiteral(" keinen Schüler mehr");
    return Ergebnis::fehler(QStringLiteral("Die Eingaben gehören zu ") + wer +
                            QStringLiteral(", aber in der Klassen-Datenbank ") + jetztDa +
                            QStringLiteral(".\n\nEs wurde nichts gespeichert. Bitte schließen Sie das Fenster und "
                                           "öffnen Sie es wieder: Es zeigt dann die Schüler, wie sie jetzt "
                                           "gespeichert sind."));
}

QString namensHinweis()
{
    return QStringLiteral("Zwei Schüler einer Klasse können nicht denselben Namen haben: Ihre Daten und Dateien "
                          "wären nicht auseinanderzuhalten. Bitte unterscheiden Sie sie, z. B. durch einen zweiten "
                          "Vornamen.");
}

Ergebnis klassenSchueler(QList<Schueler>& schueler)
{
    return klassenSchueler(globalsModule::SekIDB, schueler);
}

Ergebnis klassenSchueler(Database& db, QList<Schueler>& schueler)
{
    schueler.clear();
    auto rs = db.query(QStringLiteral("SELECT rowid, SchNummer, Name, Vorname FROM Schueler"));
    if (!rs)
        return Lesefehler::ausDatenbank(db);
    for (int i = 0; i < rs->size(); ++i) {
        const auto r = rs->row(i);
        // A number that is none still names a pupil whose files may lie here.
        schueler << Schueler{r.ganzzahl32(QStringLiteral("SchNummer")).value_or(0), r.text(QStringLiteral("Name")),
                             r.text(QStringLiteral("Vorname"))};
    }
    return Ergebnis::Erledigt;
}

Namensregel ganzerName(const QString& praefix)
{
    return [praefix](const Schueler& s) {
        return Schreibweisen{praefix + globalsModule::NameFuerSchDat(s.name, s.vorname), {}};
    };
}

Namensregel bemerkungsnamen(const QString& stufe)
{
    return [stufe](const Schueler& s) {
        const QString drei = s.vorname.left(3);
        return Schreibweisen{
            globalsModule::NameFuerSchDat(s.name, s.vorname),
            {globalsModule::NameFuerSchDat(s.name, drei), s.name + drei + stufe + QStringLiteral(".txt")}};
    };
}

Namensregel bildnamen()
{
    return [](const Schueler& s) {
        return Schreibweisen{globalsModule::NameFuerSchDat(s.name, s.vorname).chopped(4) + QStringLiteral(".jpg"), {}};
    };
}

Namensregel alteBildnamen()
{
    return [](const Schueler& s) { return Schreibweisen{{}, {s.name + s.vorname.left(2) + QStringLiteral(".jpg")}}; };
}

Zuordnung wessenDatei(const QString& dateiname, const QList<Schueler>& schueler, const Namensregel& regel)
{
    const QString gesucht = vergleichsname(dateiname);
    Zuordnung z;
    QList<Schueler> schreiber; // pupils whose own name it is
    for (const Schueler& s : schueler) {
        if (z.anwaerter.contains(s))
            continue; // one pupil's row twice is still one pupil
        const Schreibweisen w = regel(s);
        const bool eigen = !w.eigen.isEmpty() && vergleichsname(w.eigen) == gesucht;
        bool passt = eigen;
        for (const QString& a : w.aeltere)
            passt = passt || (!a.isEmpty() && vergleichsname(a) == gesucht);
        if (passt)
            z.anwaerter << s;
        if (eigen)
            schreiber << s;
    }
    if (schreiber.size() == 1)
        z.besitzer = schreiber.first();
    else if (schreiber.isEmpty() && z.anwaerter.size() == 1)
        z.besitzer = z.anwaerter.first();
    return z;
}

QString strittigeDatei(const QString& datei, const Zuordnung& z, const Namensregel& regel, Anlass anlass)
{
    QStringList wer, eigene;
    bool gleich = false, ohne = false;
    for (const Schueler& s : z.anwaerter) {
        wer << voll(s);
        const QString e = regel(s).eigen;
        ohne = ohne || e.isEmpty();
        for (const QString& schon : eigene)
            gleich = gleich || vergleichsname(schon) == vergleichsname(e);
        eigene << e;
    }
    QString text = inAnfuehrung(datei) + QStringLiteral(" kann zu ") + oderListe(wer) +
                   (anlass == Anlass::Umbenennen
                        ? QStringLiteral(" gehören und wurde darum nicht umbenannt. ")
                        : QStringLiteral(" gehören; sie wird darum für keinen von ihnen gezeigt, übernommen oder "
                                         "umbenannt. "));
    if (gleich)
        return text + QStringLiteral("Ihre Namen ergeben denselben Dateinamen: Bitte unterscheiden Sie die Schüler "
                                     "in den Schülerdaten (etwa durch einen zweiten Vornamen).");
    if (ohne)
        return text + QStringLiteral("Bitte benennen Sie die Datei um oder entfernen Sie sie, wenn sie keinem von "
                                     "ihnen gehört.");
    for (QString& e : eigene)
        e = inAnfuehrung(e);
    return text + QStringLiteral("Bitte geben Sie ihr den Namen des Schülers, zu dem sie gehört: ") +
           oderListe(eigene) + QLatin1Char('.');
}

QStringList kurzformen(const QList<Schueler>& eingabe)
{
    // One Unicode form: a surname that came decomposed is the same surname.
    QList<Schueler> schueler;
    for (const Schueler& s : eingabe)
        schueler << Schueler{s.nummer, nfc(s.name), nfc(s.vorname)};
    const auto gleich = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) == 0;
    };
    // The surname as the list shows it ("v.Bülow"): the full form without ", " and the first name.
    QStringList nachname;
    // Only pupils of one surname can share a short form: each is compared
    // with those alone, so that a year group costs no more than its pupils.
    QHash<QString, QList<int>> namensgleiche;
    for (int i = 0; i < schueler.size(); ++i) {
        const QString v = voll(schueler[i]);
        nachname << v.left(v.size() - schueler[i].vorname.size() - 2);
        namensgleiche[nachname[i].toCaseFolded()] << i;
    }
    QStringList formen;
    for (int i = 0; i < schueler.size(); ++i) {
        const QString& v = schueler[i].vorname;
        if (v.isEmpty()) {
            formen << globalsModule::namensFormen(schueler[i].name, v, {}).kurz;
            continue;
        }
        qsizetype k = 1;
        const QList<int> andere = namensgleiche.value(nachname[i].toCaseFolded());
        const auto verwechselbar = [&](qsizetype n) {
            for (int j : andere)
                if (j != i && gleich(nachname[i], nachname[j]) && gleich(v.left(n), schueler[j].vorname.left(n)))
                    return true;
            return false;
        };
        while (k < v.size() && verwechselbar(k))
            ++k;
        formen << nachname[i] + QStringLiteral(", ") + v.left(k) + (k < v.size() ? QStringLiteral(".") : QString());
    }
    return formen;
}

QStringList kurzformen(const QList<int>& nummern)
{
    QList<Schueler> gelesen;
    QList<int> stelle; // the place in the result of each pupil read
    QStringList formen;
    for (int n : nummern) {
        Schueler s;
        const Ergebnis r = lies(globalsModule::SekIDB, n, s);
        formen << (r.fehlgeschlagen() ? globalsModule::kNameNichtLesbar : QString());
        if (!r.erledigt())
            continue;
        stelle << int(formen.size() - 1);
        gelesen << s;
    }
    const QStringList k = kurzformen(gelesen);
    for (int i = 0; i < k.size(); ++i)
        formen[stelle[i]] = k[i];
    return formen;
}
} // namespace SchuelerIdentitaet
