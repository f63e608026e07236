#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace Dialogs {
QWidget* parentWindow()
{
    return QApplication::activeWindow();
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

std::optional<QColor> WidgetDialogs::chooseColor(const QString& prompt, const QColor& preset)
{
    const QColor c = QColorDialog::getColor(preset, Dialogs::parentWindow(), prompt);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

void WidgetDialogs::beep()
{
    QApplication::beep();
}
