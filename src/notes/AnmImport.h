#pragma once
#include "shared/Database.h"
#include "shared/Ergebnis.h"
#include "shared/FileHelpers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The key with which the course teachers' program enciphers its ".bin" notes
// files: four ASCII characters, handed to the cipher as four bytes. Enciphered
// files of another program decipher only when this equals its key.
inline const QByteArray kAnmerkungsSchluessel = QByteArrayLiteral("Kv4n");

// The import of the course teachers' notes files. Below a chosen folder lies
// one course notes folder per course, "Anm-" + stage code + " " + subject code
// + " (" + teacher code + ")", holding one file per pupil: "Anm" + subject
// code + " " + pupil file name as plain text, or the same name ending in
// ".bin" enciphered with Blowfish. Each note found is appended to the pupil's
// class notes file under the heading "* " + subject name + " (" + teacher
// code + ") :". Every run appends again.
class AnmImport {
public:
    struct Bilanz {
        int eintraege = 0;         // entries appended
        QStringList uebersprungen; // import files that could not be read or deciphered
        QStringList abgelehnt;     // pupils whose names make no file name: passed over
        // Fehler when a class notes file could not be read or written: the run
        // stopped there, the files rewritten before stay rewritten.
        Ergebnis fehler;
    };

    explicit AnmImport(QByteArray schluessel = kAnmerkungsSchluessel) : m_schluessel(std::move(schluessel)) {}

    // The whole run of the import button: a backup copy of the class
    // database, the check of the class notes folder, the choice of the folder
    // to search, the import, and one message naming what was skipped or why
    // it stopped. An exception is reported as its type name + " in
    // Anmerkungen". Returns false when no import ran.
    bool ausfuehren(Bilanz* bilanz = nullptr);

    // The import below the folder wurzel (the folder itself never counts as
    // a course notes folder). Database reads run in one transaction.
    Bilanz importiere(const QString& wurzel);

    // "Anm-071 M (Ab)".
    static QString ordnerName(const QString& stufe, const QString& fach, const QString& lehrer);
    // A plain notes file's note: the whole file, line ends as they stand, read
    // as Windows Latin 1 when the code begins with "Win", else in the encoding
    // the bytes show (TextCodec::decodeImport).
    static QString plainText(const QByteArray& bytes, const QString& codierung);
    // An enciphered notes file's note: deciphered, decoded by
    // TextCodec::decodeImport, line ends made uniform and trimmed. nullopt when the
    // bytes cannot be deciphered (a length that is no multiple of 8).
    std::optional<QString> binText(const QByteArray& bytes) const;
    // The class notes text after appending a note: the previous text
    // trimmed, an empty line, the heading line, the note.
    static QString neuerText(const QString& vorher, const QString& fachname, const QString& lehrer,
                             const QString& notiz);

private:
    QByteArray m_schluessel;
};
