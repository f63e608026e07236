/*
 * Supplies the program's own wording in one place: fixed literals for the name and the info texts,
 * and the text files built in as Qt resources. One list joins both, the literals first, then the
 * decoded files in order of their resource paths. Nothing is cached, so each call for that list
 * walks the resources and decodes the files again.
 */
#include "shared/Programmtexte.h"

#include "shared/TextCodec.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace Programmtexte {
QString programmname()
{
    return QStringLiteral("Kalvestra");
}

QString infoFehlzeitenimport()
{
    const QString eol = QStringLiteral("\n");
    return eol +
           QStringLiteral("Fehlzeiten, die klassenweise mit 'Merovin' als Textdateien eingegeben wurden, können "
                          "hier eingelesen werden. Wählen Sie den Ordner mit den Fehlzeiten der Klasse aus bzw. für "
                          "alle Klassen das Verzeichnis, in dem sich die Zeugnisordner der Klassen befinden.") +
           eol +
           QStringLiteral("Beim Einlesen für alle Klassen werden nur Datensätze übernommen, in denen auch "
                          "Fehlzeiten zu finden sind. Leere Datensätze werden ignoriert.") +
           eol + eol +
           QStringLiteral("Der Import aus den Datenbanken der Programme 'Quandel' und 'Kalvestra' erfolgt in "
                          "'Datenimport'.");
}

QString infoStandardpfad()
{
    return QStringLiteral("\n'Standardpfad' bedeutet: Der betreffende Ordner liegt in einer Ebene mit dem Programm.  ");
}

QString infoBilder()
{
    const QString zeilenende = QStringLiteral("\n");
    return zeilenende +
           QStringLiteral("Neben den in der rechten Leiste möglichen Einstellungen zur Textgestaltung, können Sie "
                          "auch Bilder per 'drag and drop' in den Text einfügen.") +
           zeilenende;
}

QStringList alle()
{
    QStringList texte{programmname(), infoFehlzeitenimport(), infoStandardpfad(), infoBilder()};
    // The delivered files, built in (see CMakeLists.txt), in a fixed order.
    QStringList dateien;
    // The ":/" prefix reads from the resources compiled into the program, not from disk; files in
    // nested folders are reached only through Subdirectories.
    QDirIterator it(QStringLiteral(":/Programmtexte"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << it.next();
    // QDirIterator promises no order; sorting by full path makes the list the same on each run.
    std::sort(dateien.begin(), dateien.end());
    for (const QString& d : std::as_const(dateien)) {
        QFile f(d);
        // A file that does not open is left out without a message; the others still go in.
        if (f.open(QIODevice::ReadOnly))
            texte << TextCodec::decodeUtf8OrLatin1(f.readAll());
    }
    return texte;
}
} // namespace Programmtexte
