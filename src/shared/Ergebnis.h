#pragma once
#include <QString>

#include <utility>

// The outcome of every write or read that can fail:
//   Erledigt        written (or read);
//   NichtsGefunden  there was nothing to write or read (no file, no row);
//                   not an error, nothing changed;
//   Fehler          failed; grund() says why, in German.
//
//   const Ergebnis r = TextCodec::writeFile(pfad, text);
//   if (r.fehlgeschlagen())
//       Dialogs::message(r.grund());
//
// A function that returns an Ergebnis shows no message itself: its caller
// shows grund(), which is the whole message (a file's name and why; a
// database error begins with "Datenbankfehler: ", see Transaction::Still).
// A bulk run over pupils stops at the first Fehler with one message.
class Ergebnis {
public:
    enum Art { Erledigt, NichtsGefunden, Fehler };

    // Implicit, so that a function can "return Ergebnis::NichtsGefunden;".
    Ergebnis(Art art = Erledigt) : m_art(art) {}
    static Ergebnis fehler(QString grund)
    {
        Ergebnis e(Fehler);
        e.m_grund = std::move(grund);
        return e;
    }

    Art art() const { return m_art; }
    bool erledigt() const { return m_art == Erledigt; }
    bool nichtsGefunden() const { return m_art == NichtsGefunden; }
    bool fehlgeschlagen() const { return m_art == Fehler; }
    const QString& grund() const { return m_grund; }

private:
    Art m_art;
    QString m_grund;
};
