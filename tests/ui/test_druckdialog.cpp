// The real print dialog, driven while it is open: it offers the file the last
// printout of the run went to, and lists folders as the file dialogs do.
#include "support/ClassFixture.h"
#include "support/Dateizugriffe.h"
#include "support/Fixtures.h"
#include "support/Ordnerwache.h"
#include "support/QtBoxen.h"

#include "shared/globalsModule.h"
#include "ui/WidgetDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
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

namespace {
QPushButton* druckenKnopf(QPrintDialog& d)
{
    const auto knoepfe = d.findChildren<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    return knoepfe.size() == 1 ? knoepfe.constFirst()->button(QDialogButtonBox::Ok) : nullptr;
}
} // namespace

// The name typed as the printout's file is looked at by the program before
// Qt's dialog looks at it: Qt opens the file there (a descriptor of the class
// file closed again drops SQLite's locks), makes a name that is not there
// yet and a dangling link's target, and asks in words of its own. The class
// file under any name, its journal's name, a name among its backups, a link
// and a folder are refused and named, a file that is there is replaced only
// when the teacher says so; "Drucken" clicked or Enter pressed, nothing in
// the folders is made or opened, and Qt asks nothing.
TEST_F(DruckDialogTest, TheTypedNameIsCheckedBeforeQtOpensOrMakesAnything)
{
    const QString ordner = tempPath(QStringLiteral("Klasse 7a"));
    ASSERT_TRUE(QDir().mkpath(ordner + QStringLiteral("/Sicherungskopien")));
    const QString db = makeClassDb(ordner);
    ASSERT_TRUE(openClassDb(db));
    const QString zweiterName = tempPath(QStringLiteral("Zeugnisse.pdf"));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(zweiterName).constData()), 0);
    const QString verwaist = tempPath(QStringLiteral("Liste.pdf"));
    const QString nirgends = tempPath(QStringLiteral("nirgends"));
    ASSERT_TRUE(QDir().mkpath(nirgends));
    const QString linkZiel = nirgends + QStringLiteral("/geheim.pdf");
    ASSERT_EQ(::symlink(QFile::encodeName(linkZiel).constData(), QFile::encodeName(verwaist).constData()), 0);
    const QString alt = tempPath(QStringLiteral("Alt.pdf"));
    {
        QFile f(alt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    // A relative name lies in the home folder, for the check as for the printout.
    const QByteArray altesHeim = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(ordner));
    const auto zurueck = qScopeGuard([&] { qputenv("HOME", altesHeim); });
    Dateizugriffe zugriffe(db);
    Ordnerwache klasse(ordner), sicherungen(ordner + QStringLiteral("/Sicherungskopien")), ziel(nirgends),
        oben(tmp.path());
    ASSERT_TRUE(zugriffe.bereit() && klasse.bereit() && sicherungen.bereit() && ziel.bereit() && oben.bereit());

    const QString geoeffnet = QStringLiteral("wird nicht geschrieben: Sie ist die geöffnete Klassen-Datenbank");
    const struct {
        QString name;
        QString grund;
    } faelle[] = {
        {db, QStringLiteral("Die Datei \"7a.rbd\" ") + geoeffnet},
        {QStringLiteral("7a.rbd"), QStringLiteral("Die Datei \"7a.rbd\" ") + geoeffnet},
        {zweiterName, QStringLiteral("Die Datei \"Zeugnisse.pdf\" ") + geoeffnet},
        {db + QStringLiteral("-journal"),
         QStringLiteral("Die Datei \"7a.rbd-journal\" wird nicht geschrieben: Sie ist eine Datei, in der")},
        {ordner + QStringLiteral("/Sicherungskopien/neu.pdf"),
         QStringLiteral("Die Datei \"neu.pdf\" wird nicht geschrieben: Sie liegt im Ordner \"Sicherungskopien\"")},
        {verwaist, QStringLiteral("Die Datei \"Liste.pdf\" konnte nicht geschrieben werden: An ihrer Stelle steht eine "
                                  "Verknüpfung.")},
        {nirgends, QStringLiteral("Die Datei \"nirgends\" kann nicht geschrieben werden: An ihrer Stelle steht ein "
                                  "Ordner.")},
        {tempPath(QStringLiteral("fehlt/Noten.pdf")),
         QStringLiteral("Die Datei \"Noten.pdf\" kann nicht geschrieben werden: Der Ordner")},
        {QString(), QStringLiteral("Bitte den Namen der Datei eingeben")},
    };
    QtBoxen qt;
    QList<bool> offenGeblieben;
    bool gefunden = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        auto* feld = d ? d->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        auto* drucker = d ? d->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
        QPushButton* drucken = d ? druckenKnopf(*d) : nullptr;
        if (!feld || !drucker || !drucken) {
            if (d)
                d->reject();
            return;
        }
        gefunden = true;
        drucker->setCurrentIndex(drucker->count() - 1); // printing to a file comes last
        for (const auto& f : faelle) {
            feld->setText(f.name);
            QTest::mouseClick(drucken, Qt::LeftButton);
            offenGeblieben << d->isVisible();
            if (!d->isVisible())
                return;
        }
        // A file that is there: Enter keeps it, "Ersetzen" takes its name.
        feld->setText(alt);
        dialogs.enter();
        QTest::keyClick(feld, Qt::Key_Return);
        offenGeblieben << d->isVisible();
        dialogs.answer(QStringLiteral("Ersetzen"));
        QTest::keyClick(feld, Qt::Key_Return);
        if (d->isVisible()) {
            ADD_FAILURE() << "a file that is there is replaced when the teacher says so";
            d->reject();
        }
    });
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_TRUE(WidgetDialogs().printDialog(printer));
    ASSERT_TRUE(gefunden) << "the dialog's file field, printer list and button";
    EXPECT_EQ(printer.outputFileName(), alt);
    EXPECT_EQ(offenGeblieben, QList<bool>(std::size(faelle) + 1, true));
    const QStringList meldungen = dialogs.texts();
    EXPECT_EQ(meldungen.size(), qsizetype(std::size(faelle)) + 2) << qPrintable(meldungen.join('\n'));
    for (size_t i = 0; i < std::size(faelle) && qsizetype(i) < meldungen.size(); ++i)
        EXPECT_TRUE(meldungen[qsizetype(i)].startsWith(faelle[i].grund)) << qPrintable(meldungen[qsizetype(i)]);
    EXPECT_EQ(meldungen.mid(qsizetype(std::size(faelle))),
              QStringList(2, QStringLiteral("Die Datei \"Alt.pdf\" gibt es schon.")));
    EXPECT_EQ(dialogs.log.last().defaultButton, QStringLiteral("Abbruch"));

    // A name that is not there yet is printed to as it is: nothing made for it meanwhile.
    const QString frei = tempPath(QStringLiteral("Noten.pdf"));
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        auto* feld = d ? d->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        if (!feld) {
            if (d)
                d->reject();
            return;
        }
        feld->clear();
        QTest::keyClicks(feld, frei);
        QTest::keyClick(feld, Qt::Key_Return);
        if (d->isVisible()) {
            ADD_FAILURE() << "a free name is taken";
            d->reject();
        }
    });
    EXPECT_TRUE(WidgetDialogs().printDialog(printer));
    EXPECT_EQ(printer.outputFileName(), frei);
    EXPECT_FALSE(QFileInfo::exists(frei));

    EXPECT_EQ(qt.texte, QStringList()) << "Qt asked nothing";
    EXPECT_EQ(zugriffe.geoeffnet(), 0);
    for (Ordnerwache* w : {&klasse, &sicherungen, &ziel, &oben})
        EXPECT_EQ(w->ereignisse(), QStringList());
    EXPECT_TRUE(QFileInfo(verwaist).isSymLink()) << "the link stays";
    EXPECT_FALSE(QFileInfo::exists(linkZiel)) << "the link's target never made";
    QFile altDatei(alt);
    ASSERT_TRUE(altDatei.open(QIODevice::ReadOnly));
    EXPECT_EQ(altDatei.readAll(), "alt");
    EXPECT_TRUE(globalsModule::SekIDB.query(QStringLiteral("SELECT * FROM Schueler")).has_value());
}
