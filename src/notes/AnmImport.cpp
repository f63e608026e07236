#include "notes/AnmImport.h"

#include "notes/AnmerkungDatei.h"
#include "notes/Blowfish.h"
#include "printing/Druck.h"
#include "shared/Backup.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

QString AnmImport::ordnerName(const QString& stufe, const QString& fach, const QString& lehrer)
{
    return QStringLiteral("Anm-") + stufe + QLatin1Char(' ') + fach + QStringLiteral(" (") + lehrer + QLatin1Char(')');
}

QString AnmImport::plainText(const QByteArray& bytes, const QString& codierung)
{
    return TextCodec::decodeImport(bytes, TextCodec::chosenEncoding(codierung));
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
    QString text = TextCodec::decodeImport(daten);
    Druck::reinerText(text);
    return text;
}

QString AnmImport::neuerText(const QString& vorher, const QString& fachname, const QString& lehrer,
                             const QString& notiz)
{
    return vorher.trimmed() + QStringLiteral("\n\n* ") + fachname + QStringLiteral(" (") + lehrer +
           QStringLiteral(") :\n") + notiz;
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
    Transaction t(db);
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
        if (!schueler || schueler->isEmpty())
            continue;
        std::optional<QString> fachname; // asked once per course: a missing subject says so once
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
            DateiFund datei = DateiverwaltungUa::PruefeFile(ordner, plain);
            bool verschluesselt = false;
            if (!datei.exists()) {
                datei = DateiverwaltungUa::PruefeFile(ordner, bin);
                verschluesselt = true;
                if (!datei.exists())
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
            e.fehler = Anmerkungen::AnmerkungLesen1(dateiname, r.text(QStringLiteral("Klasse")), vorher);
            if (!e.fehler.fehlgeschlagen())
                e.fehler = Anmerkungen::schreibe(dateiname, neuerText(vorher, *fachname, lehrer, notiz));
            if (e.fehler.fehlgeschlagen())
                break;
            ++e.eintraege;
        }
    }
    if (t.ok())
        t.commit();
    return e;
}

bool AnmImport::ausfuehren(Bilanz* bilanz)
{
    try {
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
            teile << e.fehler.grund() +
                         QStringLiteral("\nDas Laden der Anmerkungen wurde dort beendet; bis dahin wurden %1 "
                                        "Anmerkungen angehängt.")
                             .arg(e.eintraege);
        if (!e.uebersprungen.isEmpty())
            teile << QStringLiteral("Diese Dateien konnten nicht gelesen oder entschlüsselt werden und wurden "
                                    "übersprungen:\n") +
                         e.uebersprungen.join(QLatin1Char('\n'));
        if (!e.abgelehnt.isEmpty())
            teile << globalsModule::DateinamenAbgelehnt(e.abgelehnt);
        if (!teile.isEmpty())
            Dialogs::message(teile.join(QStringLiteral("\n\n")));
        if (bilanz)
            *bilanz = e;
        return true;
    } catch (const std::exception& ex) {
        DateiverwaltungUa::HandleException(ex, QStringLiteral("Anmerkungen"));
        return false;
    }
}
