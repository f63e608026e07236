#pragma once
#include <QList>
#include <QStringList>

#include <functional>

class QWidget;

// A window that can hold input not saved yet (typed text, marks, totals).
// Every close asks about that input first, and so does the program's end,
// which asks all such windows before it closes any:
//
//   class Fehlzeite : public ui::SingleWindow<Fehlzeite>, public ui::Eingabefenster {
//       bool eingabenAbschliessen(bool programmEnde) override; // the window's question
//   };
//   void Fehlzeite::closeEvent(QCloseEvent* e)
//   {
//       if (!darfSchliessen()) {
//           e->ignore();
//           return;
//       }
//       SingleWindow::closeEvent(e);
//   }
namespace ui {
class Eingabefenster {
public:
    virtual ~Eingabefenster() = default;

    // Asks about input not saved (nothing when there is none) and does the
    // save the teacher chooses. True: the window may close; false: it stays
    // with its input (the answer that goes back, a save that failed). An
    // answer that gives the input up leaves it counted as not saved, for the
    // case that the close does not come after all.
    // programmEnde: asked for the end of the program.
    virtual bool eingabenAbschliessen(bool programmEnde) = 0;

protected:
    // For closeEvent: whether the close may go on: asked already (by the
    // program's end or the window's exit button), or the question says so now.
    bool darfSchliessen();
    // The exit button has asked its own question: the close that follows asks no more.
    void schliessenFreigeben() { m_freigegeben = true; }
    // Asked already: the program's end (or the exit button) let the window close.
    bool freigegeben() const { return m_freigegeben; }

private:
    friend bool programmEndeErlaubt();
    friend void programmEndeAbgebrochen();
    friend bool fragenUndSchliessen(const QList<QWidget*>& offen);
    bool m_freigegeben = false;
};

// Asks every open window that can hold input, the frontmost first. True when all
// of them let the program end: their closes then ask nothing more. False as
// soon as one keeps its input; nothing is closed then, and the windows asked
// before ask again at their next close.
bool programmEndeErlaubt();
// The program does not end after all (a window stayed open): every window
// still open asks again at its next close.
void programmEndeAbgebrochen();

// The work windows that show or write the class's pupils (remarks, grids,
// ratings, absences, notes, pupil data): the shell names them, each by a
// function that gives the open window or nullptr, the tables besides
// Schueler whose rows it shows and saves, and whether those rows (or files)
// are a half-year's.
struct Schuelerfenster {
    std::function<QWidget*()> offen;
    QStringList tabellen;
    bool halbjahr = false;
};
void setzeSchuelerfenster(const QList<Schuelerfenster>& offene);
// Before a data update, a rename or a delete of pupils, which would leave an
// open window showing, and saving for, a pupil who is no longer the one it
// loaded, or rows that are no longer stored: every other open pupil window
// (not ausser) that shows one of the tables the operation changes (every
// one when "Schueler" is among them) is asked about its input, the
// frontmost first, before any closes, as at the program's end;
// then they close. False as soon as one keeps its input (the answer that goes
// back, a failed save): nothing is closed then, and the operation does not
// run. True without such windows (also before the shell named them).
bool schuelerfensterSchliessen(const QWidget* ausser, const QStringList& tabellen = {QStringLiteral("Schueler")});
// Before the start window switches the half-year: every open window that
// holds rows of one half-year is asked about its input, the frontmost first,
// before any closes (a save still goes into the half-year chosen until now,
// where that input was loaded); then they close, so that no window holds or
// writes rows of another half-year than the start window's. False as soon as
// one keeps its input (the answer that goes back, a failed save): nothing is
// closed then, and the switch does not happen.
bool halbjahrfensterSchliessen();
// The message when such a window kept its input and the operation did not
// run: wasNicht ("Es wurde nichts übernommen.") and what the teacher does now.
QString schuelerfensterOffen(const QString& wasNicht);

// The question of a window whose input has no save of its own in it:
// "Sind die Eingaben gespeichert?" with "Ja, weiter" and "Zurück" (also Enter and Esc),
// the asking window's title as the dialog's title; true for "Ja, weiter".
bool weiterOhneSichern(const QWidget* fenster);

// Before a printout of what is stored while typed input is unsaved:
// "Sollen die <was> gesichert werden?" with "Sichern" (Enter), "Nein, weiter"
// and "Zurück" (Esc), titled as weiterOhneSichern. True: print, after
// "Nein, weiter" or after "Sichern" when sichern() stored the input.
bool vorDemDruckSichern(const QWidget* fenster, const QString& was, const std::function<bool()>& sichern);

// The values of a form's fields (line edits, check boxes, text fields) as
// they were loaded or saved, to tell whether the teacher changed them since.
class Formstand {
public:
    explicit Formstand(const QList<QWidget*>& felder = {}) : m_felder(felder) {}
    void setFelder(const QList<QWidget*>& felder) { m_felder = felder; }
    // The fields' values now count as saved.
    void merken() { m_gemerkt = werte(); }
    bool geaendert() const { return werte() != m_gemerkt; }

private:
    QStringList werte() const;
    QList<QWidget*> m_felder;
    QStringList m_gemerkt;
};
} // namespace ui
