#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

// A two-button (or one-button) question. The decision is the caption of the
// pressed button; closing the dialog counts as the cancel button.
struct Question {
    QString message;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString cancelCaption;      // empty = no cancel button
    QString alternateCaption{}; // optional third button
    QString title{};
};

// What a dialog asked, as a test reads it back.
struct AskedDialog {
    QString kind; // "message", "question", "openFile", "saveFile", "folder", "pageSetup", "printDialog"
    QString text; // message or title
    QString explanation;
    QStringList buttons;
    QString filter;
    QString startDir;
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
    virtual QString chooseFolder(const QString& title, const QString& startDir) = 0;
    // The confirmed page layout, or nullopt when cancelled.
    virtual std::optional<QPageLayout> pageSetup(const QPageLayout& current) = 0;
    // The printer dialog on the given printer; true when confirmed.
    virtual bool printDialog(QPrinter& printer) = 0;
    virtual void beep() = 0;
};

// The real dialogs (Qt's message boxes and file dialogs, German captions).
class WidgetDialogs : public DialogService {
public:
    void message(const QString& text, const QString& explanation) override;
    QString question(const Question& q) override;
    QString openFile(const QString& title, const QString& filter, const QString& startDir) override;
    QString saveFile(const QString& title, const QString& filter, const QString& startDir,
                     const QString& suggestedName) override;
    QString chooseFolder(const QString& title, const QString& startDir) override;
    std::optional<QPageLayout> pageSetup(const QPageLayout& current) override;
    bool printDialog(QPrinter& printer) override;
    void beep() override;
};

// Scripted answers for tests. Answers are taken in order by questions and
// choosers; a question without a scripted answer takes its cancel button (or
// its only button), a chooser without one is cancelled. Everything asked is kept.
class ScriptedDialogs : public DialogService {
public:
    void message(const QString& text, const QString& explanation) override;
    QString question(const Question& q) override;
    QString openFile(const QString& title, const QString& filter, const QString& startDir) override;
    QString saveFile(const QString& title, const QString& filter, const QString& startDir,
                     const QString& suggestedName) override;
    QString chooseFolder(const QString& title, const QString& startDir) override;
    std::optional<QPageLayout> pageSetup(const QPageLayout& current) override;
    // Takes the next of printAnswers (none: cancelled); a confirmed dialog
    // prints to the PDF file printOutputFile when it is set.
    bool printDialog(QPrinter& printer) override;
    void beep() override { ++beeps; }

    ScriptedDialogs& answer(const QString& a)
    {
        answers << a;
        return *this;
    }
    // All texts asked, in order (messages, questions, chooser titles).
    QStringList texts() const;
    bool asked(const QString& fragment) const; // any asked text contains it

    QStringList answers;
    QList<std::optional<QPageLayout>> pageLayouts;
    QList<bool> printAnswers;
    QString printOutputFile;
    QList<AskedDialog> log;
    int beeps = 0;
};

namespace Dialogs {
DialogService& service();
// Installs a service (not owned); nullptr = the real dialogs.
void setService(DialogService* s);

// Parent for the real dialogs (the active window when unset).
void setParentWindow(QWidget* w);
QWidget* parentWindow();

inline void message(const QString& text, const QString& explanation = {})
{
    service().message(text, explanation);
}
inline QString question(const Question& q)
{
    return service().question(q);
}
// True when the pressed button's caption equals the action caption (case ignored).
bool ask(const Question& q);
} // namespace Dialogs

// Installs scripted dialogs for the lifetime of the object (tests).
class ScopedScriptedDialogs : public ScriptedDialogs {
public:
    ScopedScriptedDialogs() { Dialogs::setService(this); }
    ~ScopedScriptedDialogs() override { Dialogs::setService(nullptr); }
};
