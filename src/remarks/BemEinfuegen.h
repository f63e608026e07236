#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

// Inserting one text into the remarks of many pupils at once, for one stage
// code, straight into table ZBemerkung: course remark files, a text file and a
// library block. A pupil without a row starts from the sections loading would
// show (the legacy remark file), so that a new row hides nothing; a pupil
// whose legacy file cannot be read is passed over, the file named in the run's
// message. A pupil number without a row in "Schueler" is passed over. Line
// ends are "\n". A text goes in without the blank lines and blanks at its
// ends, below the section's last line after exactly one line end, or alone
// in an empty section. Every run writes in one transaction: a run that stops half way (a database
// error, the program ended) leaves nothing of it, and a section that holds the
// text already does not get it again, so a run may always be repeated.
namespace BemEinfuegen {

// What a run wrote into one pupil's row, so that it can be taken back.
struct Aenderung {
    int schNummer = 0;
    qint64 rowid = 0;
    bool neueZeile = false; // the run made the row
    int feld = 0;           // the section it wrote (0..2)
    QVariant vorher;        // that section before the run (NULL stays NULL); unused for a new row
    // The row's three sections as the run left them.
    std::array<QVariant, 3> nachher;
};

// What a run did. A database error ends a run; it shows no message itself.
struct Lauf {
    int geschrieben = 0;   // pupils whose section changed (0 after a failure)
    int schonDa = 0;       // pupils passed over: their section held the text already
    Ergebnis ergebnis;     // Fehler: the database error that ended the run, nothing written
    QStringList unlesbar;  // names of files that exist but could not be read
    QStringList abgelehnt; // pupils passed over: their names make no file name
    // Files passed over because several pupils could claim them (their
    // message, SchuelerIdentitaet::strittigeDatei); their pupils get nothing.
    QStringList strittig;
    // A committed run: its stage code and every row it wrote, in list order.
    QString stufe;
    QList<Aenderung> aenderungen;
    // The one message the run leaves for the teacher: how many pupils got the
    // text (and how many held it already), or the error and that none got it.
    QString meldung() const;
};

// The three kinds of course remark file: "Neig ", "Foerd ", "Prowo ".
enum class Kurs { Neigung, Foerder, Projekt };
QString praefix(Kurs k);
// Caption of the folder chooser, e.g. "Ordner mit Neigungskursbemerkungen wählen".
QString ordnerTitel(Kurs k);

// Course remark files: for every pupil (all listed ones, in list order) the
// file prefix + NameFuerSchDat in the folder, in any of the three spellings of
// its name, in the encoding its bytes show (TextCodec::decodeImport). A blank
// file counts as none.
// The text is appended to section 1, unless the section holds it already as
// whole lines. A database error rolls the whole run back. An unreadable file is
// passed over and named in the run's message, and so is a pupil whose name
// makes no file name (globalsModule::DateinameImOrdner).
Lauf kursDateien(const QString& ordner, Kurs kurs, const QList<int>& schueler, const QString& stufe);
// A course remark file's text as a paste would give it
// (Textwerkzeuge::wieGetippt); nullopt when it is blank.
std::optional<QString> kursText(const QByteArray& bytes);

// A text file for insertion, in the encoding of the "Codierung" popup text
// (a UTF-8 byte-order mark says UTF-8). "UTF-8" insists on valid UTF-8. The
// text is taken as a paste would be (Textwerkzeuge::wieGetippt: line ends
// "\n", tabs as blanks, no control or direction characters). Fehler, naming the
// file, when it is missing, cannot be read or is not valid UTF-8.
Ergebnis leseTextDatei(const QString& pfad, const QString& codierung, QString& text);
// The same for the file's bytes; dateiname names it in the message.
Ergebnis textAusBytes(const QByteArray& bytes, const QString& codierung, const QString& dateiname, QString& text);

// The text file's content into section feld (0..2) of every pupil, every
// "XYZ" (any case) the pupil's first name, appended; nothing for a pupil
// whose section holds his text already as whole lines, and nothing at all for
// a blank text. A database error rolls the whole run back.
Lauf textDatei(const QString& inhalt, int feld, const QList<int>& schueler, const QString& stufe);

// The pupil's text of a library block: every "XYZ", then every "XXX" (any
// case) the first name.
QString mitVorname(const QString& block, const QString& vorname);

// A library block into section feld (0 or 1) of every pupil: appended,
// nothing when the section already holds
// the block or the pupil's text of it (any case). One transaction for the
// whole run: the first failure rolls everything back (geschrieben 0).
Lauf bibliotheksBlock(const QString& block, int feld, const QList<int>& schueler, const QString& stufe);

// A run taken back (zurueck) or brought again. Each row the run wrote is
// set back as it was before it (a row it made is deleted), or set again as
// the run left it (a deleted row made anew, its new rowid kept in lauf), in
// one transaction; a row changed since by something else is left as it is
// and its pupil named.
struct Umstellung {
    bool zurueck = true;
    int umgestellt = 0;   // pupils whose row was set back (set again)
    QStringList gelassen; // pupils whose row changed since, left as it is
    Ergebnis ergebnis;    // Fehler: the database error, nothing changed
    QString meldung() const;
};
Umstellung umstellen(Lauf& lauf, bool zurueck);

// The first name of the pupil; "" without a row.
QString vorname(int schNummer);

// The help text of the insertion buttons.
QString hilfetext();

} // namespace BemEinfuegen
