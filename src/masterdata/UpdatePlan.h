#pragma once
// The plan of a data update: a pure function of what was read, the source's
// groups, what the open database holds and the teacher's answers. It holds
// every operation of the run; the question is worded from it and the run
// carries out these operations and no others.
#include "masterdata/UpdateLesen.h"
#include "shared/SchuelerDateien.h"
#include "shared/SchuelerIdentitaet.h"

#include <optional>

namespace DatenUpdate {
// How a pupil here was found to be a child of the source.
enum class Wie {
    Name,       // the same name (SchuelerIdentitaet::gleicherName)
    Korrigiert, // his name corrected: a second first name added or dropped (korrigierterName)
    Nachname,   // under the same number another surname, the same first name, birthday and sex
    Antwort,    // the teacher said so
};

// A pupil here and one of the source whom the rule cannot tell apart: the
// same number under names it does not tie, a birthday unknown on one side,
// or one pupil who could be either of two.
struct Zweifel {
    int hier = 0, dort = 0;
    bool operator==(const Zweifel&) const = default;
};
// The teacher's answer for such a pair. The pupil here is kept with his
// name: once a window renamed him, the answer is for another child.
struct Antwort {
    int hier = 0;
    QString name, vorname;
    int dort = 0;
    QString dortName;      // the source's child, as the question named him
    bool derselbe = false; // "derselbe Schüler"; false: "zwei verschiedene Kinder"
};
using Antworten = QList<Antwort>;

// Which child of the source each pupil here is.
struct Zuordnung {
    QHash<int, int> paar;   // number here -> number there
    QHash<int, Wie> wie;    // how, by number here
    QList<Zweifel> zweifel; // pairs left to the teacher, by number here, then there
};
// The one rule, whatever groups are ticked: first the answers that say two
// are one child; then the same name, then a corrected name or a changed
// surname (Wie), a pupil paired on a step only when he and his partner have
// no other candidate on it (otherwise every such pair is in doubt, and
// neither is paired on a later step); last, the same number under names the
// rule does not tie is a pair in doubt. Two whose known birthday or sex
// differs are never paired, nor is a pair answered "zwei verschiedene
// Kinder".
Zuordnung zuordnung(const Namen& hier, const Namen& dort, const Antworten& antworten = {});
// Answers that make one child the same as two: the message naming them; ""
// when there are none.
QString widerspruch(const Antworten& antworten, const Namen& hier, const Namen& dort);

// What becomes of the pupil here under a number, with the pupils taken.
enum class Schicksal {
    Bleibt,       // the source has him under it as he is (or the pupils are not taken)
    Umbenannt,    // the source has him under it with another name
    Umnummeriert, // the source lists him under another number (dortNr), perhaps with another name
    Entfernt,     // the source has him nowhere: he leaves the class, and every row of his goes with him
};
// What becomes of his files.
enum class Dateien {
    Bleiben,    // kept as they are
    Umbenennen, // renamed to the name the source gives him, wherever the run puts him
    Beiseite,   // set aside, so that no child who comes later is given them
};

// One operation on a row, by its rowid here (all but Einfuegen).
struct Zeilenschritt {
    enum class Art {
        Loeschen,    // the row is deleted
        Verschieben, // the row goes to the number nummer
        Ersetzen,    // the columns spalten of the row get werte
        Einfuegen,   // a row with werte in spalten is stored under nummer
    };
    Art art = Art::Loeschen;
    QString tabelle;
    qint64 rowid = 0;
    int nummer = 0;
    int gruppe = -1; // the group whose source rows it writes (Ersetzen, Einfuegen); -1 for none
    QStringList spalten;
    SqlParams werte;
};

// What becomes of the pupil under one number, and of the rows under it; the
// question's line for the number is worded from it.
struct Fall {
    int nummer = 0;
    bool mitSchuelern = false;    // the pupils' group is taken: the source's pupil gets the number
    std::optional<Name> hier;     // the pupil here under the number
    bool weiblich = false;        // hier is a girl (for the wording)
    std::optional<Name> dort;     // the source's pupil under it
    bool anderes = false;         // dort is another child than hier
    std::optional<int> dortNr;    // where the source has the pupil here, when under another number
    std::optional<Name> seinName; // the name the source gives the pupil here (under nummer or dortNr)
    std::optional<Wie> wie;       // how the pupil here was found there
    bool verneint = false;        // the teacher said he is not the source's child asked about
    QString klasse;               // the pupil's class here
    QString klasseDort;           // the class the source gives its pupil under the number
    Schicksal schicksal = Schicksal::Bleibt;
    Dateien dateien = Dateien::Bleiben;
    QStringList mitIhm;    // kinds of his rows holding something that go with him (moved or, as he leaves, deleted)
    QStringList herrenlos; // kinds of rows here under the number without a pupil, deleted before the source's
                           // child gets the number: whose they are nobody knows
    QList<int> verloren;   // groups whose typed rows of his are deleted, the source having none of his
    QList<int> geleert;    // groups whose typed values of his all give way to empty ones of his in the source
    QList<int> teils;      // groups of which some typed values of his give way to empty ones
    std::optional<SchuelerDateien::Namen> dazu; // the source's pupil, a child the class gets: nobody here is he

    // His name changes with the run.
    bool umbenannt() const
    {
        return mitSchuelern && hier && seinName && (seinName->name != hier->name || seinName->vorname != hier->vorname);
    }
};

// Rows of the source that no child here gets: those of a child the source
// has and nobody here is (the pupils not taken), rows under a number without
// a pupil there (kinder none), or under one two pupils there share. Only
// rows that hold something.
struct NichtGenommen {
    int nummer = 0;
    QList<Name> kinder;
    QList<int> gruppen;
};

// The plan of a run.
struct Plan {
    QString stufe;
    bool mitSchuelern = false;
    Zuordnung zuordnung;
    Antworten antworten; // the teacher's answers for pairs of this plan, in the order asked
    QList<Fall> faelle;  // by number
    QList<NichtGenommen> nichtGenommen;
    // Every row operation, in the order the run carries them out: deletes,
    // moves, replacements, inserts.
    QList<Zeilenschritt> zeilen;
    // Every file operation (dateienPlanen).
    SchuelerDateien::Dateiplan dateien;
    int anzahl[kGruppen] = {}; // per group, the children whose rows the run writes
    // Pairs the rule cannot tell and no answer decides: the run waits for the teacher.
    bool offen() const { return !zuordnung.zweifel.isEmpty(); }
};

// The plan: a pure function of what was read and answered. Pairs still in
// doubt are taken for two children.
Plan planen(const Gelesen& g, const Zielstand& z, const bool (&genommen)[kGruppen], const QString& stufe,
            const Antworten& antworten = {});

// Pupils of one name in the source, which would be two pupils of one name
// here: a refusal naming them, "" when there are none.
QString gleichnamige(const Namen& namen);

// The pupils here as they are before the run, and as the plan leaves them,
// for the file rule.
QList<SchuelerIdentitaet::Schueler> schuelerHier(const Zielstand& z);
QList<SchuelerIdentitaet::Schueler> schuelerDanach(const Plan& plan, const Zielstand& z, const Namen& dort);
// The renames and departures of the plan, for its file operations.
QList<SchuelerDateien::Wechsel> wechsel(const Plan& plan);
QList<SchuelerDateien::Abgang> abgaenge(const Plan& plan);
} // namespace DatenUpdate
