#pragma once
#include <QString>
#include <QStringList>

// The file a save goes to once the save chooser answered: a name typed
// without its kind's ending gets it, so that the file is listed and read as
// what it holds.
namespace Speicherziel {
// As chosen when its name ends in one of the endings (without dot, any
// case), else with "." + the first one added.
QString mitEndung(const QString& pfad, const QStringList& endungen);
// The chooser's answer with its ending (mitEndung). A name the program never
// writes (the class file, a link: Dateianlage::ausgabeziel) is named and
// refused; a file of the completed name, which the chooser did not ask
// about, is replaced only after the question ("Abbruch" on Enter). "" when
// nothing is to be written (the chooser cancelled too).
QString fertig(const QString& gewaehlt, const QStringList& endungen);
} // namespace Speicherziel
