#pragma once
#include "shared/Dialogs.h"

#include <functional>

// Scripted answers for tests. Answers are taken in order by questions and
// choosers; a question without a scripted answer takes its cancel button (or
// its only button), a chooser without one is cancelled. Everything asked is
// kept, a question with the window that asked, its default and its Esc answer.
class ScriptedDialogs : public DialogService {
public:
    void message(const QString& text, const QString& explanation) override;
    QString question(const Question& q) override;
    QString openFile(const QString& title, const QString& filter, const QString& startDir) override;
    QString saveFile(const QString& title, const QString& filter, const QString& startDir,
                     const QString& suggestedName) override;
    QString chooseFolder(const QString& title, const QString& startDir,
                         const QString& actionCaption = QStringLiteral("Öffnen")) override;
    std::optional<QPageLayout> pageSetup(const QPageLayout& current) override;
    // Takes the next of printAnswers (none: cancelled); a confirmed dialog
    // prints to the PDF file printOutputFile when it is set.
    bool printDialog(QPrinter& printer) override;
    // Takes the next of colorAnswers (none or nullopt: cancelled).
    std::optional<QColor> chooseColor(const QString& prompt, const QColor& preset) override;
    // Takes the next answer: the captions of the answers per case joined by
    // kJe ("derselbe Schüler|zwei verschiedene Kinder"); kEnter, kEsc or the
    // cancel caption take none, as does an answer that fits no case.
    std::optional<QList<int>> entscheiden(const Entscheidung& e) override;
    void beep() override { ++beeps; }

    ScriptedDialogs& answer(const QString& a)
    {
        answers << a;
        return *this;
    }
    // Answers that press a key on the question they meet: kEnter its default
    // button, kEsc what Esc answers there (as the real box does).
    static inline const QString kEnter = QStringLiteral("<Enter>");
    static inline const QString kEsc = QStringLiteral("<Esc>");
    static inline const QString kJe = QStringLiteral("|");
    ScriptedDialogs& enter() { return answer(kEnter); }
    ScriptedDialogs& esc() { return answer(kEsc); }
    // All texts asked, in order (messages, questions, chooser titles).
    QStringList texts() const;
    bool asked(const QString& fragment) const; // any asked text contains it

    // Runs the pending events while a message or question is open, as the
    // real box's own event loop does: what a queued call shows then comes on
    // top of it (and is logged after it).
    bool ereignisseImDialog = false;
    // Runs while a message or question is open (logged, not yet answered):
    // what another program does meanwhile, or what it finds then.
    std::function<void(const AskedDialog&)> waehrenddessen;

    QStringList answers;
    QList<std::optional<QPageLayout>> pageLayouts;
    QList<bool> printAnswers;
    QList<std::optional<QColor>> colorAnswers;
    QString printOutputFile;
    QList<AskedDialog> log;
    int beeps = 0;
};

// Installs scripted dialogs for the lifetime of the object (tests).
class ScopedScriptedDialogs : public ScriptedDialogs {
public:
    ScopedScriptedDialogs() { Dialogs::setService(this); }
    ~ScopedScriptedDialogs() override { Dialogs::setService(nullptr); }
};
