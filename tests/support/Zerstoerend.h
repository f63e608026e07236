#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class ScriptedDialogs;

// A control that empties, replaces or overwrites typed or stored text, as a
// teacher reaches it by keys alone: one Tab from the stop before it lands on
// it, Space presses it. Either its work is an edit of the field it acts on,
// which Ctrl+Z there takes back (also after the teacher looked at another
// view of the text in between), or it asks first and Enter on its question
// keeps everything. A control whose question or chooser does its work on
// Enter (an insertion into many pupils' remarks) is one step Ctrl+Z takes
// back. A table of these cases, one per control, covers a window; the
// windows' tables run through one rule:
//
//   const QList<ZerstoerendesElement> faelle = {
//       {"Feld löschen", [] { ...; return w; }, "outputfield0", "loesch0", "outputfield0", stand},
//   };
//   for (const auto& f : faelle)
//       zerstoertNichts(f, dialogs);
struct ZerstoerendesElement {
    const char* fall;
    // Opens and shows the window with what the teacher typed or loaded.
    std::function<QWidget*()> oeffne;
    QString davor;   // the stop one Tab before the control (the field it acts on, where it has one)
    QString element; // the control
    QString feld;    // the text field where Ctrl+Z takes its work back; "" when it asks first
    // What must stay as it was: the field's text, the stored rows, the files.
    std::function<QString()> stand;
    // The answers its choosers and questions get: for a control that asks,
    // what its choosers take before the question comes (an import's folder);
    // for one whose work is a step Ctrl+Z takes back (feld set), its
    // question's Enter, a file, a folder.
    QStringList antworten = {};
    // Keys pressed between its work and the Ctrl+Z: another view of the
    // same text looked at, which costs no undo step.
    std::function<void()> zwischendurch = {};
};

// Runs one case (named in every failure). For a control that asks, Enter
// answers its question, which must be a question whose Enter answer is the
// one Esc gives as well (the answer that keeps).
void zerstoertNichts(const ZerstoerendesElement& e, ScriptedDialogs& dialogs);

// An import or mean over values a teacher stored or typed (rows of other
// pupils' values corrected by hand), reached and pressed as above. Enter on
// its question keeps everything (zerstoertNichts, element.stand); the
// replacing answer changes the values of exactly the pupils the question
// names, each line of it "<pupil>: <what changes>"; pressed once more over
// what it wrote, it has nothing to replace and asks nothing.
struct ErsetzendesElement {
    ZerstoerendesElement element;
    // Each pupil's values, by his name as the question names him ("" where he
    // has none yet: filling those replaces nothing).
    std::function<QMap<QString, QString>()> werte;
    QStringList imText{}; // what the question must say besides
};
void ersetztNurGenannte(const ErsetzendesElement& e, ScriptedDialogs& dialogs);
