#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A kind of file the open and save dialogs offer. Linux keeps no type and
// creator codes; they are kept only as the sets list them.
struct FileType {
    QString Name;
    QString Extensions; // ";"-separated, with or without the leading point
    QString MacType;
    QString MacCreator;

    QStringList endings() const; // "txt", "rtf", ... (lower case, no point)
    bool matches(const QString& fileName) const;
    QString filter() const; // a Qt dialog filter: "text (*.text *.txt ...)"
};

namespace FileTypes {
const FileType& Jpeg();
}
namespace DemoFiletypes {
const FileType& FTC_RTF();
const FileType& FTC_TEXT();
const FileType& FTC_XML();
} // namespace DemoFiletypes
namespace RTFParserFileTypes {
const FileType& Rtf();
const FileType& Text();
} // namespace RTFParserFileTypes

// Creates the three sets (once; later calls do nothing).
void _InitFileTypes();
// The type of a name ("rbd", "text/plain", "HTML"; letter case ignored), or nullptr.
const FileType* fileTypeByName(const QString& name);
// One dialog filter for a ";"-separated list of type names (a combination offers
// every file of any of them); unknown names are left out.
QString fileTypeFilter(const QString& names);
