#include "ui/ScriptedDialogs.h"

#include <QPrinter>

// ---- ScriptedDialogs

void ScriptedDialogs::message(const QString& text, const QString& explanation)
{
    log << AskedDialog{QStringLiteral("message"), text, explanation, {QStringLiteral("OK")}, {}, {}};
}

QString ScriptedDialogs::question(const Question& q)
{
    QStringList buttons{q.actionCaption};
    if (!q.cancelCaption.isEmpty())
        buttons << q.cancelCaption;
    if (!q.alternateCaption.isEmpty())
        buttons << q.alternateCaption;
    log << AskedDialog{QStringLiteral("question"), q.message, q.explanation, buttons, {}, {}, q.title};
    if (!answers.isEmpty())
        return answers.takeFirst();
    return q.cancelCaption.isEmpty() ? q.actionCaption : q.cancelCaption;
}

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
    return pageLayouts.isEmpty() ? std::nullopt : pageLayouts.takeFirst();
}

bool ScriptedDialogs::printDialog(QPrinter& printer)
{
    log << AskedDialog{QStringLiteral("printDialog"), {}, {}, {}, {}, {}};
    const bool yes = !printAnswers.isEmpty() && printAnswers.takeFirst();
    if (yes && !printOutputFile.isEmpty()) {
        const QPageLayout layout = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printOutputFile);
        printer.setPageLayout(layout);
    }
    return yes;
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QString& prompt, const QColor& preset)
{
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

bool ScriptedDialogs::asked(const QString& fragment) const
{
    for (const auto& a : log)
        if (a.text.contains(fragment) || a.explanation.contains(fragment))
            return true;
    return false;
}
