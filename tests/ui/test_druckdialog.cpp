// The real print dialog, driven while it is open: it offers the file the last
// printout of the run went to, and lists folders as the file dialogs do.
#include "support/ClassFixture.h"
#include "support/Dateizugriffe.h"
#include "support/Fixtures.h"

#include "shared/globalsModule.h"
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

#include <unistd.h>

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

// The file chosen with "..." is printed to: the chooser switches the printer
// list to printing into a file, its last entry, whichever printer was chosen.
TEST_F(DruckDialogTest, TheFileChosenWithItsChooserIsPrintedTo)
{
    const QString gewaehlt = tempPath(QStringLiteral("Bericht.pdf"));
    int eintraege = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        auto* knopf = d ? d->findChild<QAbstractButton*>(QStringLiteral("fileBrowser")) : nullptr;
        auto* drucker = d ? d->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
        if (!knopf || !drucker) {
            ADD_FAILURE() << "the dialog's printer list and its button";
            if (d)
                d->reject();
            return;
        }
        eintraege = drucker->count();
        drucker->setCurrentIndex(0);
        QTimer::singleShot(0, [&] {
            auto* wahl = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!wahl)
                return;
            if (auto* name = wahl->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(gewaehlt);
            static_cast<QDialog*>(wahl)->accept();
        });
        knopf->click();
        d->accept();
    });
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(WidgetDialogs().printDialog(printer)) << eintraege << " entries";
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), gewaehlt);
}

// The name typed as the printout's file is looked at by the program before
// Qt's dialog takes it (Qt opens the file to see whether it may write
// there): the open class file under any name and a dangling link are
// refused and named, the dialog stays open for another name, and neither is
// opened, followed or made.
TEST_F(DruckDialogTest, TheClassFileAndALinkAreRefusedBeforeTheDialogOpensThem)
{
    const QString ordner = tempPath(QStringLiteral("Klasse 7a"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString db = makeClassDb(ordner);
    ASSERT_TRUE(openClassDb(db));
    const QString zweiterName = tempPath(QStringLiteral("Zeugnisse.pdf"));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(zweiterName).constData()), 0);
    const QString verwaist = tempPath(QStringLiteral("Liste.pdf"));
    const QString linkZiel = tempPath(QStringLiteral("nirgends/geheim.pdf"));
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("nirgends"))));
    ASSERT_EQ(::symlink(QFile::encodeName(linkZiel).constData(), QFile::encodeName(verwaist).constData()), 0);
    Dateizugriffe zugriffe(db);
    ASSERT_TRUE(zugriffe.bereit());

    const struct {
        QString name;
        QString grund;
    } faelle[] = {
        {db, QStringLiteral("Die Datei \"7a.rbd\" wird nicht geschrieben: Sie ist die geöffnete Klassen-Datenbank")},
        {zweiterName,
         QStringLiteral("Die Datei \"Zeugnisse.pdf\" wird nicht geschrieben: Sie ist die geöffnete Klassen-Datenbank")},
        {verwaist, QStringLiteral("Die Datei \"Liste.pdf\" konnte nicht geschrieben werden: An ihrer Stelle steht eine "
                                  "Verknüpfung.")},
    };
    const QString frei = tempPath(QStringLiteral("Noten.pdf"));
    QList<bool> offenGeblieben;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        auto* feld = d ? d->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        auto* drucker = d ? d->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
        if (!feld || !drucker) {
            ADD_FAILURE() << "the dialog's file field";
            if (d)
                d->reject();
            return;
        }
        drucker->setCurrentIndex(drucker->count() - 1);
        for (const auto& f : faelle) {
            feld->setText(f.name);
            d->accept();
            offenGeblieben << d->isVisible();
            if (!d->isVisible())
                return;
        }
        feld->setText(frei);
        d->accept();
        if (d->isVisible()) {
            ADD_FAILURE() << "a free name is taken";
            d->reject();
        }
    });
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_TRUE(WidgetDialogs().printDialog(printer));
    EXPECT_EQ(printer.outputFileName(), frei);
    EXPECT_EQ(offenGeblieben, QList<bool>(std::size(faelle), true));
    QStringList meldungen = dialogs.texts();
    ASSERT_EQ(meldungen.size(), qsizetype(std::size(faelle))) << qPrintable(meldungen.join('\n'));
    for (qsizetype i = 0; i < meldungen.size(); ++i)
        EXPECT_TRUE(meldungen[i].startsWith(faelle[i].grund)) << qPrintable(meldungen[i]);
    EXPECT_EQ(zugriffe.geoeffnet(), 0);
    EXPECT_FALSE(QFileInfo::exists(linkZiel)) << "the link's target never made";
    EXPECT_TRUE(QFileInfo(verwaist).isSymLink()) << "the link stays";
    EXPECT_TRUE(globalsModule::SekIDB.query(QStringLiteral("SELECT * FROM Schueler")).has_value());
}
