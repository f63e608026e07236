#include "notes/AnmImport.h"

#include "notes/AnmerkungDatei.h"
#include "notes/Blowfish.h"
#include "printing/Druck.h"
#include "shared/Backup.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/NurLesen.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

QString AnmImport::ordnerName(const QString& stufe, const QString& fach, const QString& lehrer)
{
    return QStringLiteral("Anm-") + stufe + QLatin1Char(' ') + fach + QStringLiteral(" (") + lehrer + QLatin1Char(')');
}

QString AnmImport::plainText(const QByteArray& bytes, const QString& codierung)
{
    return TextCodec::ohneSteuerzeichen(
        TextCodec::normalizeLineEnds(TextCodec::decodeImport(bytes, TextCodec::chosenEncoding(codierung))));
}

std::optional<QString> AnmImport::binText(const QByteArray& bytes) const
{
    Blowfish bf;
    bf.Key(m_schluessel);
    bf.Mode = 0;
    QByteArray daten = bytes;
    try {
        bf.Decrypt(daten);
    } catch (const BlowfishFehler&) {
        return std::nullopt;
    }
    // Padding the cipher did not take away must not reach the notes file.
    QString text = TextCodec::ohneSteuerzeichen(TextCodec::decodeImport(daten));
    Druck::reinerText(text);
    return text;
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
    return vorher.trimmed() + QStringLiteral("\n\n") + kopfzeile(fachname, lehrer) + QLatin1Char('\n') + notiz;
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
        if (j == text.size() || (text[j] == QLatin1Char('*') && text[j - 1] == QLatin1Char('\n')))
            return true;
    }
    return false;
}

QString AnmImport::ergebnisText(const Bilanz& e)
{
    QString t = e.schueler == 0   ? QStringLiteral("Es wurden keine Anmerkungen angehängt.")
                : e.schueler == 1 ? QStringLiteral("Bei einem Schüler wurden Anmerkungen angehängt.")
                                  : QStringLiteral("Bei %1 Schülern wurden Anmerkungen angehängt.").arg(e.schueler);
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
                          {globalsModule::Jhrg, globalsModule::stufe});
    if (!kurse) {
        showDatabaseError(db.lastError());
        return e;
    }
    if (kurse->isEmpty())
        return e;

    // The import only reads the database; the transaction keeps the reads of
    // one run consistent and ends (rolled back) also when the run is left early.
    Transaction t(db, Transaction::Meldung::Still);
    QSet<QString> bedacht; // pupils (by file name) who got an entry
    for (int k = 0; k < kurse->size() && t.ok() && !e.fehler.fehlgeschlagen(); ++k) {
        const auto kurs = kurse->row(k);
        const QString lehrer = kurs.text(QStringLiteral("LehrerKuerzel"));
        const QString fach = kurs.text(QStringLiteral("FachKuerzel"));
        QString ordner = ordnerName(globalsModule::stufe, fach, lehrer);
        bool gefunden = false;
        DateiverwaltungUa::RecurseFolder(wurzel, ordner, gefunden);
        QCoreApplication::processEvents();
        if (!gefunden || !QFileInfo(ordner).isDir())
            continue;
        auto schueler = t.query(QStringLiteral("SELECT rowid, Name, Vorname, Klasse FROM Schueler"));
        if (!schueler) {
            // Pupils that could not be read are no class without pupils: the run ends with the reason.
            e.fehler = t.abschliessen();
            break;
        }
        if (schueler->isEmpty())
            continue;
        std::optional<QString> fachname; // asked once per course: a missing subject says so once
        // Listed once for all pupils: most have no file in a course folder.
        const DateiverwaltungUa::Ordnerinhalt inhalt(QFile::encodeName(ordner));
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
            QFile f;
            QByteArray bytes;
            if (datei.open(f, QIODevice::ReadOnly))
                bytes = f.readAll();
            if (!f.isOpen() || f.error() != QFileDevice::NoError) {
                e.uebersprungen << datei.pfad();
                continue;
            }
            f.close();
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
            const Ergebnis gelesen = Anmerkungen::AnmerkungLesen1(dateiname, r.text(QStringLiteral("Klasse")), vorher);
            if (gelesen.fehlgeschlagen()) {
                e.fehler = gelesen;
                break;
            }
            // Padding an earlier import left is written no more, and its note counts as there.
            vorher = TextCodec::ohneSteuerzeichen(vorher);
            if (schonAngehaengt(vorher, *fachname, lehrer, notiz)) {
                ++e.schonDa;
                continue;
            }
            e.fehler = Anmerkungen::schreibe(dateiname, neuerText(vorher, *fachname, lehrer, notiz));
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
        if (!Anmerkungen::ordnerDa()) {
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
            teile << QStringLiteral("Diese Dateien konnten nicht gelesen oder entschlüsselt werden und wurden "
                                    "übersprungen:\n") +
                         e.uebersprungen.join(QLatin1Char('\n'));
        if (!e.abgelehnt.isEmpty())
            teile << globalsModule::DateinamenAbgelehnt(e.abgelehnt);
        Dialogs::message(teile.join(QStringLiteral("\n\n")));
        if (bilanz)
            *bilanz = e;
        return true;
    } catch (const std::exception& ex) {
        DateiverwaltungUa::HandleException(ex, QStringLiteral("Anmerkungen"));
        return false;
    }
}
