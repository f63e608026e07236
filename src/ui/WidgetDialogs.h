#pragma once
#include "shared/Dialogs.h"

class QAbstractFileIconProvider;
class QFileDialog;
class QMessageBox;
class QWidget;

// The real dialogs (Qt's message boxes and file dialogs, German captions).
// The program installs them with Dialogs::setProgramService at start.
class WidgetDialogs : public DialogService {
public:
    void message(const QString& text, const QString& explanation) override;
    QString question(const Question& q) override;
    QString openFile(const QString& title, const QString& filter, const QString& startDir) override;
    QString saveFile(const QString& title, const QString& filter, const QString& startDir,
                     const QString& suggestedName) override;
    QString chooseFolder(const QString& title, const QString& startDir,
                         const QString& actionCaption = QStringLiteral("Öffnen")) override;
    std::optional<QPageLayout> pageSetup(const QPageLayout& current) override;
    bool printDialog(QPrinter& printer) override;
    std::optional<QColor> chooseColor(const QString& prompt, const QColor& preset) override;
    // Each case with its two answers as radio buttons, neither chosen; the
    // action button waits for every case, and Enter presses the cancel
    // button unless the focus is on the action. A list too long for the
    // screen scrolls.
    std::optional<QList<int>> entscheiden(const Entscheidung& e) override;
    void beep() override;

    // Qt's own file and folder dialog as every chooser shows it: the columns
    // beside the names as wide as their texts, the dialog wide enough for
    // them and inside the screen's free area.
    static void einrichten(QFileDialog& dialog);
    // The icons and kinds every file listing of the program shows (the file
    // dialogs, the print dialog's chooser and its completion of a file
    // name): told by a file's name alone, no file is opened for them.
    static QAbstractFileIconProvider* dateisymbole();
    // Titles a message box and makes it wide enough that the title bar shows
    // the title whole.
    static void titelSetzen(QMessageBox& box, const QString& titel);
    // Keeps a shown message box inside the screen's free area, its buttons
    // with it: a text too long for the area scrolls inside the box.
    static void insBild(QMessageBox& box);
    // The title as the title bar shows it (the program's name after it).
    static QString angezeigterTitel(const QString& titel);
};

namespace Dialogs {
// The window that asks and parent of the real dialogs: the one a
// FragendesFenster names, else the active window.
QWidget* parentWindow();
// The title of the window that asks (also one still being built), else the active one's.
QString fragendesFensterTitel();
} // namespace Dialogs
