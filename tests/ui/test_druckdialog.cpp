// The real print dialog, driven while it is open: it offers the file the last
// printout of the run went to, and lists folders as the file dialogs do.
#include "support/Dateizugriffe.h"
#include "support/Fixtures.h"

#include "ui/WidgetDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {
class DruckDialogTest : public KalvTest {
protected:
    // Runs the print dialog on a new printer: notes the file it offers, then
    // prints to `datei` (empty: cancels). The printer's output file afterwards.
    QString drucke(const QString& datei, QString& angeboten)
    {
        QPrinter printer(QPrinter::HighResolution);
        bool gefunden = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            auto* feld = d ? d->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
            auto* drucker = d ? d->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
            if (!feld || !drucker) {
                if (d)
                    d->reject();
                return;
            }
            gefunden = true;
            angeboten = feld->text();
            if (datei.isEmpty()) {
                d->reject();
                return;
            }
            drucker->setCurrentIndex(drucker->count() - 1); // printing to a file comes last
            feld->setText(datei);
            d->accept();
        });
        const bool gedruckt = WidgetDialogs().printDialog(printer);
        EXPECT_TRUE(gefunden) << "the dialog's file field";
        EXPECT_EQ(gedruckt, !datei.isEmpty());
        return gedruckt ? printer.outputFileName() : QString();
    }
};
} // namespace

TEST_F(DruckDialogTest, OffersTheFileOfTheLastPrintoutAgain)
{
    const QString zeugnisse = tempPath(QStringLiteral("Zeugnisse 7a.pdf"));
    const QString noten = tempPath(QStringLiteral("Noten.pdf"));
    QString angeboten;
    EXPECT_EQ(drucke(zeugnisse, angeboten), zeugnisse);
    EXPECT_NE(angeboten, zeugnisse);

    // Each new printout starts with it, also after a cancelled dialog.
    EXPECT_TRUE(drucke(QString(), angeboten).isEmpty());
    EXPECT_EQ(angeboten, zeugnisse);
    EXPECT_EQ(drucke(noten, angeboten), noten);
    EXPECT_EQ(angeboten, zeugnisse);
    drucke(QString(), angeboten);
    EXPECT_EQ(angeboten, noten);
}

// The print dialog's completion of the file name and its "..." chooser open
// no file to tell its kind (the class file among them: closing any
// descriptor of it drops SQLite's locks); "..." is the program's chooser,
// and the file chosen there is printed to.
TEST_F(DruckDialogTest, ItsChooserAndCompletionOpenNoFile)
{
    const QString heim = tempPath(QStringLiteral("Heim"));
    ASSERT_TRUE(QDir().mkpath(heim));
    QFile klasse(heim + QStringLiteral("/7a.rbd"));
    ASSERT_TRUE(klasse.open(QIODevice::WriteOnly));
    klasse.write(QByteArray(4096, '\x5a'));
    klasse.close();
    // The completion lists the home folder from the start.
    const QByteArray altesHeim = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(heim));
    const auto zurueck = qScopeGuard([&] { qputenv("HOME", altesHeim); });
    Dateizugriffe zugriffe(klasse.fileName());
    ASSERT_TRUE(zugriffe.bereit());

    const QString gewaehlt = heim + QStringLiteral("/Bericht.pdf");
    bool eigeneWahl = false;
    QString imFeld;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        auto* feld = d ? d->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        auto* knopf = d ? d->findChild<QAbstractButton*>(QStringLiteral("fileBrowser")) : nullptr;
        if (!feld || !knopf) {
            ADD_FAILURE() << "the dialog's file field and its button";
            if (d)
                d->reject();
            return;
        }
        feld->setText(heim + QLatin1Char('/'));
        QTest::keyClicks(feld, QStringLiteral("7"));
        QTest::qWait(300);
        if (QCompleter* c = feld->completer())
            c->popup()->hide();
        QTimer::singleShot(0, [&] {
            auto* wahl = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!wahl)
                return;
            eigeneWahl = wahl->iconProvider() == WidgetDialogs::dateisymbole();
            QTest::qWait(300); // its list loaded
            if (auto* name = wahl->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(gewaehlt);
            static_cast<QDialog*>(wahl)->accept();
        });
        knopf->click();
        imFeld = feld->text();
        d->reject();
    });
    QPrinter printer(QPrinter::HighResolution);
    WidgetDialogs().printDialog(printer);
    QTest::qWait(100);
    EXPECT_TRUE(eigeneWahl);
    EXPECT_EQ(imFeld, gewaehlt);
    EXPECT_EQ(zugriffe.geoeffnet(), 0);
}
