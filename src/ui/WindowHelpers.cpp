/*
 * Checks that required inputs are filled, lists the open windows and saves a picture of one as
 * JPEG. The input check walks its controls and gathers the empty ones into a single message.
 * Screenshot takes its window from a list built afresh at each call, so an index holds only while
 * the same windows stay open and active. Its path then runs from the grabbed image through the
 * file chooser to an encoded buffer and the disk.
 */
#include "ui/WindowHelpers.h"

#include "controls/Bildschirm.h"
#include "shared/DialogHelpers.h"
#include "shared/Dialogs.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "ui/Speicherziel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace DateiverwaltungUa {
namespace {
// Whether a control that must be filled is empty; other kinds never are.
bool fehlt(QWidget* w)
{
    if (!w)
        return false;
    // Text is not trimmed, so a single space counts as filled.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().isEmpty();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->toPlainText().isEmpty();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText().isEmpty();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText().isEmpty();
    // Rows are counted below the view's root index, not the model's top; a view without a model is
    // empty.
    if (auto* v = qobject_cast<QAbstractItemView*>(w))
        return !v->model() || v->model()->rowCount(v->rootIndex()) == 0;
    return false;
}
} // namespace

bool CheckEingabe(const QList<QWidget*>& controls, const QStringList& names)
{
    QString erklaerung = QStringLiteral("Eine Eingabe ist erforderlich bei: ");
    bool fehlend = false;
    // Backwards, as the check has always listed them.
    for (qsizetype i = controls.size() - 1; i >= 0; --i) {
        if (fehlt(controls[i])) {
            // value() yields an empty name when names is shorter than controls, where operator[]
            // would be out of range.
            erklaerung += QStringLiteral("\n     - ") + names.value(i);
            fehlend = true;
        }
        // Pending repaints and timers run between controls, while keys and clicks wait, so nobody
        // can type into a control during the check.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (!fehlend)
        return true;
    Dialogs::message(QStringLiteral("Es fehlen notwendige Eingaben"), erklaerung);
    return false;
}

void WindowToCenter(QWidget* window)
{
    if (!window)
        return;
    Bildschirm::zentrieren(window);
}
QList<QWidget*> offeneFenster()
{
    QList<QWidget*> fenster;
    QWidget* aktiv = QApplication::activeWindow();
    // Goes in first to hold index 0; the loop skips it so that it isn't listed twice.
    if (aktiv && aktiv->isVisible())
        fenster << aktiv;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible() && w != aktiv && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::Popup && w->windowType() != Qt::Desktop)
            fenster << w;
    return fenster;
}

namespace Fensterbild {
// For example, " Noten 1/2 " becomes "Noten 1-2.jpg"; a title of blanks alone trims to nothing and
// becomes "Fenster.jpg".
QString name(const QString& titel)
{
    // A slash in the title would lead into another folder.
    QString n = titel.trimmed();
    n.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    return (n.isEmpty() ? QStringLiteral("Fenster") : n) + QStringLiteral(".jpg");
}

QString ordner()
{
    const QString klasse = globalsModule::OrdnKlasse;
    return !klasse.isEmpty() && QFileInfo(klasse).isDir() ? klasse : QDir::homePath();
}
} // namespace Fensterbild

void Screenshot(int index)
{
    const QList<QWidget*> fenster = offeneFenster();
    if (index < 0 || index >= fenster.size())
        return;
    QWidget* w = fenster[index];
    // Grabbed before the chooser opens, so the picture shows the window as it was at the call.
    // RGB32 has no transparency, which JPEG can't store.
    const QImage bild = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString ziel = Speicherziel::fertig(
        Dialogs::service().saveFile(QStringLiteral("Fenster speichern"), QStringLiteral("JPEG (*.jpg *.jpeg)"),
                                    Fensterbild::ordner(), Fensterbild::name(w->windowTitle())),
        {QStringLiteral("jpg"), QStringLiteral("jpeg")});
    if (ziel.isEmpty())
        return;
    // A window may show pupils' data: written as every file is (never
    // through a link, no more readable than the class file).
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first: if it fails, the target file isn't touched and the message
    // names its path.
    const Ergebnis r = bild.save(&puffer, "JPEG") ? TextCodec::writeBytes(ziel, jpeg)
                                                  : Ergebnis::fehler(QDir::toNativeSeparators(ziel));
    if (r.fehlgeschlagen())
        Dialogs::message(QStringLiteral("Das Bild konnte nicht gespeichert werden."), r.grund());
}

} // namespace DateiverwaltungUa
