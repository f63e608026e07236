// The real print dialog, driven while it is open: it offers the file the last
// printout of the run went to.
#include "support/Fixtures.h"

#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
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
