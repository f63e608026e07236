#include "notes/AnmerkungDatei.h"

#include "richtext/RtfReader.h"
#include "shared/Dateianlage.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/Lesefehler.h"
#include "shared/NurLesen.h"
#include "shared/PupilLists.h"
#include "shared/SchuelerDateien.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/Settings.h"
#include "shared/Textwerkzeuge.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace Anmerkungen {
namespace intern {
const QString kKeinOrdner = QStringLiteral("Anmerkungsordner existiert nicht");

struct SchuelerDaten {
    QString name, vorname, klasse;
    QString dateiname; // "" when the name would leave the folder
    // The message when another pupil's names give the same file (dateiname
    // is "" then): it is neither read nor written for either; "" otherwise.
    QString strittig;
};

// The pupil's row: Erledigt, NichtsGefunden without one, Fehler when it
// or the class's pupils could not be read.
Ergebnis schueler(int schNummer, SchuelerDaten& s)
{
    s = {};
    SchuelerIdentitaet::Schueler gelesen;
    SchuelerIdentitaet::Angaben a;
    if (const Ergebnis r = SchuelerIdentitaet::lies(globalsModule::SekIDB, schNummer, gelesen, &a); !r.erledigt())
        return r;
    s = {gelesen.name, gelesen.vorname, a.klasse, {}, {}};
    s.dateiname = globalsModule::SchuelerDateiname({}, s.name, s.vorname);
    if (s.dateiname.isEmpty())
        return Ergebnis::Erledigt;
    QList<SchuelerIdentitaet::Schueler> klasse;
    if (const Ergebnis k = SchuelerIdentitaet::klassenSchueler(klasse); !k.erledigt())
        return k;
    const auto regel = SchuelerIdentitaet::ganzerName();
    const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(s.dateiname, klasse, regel);
    if (!z.gehoert({schNummer, s.name, s.vorname})) {
        s.strittig = SchuelerIdentitaet::strittigeDatei(s.dateiname, z, regel);
        s.dateiname.clear();
    }
    return Ergebnis::Erledigt;
}
} // namespace intern
using namespace intern;

Ort Ort::jetzt()
{
    return {DateiverwaltungUa::AnmOrdner, globalsModule::stufe};
}

Ergebnis schuelerListe(QList<Zeile>& sortiert)
{
    sortiert.clear();
    auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT rowid, SchNummer, Name, Vorname FROM Schueler WHERE  Jahrgang = ? ORDER BY Name"),
        {globalsModule::Jhrg});
    if (!rs)
        return Lesefehler::ausDatenbank(globalsModule::SekIDB);
    QHash<int, QList<Zeile>> zeilen;
    for (int i = 0; i < rs->size(); ++i) {
        const auto r = rs->row(i);
        if (const auto nummer = r.ganzzahl32(QStringLiteral("SchNummer")))
            zeilen[*nummer] << Zeile{*nummer, r.text(QStringLiteral("Name")), r.text(QStringLiteral("Vorname"))};
    }
    // The order of every pupil list, which also names a row without a number.
    QStringList schluessel;
    QList<int> nummern;
    MenueListboxPopup::SortiereSchueler1(*rs, schluessel, nummern);
    for (int n : nummern)
        if (!zeilen.value(n).isEmpty())
            sortiert << zeilen[n].takeFirst();
    return Ergebnis::Erledigt;
}

Ergebnis dateiname(int schNummer, QString& name)
{
    name.clear();
    SchuelerDaten s;
    if (const Ergebnis r = schueler(schNummer, s); !r.erledigt())
        return r;
    if (!s.strittig.isEmpty())
        return Ergebnis::fehler(s.strittig);
    if (s.dateiname.isEmpty())
        return Ergebnis::fehler(globalsModule::DateinameAbgelehnt(s.name, s.vorname));
    name = s.dateiname;
    return Ergebnis::Erledigt;
}

QString abgelehnterName(int schNummer)
{
    SchuelerDaten s;
    if (!schueler(schNummer, s).erledigt() || !s.dateiname.isEmpty() || !s.strittig.isEmpty())
        return {};
    return globalsModule::namensFormen(s.name, s.vorname, {}).voll;
}

Ergebnis lade(int schNummer, const QString& code, QString& text, const Ort& ort)
{
    text.clear();
    SchuelerDaten s;
    if (const Ergebnis r = schueler(schNummer, s); !r.erledigt())
        return r;
    if (!ordnerDa(ort.ordner))
        return Ergebnis::NichtsGefunden;
    // Not shown, and no file name to save under (dateiname names why).
    if (!s.strittig.isEmpty())
        return Ergebnis::NichtsGefunden;
    return lies(finde(ort.ordner, s.dateiname, s.klasse, ort.stufe), TextCodec::chosenEncoding(code), text);
}

QString standardordner(const QString& stufe)
{
    return SchuelerDateien::anmerkungsStandardordner(stufe.isEmpty() ? 0 : stufe.right(1).toInt());
}

bool ordnerDa(const QString& ordner)
{
    return !ordner.isEmpty() && QFileInfo(ordner).isDir();
}

bool ordnerDa()
{
    return ordnerDa(DateiverwaltungUa::AnmOrdner);
}

namespace {
// The standard folder, created after asking when it is missing; "" when declined
// or when it could not be created (said, with the reason).
QString standardordnerAnlegen(const QString& stufe)
{
    const QString pfad = standardordner(stufe);
    if (pfad.isEmpty())
        return {};
    if (!QFileInfo(pfad).isDir()) {
        // A class open read-only gets no new folder either.
        if (NurLesen::verweigert())
            return {};
        Question q;
        q.message = QStringLiteral("Anmerkungsordner der Klasse ist nicht im Ordner mit der Klassendatenbank "
                                   "vorhanden. Soll er neu angelegt werden?");
        q.actionCaption = QStringLiteral("Anlegen");
        q.cancelCaption = QStringLiteral("Abbruch");
        if (!Dialogs::ask(q))
            return {};
        // A file of the folder's name, missing rights, a full disk: said, not passed over.
        if (const Ergebnis r = Dateianlage::ordnerAnlegen(pfad); !r.erledigt()) {
            Dialogs::message(r.grund());
            return {};
        }
    }
    return pfad;
}
} // namespace

void ordnerSetzen(const QString& ordner, const QString& stufe)
{
    // Chosen for this half-year only: the other one keeps its own folder, and
    // the settings file keeps both, so that the window opens on it again.
    DateiverwaltungUa::anmOrdnerMerken(stufe.isEmpty() ? globalsModule::stufe : stufe, ordner);
    DateiverwaltungUa::prefspeichern();
}

QString ordnerBeimOeffnen(const QString& stufe)
{
    const QString st = stufe.isEmpty() ? globalsModule::stufe : stufe;
    // Only the half-year's own folder: another half-year's notes would end
    // up beside this one's.
    if (const QString gespeichert = DateiverwaltungUa::anmOrdnerGespeichert(st); !gespeichert.isEmpty())
        return gespeichert;
    const QString pfad = standardordnerAnlegen(st);
    if (pfad.isEmpty())
        return {};
    ordnerSetzen(pfad, st);
    return DateiverwaltungUa::anmOrdnerFuer(st);
}

bool standardordnerErlaubt(const QString& stufe)
{
    const QString st = stufe.isEmpty() ? globalsModule::stufe : stufe;
    return DateiverwaltungUa::StandardpfadErsetzen(DateiverwaltungUa::anmOrdnerGespeichert(st), standardordner(st));
}

bool standardordnerSetzen(const QString& stufe)
{
    const QString pfad = standardordnerAnlegen(stufe);
    if (pfad.isEmpty())
        return false;
    ordnerSetzen(pfad, stufe);
    return true;
}

DateiFund finde(const QString& ordner, const QString& dateiname, const QString& klasse, const QString& stufe)
{
    if (ordner.isEmpty() || !globalsModule::DateinameImOrdner(dateiname))
        return {};
    // Only a file the system says is missing sends the search on: one it
    // cannot say anything about is the pupil's, so that its reader names it
    // and no older file is shown (and saved over it) in its place.
    for (const QString& ort : SchuelerDateien::anmerkungsOrte(ordner, klasse, stufe)) {
        const DateiFund f = DateiverwaltungUa::PruefeFile(ort, dateiname);
        if (!f.vorhanden().nichtsGefunden())
            return f;
    }
    return {};
}

Ergebnis lies(const DateiFund& datei, std::optional<TextEncoding> gewaehlt, QString& text)
{
    text.clear();
    QByteArray bytes;
    if (const Ergebnis r = datei.lesen(bytes); !r.erledigt())
        return r;
    text = zeilenText(bytes, gewaehlt);
    return Ergebnis::Erledigt;
}

QString zeilenText(const QByteArray& bytes, std::optional<TextEncoding> gewaehlt)
{
    // Cleaned as the import cleans what it takes in: a file an earlier version
    // wrote may hold marks that turn a line round on the screen and in print.
    QStringList zeilen = TextCodec::splitLines(Textwerkzeuge::wieGetippt(TextCodec::decodeImport(bytes, gewaehlt)));
    // A line end after the last line starts no further line.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    QString r;
    for (const QString& z : zeilen)
        r += QLatin1Char('\n') + z;
    return r;
}

Ergebnis AnmerkungLesen1(const QString& dateiname, const QString& klasse, QString& text, const Ort& ort)
{
    return lies(finde(ort.ordner, dateiname, klasse, ort.stufe), std::nullopt, text);
}

QString speicherText(const QString& editorText)
{
    return Textwerkzeuge::markenAus(editorText).trimmed();
}

Ergebnis schreibeIn(const QString& ordner, const QString& dateiname, const QString& text)
{
    if (const Ergebnis r = NurLesen::pruefen(); r.fehlgeschlagen())
        return r;
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return Ergebnis::fehler(kKeinOrdner + QLatin1Char('.'));
    if (!globalsModule::DateinameImOrdner(dateiname))
        return Ergebnis::fehler(QStringLiteral("Der Dateiname \"") + dateiname +
                                QStringLiteral("\" ist für eine Anmerkungsdatei nicht zulässig."));
    // A notes file holds no control characters but line ends and tabs, whatever the text came from.
    return TextCodec::writeFile(QDir(ordner).filePath(dateiname), TextCodec::ohneSteuerzeichen(text),
                                TextEncoding::Utf8);
}

Ergebnis speichere(const QString& dateiname, const QString& editorText, const QString& ordner, const QString& stufe,
                   const QString& klasse)
{
    if (dateiname.isEmpty())
        return Ergebnis::NichtsGefunden; // no pupil shown yet: nothing to keep
    const QString ziel = ordner.isNull() ? DateiverwaltungUa::AnmOrdner : ordner;
    const QString text = speicherText(editorText);
    if (!text.isEmpty())
        return schreibeIn(ziel, dateiname, text);
    // An empty note is no note: no empty file stands for it, and no older
    // file in a sub-folder comes back in its place.
    if (const Ergebnis r = NurLesen::pruefen(); r.fehlgeschlagen())
        return r;
    if (!ordnerDa(ziel))
        return Ergebnis::fehler(kKeinOrdner + QLatin1Char('.'));
    if (!globalsModule::DateinameImOrdner(dateiname))
        return schreibeIn(ziel, dateiname, text); // names why
    for (int i = 0; i < 3; ++i) {
        const DateiFund f = finde(ziel, dateiname, klasse.isEmpty() ? globalsModule::Klasse : klasse, stufe);
        if (f.isNull())
            return Ergebnis::Erledigt;
        if (std::remove(f.nativ.constData()) != 0)
            return Ergebnis::fehler(QStringLiteral("Die leere Anmerkung konnte nicht gesichert werden: \"") +
                                    QDir::toNativeSeparators(f.pfad()) +
                                    QStringLiteral("\" konnte nicht gelöscht werden."));
    }
    return Ergebnis::Erledigt;
}

QStringList gefuellteDateien(const QString& dateiname, const QString& ordner, const QString& stufe,
                             const QString& klasse)
{
    QStringList gefuellt;
    if (!ordnerDa(ordner) || !globalsModule::DateinameImOrdner(dateiname))
        return gefuellt;
    for (const QString& ort :
         SchuelerDateien::anmerkungsOrte(ordner, klasse.isEmpty() ? globalsModule::Klasse : klasse, stufe)) {
        const DateiFund f = DateiverwaltungUa::PruefeFile(ort, dateiname);
        if (f.vorhanden().nichtsGefunden())
            continue;
        QString text;
        // One that cannot be read may hold anything.
        if (lies(f, std::nullopt, text).fehlgeschlagen() || !speicherText(text).isEmpty())
            gefuellt << f.pfad();
    }
    return gefuellt;
}

int loesche(const QList<int>& nummern, const Ort& ort)
{
    if (NurLesen::verweigert())
        return 0;
    if (!ordnerDa(ort.ordner)) {
        Dialogs::message(kKeinOrdner + QLatin1Char('.'), QStringLiteral("Es wurde nichts gelöscht."));
        return 0;
    }
    int geloescht = 0;
    QStringList fehler;
    QStringList abgelehnt;
    QStringList strittig;
    for (int nr : nummern) {
        SchuelerDaten s;
        const Ergebnis r = schueler(nr, s);
        if (r.fehlgeschlagen()) {
            fehler << r.grund();
        } else if (r.erledigt() && !s.strittig.isEmpty()) {
            if (!strittig.contains(s.strittig))
                strittig << s.strittig;
        } else if (r.erledigt() && s.dateiname.isEmpty()) {
            abgelehnt << globalsModule::namensFormen(s.name, s.vorname, {}).voll;
        } else if (r.erledigt()) {
            const DateiFund f = finde(ort.ordner, s.dateiname, s.klasse, ort.stufe);
            if (!f.isNull()) {
                if (std::remove(f.nativ.constData()) == 0)
                    ++geloescht;
                else
                    fehler << f.pfad();
            }
        }
        QCoreApplication::processEvents();
    }
    if (!fehler.isEmpty())
        Dialogs::message(QStringLiteral("Diese Dateien konnten nicht gelöscht werden:"),
                         fehler.join(QLatin1Char('\n')));
    if (!abgelehnt.isEmpty())
        Dialogs::message(globalsModule::DateinamenAbgelehnt(abgelehnt));
    if (!strittig.isEmpty())
        Dialogs::message(QStringLiteral("Nicht gelöscht:"), strittig.join(QStringLiteral("\n\n")));
    return geloescht;
}

bool anhangLesen(const QString& pfad, const QString& popupText, QString& text)
{
    QByteArray bytes;
    if (!TextCodec::readBytes(pfad, bytes).erledigt())
        return false;
    if (QFileInfo(pfad).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
        text = Textwerkzeuge::wieGetippt(
            TextCodec::decodeImport(bytes, TextCodec::chosenEncoding(Textwerkzeuge::codeAusPopup(popupText))));
        return true;
    }
    QTextDocument doc;
    richtext::RtfReader reader;
    if (reader.read(bytes, &doc))
        text = Textwerkzeuge::wieGetippt(doc.toPlainText());
    else
        text = Textwerkzeuge::wieGetippt(TextCodec::decodeImport(bytes)); // no RTF: taken as text
    return true;
}

QString angehaengt(const QString& bisher, const QString& anhang, bool marken)
{
    const QString neu = marken ? Textwerkzeuge::markenEin(anhang) : anhang;
    if (bisher.isEmpty() || bisher.endsWith(QLatin1Char('\n')))
        return bisher + neu;
    const QString zeilenende = marken ? QString(Textwerkzeuge::kMarke) + QLatin1Char('\n') : QStringLiteral("\n");
    return bisher + zeilenende + neu;
}

} // namespace Anmerkungen

namespace DateiverwaltungUa {
QString AnmerkungLesen(int schNummer, const QString& code, const Anmerkungen::Ort& ort)
{
    if (!Anmerkungen::ordnerDa(ort.ordner)) {
        Dialogs::message(Anmerkungen::intern::kKeinOrdner);
        return {};
    }
    QString text;
    const Ergebnis r = Anmerkungen::lade(schNummer, code, text, ort);
    if (r.fehlgeschlagen())
        Dialogs::message(r.grund());
    return text;
}
} // namespace DateiverwaltungUa
