#include "shared/RemarkReader.h"

#include "shared/Dialogs.h"
#include "shared/Lesefehler.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kNeigung = QStringLiteral("Neigungskurse");
const QString kNoten = QStringLiteral("Bemerkungen zu den");
const QString kBericht = QStringLiteral("Bericht zur");
const QString kVermerke = QStringLiteral("Vermerke zur Schullaufbahn");

// Position counted from 1, 0 when missing; letter case ignored.
qsizetype pos(const QString& t, const QString& word)
{
    return t.indexOf(word, 0, Qt::CaseInsensitive) + 1;
}

// Characters from position start (from 1) on; a start past the end gives "".
QString from(const QString& t, qsizetype start)
{
    if (start < 1)
        start = 1;
    if (start > t.size())
        return {};
    return t.mid(start - 1);
}

// len characters from position start; a length below 1 gives "" (a colon that
// stands after the next heading in a malformed text).
QString part(const QString& t, qsizetype start, qsizetype len)
{
    if (len < 1)
        return {};
    if (start < 1)
        start = 1;
    if (start > t.size())
        return {};
    return t.mid(start - 1, len);
}

// Cuts the section that ends at the next heading (the end word, or the
// fallback when it is missing) and leaves t beginning with that heading.
QString section(QString& t, const QString& endWord, const QString& fallback)
{
    const qsizetype c = pos(t, QStringLiteral(":"));
    qsizetype e = pos(t, endWord);
    if (e == 0 && !fallback.isEmpty())
        e = pos(t, fallback);
    const QString s = e > 0 ? part(t, c + 2, e - c - 2) : from(t, c + 2);
    if (c > 0)
        t = e > 0 ? from(t, e) : QString();
    return s;
}

struct Schueler {
    QString klasse, name, vorname;
};

// The pupil's row; nullopt without one, and when it could not be read (then
// gelesen, where given, is false).
std::optional<Schueler> schuelerZeile(int schNummer, bool* gelesen = nullptr)
{
    auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT rowid, Klasse, Name, Vorname FROM Schueler WHERE SchNummer = ?"), {schNummer});
    if (gelesen)
        *gelesen = rs.has_value();
    if (!rs)
        return std::nullopt; // gelesen tells it from "no such pupil"
    if (rs->isEmpty())
        return std::nullopt;
    const auto r = rs->first();
    return Schueler{r.text(QStringLiteral("Klasse")), r.text(QStringLiteral("Name")),
                    r.text(QStringLiteral("Vorname"))};
}

// The file's text with LF line ends, without the line end after the last
// line; Fehler naming the file when it cannot be read.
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
    text = TextCodec::normalizeLineEnds(raw);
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
void ZerlegeBem(const QString& text, QString& s1, QString& s2, QString& s3)
{
    s1.clear();
    s2.clear();
    s3.clear();
    QString t = text;
    if (const qsizetype v = pos(t, kVermerke); v > 0)
        t = t.left(v - 1);
    if (pos(t, kNeigung) > 0)
        s1 = section(t, kNoten, kBericht);
    if (pos(t, kNoten) > 0)
        s2 = section(t, kBericht, {});
    if (pos(t, kBericht) > 0)
        s3 = from(t, pos(t, QStringLiteral(":")) + 2);
    s1 = s1.trimmed();
    s2 = s2.trimmed();
    s3 = s3.trimmed();
}

void ZerlegeBem1(const QString& text, QString& s1, QString& s2, QString& s3)
{
    ZerlegeBem(text, s1, s2, s3);
}

bool HatBemUeberschrift(const QString& text)
{
    QString t = text;
    if (const qsizetype v = pos(t, kVermerke); v > 0)
        t = t.left(v - 1);
    return pos(t, kNeigung) > 0 || pos(t, kNoten) > 0 || pos(t, kBericht) > 0;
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
    return QStringLiteral("Die Datei \"") + QFileInfo(path).fileName() +
           QStringLiteral("\" enthält keine der Überschriften „Bemerkungen (z.B. Neigungskurse):“, „Bemerkungen zu "
                          "den Noten:“ und „Bericht zur individuellen Lernentwicklung:“.");
}
} // namespace

Ergebnis BemerkungsdateiWaehlen(const QString& path, QString& s1, QString& s2, QString& s3, const QString& code)
{
    QString text;
    if (const Ergebnis r = bemerkungstext(path, code, text); !r.erledigt())
        return r;
    if (!HatBemUeberschrift(text))
        return Ergebnis::fehler(ohneUeberschriften(path) + QStringLiteral(" Es wurde nichts übernommen."));
    ZerlegeBem(text, s1, s2, s3);
    return Ergebnis::Erledigt;
}

Ergebnis LeseBemerkungen(int schNummer, QString& s1, QString& s2, QString& s3, const QString& code, bool& gefunden,
                         QString& datei, const QString& stufe)
{
    gefunden = false;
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
    const QDir b(BemOrdner);
    const QDir sub(b.filePath(QStringLiteral("Bem ") + sch->klasse + QLatin1Char('-') + stufe.right(1)));
    const QString lang = NameFuerSchDat(sch->name, sch->vorname);
    const QString kurz = NameFuerSchDat(sch->name, sch->vorname.left(3));
    const QString mitStufe = sch->name + sch->vorname.left(3) + stufe + QStringLiteral(".txt");
    for (const QString& name : {lang, kurz, mitStufe})
        if (!DateinameImOrdner(name)) {
            Dialogs::message(DateinameAbgelehnt(sch->name, sch->vorname));
            return Ergebnis::NichtsGefunden;
        }
    const QString kandidaten[] = {
        b.filePath(lang), sub.filePath(lang), sub.filePath(mitStufe), b.filePath(kurz), sub.filePath(kurz),
    };
    // Any item by the name is the pupil's file: one that cannot be read as a
    // file (a folder, a link to one that is gone or refuses reading) is no "no file".
    const auto da = [](const QString& pfad) { return QFileInfo(pfad).exists() || QFileInfo(pfad).isSymLink(); };
    for (const QString& k : kandidaten) {
        datei = k;
        if (da(k))
            break;
    }
    if (!da(datei))
        return Ergebnis::NichtsGefunden;
    QString text;
    if (const Ergebnis r = bemerkungstext(datei, code, text); !r.erledigt())
        return r;
    // A file with text but no heading would show as three empty sections, and
    // the first save would hide its text for good: it is not taken as read.
    if (!text.trimmed().isEmpty() && !HatBemUeberschrift(text))
        return Ergebnis::fehler(ohneUeberschriften(datei) +
                                QStringLiteral(" Ihr Text wird nicht gezeigt und kann nicht überschrieben werden; "
                                               "bitte die Überschriften in der Datei ergänzen."));
    ZerlegeBem(text, s1, s2, s3);
    gefunden = true;
    return Ergebnis::Erledigt;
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
