#pragma once
#include "shared/Database.h"
#include "shared/Ergebnis.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The rows of one stage code and grid kind in tables KompetenzenFach and
// Kompetenzen, held in memory for a run over many pupils. A select of a
// stage's rows reads the whole table, earlier half-years included (the
// program's indexes find one pupil's rows, ClassDatabase::indizesAnlegen):
// a run reads each table once and works on these rows. The writes below keep them up to date; when anything
// else wrote to the file in between (another window, another program), they
// are read again inside the next write's transaction.
//
// The keys are matched as the selects did: the stage code and grid kind by
// the database, the pupil number as an integer column compares (a stored
// number equal to it, or its decimal text), the subject code as text; the
// first row of a key in rowid order wins.
class KompetenzBestand {
public:
    struct FachZeile {
        qint64 rowid = 0;
        QString fach;
        std::array<QString, 4> komp; // Komp1..Komp4, NULL reads ""
        bool fachText = true;        // stored as text (else no code matches it)
    };

    // The rows of every pupil.
    KompetenzBestand(Database& db, const QString& stufe, const QString& kompArt = QStringLiteral("Fueb"));
    // The rows of one pupil only (one write: one select per table).
    KompetenzBestand(Database& db, const QString& stufe, const QString& kompArt, int schNummer);

    Database& db() const { return m_db; }
    const QString& stufe() const { return m_stufe; }
    const QString& kompArt() const { return m_kompArt; }

    // Outside a transaction: the rows, read again when not current. Fehler
    // ("Datenbankfehler: ...") when a select failed.
    Ergebnis aktualisieren();
    // Inside a write's transaction (the file locked): the same; false when a
    // select failed (t has failed).
    bool bereit(Transaction& t);

    // The pupil's KompetenzenFach rows in rowid order (the known ones).
    QList<FachZeile> fachZeilen(int schNummer) const;
    // Komp1..Komp4 of the pupil's first Kompetenzen row (NULL reads ""); nullopt without one.
    std::optional<std::array<QString, 4>> gesamt(int schNummer) const;

    // Inside t: edits Komp1..Komp4 of the pupil's first row of the subject,
    // or inserts a row. False when the statement failed.
    bool schreibeFach(Transaction& t, int schNummer, const QString& fach, const std::array<QString, 4>& komp);
    // Inside t: the pupil's row in Kompetenzen. Sets the areas marked in
    // mitWert and leaves the others as stored; a new row gets neu for them and
    // Zusatz "". False when the statement failed.
    bool schreibeGesamt(Transaction& t, int schNummer, const std::array<QString, 4>& werte,
                        const std::array<bool, 4>& mitWert, const std::array<QString, 4>& neu);
    // After the transaction of the writes above: the rows stay known when it
    // was committed, else they are read again next time.
    void abgeschlossen(const Ergebnis& r);

private:
    bool laden(const std::function<std::optional<ResultSet>(const QString&, const SqlParams&)>& select);
    bool aktuell();

    Database& m_db;
    QString m_stufe;
    QString m_kompArt;
    std::optional<int> m_nur; // one pupil only
    bool m_geladen = false;
    Database::Stand m_stand;
    QHash<qint64, QList<FachZeile>> m_fach;
    // The pupil's first Kompetenzen row.
    struct Gesamt {
        qint64 rowid = 0;
        std::array<QString, 4> komp;
    };
    QHash<qint64, Gesamt> m_gesamt;
};
