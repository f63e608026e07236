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
    Umnummeriert, // the source lists him under another number (dortNr)
    Entfernt,     // the source has him nowhere: he leaves the class
};
// What becomes of his files.
enum class Dateien {
    Bleiben,    // kept as they are
    Umbenennen, // renamed to his corrected name
    Beiseite,   // set aside, so that no child who comes later is given them
};

// The plan of a run: what becomes of every row under one number. The
// question is written from it and the transaction carries out nothing else.
struct Fall {
    int nummer = 0;
    bool mitSchuelern = false; // the pupils' group is taken: the source's pupil gets the number
    std::optional<Name> hier;  // the pupil here under the number
    QList<Name> dort;          // the source's pupil under it (none, or one)
    bool anderes = false;      // the source names another child under it
    QList<int> dortNr;         // where the source has the pupil here, when not as himself under this number
    QString klasse;            // the pupil's class here
    QString klasseDort;        // the class the source gives its pupil under the number
    Schicksal schicksal = Schicksal::Bleibt;
    Dateien dateien = Dateien::Bleiben;
    QList<ZielZeile> mitgehen;                  // his rows that go with him to dortNr
    QList<ZielZeile> ueberholt;                 // his rows that the source's rows for him under dortNr replace
    std::optional<SchuelerDateien::Namen> dazu; // the source's pupil, a child the class gets: nobody here has his name
    QStringList bleiben;  // kinds of rows here the run leaves under the number (none that hold nothing)
    QList<int> ersetzt;   // groups whose half-year rows here give way to the source's rows under it
    QList<int> geloescht; // groups whose half-year rows here go, the source having none under it
    QList<int> neu;       // groups whose source rows under it come where there were none
    QList<int> verloren;  // of ersetzt and geloescht: rows of the pupil here he does not get from the source

    // Who has the number after the run.
    std::optional<Name> danach() const
    {
        if (!mitSchuelern)
            return hier;
        return dort.isEmpty() ? std::nullopt : std::optional<Name>(dort.first());
    }
    // The groups whose source rows come under the number (replacing or new).
    QList<int> kommen() const { return ersetzt + neu; }
    // The groups whose rows here under the number go.
    QList<int> gehen() const { return ersetzt + geloescht; }
};
using Plan = QList<Fall>;

// The plan: a pure function of what was read.
Plan planen(const Gelesen& g, const Zielstand& z, const bool (&genommen)[kGruppen], const QString& stufe);

// Pupils of one name in the source, which would be two pupils of one name
// here: a refusal naming them, "" when there are none.
QString gleichnamige(const Namen& namen);

// A pupil whose files the run renames with him.
struct Umbenennung {
    Name alt, neu;
    QString klasse;
    int nummer = 0;
};
QList<Umbenennung> umbenennungen(const Plan& plan);
// The pupils here as they are before the run, for the file rule.
QList<SchuelerIdentitaet::Schueler> schuelerHier(const Namen& hier);
// The pupils whose files the run sets aside.
QList<SchuelerDateien::Abgang> abgaenge(const Plan& plan);
} // namespace DatenUpdate
