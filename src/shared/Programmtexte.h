#pragma once
#include <QString>
#include <QStringList>

// The texts the program ships and shows in its text areas: the info texts of
// the text window and the block libraries and text-block categories it comes
// with (the program folder's "Textvorlagen" and "Bausteine" as delivered,
// built into the program, so that what a teacher adds to them is not among
// them). The spell checker takes their words, and the program's name, as
// correct: nothing the program itself says is marked.
namespace Programmtexte {
// "Kalvestra"
QString programmname();

// The info texts, each begun by a line end.
QString infoFehlzeitenimport(); // the absence window's import
QString infoStandardpfad();     // the path settings window's three info icons
QString infoBilder();           // the text editor's pictures

// The program's name, the info texts and the delivered files' texts.
QStringList alle();
} // namespace Programmtexte
