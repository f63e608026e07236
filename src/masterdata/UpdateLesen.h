#pragma once
// Reading for the data update: the source's groups, checked before anything
// is written, and what the open class database holds under its pupils'
// numbers.
#include "masterdata/DatenUpdate.h"
#include "shared/Database.h"
#include "shared/Ergebnis.h"
#include "shared/SchuelerIdentitaet.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace DatenUpdate {
inline const QStringList kSchuelerText = {
    QStringLiteral("Vorname"), QStringLiteral("Name"),  QStringLiteral("Geschl"),   QStringLiteral("Jahrgang"),
    QStringLiteral("Klasse"),  QStringLiteral("email"), QStringLiteral("Gebort"),   QStringLiteral("Nation"),
    QStringLiteral("Telefon"), QStringLiteral("Whl"),   QStringLiteral("Prognose"), QStringLiteral("Notiz"),
};
inline const QStringList kFehlzeiten = {QStringLiteral("Tage"), QStringLiteral("TageU"), QStringLiteral("Stunden"),
                                        QStringLiteral("StundenU"), QStringLiteral("Versp")};
inline const QStringList kKompetenzText = {QStringLiteral("KompArt"), QStringLiteral("Komp1"),
                                           QStringLiteral("Komp2"),   QStringLiteral("Komp3"),
                                           QStringLiteral("Komp4"),   QStringLiteral("Zusatz")};
inline const QStringList kBemerkungText = {QStringLiteral("BemNeig"), QStringLiteral("BemNoten"),
                                           QStringLiteral("BemEntw")};
inline const QString kFueb = QStringLiteral("Fueb");

// The groups in the order they run; their names are the check boxes' captions.
enum Gruppe { GSchueler, GBemerkungen, GVersaeumnisse, GKompetenzen, kGruppen };
inline const QString kGruppenname[kGruppen] = {QStringLiteral("Schülerdaten"), QStringLiteral("Zeugnisbemerkungen"),
                                               QStringLiteral("Versäumnisse"),
                                               QStringLiteral("fachübergr. Kompetenzen")};
// The table each group changes.
inline const QString kTabelle[kGruppen] = {QStringLiteral("Schueler"), QStringLiteral("ZBemerkung"),
                                           QStringLiteral("FehlzSch"), QStringLiteral("Kompetenzen")};
inline const QString kNr = QStringLiteral("SchNummer");
// A pupil's surname and first name as stored (from the source: as a paste
// into the pupil window would give them), and what else the file knows of
// him.
struct Name {
    QString name, vorname;
    SchuelerIdentitaet::Merkmale merkmale{};
    QString text() const { return name + QStringLiteral(", ") + vorname; }
};
// The pupils of a database by their number (whole numbers from 1 only).
using Namen = QHash<int, QList<Name>>;

// A source remark row to take over, of a pupil of the source's list.
struct Bemerkung {
    int nummer = 0;
    QString neig, noten, entw;
    // Holds nothing: no text in any section.
    bool leer() const { return neig.trimmed().isEmpty() && noten.trimmed().isEmpty() && entw.trimmed().isEmpty(); }
};

// A table of the source as a read gave it: its rows (Erledigt), no such
// table (NichtsGefunden), or a failed read (Fehler with the reason).
struct Rohtabelle {
    Ergebnis stand = Ergebnis::NichtsGefunden;
    ResultSet zeilen;
};
// The source's rows as the reader receives them: the pupil list, and for
// each group the rows of the chosen half-year ("SELECT rowid, * ..."; the
// remarks in rowid order). A group's table may be failed by the check of
// its columns beforehand (its stand the reason).
struct Quellzeilen {
    Rohtabelle schueler;
    Rohtabelle gruppe[kGruppen]; // GSchueler unused: the pupils' group reads the list
};

// What the ticked groups read from the source before anything is written.
struct Gelesen {
    // The source's pupil list, read once for every group, its text as a
    // paste would give it; liste nullopt (listeGrund set) when the read
    // failed.
    std::optional<ResultSet> liste;
    QString listeGrund;
    Namen namen;
    ResultSet schueler, fehlzeiten, kompetenzen;
    QList<Bemerkung> bemerkungen;
};
// A row the open database keeps under a pupil number (any table but
// Schueler).
struct ZielZeile {
    QString tabelle;
    qint64 rowid = 0;
    QString art;       // its kind, as a delete names it (SchuelerZeilen::artName)
    int gruppe = -1;   // the group taken of which it is a row of the chosen half-year; -1: none
    bool leer = false; // holds nothing a teacher typed or imported (absences 0, ratings "000000000", no text)
    QStringList werte; // of a group's row: the values a teacher types (vergleichswerte)
};

// What the open database holds under its pupils' numbers: their names and
// classes, and every row other tables keep under a number (with a pupil here
// or without).
struct Zielstand {
    Namen namen;
    QHash<int, QString> klassen;                    // the pupils' classes here, by number
    QSet<int> weiblich;                             // the numbers of the girls here, for the wording
    QHash<int, QList<qint64>> schuelerzeilen;       // the rowids of the pupils' rows, by number
    QList<SchuelerIdentitaet::Schueler> ohneNummer; // pupils under no whole number: left alone, their files too
    QHash<int, QList<ZielZeile>> zeilen;
};

// Whether a row holds nothing a teacher typed or imported: what the absence
// and rating windows write for a pupil whose cells were left empty (absences
// 0, ratings "000000000", no text; a rating row with only its Zusatz holds
// that text).
bool leer(const QString& tabelle, const ResultSet::Row& r);

// The values of a group's row that a teacher types, in a fixed order: the
// three remark sections; the four absence totals; the four competence
// strings and the Zusatz.
QStringList vergleichswerte(int gruppe, const ResultSet::Row& r);
QStringList vergleichswerte(const Bemerkung& b);
// Of the values typed in the rows here, how many the source's rows (of the
// same child) would give up for an empty text, a 0 or "not assessed":
// judged value by value, a competence string digit by digit, whatever else
// the source's rows hold.
struct Verlust {
    int getippt = 0, geleert = 0;
};
Verlust verlust(int gruppe, const QList<QStringList>& hier, const QList<QStringList>& dort);

// Why a read of the source failed, naming its file.
QString quellgrund(const Database& quelle);
// A select on the source: its rows, or nullopt with the reason in grund. A
// failed read is never taken for "no row".
std::optional<ResultSet> lies(Database& quelle, const QString& sql, const SqlParams& params, QString& grund);
// A pupil number as a 32-bit integer, of a row whose numbers were checked:
// the one reader of a row's pupil number.
int nummer(const ResultSet::Row& r);
// The pupils of a database by their number, with what it knows of them.
Namen namenNachNummer(const ResultSet& schueler);
// The names joined by und ("Albers, Jonas und Becker, Lea"), each in quotes
// when anfuehrung.
QString namensliste(const QList<Name>& namen, const QString& und, bool anfuehrung = false);
// A birthday as a date ("yyyy-MM-dd"); text that reads as no date is kept.
QVariant datum(const ResultSet::Row& r);
// A count as a 32-bit integer; an unset one stays unset.
QVariant zahl(const ResultSet::Row& r, const QString& spalte);
// A competence string, its leading zeros put back where a number column lost them.
QString kompetenzString(const ResultSet::Row& r, const QString& spalte);
// A text of a source's pupil row as a paste into the pupil window would give
// it (Textwerkzeuge::wieGetippt): one line but for the note.
QString schuelertext(const QString& spalte, const QString& text);

// A source without Schueler, or whose table of a ticked group lacks a column
// the group reads, is refused before anything is written; a table that
// cannot be read makes its group unreadable (unlesbar, with the reason).
Ergebnis quellePruefen(Database& quelle, const Auswahl& a, QString (&unlesbar)[kGruppen]);
// Reads the source's pupil list and the rows of the ticked groups.
Quellzeilen quelleLesen(Database& quelle, const bool (&gewaehlt)[kGruppen], const QString (&unlesbar)[kGruppen],
                        const QString& stufe);
// What the groups take of the rows read, without a database: the pupil
// list's text cleaned, every number and competence value checked. stand per
// group ticked: Erledigt with rows, NichtsGefunden when the source has none,
// Fehler with the reason (a number that is none, two pupils under one
// number, two remark rows of one pupil, a value that is no competence
// string).
void auswerten(const Quellzeilen& q, const bool (&gewaehlt)[kGruppen], const QString& stufe, Gelesen& g,
               Ergebnis (&stand)[kGruppen]);
// How many pupils a group's rows are about.
int schuelerZahl(const ResultSet& rs);

// Reads what the open database holds under its pupils' numbers, each row of
// the chosen half-year of a group taken marked with its group.
Ergebnis zielLesen(Database& ziel, const bool (&genommen)[kGruppen], const QString& stufe, Zielstand& z);
} // namespace DatenUpdate
