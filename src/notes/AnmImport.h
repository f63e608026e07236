#pragma once
#include "notes/AnmerkungDatei.h"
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
// code + ") :", unless the file holds that heading with the same note
// already: a run repeated (or one that stopped half way and is run again)
// appends only what is new. A class open read-only gets nothing appended.
class AnmImport {
public:
    struct Bilanz {
        int eintraege = 0; // entries appended
        int schueler = 0;  // pupils who got at least one entry
        int schonDa = 0;   // notes passed over: the pupil's file held them already
        // import files that could not be read or deciphered (their paths), and
        // why each folder that could not be listed was not looked through
        QStringList uebersprungen;
        QStringList abgelehnt; // pupils whose names make no file name: passed over
        QStringList strittig;  // notes files another pupil's names give too: passed over, named
        // Per course whose folder stands more than once below the chosen
        // folder: the folder name and each such folder; the course is passed over.
        QStringList mehrdeutig;
        // The course notes folders looked for (one per course of table Kurse
        // for the half-year), the half-year's stage code and how many of
        // the folders were found: why nothing was appended.
        QStringList gesucht;
        QString stufe;
        int gefunden = 0;
        // Fehler when a class notes file could not be read or written: the run
        // stopped there, the files rewritten before stay rewritten.
        Ergebnis fehler;
    };

    explicit AnmImport(QByteArray schluessel = kAnmerkungsSchluessel) : m_schluessel(std::move(schluessel)) {}

    // The courses of the half-year of ort, appended in its folder (the notes
    // window's); the start window's without.
    AnmImport& fuer(const Anmerkungen::Ort& ort)
    {
        m_ort = ort;
        return *this;
    }

    // The whole run of the import button: in a class open read-only only the
    // read-only message; else a backup copy of the class database, the check
    // of the class notes folder, the choice of the folder to search, the
    // import, and one closing message: how many pupils got something, how
    // many notes were there already, what was skipped or why it stopped. An
    // exception is reported as its type name + " in Anmerkungen". Returns
    // false when no import ran.
    bool ausfuehren(Bilanz* bilanz = nullptr);

    // The import below the folder wurzel (the folder itself never counts as
    // a course notes folder), every course's folder found in one walk. A
    // course whose folder stands there more than once is passed over, each
    // folder named; a folder on the way that cannot be listed is named. A
    // walk stopped by Escape takes nothing. Database reads run in one
    // transaction.
    Bilanz importiere(const QString& wurzel);

    // "Anm-071 M (Ab)".
    static QString ordnerName(const QString& stufe, const QString& fach, const QString& lehrer);
    // A plain notes file's note: the whole file cleaned as every text from a
    // file that enters a pupil's text (Textwerkzeuge::wieGetippt: line ends
    // made LF, as the notes window writes them, no control characters or
    // bidirectional marks), read as Windows Latin 1 when the code begins with
    // "Win", else in the encoding the bytes show (TextCodec::decodeImport).
    static QString plainText(const QByteArray& bytes, const QString& codierung);
    // An enciphered notes file's note: deciphered, padding left at its end
    // dropped, decoded by TextCodec::decodeImport, cleaned as a plain one
    // and trimmed. nullopt when the bytes cannot be deciphered (a length
    // that is no multiple of 8), or when what comes out has no padding of
    // the course teachers' program (a last byte n of 1 to 7 without n bytes
    // n) or is no text (notizText): a file enciphered with another key.
    std::optional<QString> binText(const QByteArray& bytes) const;
    // The note deciphered bytes make, decoded as TextCodec::decodeImport
    // decodes them; nullopt when they read as no text: a control character
    // other than line ends and tabs, one of the marks \ ^ ` { | } ~, or
    // neither UTF-8 nor, in Windows Latin 1 or MacRoman, at most half of the
    // characters beyond ASCII, each a letter or a mark of a text ("„", "–",
    // "€" ...). What another key makes of a note fails (of notes shorter
    // than eight letters a few in a hundred pass: too few bytes to tell).
    static std::optional<QString> notizText(const QByteArray& bytes);
    // The class notes text after appending a note: the previous text
    // trimmed and an empty line (nothing when there was none), the heading
    // line, the note.
    static QString neuerText(const QString& vorher, const QString& fachname, const QString& lehrer,
                             const QString& notiz);
    // Whether the class notes text holds the entry already: the heading line
    // followed by the note (line ends of any kind, white space at the note's
    // end not counted), with nothing after it but white space up to the end
    // or up to the next entry (a line that begins with "*"). A note the
    // course teacher changed since is not there yet.
    static bool schonAngehaengt(const QString& vorher, const QString& fachname, const QString& lehrer,
                                const QString& notiz);
    // The closing message's first sentences: pupils who got something and
    // notes that were there already; when nothing was appended nor there
    // already, why: no course entered for the half-year, or none of their
    // folders in the chosen folder (named).
    static QString ergebnisText(const Bilanz& e);

private:
    QByteArray m_schluessel;
    Anmerkungen::Ort m_ort = Anmerkungen::Ort::jetzt();
};
