/*
 * Turns the names of file types into endings, name checks and Qt dialog filters. The types stand
 * in three lists inside one static object, filled on first use: the named accessors search one
 * list through at(), fileTypeByName() searches all three, and both fill the lists first. What they
 * hand out refers into those lists, which nothing changes once filled, so callers may keep it but
 * must not delete it.
 */
#include "shared/FileTypes.h"

#include <QFileInfo>

QStringList FileType::endings() const
{
    QStringList out;
    // The loop takes each part by value because it is trimmed and cut here. ".JPG; txt;;" gives
    // "jpg" and "txt"; a lone "." is empty once its point is gone and is dropped.
    for (QString e : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        e = e.trimmed();
        if (e.startsWith(QLatin1Char('.')))
            e.remove(0, 1);
        if (!e.isEmpty())
            out << e.toLower();
    }
    return out;
}

bool FileType::matches(const QString& fileName) const
{
    const QStringList e = endings();
    if (e.isEmpty())
        return true; // "any"
    // suffix() is the part after the last point, so "a.tar.gz" is tested as "gz". A name without a
    // point has an empty suffix, which endings() never contains, so it matches only a type without
    // endings.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return e.contains(suffix);
}

QString FileType::filter() const
{
    QStringList patterns;
    for (const QString& e : endings())
        patterns << QStringLiteral("*.") + e;
    // A type without endings must still offer files: "any" becomes "any (*)", not an empty pair of
    // brackets.
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace {
struct Sets {
    QList<FileType> fileTypes, demo, rtfParser;
};

Sets& sets()
{
    static Sets s;
    return s;
}

// The name must be one the given set lists: the end of the loop is marked unreachable, so a
// misspelt name is undefined behaviour, not an error. Names are compared exactly here, letter case
// included.
const FileType& at(const QList<FileType>& set, const QString& name)
{
    // The caller has already bound set to a list that may still be empty. Filling assigns into
    // that same list object, so the loop below sees the entries.
    _InitFileTypes();
    for (const FileType& t : set)
        if (t.Name == name)
            return t;
    Q_UNREACHABLE();
}
} // namespace

void _InitFileTypes()
{
    Sets& s = sets();
    // The first list stands for all three: they are filled together, so it must never be left
    // empty.
    if (!s.fileTypes.isEmpty())
        return;
    s.fileTypes = {
        {QStringLiteral("text"), QStringLiteral(".text;.txt;.rtf;.ascii;.mem3;.mem;.mem1;.mem2"),
         QStringLiteral("TEXT"), QStringLiteral("????")},
        {QStringLiteral("image/gif"), QStringLiteral(".gif"), QStringLiteral("GIFf"), QStringLiteral("prvw")},
        {QStringLiteral("image/pict"), QStringLiteral(".pict;.pic;.pct"), QStringLiteral("PICT"),
         QStringLiteral("ttxt")},
        {QStringLiteral("image/png"), QStringLiteral(".png"), QStringLiteral("PNGf"), QStringLiteral("ogle")},
        {QStringLiteral("image/tiff"), QStringLiteral(".jfx;.tif;.tiff"), QStringLiteral("TIFF"),
         QStringLiteral("????")},
        {QStringLiteral("image/x-bmp"), QStringLiteral(".bmp"), QStringLiteral("BMPf"), QStringLiteral("ogle")},
        {QStringLiteral("any"), QString(), QStringLiteral("????"), QStringLiteral("????")},
        {QStringLiteral("rbd"), QStringLiteral(".rbd"), QStringLiteral("????"), QStringLiteral("????")},
        {QStringLiteral("image/jpeg"), QStringLiteral(".jfif;.jpe;.jpeg;.jpg"), QStringLiteral("JPEG"),
         QStringLiteral("prvw")},
    };
    s.demo = {
        {QStringLiteral("FTC RTF"), QStringLiteral("rtf"), QStringLiteral("RTF"), QStringLiteral("fmTx")},
        {QStringLiteral("FTC TEXT"), QStringLiteral("txt"), QStringLiteral("TEXT"), QStringLiteral("fmTx")},
        {QStringLiteral("FTC XML"), QStringLiteral("xml"), QStringLiteral("FTCx"), QStringLiteral("fmTx")},
        {QStringLiteral("FTC ANY"), QStringLiteral("xml;txt;rtf"), QStringLiteral("????"), QStringLiteral("fmTx")},
        {QStringLiteral("PDF"), QStringLiteral(".pdf"), QStringLiteral("PDF"), QStringLiteral("prvw")},
        {QStringLiteral("HTML"), QStringLiteral("html"), QStringLiteral("????"), QStringLiteral("????")},
    };
    s.rtfParser = {
        {QStringLiteral("application/rtf"), QStringLiteral(".rtf"), QStringLiteral("TEXT"), QStringLiteral("MSWD")},
        {QStringLiteral("text/plain"), QStringLiteral(".asc;.ascii;.text;.txt"), QStringLiteral("TEXT"),
         QStringLiteral("????")},
    };
}

namespace FileTypes {
const FileType& Jpeg()
{
    return at(sets().fileTypes, QStringLiteral("image/jpeg"));
}
} // namespace FileTypes
namespace DemoFiletypes {
const FileType& FTC_RTF()
{
    return at(sets().demo, QStringLiteral("FTC RTF"));
}
const FileType& FTC_TEXT()
{
    return at(sets().demo, QStringLiteral("FTC TEXT"));
}
const FileType& FTC_XML()
{
    return at(sets().demo, QStringLiteral("FTC XML"));
}
} // namespace DemoFiletypes
namespace RTFParserFileTypes {
const FileType& Rtf()
{
    return at(sets().rtfParser, QStringLiteral("application/rtf"));
}
const FileType& Text()
{
    return at(sets().rtfParser, QStringLiteral("text/plain"));
}
} // namespace RTFParserFileTypes

const FileType* fileTypeByName(const QString& name)
{
    _InitFileTypes();
    // The order decides when a name stands in more than one set: the first match wins. "pdf" is
    // found only in the second set, as "PDF".
    for (const QList<FileType>* set : {&sets().fileTypes, &sets().demo, &sets().rtfParser})
        for (const FileType& t : *set)
            if (t.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

QString fileTypeFilter(const QString& names)
{
    QStringList titles, patterns;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const FileType* t = fileTypeByName(n);
        if (!t)
            continue;
        titles << t->Name;
        const QStringList e = t->endings();
        if (e.isEmpty())
            patterns << QStringLiteral("*");
        // Endings shared by several types are listed once: "FTC RTF;FTC ANY" gives "FTC RTF, FTC
        // ANY (*.rtf *.xml *.txt)", the second "rtf" being skipped.
        for (const QString& x : e)
            if (!patterns.contains(QStringLiteral("*.") + x))
                patterns << QStringLiteral("*.") + x;
    }
    // With no known name there is no filter at all, rather than one with an empty title and no
    // patterns.
    if (titles.isEmpty())
        return {};
    return titles.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}
