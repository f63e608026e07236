#pragma once
#include <QString>
#include <QStringList>

// The files this program keeps for a pupil in the class's folders, named
// after the pupil (globalsModule::NameFuerSchDat): the class notes file and
// the remark file.
namespace SchuelerDateien {
// The places of a pupil's class notes file, in the order the readers look:
// the notes folder itself, its child "Anm " + Jhrg + "-" + stufe, and its
// child "Anm " + klasse + "-" + the half-year digit of stufe. Empty without
// a notes folder.
QStringList anmerkungsOrte(const QString& ordner, const QString& klasse);

// The class's standard notes folder: "Anm " + Klasse + "-" + Hj in the class
// folder OrdnKlasse (whether it exists or not); "" without a class folder.
QString anmerkungsStandardordner();

struct Namen {
    QString name, vorname;
};

// After a pupil of class klasse was renamed from alt to neu: every one of his
// class notes files (DateiverwaltungUa::AnmOrdner, the standard folder while
// none is set; anmerkungsOrte) and remark
// files (globalsModule::BemOrdnerDerKlasse, bemDateiorte) that the old name
// names is renamed to the new name in its folder. A file of the new name
// already there is never written over: both stay and the report names them;
// so does a file that could not be renamed, with the reason. Returns the
// report for the teacher (what was renamed, what was not, and that the files
// other programs write are looked for under the new name); "" when the rename
// changes no file name.
QString umbenennen(const Namen& alt, const Namen& neu, const QString& klasse);
} // namespace SchuelerDateien
