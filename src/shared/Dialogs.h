#pragma once
#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;

// A two-button (or one-button) question. The decision is the caption of the
// pressed button; Esc and closing the dialog count as the cancel button. A
// question about input not saved therefore makes the answer that goes back
// ("Zurück") its cancel button, never the one that gives the input up.
struct Question {
    QString message;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString cancelCaption;      // empty = no cancel button
    QString alternateCaption{}; // optional third button
    QString title{};
    QString defaultCaption{}; // the button Enter presses; empty = the action button
    // A question whose action deletes or gives input up names the safe
    // answer (the cancel button) as its default, so that Enter keeps.
};

// A question that lists cases and takes one of two answers for each, neither
// chosen beforehand. The action button takes the answers once every case
// has one; Enter, Esc and the close box answer the cancel button, which
// takes none.
struct Entscheidung {
    QString message;
    QStringList faelle;    // one text per case
    QString erste, zweite; // the two answers each case offers
    QString explanation;
    QString actionCaption, cancelCaption;
    QString title{};
};

// What a dialog asked, as a test reads it back.
struct AskedDialog {
    QString kind;        // "message", "question", "openFile", "saveFile", "folder", "pageSetup", "printDialog", "color"
    QString text;        // message or title
    QString explanation; // a colour chooser: the preset colour as "#rrggbb"
    QStringList buttons;
    QString filter;
    QString startDir;
    QString title{};         // a question's title
    QString window{};        // the title of the window that asked ("" = none)
    QString defaultButton{}; // the caption Enter presses
    QString escButton{};     // the caption Esc and the close box answer
    QStringList faelle{};    // an Entscheidung's cases
};

// The one seam for every modal message, question, file and folder chooser.
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual void message(const QString& text, const QString& explanation) = 0;
    // Returns the caption of the pressed button.
    virtual QString question(const Question& q) = 0;
    // The chosen path, or "" when cancelled.
    virtual QString openFile(const QString& title, const QString& filter, const QString& startDir) = 0;
    virtual QString saveFile(const QString& title, const QString& filter, const QString& startDir,
                             const QString& suggestedName) = 0;
    // The chooser's action button reads actionCaption.
    virtual QString chooseFolder(const QString& title, const QString& startDir,
                                 const QString& actionCaption = QStringLiteral("Öffnen")) = 0;
    // The confirmed page layout, or nullopt when cancelled.
    virtual std::optional<QPageLayout> pageSetup(const QPageLayout& current) = 0;
    // The printer dialog on the given printer; true when confirmed.
    virtual bool printDialog(QPrinter& printer) = 0;
    // The colour chooser preset to a colour; the confirmed colour, or nullopt when cancelled.
    virtual std::optional<QColor> chooseColor(const QString& prompt, const QColor& preset)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(preset);
        return std::nullopt;
    }
    // Per case of an Entscheidung 0 (erste) or 1 (zweite); nullopt for its
    // cancel button.
    virtual std::optional<QList<int>> entscheiden(const Entscheidung& e)
    {
        Q_UNUSED(e);
        return std::nullopt;
    }
    virtual void beep() = 0;
};

namespace Dialogs {
// The installed service, else the program's, else one that shows nothing:
// it logs messages, takes the cancel (or only) button and cancels choosers.
DialogService& service();
// Installs a service (not owned); nullptr = back to the program's.
void setService(DialogService* s);
// The program's real dialogs (WidgetDialogs in ui/, which needs the widgets
// this library does not link), installed once at start.
void setProgramService(DialogService* s);

inline void message(const QString& text, const QString& explanation = {})
{
    service().message(text, explanation);
}
inline QString question(const Question& q)
{
    return service().question(q);
}
inline std::optional<QList<int>> entscheiden(const Entscheidung& e)
{
    return service().entscheiden(e);
}
// True when the pressed button's caption equals the action caption (case ignored).
bool ask(const Question& q);

// The caption Enter presses: the default caption when it names a button of
// the question, else the action caption.
QString enterAntwort(const Question& q);
// The caption Esc (and closing the box) answers: the cancel button, else the
// action button, never the alternate one.
QString escAntwort(const Question& q);

// The window that asks while the object lives (a close, the program's end):
// its messages and questions name it in their title and raise it first.
// Without one, the active window asks.
class FragendesFenster {
public:
    explicit FragendesFenster(QObject* fenster);
    ~FragendesFenster();
    FragendesFenster(const FragendesFenster&) = delete;
    FragendesFenster& operator=(const FragendesFenster&) = delete;
    // The innermost asking window, or nullptr.
    static QObject* aktuell();

private:
    QPointer<QObject> m_vorher;
};

// The title of a message or question from a window titled fensterTitel: the
// window's title, after the question's own title when that says more.
QString titel(const QString& eigenerTitel, const QString& fensterTitel);
} // namespace Dialogs
