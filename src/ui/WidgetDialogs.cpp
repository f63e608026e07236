#include "ui/WidgetDialogs.h"

#include "controls/Bildschirm.h"
#include "shared/Dateianlage.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace Dialogs {
namespace {
QWidget* fragend()
{
    auto* w = qobject_cast<QWidget*>(FragendesFenster::aktuell());
    return w ? w->window() : nullptr;
}
} // namespace

namespace {
// The active window, or, right after a message box closed (no window is
// active again yet), the window that was active before it, while it is shown:
// a second message in a row names and stands over the same window.
QWidget* aktivesFenster()
{
    static QPointer<QWidget> zuletzt;
    if (QWidget* w = QApplication::activeWindow(); w && !qobject_cast<QMessageBox*>(w))
        zuletzt = w;
    else if (w)
        return w;
    return zuletzt && zuletzt->isVisible() ? zuletzt.data() : nullptr;
}
} // namespace

QWidget* parentWindow()
{
    // A window still being built is not shown yet: its dialogs stand over the active one.
    if (QWidget* w = fragend(); w && w->isVisible())
        return w;
    return aktivesFenster();
}

QString fragendesFensterTitel()
{
    const QWidget* w = fragend();
    if (!w)
        w = aktivesFenster();
    return w ? w->windowTitle() : QString();
}
} // namespace Dialogs

namespace {
// The window that asks comes to the front first, so that the teacher sees
// which window the answer is for.
QWidget* vorholen()
{
    QWidget* w = Dialogs::parentWindow();
    if (w && w->isVisible()) {
        if (w->isMinimized()) // back as it was, maximised or not
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
        w->activateWindow();
    }
    return w;
}

// A message box that stays inside the screen's free area (insBild).
class Meldungsbox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e); // sized to its texts
        WidgetDialogs::insBild(*this);
    }
};
} // namespace

namespace {
// A text of a message box and the scroll area that shows it whole: the size
// the text needs (as the box laid it out, or as wide as its widest word where
// that word has no place to break) and the view, no larger than hoechstens.
struct Rolle {
    QLabel* text;
    QSize inhalt;
    QSize sicht;
};

Rolle rolle(const QMessageBox& box, QLabel& text, const QSize& hoechstens)
{
    const QSize ort = text.size();
    QSize inhalt = ort;
    if (const int wort = text.minimumSizeHint().width(); wort > ort.width()) {
        inhalt.setWidth(wort);
        if (const int h = text.heightForWidth(wort); h > 0)
            inhalt.setHeight(h);
    }
    const int balken = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box);
    QSize sicht(ort.width(), inhalt.height());
    if (inhalt.height() > hoechstens.height())
        sicht.rwidth() += balken; // beside the text, not over it
    if (inhalt.width() > std::min(sicht.width(), hoechstens.width()))
        sicht.rheight() += balken;
    return {&text, inhalt, sicht.boundedTo(hoechstens).expandedTo(QSize(balken * 3, balken * 3))};
}

// A text holding a word wider than its place (a long path with nowhere to
// break), which the box would cut off.
bool abgeschnitten(const QLabel& text)
{
    return text.minimumSizeHint().width() > text.width();
}
} // namespace

void WidgetDialogs::insBild(QMessageBox& box)
{
    const QRect bereich = Bildschirm::verfuegbar();
    const QMargins rahmen = Bildschirm::rahmen(&box);
    const QSize platz = bereich.size().shrunkBy(rahmen);
    auto* raster = qobject_cast<QGridLayout*>(box.layout());
    QList<QLabel*> texte;
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"})
        if (auto* l = box.findChild<QLabel*>(QLatin1String(name)); l && raster && raster->indexOf(l) >= 0)
            texte << l;
    QLabel* lang = nullptr;
    for (QLabel* l : texte)
        if (!lang || l->height() > lang->height())
            lang = l;
    // A text cut off across scrolls across, as tall as its lines need. The
    // longer of the two (a list of many pupils or files) scrolls, laid out as
    // the box laid it out, where the box is too large for the area, and takes
    // the room the other leaves.
    QList<Rolle> rollen;
    int hoeher = 0;
    for (QLabel* l : texte) {
        if (l != lang && abgeschnitten(*l)) {
            rollen << rolle(box, *l, QSize(platz.width() - box.width() + l->width(), platz.height()));
            hoeher += rollen.last().sicht.height() - l->height();
        }
    }
    if (lang && (abgeschnitten(*lang) || box.width() > platz.width() || box.height() + hoeher > platz.height()))
        rollen << rolle(box, *lang, platz - box.size() - QSize(0, hoeher) + lang->size());
    // The texts share the box's column: it is as much narrower as the views
    // are, and as much taller as they are together.
    QSize neu = box.size();
    for (qsizetype i = 0; i < rollen.size(); ++i) {
        const Rolle& r = rollen[i];
        const QSize mehr = r.sicht - r.text->size();
        neu.rheight() += mehr.height();
        if (i == 0 || mehr.width() > neu.width() - box.width())
            neu.setWidth(box.width() + mehr.width());
        int zeile = 0, spalte = 0, zeilen = 0, spalten = 0;
        raster->getItemPosition(raster->indexOf(r.text), &zeile, &spalte, &zeilen, &spalten);
        raster->removeWidget(r.text);
        auto* flaeche = new QScrollArea(&box);
        flaeche->setObjectName(QStringLiteral("Meldungsrolle"));
        flaeche->setFrameShape(QFrame::NoFrame);
        flaeche->setWidgetResizable(true);
        r.text->setMinimumSize(r.inhalt);
        flaeche->setWidget(r.text);
        flaeche->setFixedSize(r.sicht);
        raster->addWidget(flaeche, zeile, spalte, zeilen, spalten);
        flaeche->show();
    }
    if (!rollen.isEmpty())
        box.setFixedSize(neu);
    // Moved the least into the free area (its centre over the window that asks).
    box.move(Bildschirm::imBereich(QRect(box.pos(), box.size().grownBy(rahmen)), bereich));
}

QString WidgetDialogs::angezeigterTitel(const QString& titel)
{
    // As the window system shows it: the program's name follows the title.
    const QString programm = QGuiApplication::applicationDisplayName();
    if (titel.isEmpty())
        return programm;
    if (programm.isEmpty() || titel == programm)
        return titel;
    return titel + QStringLiteral(" \u2014 ") + programm;
}

void WidgetDialogs::titelSetzen(QMessageBox& box, const QString& titel)
{
    box.setWindowTitle(titel);
    // The box is as wide as its text; a short question would cut its title.
    // Room for the title bar's buttons and icon beside the title.
    constexpr int kTitelleiste = 160;
    QFont f = box.font();
    f.setBold(true);
    const int breite = QFontMetrics(f).horizontalAdvance(angezeigterTitel(titel)) + kTitelleiste;
    if (auto* raster = qobject_cast<QGridLayout*>(box.layout()))
        raster->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), raster->rowCount(), 0,
                        1, raster->columnCount());
}

// ---- WidgetDialogs

void WidgetDialogs::message(const QString& text, const QString& explanation)
{
    QWidget* fenster = vorholen();
    Meldungsbox box(fenster);
    box.setIcon(QMessageBox::NoIcon);
    box.setText(text);
    box.setInformativeText(explanation);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    titelSetzen(box, Dialogs::titel({}, Dialogs::fragendesFensterTitel()));
    box.exec();
}

QString WidgetDialogs::question(const Question& q)
{
    QWidget* fenster = vorholen();
    Meldungsbox box(fenster);
    box.setText(q.message);
    box.setInformativeText(q.explanation);
    QPushButton* action = box.addButton(q.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (!q.cancelCaption.isEmpty())
        cancel = box.addButton(q.cancelCaption, QMessageBox::RejectRole);
    QPushButton* alternate = nullptr;
    if (!q.alternateCaption.isEmpty())
        alternate = box.addButton(q.alternateCaption, QMessageBox::DestructiveRole);
    const QString enter = Dialogs::enterAntwort(q);
    QPushButton* vorgabe = action;
    if (cancel && enter == q.cancelCaption)
        vorgabe = cancel;
    else if (alternate && enter == q.alternateCaption)
        vorgabe = alternate;
    box.setDefaultButton(vorgabe);
    box.setEscapeButton(cancel ? cancel : action);
    titelSetzen(box, Dialogs::titel(q.title, Dialogs::fragendesFensterTitel()));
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

namespace {
// The icons and kinds the file dialogs show, told by a file's name alone.
// Qt's own provider reads a file's first bytes to tell its kind, and so
// opens and closes the class database file when its folder is listed:
// closing any descriptor of a file drops every lock SQLite holds on it, and
// another program could write into the class meanwhile.
class Dateisymbole : public QAbstractFileIconProvider {
public:
    Dateisymbole()
        : m_ordner(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
          m_datei(QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
          m_laufwerk(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon))
    {
    }
    QIcon icon(IconType typ) const override
    {
        switch (typ) {
        case Computer:
        case Drive:
        case Network:
            return m_laufwerk;
        case Desktop:
        case Trashcan:
        case Folder:
            return m_ordner;
        case File:
            break;
        }
        return m_datei;
    }
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return m_laufwerk;
        return info.isDir() ? m_ordner : m_datei;
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot() || info.isDir() || !info.isFile())
            return QAbstractFileIconProvider::type(info);
        const QMimeType art = m_arten.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return art.comment().isEmpty() ? art.name() : art.comment();
    }

private:
    QIcon m_ordner, m_datei, m_laufwerk;
    QMimeDatabase m_arten;
};
} // namespace

QAbstractFileIconProvider* WidgetDialogs::dateisymbole()
{
    // One for the whole run.
    static Dateisymbole* const symbole = new Dateisymbole;
    return symbole;
}

void WidgetDialogs::einrichten(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Set before the dialog first shows what it lists.
    dialog.setIconProvider(dateisymbole());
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
// A name the program would refuse to write is refused in the chooser, before
// it asks whether to replace the file: the class file, its companions, its
// backups, a link.
class Speicherdialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override
    {
        const QStringList gewaehlt = selectedFiles();
        if (!gewaehlt.isEmpty() && !QFileInfo(gewaehlt.constFirst()).isDir())
            if (const Ergebnis r = Dateianlage::ausgabeziel(gewaehlt.constFirst()); r.fehlgeschlagen()) {
                Dialogs::message(r.grund());
                return;
            }
        QFileDialog::accept();
    }
};

// The file a printout goes to, as Qt's print dialog takes the typed name: a
// relative one lies in the home folder.
QString druckziel(const QString& eingabe)
{
    const QString pfad = QDir::fromNativeSeparators(eingabe);
    return QDir::isRelativePath(pfad) ? QDir::homePath() + QLatin1Char('/') + pfad : pfad;
}

// Whether the printout may go into the file typed into the print dialog,
// asked before Qt's dialog looks at the name: Qt opens the file there (a
// descriptor of the class file closed again drops SQLite's locks), makes a
// name that is not there yet and a dangling link's target, and asks about a
// file that is there in words of its own. Only looks; a file that is there is
// replaced only when the teacher says so.
bool druckzielAnnehmen(const QString& eingabe)
{
    if (eingabe.trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Bitte den Namen der Datei eingeben, in die gedruckt werden soll."));
        return false;
    }
    const QString pfad = druckziel(eingabe);
    if (const Ergebnis r = Dateianlage::ausgabeziel(pfad); r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return false;
    }
    const QFileInfo info(pfad);
    const QString name = QStringLiteral("Die Datei \"") + info.fileName() + QStringLiteral("\" ");
    const QString ordner = info.absolutePath();
    if (!QFileInfo(ordner).isDir()) {
        Dialogs::message(name + QStringLiteral("kann nicht geschrieben werden: Der Ordner \"") +
                         QDir::toNativeSeparators(ordner) + QStringLiteral("\" ist nicht vorhanden."));
        return false;
    }
    const QByteArray nativ = QFile::encodeName(info.absoluteFilePath());
    struct stat st;
    if (::lstat(nativ.constData(), &st) != 0)
        return true;
    if (S_ISDIR(st.st_mode)) {
        Dialogs::message(name + QStringLiteral("kann nicht geschrieben werden: An ihrer Stelle steht ein Ordner. "
                                               "Bitte einen anderen Namen wählen."));
        return false;
    }
    if (::access(nativ.constData(), W_OK) != 0 && errno == EACCES) {
        Dialogs::message(name + QStringLiteral("kann nicht geschrieben werden: Sie ist schreibgeschützt. Bitte "
                                               "einen anderen Namen wählen."));
        return false;
    }
    Question q;
    q.message = name + QStringLiteral("gibt es schon.");
    q.explanation = QStringLiteral("Soll sie ersetzt werden?");
    q.actionCaption = QStringLiteral("Ersetzen");
    q.cancelCaption = QStringLiteral("Abbruch");
    // Enter keeps the file that is there.
    q.defaultCaption = q.cancelCaption;
    return Dialogs::ask(q);
}

// The check above, for a name given otherwise than by the dialog's button
// (the refusal only: the button asked about a file that is there).
class Druckdialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;
    void accept() override
    {
        auto* feld = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (feld && feld->isEnabled() && !feld->text().isEmpty())
            if (const Ergebnis r = Dateianlage::ausgabeziel(druckziel(feld->text())); r.fehlgeschlagen()) {
                Dialogs::message(r.grund());
                return;
            }
        QPrintDialog::accept();
    }
};

QString waehle(QFileDialog& dialog)
{
    WidgetDialogs::einrichten(dialog);
    // The name the dialog accepted (and the save chooser checked): its list
    // may select another file afterwards, while the folder is still read.
    QString angenommen;
    QObject::connect(&dialog, &QFileDialog::fileSelected, &dialog,
                     [&angenommen](const QString& datei) { angenommen = datei; });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return angenommen;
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
    Speicherdialog dialog(Dialogs::parentWindow(), title, start, filter);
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
    Druckdialog dlg(&printer, Dialogs::parentWindow());
    // Its completion of the output file's name lists folders as the file
    // dialogs do (set at once: it begins listing the home folder as it is
    // made), and its "..." opens the program's own chooser, not Qt's.
    for (QFileSystemModel* modell : dlg.findChildren<QFileSystemModel*>())
        modell->setIconProvider(dateisymbole());
    auto* feld = dlg.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* waehlen = dlg.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    auto* drucker = dlg.findChild<QComboBox*>(QStringLiteral("printers"));
    if (feld && waehlen) {
        QObject::disconnect(waehlen, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(waehlen, &QAbstractButton::clicked, &dlg, [&dlg, feld, drucker] {
            Speicherdialog wahl(&dlg, QStringLiteral("In eine Datei drucken"), feld->text());
            wahl.setAcceptMode(QFileDialog::AcceptSave);
            wahl.setFileMode(QFileDialog::AnyFile);
            // The print dialog asks about a file that is there.
            wahl.setOption(QFileDialog::DontConfirmOverwrite);
            const QString datei = waehle(wahl);
            if (datei.isEmpty())
                return;
            feld->setText(QDir::toNativeSeparators(datei));
            // Printing to a file is the list's last entry.
            if (drucker)
                drucker->setCurrentIndex(drucker->count() - 1);
        });
    }
    // "Drucken" (clicked, or Enter anywhere in the dialog) has the program
    // look at the typed name first; Qt's own look at the file is passed over
    // (it looks only at an enabled field), its other checks stay.
    const auto knoepfe = dlg.findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (feld && knoepfe.size() == 1) {
        QObject::disconnect(knoepfe.constFirst(), &QDialogButtonBox::accepted, &dlg, nullptr);
        QObject::connect(knoepfe.constFirst(), &QDialogButtonBox::accepted, &dlg, [&dlg, feld] {
            const bool inDatei = feld->isEnabled();
            if (inDatei && !druckzielAnnehmen(feld->text()))
                return;
            const QPointer<QWidget> fokus = dlg.focusWidget();
            if (inDatei)
                feld->setEnabled(false);
            if (!QMetaObject::invokeMethod(&dlg, "_q_checkFields", Qt::DirectConnection))
                dlg.accept();
            if (inDatei)
                feld->setEnabled(true);
            if (fokus && dlg.isVisible())
                fokus->setFocus();
        });
    }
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

namespace {
// Enter on a case takes nothing: it cancels. A button with the focus answers
// Enter as Space.
class Entscheidungsdialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (auto* knopf = qobject_cast<QPushButton*>(focusWidget()); knopf && knopf->isEnabled())
                knopf->click();
            else
                reject();
            return;
        }
        QDialog::keyPressEvent(e);
    }
};
} // namespace

std::optional<QList<int>> WidgetDialogs::entscheiden(const Entscheidung& e)
{
    QWidget* fenster = vorholen();
    Entscheidungsdialog dlg(fenster);
    dlg.setObjectName(QStringLiteral("Entscheidung"));
    dlg.setWindowTitle(Dialogs::titel(e.title, Dialogs::fragendesFensterTitel()));
    const int breite = std::min(640, Bildschirm::verfuegbar().width() - 120);
    const auto text = [breite](const QString& t) {
        auto* l = new QLabel(t);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setMinimumWidth(breite);
        return l;
    };
    auto* aussen = new QVBoxLayout(&dlg);
    aussen->addWidget(text(e.message));
    auto* liste = new QWidget;
    auto* raster = new QGridLayout(liste);
    QList<QButtonGroup*> gruppen;
    auto* knoepfe = new QDialogButtonBox;
    QPushButton* ja = knoepfe->addButton(e.actionCaption, QDialogButtonBox::AcceptRole);
    QPushButton* nein = knoepfe->addButton(e.cancelCaption, QDialogButtonBox::RejectRole);
    // Enter answers no case (Entscheidungsdialog), and the action waits until
    // every case has its answer.
    ja->setEnabled(false);
    for (QPushButton* knopf : {ja, nein})
        knopf->setAutoDefault(false);
    nein->setDefault(true);
    const auto pruefen = [&gruppen, ja] {
        ja->setEnabled(
            std::all_of(gruppen.cbegin(), gruppen.cend(), [](const QButtonGroup* g) { return g->checkedId() >= 0; }));
    };
    for (qsizetype i = 0; i < e.faelle.size(); ++i) {
        const int zeile = int(i) * 2;
        raster->addWidget(text(e.faelle[i]), zeile, 0, 1, 3);
        auto* gruppe = new QButtonGroup(&dlg);
        for (int k = 0; k < 2; ++k) {
            auto* knopf = new QRadioButton(k == 0 ? e.erste : e.zweite);
            gruppe->addButton(knopf, k);
            raster->addWidget(knopf, zeile + 1, k);
        }
        QObject::connect(gruppe, &QButtonGroup::idClicked, &dlg, pruefen);
        gruppen << gruppe;
    }
    raster->setColumnStretch(2, 1);
    raster->setRowStretch(int(e.faelle.size()) * 2, 1);
    auto* rolle = new QScrollArea;
    rolle->setObjectName(QStringLiteral("Entscheidungsrolle"));
    rolle->setFrameShape(QFrame::NoFrame);
    rolle->setWidgetResizable(true);
    rolle->setWidget(liste);
    rolle->setMinimumWidth(liste->sizeHint().width() +
                           dlg.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &dlg));
    aussen->addWidget(rolle, 1);
    if (!e.explanation.isEmpty())
        aussen->addWidget(text(e.explanation));
    aussen->addWidget(knoepfe);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // As tall as the list needs, inside the screen's free area: the list scrolls.
    dlg.resize(dlg.sizeHint().width(),
               dlg.sizeHint().height() - rolle->sizeHint().height() + liste->sizeHint().height());
    Bildschirm::ueberFenster(&dlg, fenster);
    if (!gruppen.isEmpty())
        gruppen.first()->button(0)->setFocus();
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    QList<int> wahl;
    for (const QButtonGroup* g : gruppen)
        wahl << g->checkedId();
    return wahl;
}

void WidgetDialogs::beep()
{
    QApplication::beep();
}
