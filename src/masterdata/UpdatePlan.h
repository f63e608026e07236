#pragma once
// The plan of a data update: a pure function of what was read, the source's
// groups and what the open database holds. The question is worded from it
// and the run carries out nothing else.
#include "masterdata/UpdateLesen.h"
#include "shared/SchuelerDateien.h"
#include "shared/SchuelerIdentitaet.h"

#include <optional>

namespace DatenUpdate {
// What becomes of the pupil here under a number, with the pupils taken.
enum class Schicksal {
    Bleibt,       // the source has him under it as he is (or the pupils are not taken)
    Umbenannt,    // the source has him under it with his name corrected (SchuelerIdentitaet::korrigierterName)
    Umnummeriert, // the source lists him under another number (dortNr), perhaps with his name corrected
    Entfernt,     // the source has him nowhere: he leaves the class, and every row of his goes with him
};
// What becomes of his files.
enum class Dateien {
    Bleiben,    // kept as they are
    Umbenennen, // renamed to his corrected name, wherever the run puts him
    Beiseite,   // set aside, so that no child who comes later is given them
};

// The plan of a run: what becomes of the pupil under one number, of every
// row under it and of his files. The question is written from it and the
// transaction carries out nothing else.
struct Fall {
    int nummer = 0;
    bool mitSchuelern = false;    // the pupils' group is taken: the source's pupil gets the number
    std::optional<Name> hier;     // the pupil here under the number
    bool weiblich = false;        // hier is a girl (for the wording)
    std::optional<Name> dort;     // the source's pupil under it
    bool anderes = false;         // dort is another child than hier
    std::optional<int> dortNr;    // where the source has the pupil here, when under another number
    std::optional<Name> seinName; // the name the source gives the pupil here (under nummer or dortNr)
    QString klasse;               // the pupil's class here
    QString klasseDort;           // the class the source gives its pupil under the number
    Schicksal schicksal = Schicksal::Bleibt;
    Dateien dateien = Dateien::Bleiben;
    QList<ZielZeile> mitgehen; // his rows that go with him to dortNr
    QList<ZielZeile> weg;      // his rows the run deletes one by one: all of a pupil who leaves; a renumbered
                               // pupil's that his rows in the source replace or that cannot go along
    QStringList mitIhm;        // kinds of his rows holding something that go with him (moved or, as he leaves, deleted)
    QStringList versperrt;     // kinds of a renumbered pupil's rows deleted: rows of theirs without a pupil stay there
    std::optional<SchuelerDateien::Namen> dazu; // the source's pupil, a child the class gets: nobody here is he
    QStringList bleiben;  // kinds of rows here the run leaves under the number (none that hold nothing)
    QList<int> ersetzt;   // groups whose half-year rows here give way to the source's rows under it
    QList<int> geloescht; // groups whose half-year rows here go, the source having none under it
    QList<int> neu;       // groups whose source rows under it come where there were none
    QList<int> verloren;  // groups of which rows of the pupil here that hold something go, and the source has
                          // nothing for him in their place
    QList<int> geleert;   // of verloren: the source's rows for him hold nothing

    // Who has the number after the run.
    std::optional<Name> danach() const { return mitSchuelern ? dort : hier; }
    // The groups whose source rows come under the number (replacing or new).
    QList<int> kommen() const { return ersetzt + neu; }
    // The groups whose rows here under the number go.
    QList<int> gehen() const { return ersetzt + geloescht; }
    // His name changes with the run.
    bool umbenannt() const
    {
        return mitSchuelern && hier && seinName && (seinName->name != hier->name || seinName->vorname != hier->vorname);
    }
};
using Plan = QList<Fall>;

// Which pupil of the source each pupil here is, by number here the number
// there: one rule for the same child under the same and under any other
// number. The same name (SchuelerIdentitaet::gleicherName) first, then a
// corrected one (korrigierterName); on each step the same number first, then
// the only such pupil elsewhere. A pupil two could be is nobody's.
QHash<int, int> zuordnung(const Namen& hier, const Namen& dort);

// The plan: a pure function of what was read.
Plan planen(const Gelesen& g, const Zielstand& z, const bool (&genommen)[kGruppen], const QString& stufe);

// Pupils of one name in the source, which would be two pupils of one name
// here: a refusal naming them, "" when there are none.
QString gleichnamige(const Namen& namen);

// A pupil whose files the run renames with him.
struct Umbenennung {
    Name alt, neu;
    QString klasse;
    int vorher = 0, nachher = 0; // his number before and after the run
};
QList<Umbenennung> umbenennungen(const Plan& plan);
// The pupils here as they are before the run, for the file rule.
QList<SchuelerIdentitaet::Schueler> schuelerHier(const Namen& hier);
// The pupils whose files the run sets aside.
QList<SchuelerDateien::Abgang> abgaenge(const Plan& plan);
} // namespace DatenUpdate
