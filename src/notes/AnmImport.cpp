#include "notes/AnmImport.h"

#include "notes/AnmDruck.h"
#include "notes/AnmerkungDatei.h"
#include "notes/Blowfish.h"
#include "printing/Druck.h"
#include "shared/Backup.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/NurLesen.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/TextCodec.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cctype>

QString AnmImport::ordnerName(const QString& stufe, const QString& fach, const QString& lehrer)
{
    return QStringLiteral("Anm-") + stufe + QLatin1Char(' ') + fach + QStringLiteral(" (") + lehrer + QLatin1Char(')');
}

QString AnmImport::plainText(const QByteArray& bytes, const QString& codierung)
{
    return Textwerkzeuge::wieGetippt(TextCodec::decodeImport(bytes, TextCodec::chosenEncoding(codierung)));
}

std::optional<QString> AnmImport::binText(const QByteArray& bytes) const
{
    Blowfish bf;
    bf.Key(m_schluessel);
    bf.Mode = 0;
    // The course teachers' program pads with n bytes of value n (1 to 7): a
    // last byte of 1 to 7 without its run is no padding of theirs, and taking
    // it away would cut the note.
    if (bytes.size() >= 8 && bytes.size() % 8 == 0) {
        const auto* ende = reinterpret_cast<const uchar*>(bytes.constData() + bytes.size() - 8);
        quint32 l = qFromBigEndian<quint32>(ende), r = qFromBigEndian<quint32>(ende + 4);
        bf.DecryptLong(l, r);
        uchar block[8];
        qToBigEndian(l, block);
        qToBigEndian(r, block + 4);
        const int n = block[7];
        if (n >= 1 && n <= 7 && std::any_of(block + 8 - n, block + 8, [n](uchar b) { return b != n; }))
            return std::nullopt;
    }
    QByteArray daten = bytes;
    try {
        bf.Decrypt(daten);
    } catch (const BlowfishFehler&) {
        return std::nullopt;
    }
    // Padding the cipher did not take away (a run of one byte value below 9,
    // as long as a block at most) is no part of the note.
    if (!daten.isEmpty() && uchar(daten.back()) <= 8) {
        const char fuell = daten.back();
        qsizetype ende = daten.size();
        while (ende > 0 && daten[ende - 1] == fuell && daten.size() - ende < 8)
            --ende;
        daten.truncate(ende);
    }
    // The cipher has no check of its own: another key deciphers to bytes
    // just the same. Only what reads as text is a note.
    std::optional<QString> text = notizText(daten);
    if (text) {
        *text = Textwerkzeuge::wieGetippt(*text);
        Druck::reinerText(*text);
    }
    return text;
}

namespace {
// ASCII marks that no note holds but bytes at random do.
bool fremdzeichen(QChar c)
{
    static const QString zeichen = QStringLiteral("\\^`{|}~");
    return zeichen.contains(c);
}

// Whether a character of deciphered text belongs in a note. Beyond ASCII,
// UTF-8 may hold any printable character; in Windows Latin 1 or MacRoman,
// where nearly every byte is some character, only letters, spaces and the
// marks of a German text stand.
bool notizzeichen(QChar c, bool utf8)
{
    if (c.unicode() < 0x80)
        return !TextCodec::istSteuerzeichen(c) && !fremdzeichen(c);
    if (!utf8) {
        static const QString zeichen = QStringLiteral("„“”‚‘’«»‹›–—…§°€•·´");
        return c.isLetter() || c.isSpace() || zeichen.contains(c);
    }
    const auto art = c.category();
    return !TextCodec::istSteuerzeichen(c) && c != QChar::ReplacementCharacter && art != QChar::Other_NotAssigned &&
           art != QChar::Other_PrivateUse;
}
} // namespace

std::optional<QString> AnmImport::notizText(const QByteArray& bytes)
{
    // A control byte is one in each of the three encodings (and a NUL would
    // be dropped unseen by the decoding).
    for (const char b : bytes) {
        const uchar u = uchar(b);
        if ((u < 0x20 && u != '\n' && u != '\r' && u != '\t') || u == 0x7F)
            return std::nullopt;
    }
    const auto passt = [](const QString& text, bool utf8) {
        return std::all_of(text.cbegin(), text.cend(), [utf8](QChar c) { return notizzeichen(c, utf8); });
    };
    if (TextCodec::decodeStrictUtf8(bytes)) {
        QString text = TextCodec::decodeImport(bytes);
        return passt(text, true) ? std::optional<QString>(std::move(text)) : std::nullopt;
    }
    // A text has few characters beyond ASCII.
    qsizetype hoch = 0, zeichen = 0;
    for (const char b : bytes) {
        if (!std::isspace(uchar(b)))
            ++zeichen;
        if (uchar(b) >= 0x80)
            ++hoch;
    }
    if (hoch * 2 > zeichen)
        return std::nullopt;
    // First the encoding the bytes show, as every import reads them, then the other.
    const TextEncoding gezeigt = TextCodec::detectEncoding(bytes);
    for (const TextEncoding enc :
         {gezeigt, gezeigt == TextEncoding::MacRoman ? TextEncoding::WindowsLatin1 : TextEncoding::MacRoman}) {
        QString text = TextCodec::decodeImport(bytes, enc);
        if (passt(text, false))
            return text;
    }
    return std::nullopt;
}

namespace {
QString kopfzeile(const QString& fachname, const QString& lehrer)
{
    return QStringLiteral("* ") + fachname + QStringLiteral(" (") + lehrer + QStringLiteral(") :");
}
} // namespace

QString AnmImport::neuerText(const QString& vorher, const QString& fachname, const QString& lehrer,
                             const QString& notiz)
{
    // The first entry of a pupil starts the file, without empty lines above it.
    const QString davor = vorher.trimmed();
    return (davor.isEmpty() ? QString() : davor + QStringLiteral("\n\n")) + kopfzeile(fachname, lehrer) +
           QLatin1Char('\n') + notiz;
}

bool AnmImport::schonAngehaengt(const QString& vorher, const QString& fachname, const QString& lehrer,
                                const QString& notiz)
{
    const QString text = QLatin1Char('\n') + TextCodec::normalizeLineEnds(vorher);
    QString n = TextCodec::normalizeLineEnds(notiz);
    // The next entry, and the window's save at the file's end, trim it away.
    while (!n.isEmpty() && n.back().isSpace())
        n.chop(1);
    const QString gesucht =
        QLatin1Char('\n') + kopfzeile(fachname, lehrer) + (n.isEmpty() ? QString() : QLatin1Char('\n') + n);
    for (qsizetype i = text.indexOf(gesucht); i >= 0; i = text.indexOf(gesucht, i + 1)) {
        qsizetype j = i + gesucht.size();
        while (j < text.size() && text[j].isSpace())
            ++j;
        if (j == text.size() || Ausdrucke::beginntEintrag(text, j))
            return true;
    }
    return false;
}

QString AnmImport::ergebnisText(const Bilanz& e)
{
    QString t = e.schueler == 0   ? QStringLiteral("Es wurden keine Anmerkungen angehängt.")
                : e.schueler == 1 ? QStringLiteral("Bei einem Schüler wurden Anmerkungen angehängt.")
                                  : QStringLiteral("Bei %1 Schülern wurden Anmerkungen angehängt.").arg(e.schueler);
    // Only a run that read the courses knows why.
    if (e.schueler == 0 && e.schonDa == 0 && !e.fehler.fehlgeschlagen() && !e.stufe.isEmpty()) {
        const QString hj = globalsModule::StufeHj(e.stufe);
        if (e.gesucht.isEmpty())
            t += QStringLiteral(" Für %1 sind keine Kurse eingetragen.").arg(hj);
        else if (e.gefunden == 0 && e.mehrdeutig.isEmpty())
            t += QStringLiteral(" Im gewählten Verzeichnis fand sich %1„%2“. Gelesen werden nur die Ordner der "
                                "Kurse, die für %3 eingetragen sind.")
                     .arg(e.gesucht.size() == 1 ? QStringLiteral("kein Ordner ") : QStringLiteral("keiner der Ordner "),
                          e.gesucht.join(QStringLiteral("“, „")), hj);
    }
    if (e.schonDa == 1)
        t += QStringLiteral(" Eine Anmerkung stand schon in den Anmerkungen ihres Schülers und wurde nicht noch "
                            "einmal angehängt.");
    else if (e.schonDa > 1)
        t += QStringLiteral(" %1 Anmerkungen standen schon in den Anmerkungen ihrer Schüler und wurden nicht noch "
                            "einmal angehängt.")
                 .arg(e.schonDa);
    return t;
}

AnmImport::Bilanz AnmImport::importiere(const QString& wurzel)
{
    Bilanz e;
    Database& db = globalsModule::SekIDB;
    auto kurse = db.query(QStringLiteral("SELECT rowid, * FROM Kurse WHERE  Jahrgang = ? AND  stufe = ?"),
                          {globalsModule::Jhrg, m_ort.stufe});
    if (!kurse) {
        showDatabaseError(db.lastError());
        return e;
    }
    e.stufe = m_ort.stufe;
    if (kurse->isEmpty())
        return e;

    // Every course's folder from one walk through the tree.
    QStringList ordnerNamen;
    for (int k = 0; k < kurse->size(); ++k)
        ordnerNamen << ordnerName(m_ort.stufe, kurse->row(k).text(QStringLiteral("FachKuerzel")),
                                  kurse->row(k).text(QStringLiteral("LehrerKuerzel")));
    const DateiverwaltungUa::Ordnerfunde funde = DateiverwaltungUa::RecurseFolders(wurzel, ordnerNamen);
    for (const QString& n : ordnerNamen)
        if (!e.gesucht.contains(n)) // a course listed twice is one folder
            e.gesucht << n;
    if (funde.abgebrochen) {
        e.fehler = Ergebnis::fehler(QStringLiteral("Die Suche nach den Ordnern der Kurse wurde abgebrochen."));
        return e;
    }
    // A folder that could not be listed may hold a course's folder, or a
    // second one of its name: it is named as passed over.
    e.uebersprungen << funde.unlesbar;

    // The import only reads the database; the transaction keeps the reads of
    // one run consistent and ends (rolled back) also when the run is left early.
    Transaction t(db, Transaction::Meldung::Still);
    QSet<QString> bedacht; // pupils (by file name) who got an entry
    for (int k = 0; k < kurse->size() && t.ok() && !e.fehler.fehlgeschlagen(); ++k) {
        const auto kurs = kurse->row(k);
        const QString lehrer = kurs.text(QStringLiteral("LehrerKuerzel"));
        const QString fach = kurs.text(QStringLiteral("FachKuerzel"));
        // Two folders of the course's name (last year's beside this year's):
        // which one holds the notes wanted, only the teacher knows.
        if (const QString mehrfach = funde.mehrfach(k); !mehrfach.isEmpty()) {
            const QString zeile = ordnerNamen[k] + QStringLiteral(": ") + mehrfach;
            if (!e.mehrdeutig.contains(zeile)) // a course listed twice is named once
                e.mehrdeutig << zeile;
            continue;
        }
        const QByteArray ordner = funde.einziger(k);
        if (ordner.isEmpty())
            continue;
        ++e.gefunden;
        auto schueler = t.query(QStringLiteral("SELECT rowid, SchNummer, Name, Vorname, Klasse FROM Schueler"));
        if (!schueler) {
            // Pupils that could not be read are no class without pupils: the run ends with the reason.
            e.fehler = t.abschliessen();
            break;
        }
        if (schueler->isEmpty())
            continue;
        QList<SchuelerIdentitaet::Schueler> klasse;
        for (int s = 0; s < schueler->size(); ++s) {
            const auto r = schueler->row(s);
            klasse << SchuelerIdentitaet::Schueler{r.ganzzahl32(QStringLiteral("SchNummer")).value_or(0),
                                                   r.text(QStringLiteral("Name")), r.text(QStringLiteral("Vorname"))};
        }
        std::optional<QString> fachname; // asked once per course: a missing subject says so once
        // Listed once for all pupils: most have no file in a course folder.
        const DateiverwaltungUa::Ordnerinhalt inhalt(ordner);
        // A folder that cannot be listed holds files nobody can tell: it is
        // named as passed over, not taken for a course without notes.
        if (inhalt.gelesen().fehlgeschlagen()) {
            if (!e.uebersprungen.contains(inhalt.gelesen().grund())) // the walk may have named it
                e.uebersprungen << inhalt.gelesen().grund();
            continue;
        }
        for (int s = 0; s < schueler->size(); ++s) {
            QCoreApplication::processEvents();
            const auto r = schueler->row(s);
            const QString name = r.text(QStringLiteral("Name")), vorname = r.text(QStringLiteral("Vorname"));
            const QString dateiname = globalsModule::SchuelerDateiname({}, name, vorname);
            if (dateiname.isEmpty()) {
                const QString wer = globalsModule::namensFormen(name, vorname, {}).voll;
                if (!e.abgelehnt.contains(wer)) // once, not once per course
                    e.abgelehnt << wer;
                continue;
            }
            // Another pupil whose names give the same file: his notes file could be either's.
            const SchuelerIdentitaet::Zuordnung z =
                SchuelerIdentitaet::wessenDatei(dateiname, klasse, SchuelerIdentitaet::ganzerName());
            if (!z.gehoert(klasse[s])) {
                const QString meldung =
                    SchuelerIdentitaet::strittigeDatei(dateiname, z, SchuelerIdentitaet::ganzerName());
                if (!e.strittig.contains(meldung))
                    e.strittig << meldung;
                continue;
            }
            const QString plain = QStringLiteral("Anm") + fach + QLatin1Char(' ') + dateiname;
            const QString bin = plain.left(plain.size() - 4) + QStringLiteral(".bin");
            DateiFund datei = inhalt.finde(plain);
            bool verschluesselt = false;
            if (datei.isNull()) {
                datei = inhalt.finde(bin);
                verschluesselt = true;
                if (datei.isNull())
                    continue;
            }
            QByteArray bytes;
            if (!datei.lesen(bytes).erledigt()) {
                e.uebersprungen << datei.pfad();
                continue;
            }
            QString notiz;
            if (verschluesselt) {
                const auto text = binText(bytes);
                if (!text) {
                    e.uebersprungen << datei.pfad();
                    continue;
                }
                notiz = *text;
            } else {
                notiz = plainText(bytes, DateiverwaltungUa::Codierung);
            }
            if (notiz.isEmpty())
                continue;
            if (!fachname)
                fachname = globalsModule::Fachname(fach);
            // A previous file that cannot be read is not overwritten: the run stops.
            QString vorher;
            const Ergebnis gelesen =
                Anmerkungen::AnmerkungLesen1(dateiname, r.text(QStringLiteral("Klasse")), vorher, m_ort);
            if (gelesen.fehlgeschlagen()) {
                e.fehler = gelesen;
                break;
            }
            // Padding an earlier import left is written no more, and its note counts as there.
            vorher = TextCodec::ohneSteuerzeichen(vorher);
            // An earlier import may have left what the note now comes without (a tab).
            if (schonAngehaengt(Textwerkzeuge::wieGetippt(vorher), *fachname, lehrer, notiz)) {
                ++e.schonDa;
                continue;
            }
            e.fehler = Anmerkungen::schreibeIn(m_ort.ordner, dateiname, neuerText(vorher, *fachname, lehrer, notiz));
            if (e.fehler.fehlgeschlagen())
                break;
            ++e.eintraege;
            bedacht.insert(dateiname);
        }
    }
    e.schueler = int(bedacht.size());
    if (t.ok())
        t.commit();
    return e;
}

bool AnmImport::ausfuehren(Bilanz* bilanz)
{
    try {
        // Nothing would be appended: no backup copy and no folder question either.
        if (NurLesen::verweigert())
            return false;
        globalsModule::Sicherungskopie1();
        if (!Anmerkungen::ordnerDa(m_ort.ordner)) {
            Dialogs::message(QStringLiteral("Es existiert noch kein Anmerkungsordner. Bitte zuerst einrichten."));
            return false;
        }
        const QString wurzel =
            Dialogs::service().chooseFolder(QStringLiteral("Verzeichnis mit den Anmerkungen wählen"), QString());
        if (wurzel.isEmpty() || !QFileInfo(wurzel).isDir())
            return false;
        const Bilanz e = importiere(wurzel);
        QStringList teile;
        if (e.fehler.fehlgeschlagen())
            teile << e.fehler.grund() + QStringLiteral("\nDas Laden der Anmerkungen wurde dort beendet.");
        teile << ergebnisText(e);
        if (!e.uebersprungen.isEmpty())
            teile << QStringLiteral("Diese Dateien oder Ordner konnten nicht gelesen oder entschlüsselt werden und "
                                    "wurden übersprungen:\n") +
                         e.uebersprungen.join(QLatin1Char('\n'));
        if (!e.mehrdeutig.isEmpty())
            teile << DateiverwaltungUa::mehrfachGefunden(QStringLiteral("Kurse"), e.mehrdeutig);
        if (!e.abgelehnt.isEmpty())
            teile << globalsModule::DateinamenAbgelehnt(e.abgelehnt);
        if (!e.strittig.isEmpty())
            teile << QStringLiteral("Übergangen:\n") + e.strittig.join(QLatin1Char('\n'));
        Dialogs::message(teile.join(QStringLiteral("\n\n")));
        if (bilanz)
            *bilanz = e;
        return true;
    } catch (const std::exception& ex) {
        DateiverwaltungUa::HandleException(ex, QStringLiteral("Anmerkungen"));
        return false;
    }
}
