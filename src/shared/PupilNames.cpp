/*
 * Turns what the class database holds about pupils, teachers and subjects into text for display,
 * sorting and file names. A pupil number is looked up anew on each call, and one formatter then
 * builds four spellings together, so that they all shorten a particle alike. File names are made
 * from the names passed in, without blanks and dots; the form with a prefix is also checked, and
 * separate helpers word the message for a refused name.
 */
#include "shared/Dialogs.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/globalsModule.h"

#include <QRegularExpression>

namespace globalsModule {
NamensFormen namensFormen(const QString& n, const QString& v, const QString& klasse)
{
    QString particle;
    QString rest;
    // The longer particle is tested first: "von der Heide" also begins with "von " and would
    // otherwise come out as "v.der Heide".
    if (n.left(8).compare(QLatin1String("von der "), Qt::CaseInsensitive) == 0) {
        particle = QStringLiteral("v.d.");
        rest = n.mid(8);
    } else if (n.left(4).compare(QLatin1String("von "), Qt::CaseInsensitive) == 0) {
        particle = QStringLiteral("v.");
        rest = n.mid(4);
    } else if (n.startsWith(QLatin1String("v."), Qt::CaseInsensitive)) {
        // The particle stored as the lists show it ("v.Bülow", "v. d. Heide")
        // is the same particle: such a pupil sorts under his surname too.
        static const QRegularExpression kurz(QStringLiteral("^v\\. *(d\\. *)?(\\S.*)$"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
        // Group 1 is the optional "d.": "v. d. Heide" gives "v.d." and "Heide", "v.Bülow" gives
        // "v." and "Bülow". Without a match the particle stays empty and the name is used as
        // stored.
        if (const auto m = kurz.match(n); m.hasMatch()) {
            particle = m.capturedLength(1) > 0 ? QStringLiteral("v.d.") : QStringLiteral("v.");
            rest = m.captured(2);
        }
    }
    const QString p = particle.isEmpty() ? n : particle + rest;
    NamensFormen f;
    f.kurz = p + QStringLiteral(", ") + v.left(1) + QLatin1Char('.');
    f.mitKlasse = p + QStringLiteral(", ") + v + QStringLiteral(" (") + klasse + QLatin1Char(')');
    f.voll = p + QStringLiteral(", ") + v;
    // The sort form starts at the surname proper: "von der Heide", "Anna" gives "Heide, v.d.,
    // Anna", while the full form reads "v.d.Heide, Anna".
    f.sortierung = particle.isEmpty() ? n + QStringLiteral(", ") + v
                                      : rest + QStringLiteral(", ") + particle + QStringLiteral(", ") + v;
    return f;
}

namespace {
// The pupil's name forms; every form is "" for a pupil without a row, and
// kNameNichtLesbar when his row could not be read: a list or printout then
// shows that something is wrong, not a pupil without a name.
NamensFormen formenAusDb(int schNummer)
{
    SchuelerIdentitaet::Schueler s;
    const Ergebnis r = SchuelerIdentitaet::lies(SekIDB, schNummer, s);
    if (r.fehlgeschlagen())
        return NamensFormen{kNameNichtLesbar, kNameNichtLesbar, kNameNichtLesbar, kNameNichtLesbar};
    if (!r.erledigt())
        return {};
    return namensFormen(s.name, s.vorname, Klasse);
}
} // namespace

QString SchuelerName(int n)
{
    return formenAusDb(n).kurz;
}
QString Schuelername2(int n)
{
    return formenAusDb(n).mitKlasse;
}
QString SchuelerName3(int n)
{
    return formenAusDb(n).voll;
}
QString SchuelerName4(int n)
{
    return formenAusDb(n).sortierung;
}

QString NameFuerSchDat(const QString& name, const QString& vorname)
{
    QString s = name + vorname;
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('.'));
    return s + QStringLiteral(".txt");
}

bool DateinameImOrdner(const QString& dateiname)
{
    return !dateiname.isEmpty() && !dateiname.contains(QLatin1Char('/')) && !dateiname.contains(QLatin1Char('\\')) &&
           dateiname != QLatin1String(".") && dateiname != QLatin1String("..") && !dateiname.contains(QChar(0));
}

QString SchuelerDateiname(const QString& praefix, const QString& name, const QString& vorname)
{
    // The whole name is checked, prefix included. An empty result means refused, so callers must
    // test for it before joining it to a folder.
    const QString d = praefix + NameFuerSchDat(name, vorname);
    return DateinameImOrdner(d) ? d : QString();
}

namespace {
const QString kGrund = QStringLiteral("Zeichen wie „/“ und „\\“ würden aus dem Ordner der Dateien hinausführen");
}

QString DateinameAbgelehnt(const QString& name, const QString& vorname)
{
    // The two-argument arg fills both places in one pass, so a "%2" within a pupil's name is not
    // replaced.
    return QStringLiteral("Aus dem Namen „%1“ entsteht kein zulässiger Dateiname: %2. Für diesen Schüler wird "
                          "keine Datei gelesen oder geschrieben; bitte berichtigen Sie den Namen in den "
                          "Schülerdaten.")
        .arg(namensFormen(name, vorname, {}).voll, kGrund);
}

QString DateinamenAbgelehnt(const QStringList& schueler)
{
    if (schueler.isEmpty())
        return {};
    return QStringLiteral("Aus den Namen dieser Schüler entsteht kein zulässiger Dateiname (%1); sie wurden "
                          "übergangen:\n\n")
               .arg(kGrund) +
           schueler.join(QLatin1Char('\n'));
}

bool Inklusionsschueler(int n)
{
    auto rs = SekIDB.query(QStringLiteral("SELECT rowid, Status FROM Schueler WHERE SchNummer = ?"), {n});
    return rs && !rs->isEmpty() && !rs->first().text(QStringLiteral("Status")).isEmpty();
}

// Gives "" for an empty code or an unknown teacher, but kNameNichtLesbar when the query fails.
// Title and surname are joined without a blank, so one stands there only if it is stored.
QString lehrername(const QString& kuerzel)
{
    if (kuerzel.isEmpty())
        return {};
    auto rs = SekIDB.query(QStringLiteral("SELECT rowid, * FROM Lehrer WHERE LehrerKuerzel = ?"), {kuerzel});
    if (!rs)
        return kNameNichtLesbar;
    if (rs->isEmpty())
        return {};
    const auto r = rs->first();
    return r.text(QStringLiteral("LehrerAnrede")) + QLatin1Char(' ') + r.text(QStringLiteral("LehrerTitel")) +
           r.text(QStringLiteral("LehrerName"));
}

QString Fachname(const QString& kuerzel)
{
    static const std::pair<const char*, const char*> fixed[] = {
        {"LbG", "Gesellschaftswissenschaften"},
        {"LbN", "Naturwissenschaften und Technik"},
        {"BLA", "Betriebliche Lernaufgabe"},
    };
    // These codes are answered before the database is asked, in any letter case, so a row in
    // Faecher with the same code has no effect.
    for (const auto& [code, name] : fixed)
        if (kuerzel.compare(QLatin1String(code), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(name);
    auto rs = SekIDB.query(QStringLiteral("SELECT rowid, FachName FROM Faecher WHERE FachKuerzel = ?"), {kuerzel});
    if (rs && !rs->isEmpty())
        return rs->first().text(QStringLiteral("FachName"));
    // Reached for a missing row and a failed query alike; the code itself then stands in for the
    // name.
    Dialogs::message(QStringLiteral("Datenfehler\n\nKonnte den Fachnamen zu '") + kuerzel +
                     QStringLiteral("' nicht finden."));
    return kuerzel;
}

// Strips text in place to the digits 0 to 9 and returns whether it held nothing else: "12a"
// becomes "12" with false. A lone "0" becomes empty but still gives true, "00" stays, and empty
// text gives true.
bool korrekteZahlBoolean(QString& text)
{
    bool ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            text[i] = QLatin1Char(' ');
            ok = false;
        }
    }
    text.remove(QLatin1Char(' '));
    if (text == QLatin1String("0"))
        text.clear();
    return ok;
}
} // namespace globalsModule
