#include "shared/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {
DialogService*& current()
{
    static DialogService* s = nullptr;
    return s;
}
QPointer<QWidget>& parentPtr()
{
    static QPointer<QWidget> p;
    return p;
}
} // namespace

namespace Dialogs {
DialogService& service()
{
    static WidgetDialogs real;
    return current() ? *current() : real;
}
void setService(DialogService* s)
{
    current() = s;
}
void setParentWindow(QWidget* w)
{
    parentPtr() = w;
}
QWidget* parentWindow()
{
    return parentPtr() ? parentPtr().data() : QApplication::activeWindow();
}

bool ask(const Question& q)
{
    return service().question(q).compare(q.actionCaption, Qt::CaseInsensitive) == 0;
}
} // namespace Dialogs

// ---- WidgetDialogs

void WidgetDialogs::message(const QString& text, const QString& explanation)
{
    QMessageBox box(Dialogs::parentWindow());
    box.setIcon(QMessageBox::NoIcon);
    box.setText(text);
    box.setInformativeText(explanation);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

QString WidgetDialogs::question(const Question& q)
{
    QMessageBox box(Dialogs::parentWindow());
    box.setWindowTitle(q.title);
    box.setText(q.message);
    box.setInformativeText(q.explanation);
    QPushButton* action = box.addButton(q.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (!q.cancelCaption.isEmpty())
        cancel = box.addButton(q.cancelCaption, QMessageBox::RejectRole);
    if (!q.alternateCaption.isEmpty())
        box.addButton(q.alternateCaption, QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    auto* clicked = qobject_cast<QPushButton*>(box.clickedButton());
    if (!clicked)
        return cancel ? q.cancelCaption : q.actionCaption;
    if (clicked == action)
        return q.actionCaption;
    if (clicked == cancel)
        return q.cancelCaption;
    return q.alternateCaption;
}

QString WidgetDialogs::openFile(const QString& title, const QString& filter, const QString& startDir)
{
    return QFileDialog::getOpenFileName(Dialogs::parentWindow(), title, startDir, filter);
}

QString WidgetDialogs::saveFile(const QString& title, const QString& filter, const QString& startDir,
                                const QString& suggestedName)
{
    const QString start = suggestedName.isEmpty() ? startDir : QDir(startDir).filePath(suggestedName);
    return QFileDialog::getSaveFileName(Dialogs::parentWindow(), title, start, filter);
}

QString WidgetDialogs::chooseFolder(const QString& title, const QString& startDir)
{
    return QFileDialog::getExistingDirectory(Dialogs::parentWindow(), title, startDir);
}

std::optional<QPageLayout> WidgetDialogs::pageSetup(const QPageLayout& current)
{
    QPrinter printer;
    printer.setPageLayout(current);
    QPageSetupDialog dlg(&printer, Dialogs::parentWindow());
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.pageLayout();
}

bool WidgetDialogs::printDialog(QPrinter& printer)
{
    QPrintDialog dlg(&printer, Dialogs::parentWindow());
    return dlg.exec() == QDialog::Accepted;
}

void WidgetDialogs::beep()
{
    QApplication::beep();
}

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
    log << AskedDialog{QStringLiteral("question"), q.message, q.explanation, buttons, {}, {}};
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

QString ScriptedDialogs::chooseFolder(const QString& title, const QString& startDir)
{
    log << AskedDialog{QStringLiteral("folder"), title, {}, {}, {}, startDir};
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
