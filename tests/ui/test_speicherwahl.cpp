// The real save chooser, clicked as the teacher clicks it: a name the program
// never writes is refused by the program before Qt asks whether to replace
// the file there (Qt's question would be about the class file).
#include "support/ClassFixture.h"
#include "support/Dateizugriffe.h"
#include "support/Fixtures.h"
#include "support/QtBoxen.h"

#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {
using SpeicherwahlTest = KalvTest;

// Finds the accept button by its role, so the test does not depend on the caption or its language.
// The name buttonBox belongs to Qt's own file dialog; without it, or without an accept button, the
// result is null and the caller gives up.
QPushButton* annehmenKnopf(QFileDialog& d)
{
    if (auto* knoepfe = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (QAbstractButton* k : knoepfe->buttons())
            if (knoepfe->buttonRole(k) == QDialogButtonBox::AcceptRole)
                return qobject_cast<QPushButton*>(k);
    return nullptr;
}
} // namespace

// Offers three forbidden names by click, the first of them again by Enter, then a free one.
// saveFile blocks in the dialog's event loop, so these steps run from a timer and leave their
// results in locals that are checked once it returns.
TEST_F(SpeicherwahlTest, TheClassFileIsRefusedBeforeQtAsksToReplaceIt)
{
    const QString ordner = tempPath(QStringLiteral("Klasse 7a"));
    ASSERT_TRUE(QDir().mkpath(ordner + QStringLiteral("/Sicherungskopien")));
    const QString db = makeClassDb(ordner);
    ASSERT_TRUE(openClassDb(db));
    const QString kopie = ordner + QStringLiteral("/Sicherungskopien/7a(01.02. 10.00).rbd");
    ASSERT_TRUE(QFile::copy(db, kopie));
    const QString zweiterName = ordner + QStringLiteral("/Zeugnisse.rtf");
    // A hard link is a second name for the same file, which comparing paths would not recognise as
    // the class database.
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(zweiterName).constData()), 0);
    // Created after the database was made, opened and copied, so that the set-up's own accesses
    // stay out of the count checked at the end.
    Dateizugriffe zugriffe(db);
    ASSERT_TRUE(zugriffe.bereit());

    // grund is the start of the expected message. The order matters: message i is compared with
    // entry i.
    const struct {
        QString name;
        QString grund;
    } faelle[] = {
        {db, QStringLiteral("Die Datei \"7a.rbd\" wird nicht geschrieben: Sie ist die geöffnete Klassen-Datenbank")},
        {zweiterName,
         QStringLiteral("Die Datei \"Zeugnisse.rtf\" wird nicht geschrieben: Sie ist die geöffnete Klassen-Datenbank")},
        {kopie, QStringLiteral("Die Datei \"7a(01.02. 10.00).rbd\" wird nicht geschrieben: Sie liegt im Ordner "
                               "\"Sicherungskopien\"")},
    };
    const QString frei = ordner + QStringLiteral("/Bericht.rtf");
    QtBoxen qt;
    QList<bool> offenGeblieben;
    bool gefunden = false;
    // Has to be queued before saveFile is called, because nothing after that call runs until the
    // dialog is closed.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* feld = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        QPushButton* speichern = d ? annehmenKnopf(*d) : nullptr;
        if (!feld || !speichern) {
            // Closing the dialog lets saveFile return; gefunden stays false and reports the
            // failure below.
            if (d)
                d->reject();
            return;
        }
        gefunden = true;
        // Typed into the name field, as the teacher does (a name typed there
        // replaces the one the list had selected), not key by key: the
        // completion's list would take the click.
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d))
            ADD_FAILURE() << "the chooser active";
        const auto tippe = [feld](const QString& name) {
            feld->setFocus();
            feld->setText(name);
        };
        for (const auto& f : faelle) {
            tippe(f.name);
            QTest::mouseClick(speichern, Qt::LeftButton);
            offenGeblieben << d->isVisible();
            // A dialog that closed here has taken a forbidden name. The remaining steps would have
            // no target, and the false just recorded fails the comparison below.
            if (!d->isVisible())
                return;
        }
        // Enter as well as the button.
        tippe(db);
        QTest::keyClick(feld, Qt::Key_Return);
        offenGeblieben << d->isVisible();
        if (!d->isVisible())
            return;
        tippe(frei);
        QTest::mouseClick(speichern, Qt::LeftButton);
        if (d->isVisible()) {
            ADD_FAILURE() << "a free name is taken";
            d->reject();
        }
    });
    const QString gewaehlt = WidgetDialogs().saveFile(QStringLiteral("Als RTF-Text speichern:"),
                                                      QStringLiteral("RTF-Text (*.rtf)"), ordner, QString());
    ASSERT_TRUE(gefunden) << "the chooser's name field and its button";
    EXPECT_EQ(gewaehlt, frei);
    // Three clicks and one Enter give four entries, each true.
    EXPECT_EQ(offenGeblieben, QList<bool>(std::size(faelle) + 1, true));
    EXPECT_EQ(qt.texte, QStringList()) << "Qt asked nothing";
    const QStringList meldungen = dialogs.texts();
    // Fatal, because the loop below indexes the list. Each refusal gives one message, 3 + 1 = 4,
    // and the free name gives none.
    ASSERT_EQ(meldungen.size(), qsizetype(std::size(faelle)) + 1) << qPrintable(meldungen.join('\n'));
    for (size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_TRUE(meldungen[qsizetype(i)].startsWith(faelle[i].grund)) << qPrintable(meldungen[qsizetype(i)]);
    EXPECT_TRUE(meldungen.last().startsWith(faelle[0].grund)) << qPrintable(meldungen.last());
    EXPECT_EQ(zugriffe.geoeffnet(), 0);
}
