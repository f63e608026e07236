/*
 * Answers dialogs from prepared lists instead of showing them, and records each request in log.
 * Text answers are used up in order from one queue shared by questions, decisions and file or
 * folder choices; page setups, print answers and colours have their own. An exhausted list acts as
 * a cancel or the Esc answer. Requests are logged before an answer is taken, so unanswered ones
 * can be found too.
 */
#include "ui/ScriptedDialogs.h"

#include "ui/WidgetDialogs.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QWidget>

namespace {
QString fensterTitel()
{
    return Dialogs::fragendesFensterTitel();
}
} // namespace

// ---- ScriptedDialogs

void ScriptedDialogs::message(const QString& text, const QString& explanation)
{
    const QString fenster = fensterTitel();
    log << AskedDialog{QStringLiteral("message"),   text,    explanation,          {QStringLiteral("OK")}, {}, {},
                       Dialogs::titel({}, fenster), fenster, QStringLiteral("OK"), QStringLiteral("OK")};
    if (ereignisseImDialog)
        QCoreApplication::processEvents();
    if (waehrenddessen)
        waehrenddessen(AskedDialog(log.last())); // a copy: the call may ask more
}

QString ScriptedDialogs::question(const Question& q)
{
    QStringList buttons{q.actionCaption};
    if (!q.cancelCaption.isEmpty())
        buttons << q.cancelCaption;
    if (!q.alternateCaption.isEmpty())
        buttons << q.alternateCaption;
    const QString fenster = fensterTitel();
    const QString enter = Dialogs::enterAntwort(q);
    const QString esc = Dialogs::escAntwort(q);
    log << AskedDialog{QStringLiteral("question"),       q.message, q.explanation, buttons, {}, {},
                       Dialogs::titel(q.title, fenster), fenster,   enter,         esc};
    if (ereignisseImDialog)
        QCoreApplication::processEvents();
    // Runs before the queue is looked at: the call can still add the answer to this very question,
    // or use up answers by asking others.
    if (waehrenddessen)
        waehrenddessen(AskedDialog(log.last())); // a copy: the call may ask more
    if (answers.isEmpty())
        return esc;
    const QString a = answers.takeFirst();
    if (a == kEnter)
        return enter;
    if (a == kEsc)
        return esc;
    // Returned as it stands, without a check against the captions offered.
    return a;
}

std::optional<QList<int>> ScriptedDialogs::entscheiden(const Entscheidung& e)
{
    const QString fenster = fensterTitel();
    AskedDialog d{QStringLiteral("entscheidung"),
                  e.message,
                  e.explanation,
                  {e.actionCaption, e.cancelCaption},
                  {},
                  {},
                  Dialogs::titel(e.title, fenster),
                  fenster,
                  e.cancelCaption,
                  e.cancelCaption};
    d.faelle = e.faelle;
    log << d;
    if (ereignisseImDialog)
        QCoreApplication::processEvents();
    if (waehrenddessen)
        waehrenddessen(AskedDialog(log.last()));
    if (answers.isEmpty())
        return std::nullopt;
    const QString a = answers.takeFirst();
    // One answer holds the choices for all cases, joined by kJe. With two cases, erste, kJe and
    // zweite in a row split into two parts and give {0, 1}. A wrong number of parts or an unknown
    // caption counts as cancelled.
    const QStringList je = a.split(kJe);
    if (a == kEnter || a == kEsc || a == e.cancelCaption || je.size() != e.faelle.size())
        return std::nullopt;
    QList<int> wahl;
    for (const QString& w : je) {
        if (w != e.erste && w != e.zweite)
            return std::nullopt;
        wahl << (w == e.erste ? 0 : 1);
    }
    return wahl;
}

// The file and folder choosers neither process events nor call waehrenddessen; with no answer left
// they return a null string.
QString ScriptedDialogs::openFile(const QString& title, const QString& filter, const QString& startDir)
{
    log << AskedDialog{QStringLiteral("openFile"), title, {}, {}, filter, startDir};
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString ScriptedDialogs::saveFile(const QString& title, const QString& filter, const QString& startDir,
                                  const QString& suggestedName)
{
    log << AskedDialog{QStringLiteral("saveFile"), title, suggestedName, {}, filter, startDir};
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString& startDir, const QString& actionCaption)
{
    log << AskedDialog{QStringLiteral("folder"), title, {}, {actionCaption}, {}, startDir};
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

std::optional<QPageLayout> ScriptedDialogs::pageSetup(const QPageLayout& current)
{
    Q_UNUSED(current);
    log << AskedDialog{QStringLiteral("pageSetup"), {}, {}, {}, {}, {}};
    // The entries are optional themselves, so an empty one plays a cancelled dialog in the middle
    // of a sequence.
    return pageLayouts.isEmpty() ? std::nullopt : pageLayouts.takeFirst();
}

bool ScriptedDialogs::printDialog(QPrinter& printer)
{
    log << AskedDialog{QStringLiteral("printDialog"), {}, {}, {}, {}, {}};
    const bool yes = !printAnswers.isEmpty() && printAnswers.takeFirst();
    if (yes && !printOutputFile.isEmpty()) {
        // Read before the switch to PDF and set again afterwards, so the file gets the layout the
        // printer came with.
        const QPageLayout layout = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printOutputFile);
        printer.setPageLayout(layout);
    }
    return yes;
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QString& prompt, const QColor& preset)
{
    // The preset is logged as #rrggbb in the explanation field, where asked() finds it too.
    log << AskedDialog{QStringLiteral("color"), prompt, preset.name(QColor::HexRgb), {}, {}, {}};
    return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.takeFirst();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList t;
    for (const auto& a : log)
        t << a.text;
    return t;
}

// Case-sensitive, and limited to text and explanation: captions and window titles are not
// searched.
bool ScriptedDialogs::asked(const QString& fragment) const
{
    for (const auto& a : log)
        if (a.text.contains(fragment) || a.explanation.contains(fragment))
            return true;
    return false;
}
