#pragma once
#include "shared/Ergebnis.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Transaction;

// The rules of table Schueler: numbers, sex, inclusion, loading, saving and
// deleting a pupil. Everything runs on globalsModule::SekIDB.
namespace SchuelerTabelle {
// What the pupil form shows and writes of a row.
struct Schueler {
    int nummer = 0; // 0 = a new pupil
    QString name;
    QString vorname; // as stored (a trailing blank is kept)
    QString geschl;
    QString klasse;
    bool inklusion = false;
    bool operator==(const Schueler&) const = default;
};

// "W" in any case means female; every other value male.
bool istWeiblich(const QString& geschl);
// Any non-empty Status marks an inclusion pupil.
bool istInklusion(const QString& status);
// A Jahrgang ending in "(A)" marks an archived pupil, whom no list shows.
bool istArchiviert(const QString& jahrgang);

// The form shows a first name's trailing blank as "#" so that it can be seen;
// saving turns that "#" back into the blank.
QString vornameAnzeige(const QString& vorname);
QString vornameAusFeld(const QString& feld);

// The pupil's first row: Erledigt; NichtsGefunden when there is none; Fehler
// ("Datenbankfehler: ...") when it cannot be read.
Ergebnis lade(int nummer, Schueler& s);

// 1 + the largest pupil number in use or ever given: in Schueler, in every
// table that keeps rows by number (SchuelerZeilen::tabellen), so a new pupil
// inherits no one's remarks or absences, also rows another program left, and
// the highest number a save or a delete kept in the class file (table
// Schuelernummern), so a deleted pupil's number goes to no other child. 0 when
// a query failed (the transaction has then failed).
int naechsteNummer(Transaction& t);
// Keeps the largest number in use as given (table Schuelernummern), before
// pupils leave: a delete, or a data update that removes some. False when a
// statement failed.
bool nummernBehalten(Transaction& t);

// The pupil's rows in KurseSch, Schueler, NiveauSch and Fremdsprachen, in this
// order, then in every other table that keeps rows by number (remarks,
// ratings, subject marks, absences, ...): nothing of him is left for the next
// pupil given his number. False when a statement failed (the transaction is
// rolled back), also when one of the four tables is missing.
bool loesche(Transaction& t, int nummer);
// For the delete question: one line per pupil, his name and the kinds of rows
// that go with him ("„Yilmaz, Deniz“: Zeugnisbemerkungen und Fehlzeiten").
// Fehler ("Datenbankfehler: ...") when they cannot be read.
Ergebnis mitGeloescht(const QList<int>& nummern, QStringList& zeilen);
// For the delete question: the files the delete sets aside
// (SchuelerDateien::beiseiteZuLegen), named with the folder they go to; ""
// when there are none. Fehler ("Datenbankfehler: ...") when the pupils
// cannot be read.
Ergebnis dateienMit(const QList<int>& nummern, QString& text);
// The delete question: wer completes "Soll" for DateiverwaltungUa::ConfirmDelete
// ("en die Schüler", for one pupil his name: " „Lange, Mia“"), erklaerung
// says what goes with them (mitGeloescht, dateienMit), for one pupil in the
// singular. Fehler ("Datenbankfehler: ...") when they cannot be read.
struct LoeschFrage {
    QString wer, erklaerung;
};
Ergebnis loeschFrage(const QList<int>& nummern, LoeschFrage& frage);
// Deletes the pupils in one transaction; nothing remains of a failed delete.
// Their numbers stay given (naechsteNummer).
// Then their files are set aside, so that no other child is given them
// (SchuelerDateien::beiseitelegen); dateien, when given, gets the report on
// them ("" when no file went). Nothing is deleted when the pupils cannot be
// read first.
Ergebnis loescheSchueler(const QList<int>& nummern, QString* dateien = nullptr);

struct Gespeichert {
    Ergebnis ergebnis;
    int nummer = 0;           // the saved pupil's number
    bool neu = false;         // a pupil was inserted
    bool abgebrochen = false; // the teacher kept the other program's version: nothing written
    // What became of the pupil's files when the saved name changed his file
    // name (SchuelerDateien::umbenennen); "" otherwise.
    QString dateien{};
};
// Saves in one transaction: nummer 0 inserts a pupil of the year group (Status
// "I" only when ticked), otherwise edits that pupil's row (Status "I" or "").
// A pupil whose row has gone meanwhile fails and nothing is written. geladen
// is the pupil's row as the window loaded or last saved it: when the number
// names another pupil now (SchuelerIdentitaet::nochDerselbe) the save is
// refused; when the stored row differs from it and from s, the teacher is
// asked before it is overwritten. A new pupil, or a new name, that another
// pupil of the class has already (gleicherName) is refused and named. After a save geladen holds s (with its new
// number). When the saved name changes the pupil's file name, his notes and remark files are renamed along (dateien
// tells the teacher what became of them).
Gespeichert speichere(const Schueler& s, const QString& jahrgang, std::optional<Schueler>& geladen);
// The refusals of speichere that need nothing but the stored pupils: the
// number names another child now than geladen, or another pupil has the
// name. Asked before the other windows are closed for a rename, so that none
// gives up its input for a save that is then refused; speichere checks again.
Ergebnis vorabPruefen(const Schueler& s, const std::optional<Schueler>& geladen);
} // namespace SchuelerTabelle
