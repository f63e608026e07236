#include "ui/WidgetDialogs.h"

#include "controls/Bildschirm.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeView>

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
    QPushButton* alternate = nullptr;
    if (!q.alternateCaption.isEmpty())
        alternate = box.addButton(q.alternateCaption, QMessageBox::DestructiveRole);
    QPushButton* vorgabe = action;
    if (cancel && q.defaultCaption == q.cancelCaption)
        vorgabe = cancel;
    else if (alternate && q.defaultCaption == q.alternateCaption)
        vorgabe = alternate;
    box.setDefaultButton(vorgabe);
    // Esc answers as closing the dialog does: the cancel button, else the
    // action button, never the alternate one.
    box.setEscapeButton(cancel ? cancel : action);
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

void WidgetDialogs::einrichten(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (auto* baum = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Size, kind and date show whole ("Verzeichnis", "38,4 KiB"); the name
        // takes the rest and, when even that is too little, loses its end.
        QHeaderView* kopf = baum->header();
        kopf->setStretchLastSection(false);
        kopf->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < kopf->count(); ++c)
            kopf->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        baum->setTextElideMode(Qt::ElideRight);
    }
    const QSize groesse =
        QSize(900, 540).boundedTo(Bildschirm::verfuegbar().size().shrunkBy(Bildschirm::rahmen(&dialog)));
    dialog.setMinimumSize(dialog.minimumSize().boundedTo(groesse));
    dialog.resize(groesse);
    const QWidget* eltern = dialog.parentWidget();
    Bildschirm::ueberFenster(&dialog, eltern ? eltern->window() : nullptr);
}

namespace {
QString waehle(QFileDialog& dialog)
{
    WidgetDialogs::einrichten(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString WidgetDialogs::openFile(const QString& title, const QString& filter, const QString& startDir)
{
    QFileDialog dialog(Dialogs::parentWindow(), title, startDir, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return waehle(dialog);
}

QString WidgetDialogs::saveFile(const QString& title, const QString& filter, const QString& startDir,
                                const QString& suggestedName)
{
    const QString start = suggestedName.isEmpty() ? startDir : QDir(startDir).filePath(suggestedName);
    QFileDialog dialog(Dialogs::parentWindow(), title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return waehle(dialog);
}

QString WidgetDialogs::chooseFolder(const QString& title, const QString& startDir, const QString& actionCaption)
{
    QFileDialog dialog(Dialogs::parentWindow(), title, startDir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Not the toolkit's own "Auswählen".
    dialog.setLabelText(QFileDialog::Accept, actionCaption);
    return waehle(dialog);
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

namespace {
// The file the last printout of this run went to; empty when it went to a printer.
QString& letzteDruckdatei()
{
    static QString datei;
    return datei;
}
} // namespace

bool WidgetDialogs::printDialog(QPrinter& printer)
{
    // After a printout to a file the dialog offers that file again (and so
    // printing to a file), not the platform's default name.
    if (printer.outputFileName().isEmpty() && !letzteDruckdatei().isEmpty())
        printer.setOutputFileName(letzteDruckdatei());
    QPrintDialog dlg(&printer, Dialogs::parentWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    letzteDruckdatei() = printer.outputFileName();
    return true;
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
