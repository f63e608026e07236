#include "shared/RemarkReader.h"

#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/Lesefehler.h"
#include "shared/SchuelerDateien.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/TextCodec.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kVermerke = QStringLiteral("Vermerke zur Schullaufbahn");

// At most this much of a text left out is quoted in the message.
constexpr int kZitatHoechstens = 300;

struct Schueler {
    QString klasse, name, vorname;
};

// The pupil's row; nullopt without one, and when it could not be read (then
// gelesen, where given, is false).
std::optional<Schueler> schuelerZeile(int schNummer, bool* gelesen = nullptr)
{
    SchuelerIdentitaet::Schueler s;
    SchuelerIdentitaet::Angaben a;
    const Ergebnis r = SchuelerIdentitaet::lies(globalsModule::SekIDB, schNummer, s, &a);
    if (gelesen)
        *gelesen = !r.fehlgeschlagen();
    if (!r.erledigt())
        return std::nullopt; // gelesen tells a failed read from "no such pupil"
    return Schueler{a.klasse, s.name, s.vorname};
}

// The file's text as a paste would give it (Textwerkzeuge::wieGetippt), without
// the line end after the last line; Fehler naming the file when it cannot be read.
Ergebnis bemerkungstext(const QString& path, const QString& code, QString& text)
{
    QString raw;
    // "UTF-8", the popup's first row, names no encoding: the bytes tell.
    const Ergebnis r = TextCodec::readImport(path, raw, TextCodec::chosenEncoding(code));
    if (r.fehlgeschlagen())
        return r; // with the system's reason
    if (!r.erledigt())
        return Ergebnis::fehler(QStringLiteral("Die Datei \"") + QFileInfo(path).fileName() +
                                QStringLiteral("\" konnte nicht gelesen werden."));
    // Into a report text as a paste would go: tabs as blanks, no control or direction characters.
    text = Textwerkzeuge::wieGetippt(raw);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return Ergebnis::Erledigt;
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
} // namespace

namespace globalsModule {
QStringList BemFesteUeberschriften()
{
    return {QStringLiteral("Bemerkungen (z.B. Neigungskurse):"), QStringLiteral("Bemerkungen zu den Noten:"),
            QStringLiteral("Bericht zur individuellen Lernentwicklung:")};
}

QStringList BemUeberschriften()
{
    QStringList h = BemFesteUeberschriften();
    for (int i = 0; i < 3; ++i)
        if (t1.size() > i + 1 && !t1[i + 1].isEmpty())
            h[i] = t1[i + 1];
    return h;
}

BemZerlegung ZerlegeBemText(const QString& text)
{
    BemZerlegung z;
    const QStringList h = BemUeberschriften();
    const QStringList zeilen = TextCodec::splitLines(text);
    QStringList teil[3];
    QStringList davor;
    int aktuell = -1; // the section the lines go to; -1 above the first heading
    int schluss = int(zeilen.size());
    for (int i = 0; i < zeilen.size(); ++i) {
        const QString& zeile = zeilen[i];
        qsizetype links = 0;
        while (links < zeile.size() && zeile[links].isSpace())
            ++links;
        const QStringView ab = QStringView(zeile).mid(links);
        if (ab.startsWith(kVermerke, Qt::CaseInsensitive)) {
            schluss = i;
            break;
        }
        int k = 0;
        while (k < 3 && !ab.startsWith(h[k], Qt::CaseInsensitive))
            ++k;
        if (k == 3) {
            (aktuell >= 0 ? teil[aktuell] : davor) << zeile;
            continue;
        }
        if (aktuell >= 0)
            z.ende[aktuell] = i;
        if (z.gefunden[k] && z.doppelt < 0)
            z.doppelt = k;
        if (!z.gefunden[k])
            z.zeile[k] = i;
        z.gefunden[k] = true;
        aktuell = k;
        teil[k] << ab.mid(h[k].size()).toString();
    }
    if (aktuell >= 0)
        z.ende[aktuell] = schluss;
    for (int k = 0; k < 3; ++k)
        z.abschnitt[k] = teil[k].join(QLatin1Char('\n')).trimmed();
    z.davor = davor.join(QLatin1Char('\n')).trimmed();
    z.vermerke = zeilen.mid(schluss).join(QLatin1Char('\n')).trimmed();
    return z;
}

QString BemWeggelassen(const BemZerlegung& z)
{
    QStringList teile;
    if (!z.davor.isEmpty()) {
        QString zitat = z.davor;
        if (zitat.size() > kZitatHoechstens)
            zitat = zitat.left(kZitatHoechstens) + QStringLiteral(" …");
        teile << QStringLiteral("Der Text über der ersten Überschrift gehört zu keinem Abschnitt und wurde nicht "
                                "übernommen: „") +
                     zitat + QStringLiteral("“");
    }
    if (!z.vermerke.isEmpty())
        teile << QStringLiteral("Der Teil ab „") + kVermerke +
                     QStringLiteral("“ gehört nicht zu den Bemerkungen und wurde nicht übernommen.");
    return teile.join(QLatin1Char('\n'));
}

void ZerlegeBem(const QString& text, QString& s1, QString& s2, QString& s3)
{
    const BemZerlegung z = ZerlegeBemText(text);
    s1 = z.abschnitt[0];
    s2 = z.abschnitt[1];
    s3 = z.abschnitt[2];
}

void ZerlegeBem1(const QString& text, QString& s1, QString& s2, QString& s3)
{
    ZerlegeBem(text, s1, s2, s3);
}

bool HatBemUeberschrift(const QString& text)
{
    const BemZerlegung z = ZerlegeBemText(text);
    return z.gefunden[0] || z.gefunden[1] || z.gefunden[2];
}

Ergebnis LeseBemerkungsdatei(const QString& path, QString& s1, QString& s2, QString& s3, const QString& code)
{
    QString text;
    if (const Ergebnis r = bemerkungstext(path, code, text); !r.erledigt())
        return r;
    ZerlegeBem(text, s1, s2, s3);
    return Ergebnis::Erledigt;
}

bool ZerlegeBemerkung(const QString& path, QString& s1, QString& s2, QString& s3, const QString& code)
{
    const Ergebnis r = LeseBemerkungsdatei(path, s1, s2, s3, code);
    if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
    return r.erledigt();
}

namespace {
QString ohneUeberschriften(const QString& path)
{
    const QStringList h = BemUeberschriften();
    return QStringLiteral("Die Datei \"") + QFileInfo(path).fileName() +
           QStringLiteral("\" enthält keine der Überschriften „%1“, „%2“ und „%3“.").arg(h[0], h[1], h[2]);
}

// A heading twice: which text belongs where is not for the program to guess.
QString doppelteUeberschrift(const QString& path, const BemZerlegung& z)
{
    return QStringLiteral("Die Datei \"") + QFileInfo(path).fileName() +
           QStringLiteral("\" enthält die Überschrift „") + BemUeberschriften()[z.doppelt] +
           QStringLiteral("“ mehr als einmal.");
}
} // namespace

Ergebnis BemerkungsdateiWaehlen(const QString& path, QString& s1, QString& s2, QString& s3, const QString& code,
                                QString* weggelassen, std::array<bool, 3>* gefunden)
{
    QString text;
    if (const Ergebnis r = bemerkungstext(path, code, text); !r.erledigt())
        return r;
    const BemZerlegung z = ZerlegeBemText(text);
    if (!z.gefunden[0] && !z.gefunden[1] && !z.gefunden[2])
        return Ergebnis::fehler(ohneUeberschriften(path) + QStringLiteral(" Es wurde nichts übernommen."));
    if (z.doppelt >= 0)
        return Ergebnis::fehler(doppelteUeberschrift(path, z) + QStringLiteral(" Es wurde nichts übernommen."));
    s1 = z.abschnitt[0];
    s2 = z.abschnitt[1];
    s3 = z.abschnitt[2];
    if (weggelassen)
        *weggelassen = BemWeggelassen(z);
    if (gefunden)
        *gefunden = {z.gefunden[0], z.gefunden[1], z.gefunden[2]};
    return Ergebnis::Erledigt;
}

Ergebnis LeseBemerkungen(int schNummer, QString& s1, QString& s2, QString& s3, const QString& code, bool& gefunden,
                         QString& datei, const QString& stufe, QString* hinweis)
{
    gefunden = false;
    if (hinweis)
        hinweis->clear();
    bool gelesen = true;
    const auto sch = schuelerZeile(schNummer, &gelesen);
    if (!gelesen)
        return Lesefehler::ausDatenbank(SekIDB);
    if (!sch)
        return Ergebnis::NichtsGefunden;
    if (!isFolder(BemOrdner)) {
        Dialogs::message(QStringLiteral("Bemerkungsordner existiert nicht"));
        return Ergebnis::NichtsGefunden;
    }
    const BemDateinamen namen = bemDateinamen(sch->name, sch->vorname, stufe);
    for (const QString& name : {namen.lang, namen.kurz, namen.mitStufe})
        if (!DateinameImOrdner(name)) {
            Dialogs::message(DateinameAbgelehnt(sch->name, sch->vorname));
            return Ergebnis::NichtsGefunden;
        }
    QList<SchuelerIdentitaet::Schueler> klasse;
    if (const Ergebnis r = SchuelerIdentitaet::klassenSchueler(klasse); !r.erledigt())
        return r;
    const SchuelerIdentitaet::Schueler ich{schNummer, sch->name, sch->vorname};
    const SchuelerIdentitaet::Namensregel regel = SchuelerIdentitaet::bemerkungsnamen(stufe);
    const QStringList kandidaten = bemDateiorte(BemOrdner, sch->klasse, namen, stufe);
    // Any item by the name is the pupil's file: one that cannot be read as a
    // file (a folder, a link to one that is gone or refuses reading) is no "no file".
    // Nor is one whose status the system cannot read.
    const auto da = [](const QString& pfad) { return !DateiverwaltungUa::fehlt(pfad) || QFileInfo(pfad).isSymLink(); };
    // A name that is another pupil's, or that several pupils could claim, is
    // no file of his: the search goes on past it.
    QStringList strittig;
    bool seine = false;
    for (const QString& k : kandidaten) {
        datei = k;
        if (!da(k))
            continue;
        const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(QFileInfo(k).fileName(), klasse, regel);
        if (z.gehoert(ich)) {
            seine = true;
            break;
        }
        if (z.strittig())
            strittig << SchuelerIdentitaet::strittigeDatei(SchuelerDateien::anzeige(k), z, regel);
    }
    if (!seine) {
        if (hinweis)
            *hinweis = strittig.join(QStringLiteral("\n\n"));
        return Ergebnis::NichtsGefunden;
    }
    QString text;
    if (const Ergebnis r = bemerkungstext(datei, code, text); !r.erledigt())
        return r;
    // A file with text but no heading would show as three empty sections, and
    // the first save would hide its text for good: it is not taken as read.
    const BemZerlegung z = ZerlegeBemText(text);
    if (!text.trimmed().isEmpty() && !z.gefunden[0] && !z.gefunden[1] && !z.gefunden[2])
        return Ergebnis::fehler(ohneUeberschriften(datei) +
                                QStringLiteral(" Ihr Text wird nicht gezeigt und kann nicht überschrieben werden; "
                                               "bitte die Überschriften in der Datei ergänzen."));
    if (z.doppelt >= 0)
        return Ergebnis::fehler(doppelteUeberschrift(datei, z) +
                                QStringLiteral(" Ihr Text wird nicht gezeigt und kann nicht überschrieben werden; "
                                               "bitte die Überschriften in der Datei berichtigen."));
    s1 = z.abschnitt[0];
    s2 = z.abschnitt[1];
    s3 = z.abschnitt[2];
    gefunden = true;
    return Ergebnis::Erledigt;
}

QString BemOrdnerDerKlasse()
{
    if (OrdnKlasse.isEmpty())
        return {};
    return QDir(OrdnKlasse).filePath(QStringLiteral("Bem ") + Klasse + QLatin1Char('-') + QString::number(Hj));
}

BemDateinamen bemDateinamen(const QString& name, const QString& vorname, const QString& stufe)
{
    const SchuelerIdentitaet::Schreibweisen w = SchuelerIdentitaet::bemerkungsnamen(stufe)({0, name, vorname});
    return {w.eigen, w.aeltere.value(0), w.aeltere.value(1)};
}

QStringList bemDateiorte(const QString& ordner, const QString& klasse, const BemDateinamen& namen, const QString& stufe)
{
    const QDir b(ordner);
    const QDir sub(b.filePath(QStringLiteral("Bem ") + klasse + QLatin1Char('-') + stufe.right(1)));
    return {b.filePath(namen.lang), sub.filePath(namen.lang), sub.filePath(namen.mitStufe), b.filePath(namen.kurz),
            sub.filePath(namen.kurz)};
}

QString SucheBemOrdnerSch(int schNummer, const QString& folder)
{
    if (!isFolder(folder))
        return folder;
    const auto sch = schuelerZeile(schNummer);
    if (!sch)
        return {};
    const QString name = SchuelerDateiname({}, sch->name, sch->vorname);
    return name.isEmpty() ? QString() : QDir(folder).filePath(name);
}
} // namespace globalsModule
