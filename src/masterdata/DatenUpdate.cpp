#include "masterdata/DatenUpdate.h"

#include "shared/Backup.h"
#include "shared/ClassDatabase.h"
#include "shared/Database.h"
#include "shared/Dialogs.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"

#include <QDate>
#include <QFileInfo>

namespace DatenUpdate {
namespace {
const QStringList kSchuelerText = {
    QStringLiteral("Vorname"), QStringLiteral("Name"),  QStringLiteral("Geschl"),   QStringLiteral("Jahrgang"),
    QStringLiteral("Klasse"),  QStringLiteral("email"), QStringLiteral("Gebort"),   QStringLiteral("Nation"),
    QStringLiteral("Telefon"), QStringLiteral("Whl"),   QStringLiteral("Prognose"), QStringLiteral("Notiz"),
};
const QStringList kFehlzeiten = {QStringLiteral("Tage"), QStringLiteral("TageU"), QStringLiteral("Stunden"),
                                 QStringLiteral("StundenU"), QStringLiteral("Versp")};
const QStringList kKompetenzText = {QStringLiteral("KompArt"), QStringLiteral("Komp1"), QStringLiteral("Komp2"),
                                    QStringLiteral("Komp3"),   QStringLiteral("Komp4"), QStringLiteral("Zusatz")};
const QString kFueb = QStringLiteral("Fueb");

// A select on the source; a failing one (a missing table) counts as no row.
ResultSet lies(Database& quelle, const QString& sql, const SqlParams& params = {})
{
    auto rs = quelle.query(sql, params);
    return rs ? *rs : ResultSet{};
}

// A pupil number as a 32-bit integer.
QVariant nummer(const ResultSet::Row& r)
{
    return int(r.integer(QStringLiteral("SchNummer")));
}

// A birthday as a date ("yyyy-MM-dd"); text that reads as no date is kept as
// it stands, so nothing of it is lost.
QVariant datum(const ResultSet::Row& r)
{
    if (r.isNull(QStringLiteral("Gebtag")))
        return {};
    const QString t = r.text(QStringLiteral("Gebtag"));
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(Qt::ISODate) : t;
}

// A count as a 32-bit integer; an unset one stays unset.
QVariant zahl(const ResultSet::Row& r, const QString& spalte)
{
    return r.isNull(spalte) ? QVariant() : QVariant(int(r.integer(spalte)));
}

// A competence string from a column declared as a number lost its leading
// zeros there ("012340000" reads 12340000): they are put back.
QString kompetenzString(const ResultSet::Row& r, const QString& spalte)
{
    const QVariant v = r.value(spalte);
    if (v.typeId() == QMetaType::LongLong && v.toLongLong() >= 0)
        return v.toString().rightJustified(9, QLatin1Char('0'));
    return r.text(spalte);
}

// The columns a ticked group reads from a source table.
struct Bedarf {
    QString tabelle;
    QString select; // no row, only the columns
    QStringList spalten;
};

// A source table that lacks a column the update reads would fill the open
// database with empty values where the teacher's data stood: such a source,
// and one without Schueler (no class database), is refused before anything is
// written. A missing table of a group is a source without its rows.
Ergebnis quellePruefen(Database& quelle, const Auswahl& a)
{
    if (!quelle.tableExists(QStringLiteral("Schueler")))
        return Ergebnis::fehler(QStringLiteral("Die Datei \"") + QFileInfo(quelle.path()).fileName() +
                                QStringLiteral("\" ist keine Klassen-Datenbank (ihr fehlt die Tabelle Schueler). Es "
                                               "wurde nichts übernommen."));
    const QString schueler = QStringLiteral("SELECT * FROM Schueler LIMIT 0");
    const QString nr = QStringLiteral("SchNummer");
    const QString stufe = QStringLiteral("Stufe");
    QList<Bedarf> bedarf;
    if (a.schuelerdaten)
        bedarf << Bedarf{QStringLiteral("Schueler"), schueler,
                         QStringList{nr} + kSchuelerText + QStringList{QStringLiteral("Gebtag")}};
    if (a.bemerkungen)
        bedarf << Bedarf{QStringLiteral("Schueler"), schueler, {nr}}
               << Bedarf{QStringLiteral("ZBemerkung"),
                         QStringLiteral("SELECT * FROM ZBemerkung LIMIT 0"),
                         {nr, stufe, QStringLiteral("BemNeig"), QStringLiteral("BemNoten"), QStringLiteral("BemEntw")}};
    if (a.versaeumnisse)
        bedarf << Bedarf{QStringLiteral("FehlzSch"), QStringLiteral("SELECT * FROM FehlzSch LIMIT 0"),
                         QStringList{nr, stufe} + kFehlzeiten};
    if (a.kompetenzen)
        bedarf << Bedarf{QStringLiteral("Kompetenzen"), QStringLiteral("SELECT * FROM Kompetenzen LIMIT 0"),
                         QStringList{nr, stufe} + kKompetenzText};
    for (const Bedarf& b : bedarf) {
        const auto rs = quelle.query(b.select);
        if (!rs)
            continue;
        QStringList fehlt;
        for (const QString& s : b.spalten)
            if (rs->columnIndex(s) < 0)
                fehlt << QLatin1Char('"') + s + QLatin1Char('"');
        if (fehlt.isEmpty())
            continue;
        return Ergebnis::fehler(
            QStringLiteral("Der Tabelle \"") + b.tabelle + QStringLiteral("\" der gewählten Datenbank ") +
            (fehlt.size() == 1 ? QStringLiteral("fehlt die Spalte ") : QStringLiteral("fehlen die Spalten ")) +
            fehlt.join(QStringLiteral(", ")) + QStringLiteral(". Es wurde nichts übernommen."));
    }
    return Ergebnis::Erledigt;
}

void schuelerdaten(Database& quelle, Transaction& t)
{
    const ResultSet rs = lies(quelle, QStringLiteral("SELECT rowid, * FROM Schueler"));
    if (rs.isEmpty())
        return;
    // Older sources have no Status; the inclusion marks are kept where it exists.
    const bool mitStatus = rs.columnIndex(QStringLiteral("Status")) >= 0;
    // The columns in the order of kSchuelerText, between the number and the birthday.
    const QString insert =
        mitStatus ? QStringLiteral("INSERT INTO Schueler (SchNummer, Vorname, Name, Geschl, Jahrgang, Klasse, email, "
                                   "Gebort, Nation, Telefon, Whl, Prognose, Notiz, Gebtag, Status) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  : QStringLiteral("INSERT INTO Schueler (SchNummer, Vorname, Name, Geschl, Jahrgang, Klasse, email, "
                                   "Gebort, Nation, Telefon, Whl, Prognose, Notiz, Gebtag) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!t.exec(QStringLiteral("DELETE FROM Schueler")))
        return;
    for (int i = 0; i < rs.size(); ++i) {
        const auto r = rs.row(i);
        SqlParams werte{nummer(r)};
        for (const QString& s : kSchuelerText)
            werte << r.text(s);
        werte << datum(r);
        if (mitStatus)
            werte << r.value(QStringLiteral("Status"));
        if (!t.exec(insert, werte))
            return;
    }
}

void bemerkungen(Database& quelle, Transaction& t, const QString& stufe)
{
    if (!quelle.tableExists(QStringLiteral("ZBemerkung")))
        return;
    const QString zeile = QStringLiteral("SELECT rowid, * FROM ZBemerkung WHERE SchNummer = ? AND Stufe = ?");
    const ResultSet schueler = lies(quelle, QStringLiteral("SELECT rowid, SchNummer FROM Schueler"));
    for (int i = 0; i < schueler.size(); ++i) {
        const QVariant n = nummer(schueler.row(i));
        const ResultSet q = lies(quelle, zeile, {n, stufe});
        // No remark row in the source: the pupil's row here stays as it is.
        if (q.isEmpty())
            continue;
        const auto b = q.first();
        const QString neig = b.text(QStringLiteral("BemNeig"));
        const QString noten = b.text(QStringLiteral("BemNoten"));
        const QString entw = b.text(QStringLiteral("BemEntw"));
        auto z = t.query(zeile, {n, stufe});
        if (!z)
            return;
        const bool ok = z->isEmpty()
                            ? t.exec(QStringLiteral("INSERT INTO ZBemerkung (SchNummer, Stufe, BemNeig, BemNoten, "
                                                    "BemEntw) VALUES (?, ?, ?, ?, ?)"),
                                     {nummer(b), stufe, neig, noten, entw})
                            : t.exec(QStringLiteral("UPDATE ZBemerkung SET BemNeig = ?, BemNoten = ?, BemEntw = ? "
                                                    "WHERE rowid = ?"),
                                     {neig, noten, entw, z->first().rowid()});
        if (!ok)
            return;
    }
}

void versaeumnisse(Database& quelle, Transaction& t, const QString& stufe)
{
    const ResultSet rs = lies(quelle, QStringLiteral("SELECT rowid, * FROM FehlzSch WHERE Stufe = ?"), {stufe});
    if (rs.isEmpty())
        return;
    if (!t.exec(QStringLiteral("DELETE FROM FehlzSch WHERE Stufe = ?"), {stufe}))
        return;
    // The columns in the order of kFehlzeiten.
    const QString insert = QStringLiteral(
        "INSERT INTO FehlzSch (SchNummer, Stufe, Tage, TageU, Stunden, StundenU, Versp) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rs.size(); ++i) {
        const auto r = rs.row(i);
        SqlParams werte{nummer(r), stufe};
        for (const QString& s : kFehlzeiten)
            werte << zahl(r, s);
        if (!t.exec(insert, werte))
            return;
    }
}

void kompetenzen(Database& quelle, Transaction& t, const QString& stufe)
{
    const ResultSet rs = lies(
        quelle, QStringLiteral("SELECT rowid, * FROM Kompetenzen WHERE Stufe = ? AND KompArt = ?"), {stufe, kFueb});
    if (rs.isEmpty())
        return;
    if (!t.exec(QStringLiteral("DELETE FROM Kompetenzen WHERE Stufe = ? AND KompArt = ?"), {stufe, kFueb}))
        return;
    // The columns in the order of kKompetenzText.
    const QString insert = QStringLiteral("INSERT INTO Kompetenzen (SchNummer, Stufe, KompArt, Komp1, Komp2, Komp3, "
                                          "Komp4, Zusatz) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rs.size(); ++i) {
        const auto r = rs.row(i);
        // The chosen code, also where the source keeps it as a number (71).
        SqlParams werte{nummer(r), stufe, r.text(QStringLiteral("KompArt"))};
        for (int k = 1; k <= 4; ++k)
            werte << kompetenzString(r, QStringLiteral("Komp%1").arg(k));
        werte << r.text(QStringLiteral("Zusatz"));
        if (!t.exec(insert, werte))
            return;
    }
}

bool gleicheDatei(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}
} // namespace

QStringList halbjahre(const QStringList& kls)
{
    QStringList zeilen;
    for (int i = 1; i <= 4; ++i)
        zeilen << globalsModule::StufeHj(kls.value(i));
    return zeilen;
}

int vorwahl(int klStufe, int hj)
{
    return (klStufe > 5 ? 2 : 0) + (hj == 1 ? 0 : 1);
}

QString stufeAusZeile(const QString& zeile)
{
    const qsizetype p = zeile.indexOf(QLatin1Char('/'));
    const int h = zeile.right(1).toInt();
    QString code = zeile.left(p < 0 ? 0 : p) + QString::number(h);
    if (code.size() == 2)
        code.prepend(QLatin1Char('0'));
    return code;
}

Ergebnis uebernehme(Database& quelle, Database& ziel, const Auswahl& a, const QString& stufe)
{
    if (const Ergebnis e = quellePruefen(quelle, a); e.fehlgeschlagen())
        return e;
    // The first failing statement rolls the run back; the groups after it are skipped.
    Transaction t(ziel, Transaction::Meldung::Still);
    if (t.ok() && a.schuelerdaten)
        schuelerdaten(quelle, t);
    if (t.ok() && a.bemerkungen)
        bemerkungen(quelle, t, stufe);
    if (t.ok() && a.versaeumnisse)
        versaeumnisse(quelle, t, stufe);
    if (t.ok() && a.kompetenzen)
        kompetenzen(quelle, t, stufe);
    return t.abschliessen();
}

QString nichtsGewaehlt()
{
    return QStringLiteral("Was soll übernommen werden?");
}

Ergebnis Notenimport(const Auswahl& auswahl, const QString& halbjahrZeile)
{
    if (auswahl.leer())
        return Ergebnis::fehler(nichtsGewaehlt());
    const QString stufe = stufeAusZeile(halbjahrZeile);
    const QString pfad =
        Dialogs::service().openFile(QStringLiteral("Wählen Sie Datenbank der Klasse mit den zu importierenden Daten"),
                                    QString(), ProgramFolder::path());
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile())
        return Ergebnis::NichtsGefunden;
    Database& ziel = globalsModule::SekIDB;
    if (gleicheDatei(pfad, ziel.path()))
        return Ergebnis::fehler(QStringLiteral("Die gewählte Datei ist die geöffnete Klassen-Datenbank. Bitte "
                                               "wählen Sie die Datenbank mit den neueren Daten."));
    Question backup;
    backup.message = QStringLiteral("Soll eine Sicherungskopie der Klassen-Datenbank gespeichert werden?");
    backup.actionCaption = QStringLiteral("Speichern");
    backup.cancelCaption = QStringLiteral("Ende");
    if (Dialogs::ask(backup))
        globalsModule::Sicherungskopie1();

    // Only read: the source is opened read-only.
    Database quelle;
    if (quelle.open(pfad, ClassDatabase::key(), Database::Zugriff::NurLesen) != Database::OpenResult::Ok)
        return Ergebnis::fehler(QStringLiteral("Konnte Datenbank nicht öffnen."));
    return uebernehme(quelle, ziel, auswahl, stufe);
}
} // namespace DatenUpdate
