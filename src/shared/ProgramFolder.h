#pragma once
#include <QString>

// The program folder holds "Pref-Ordner", the default folders, "Ferien.txt" and
// the resources folder. On Linux it is the folder of the executable; tests point
// it at a temporary folder.
namespace ProgramFolder {
QString path();
void setPath(const QString& folder); // empty = back to the executable's folder
QString resourcesPath();             // "Resources" inside the program folder
QString child(const QString& name);  // absolute path of an entry in the program folder
} // namespace ProgramFolder
