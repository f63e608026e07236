// The text editor window with scripted answers: layout, the document's life
// (changed flag, title, load, save, close, quit), printing with page numbers.
#include "printing/Druck.h"
#include "richtext/DocumentStyles.h"
#include "richtext/PagedTextView.h"
#include "richtext/Pagination.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/TextObjects.h"
#include "richtext/TextXml.h"
#include "shared/PageSetupText.h"
#include "shared/TextCodec.h"
#include "shell/Arbeitsfenster.h"
#include "shell/MenuBar1.h"
#include "support/ClassFixture.h"
#include "support/Dateizugriffe.h"
#include "support/Fixtures.h"
#include "support/Kleinstgroesse.h"
#include "support/PdfLesen.h"
#include "support/Riesenbild.h"
#include "support/Stoerungen.h"
#include "texteditor/TestWindow.h"
#include "texteditor/TextDateien.h"
#include "ui/MenuLeiste.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray lies(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreibe(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class TestWindowTest : public KalvTest {
protected:
    TestWindow* w = nullptr;
    void SetUp() override
    {
        KalvTest::SetUp();
        Druck::resetPrinting();
        w = TestWindow::get();
        w->show();
    }
    void TearDown() override
    {
        delete TestWindow::existing(); // a close would ask about a changed document
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
    // Typed text beyond ASCII, as a keyboard delivers it.
    void tippe(const QString& text)
    {
        w->TestDisplay()->setFocus();
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w->TestDisplay(), &press);
        }
    }
    int fragen(const QString& fragment) const
    {
        int n = 0;
        for (const AskedDialog& a : dialogs.log)
            n += a.text.contains(fragment) || a.explanation.contains(fragment) ? 1 : 0;
        return n;
    }
};

TEST_F(TestWindowTest, LayoutFollowsTheLocksDownToTheMinimum)
{
    EXPECT_TRUE(w->windowTitle().isEmpty()) << "the title bar shows the program's name alone";
    EXPECT_EQ(TestWindow::get(), w) << "one window";
    QWidget* area = w->TestDisplay()->parentWidget();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->size(), QSize(792, 662));
    EXPECT_EQ(w->TestDisplay()->geometry(), QRect(20, 12, 620, 567));
    EXPECT_EQ(w->FindButton1111()->geometry(), QRect(209, 633, 99, 20));
    EXPECT_EQ(w->Ausgang1()->geometry(), QRect(738, 595, 32, 30));
    EXPECT_TRUE(w->steuerz()->isChecked());
    EXPECT_EQ(w->PopCode()->count(), 3);
    EXPECT_EQ(w->PopCode()->currentText(), "UTF-8");
    EXPECT_EQ(w->StaticText13()->text(), "Als reinen Text sichern:");
    EXPECT_TRUE(w->TestDisplay()->showInvisibles());
    EXPECT_TRUE(w->TestDisplay()->acceptTabs());
    EXPECT_EQ(w->TestDisplay()->defaultTextFont().family(), "Arial");
    EXPECT_EQ(w->TestDisplay()->defaultTextFont().pointSize(), 12);
    // A new document is on DIN A4 with margins in centimetres: 2.5 left, 2 elsewhere.
    EXPECT_EQ(w->TestDisplay()->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_NEAR(w->pageWidth * 2.54, 21.0, 1e-9);
    EXPECT_NEAR(w->pageHeight * 2.54, 29.7, 1e-9);
    EXPECT_NEAR(w->leftMargin * 2.54, 2.5, 1e-9);
    EXPECT_NEAR(w->rightMargin * 2.54, 2.0, 1e-9);
    EXPECT_NEAR(w->topMargin * 2.54, 2.0, 1e-9);
    EXPECT_NEAR(w->bottomMargin * 2.54, 2.0, 1e-9);
    EXPECT_EQ(w->pageSize, 0) << "the page dialog's row A4";
    EXPECT_NEAR(w->TestDisplay()->document()->defaultTextOption().tabStopDistance(), 36, 1e-9);

    // It cannot be made smaller than its layout works in: dragged to 300 x 300
    // it stops where the tools would come to lie on each other (all stacked
    // at 300 x 300). The text area keeps its distances to all four edges.
    EXPECT_TRUE(haeltBeiJederGroesse(area));
    area->resize(300, 300);
    const QSize mindest = area->size();
    EXPECT_EQ(mindest, area->minimumSize());
    EXPECT_LE(mindest.width(), 792);
    EXPECT_LE(mindest.height(), 662);
    EXPECT_GT(mindest.width(), 700);
    EXPECT_GT(mindest.height(), 600);
    EXPECT_EQ(w->TestDisplay()->geometry(),
              QRect(20, 12, 620 - (792 - mindest.width()), 567 - (662 - mindest.height())));
    area->resize(900, 700);
    EXPECT_EQ(w->TestDisplay()->geometry(), QRect(20, 12, 728, 605));
    EXPECT_EQ(w->Schrift()->geometry().topLeft(), QPoint(649 + 108, 131));
}

TEST_F(TestWindowTest, StateTableOfChangesSavesLoadsAndClosing)
{
    EXPECT_FALSE(w->isDirty());
    EXPECT_EQ(w->getName(), "Untitled");
    tippe(QStringLiteral("Größe"));
    EXPECT_TRUE(w->isDirty());
    EXPECT_EQ(w->windowTitle(), "Untitled");

    // RTF save of a name typed without ending: ".rtf" is added, the file
    // becomes the window's and names it, the document counts as saved.
    const QString rtf = tempPath("Brief.rtf");
    dialogs.answer(tempPath("Brief"));
    EXPECT_TRUE(w->export_Action());
    EXPECT_EQ(dialogs.log.last().kind, "saveFile");
    EXPECT_EQ(dialogs.log.last().explanation, "Untitled.rtf") << "the proposed name";
    EXPECT_FALSE(QFile::exists(tempPath("Brief")));
    EXPECT_TRUE(lies(rtf).startsWith("{\\rtf1"));
    EXPECT_EQ(w->windowTitle(), "Brief.rtf");
    EXPECT_FALSE(w->isDirty());
    EXPECT_EQ(w->getName(), "Brief");
    EXPECT_TRUE(w->eingabenAbschliessen(false)) << "a saved document closes unasked";
    EXPECT_EQ(fragen(QStringLiteral("Das Dokument wurde verändert.")), 0);

    // The completed name is a file the dialog did not ask about: asked here;
    // "Abbruch" (also Enter's answer) keeps it.
    tippe(QStringLiteral("!"));
    const QString frueher = pruefsumme(rtf);
    dialogs.answer(tempPath("Brief")).answer(QStringLiteral("Abbruch"));
    EXPECT_FALSE(w->export_Action());
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Datei \"Brief.rtf\" gibt es schon.")));
    EXPECT_EQ(pruefsumme(rtf), frueher);
    EXPECT_TRUE(w->isDirty());
    dialogs.answer(tempPath("Brief")).answer(QStringLiteral("Ersetzen"));
    EXPECT_TRUE(w->export_Action());
    EXPECT_NE(pruefsumme(rtf), frueher);
    EXPECT_FALSE(w->isDirty());

    // Text save in MacRoman: asked first; "Abbruch" ends before the chooser.
    w->PopCode()->setCurrentText(QStringLiteral("MacRoman"));
    const int vorher = int(dialogs.log.size());
    dialogs.answer(QStringLiteral("Abbruch"));
    w->export1_Action();
    EXPECT_EQ(dialogs.log.size(), vorher + 1);
    EXPECT_EQ(dialogs.log.last().text, "Soll in der Codierung MacRoman gespeichert werden?");
    // Saved as plain text alike: ".txt" added, named, saved.
    const QString txt = tempPath("x.txt");
    dialogs.answer(QStringLiteral("Speichern")).answer(tempPath("x"));
    w->export1_Action();
    EXPECT_EQ(dialogs.log.last().explanation, "Brief.txt");
    EXPECT_EQ(lies(txt), TextCodec::encode(QStringLiteral("Größe!"), TextEncoding::MacRoman));
    EXPECT_EQ(w->windowTitle(), "x.txt");
    EXPECT_FALSE(w->isDirty());
    tippe(QStringLiteral("?"));
    EXPECT_TRUE(w->isDirty());
    EXPECT_EQ(w->windowTitle(), "x.txt");

    // Closing a changed document asks once; "Abbruch" keeps it.
    EXPECT_FALSE(w->eingabenAbschliessen(false));
    EXPECT_EQ(fragen(QStringLiteral("Soll das Fenster wirklich geschlossen werden?")), 1);

    // A load into the changed document asks; a failed read keeps the old document and its file.
    schreibe(tempPath("kaputt.rtf"), "kein RTF");
    dialogs.answer(QStringLiteral("Laden")).answer(tempPath("kaputt.rtf"));
    w->StyledTextLaden_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll trotzdem ein anderes Dokument geladen werden?")));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Kann Datei nicht öffnen \"kaputt.rtf\".")));
    EXPECT_EQ(w->TestDisplay()->document()->toPlainText(), "Größe!?");
    EXPECT_EQ(w->currentFolderItem(), txt);
    EXPECT_TRUE(w->isDirty());
    EXPECT_EQ(w->windowTitle(), "x.txt");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
    // An RTF file is read a window at a time, opened as every outside file:
    // a folder in its place is none, and named so.
    ASSERT_TRUE(QDir().mkpath(tempPath("Ordner.rtf")));
    dialogs.answer(QStringLiteral("Laden")).answer(tempPath("Ordner.rtf"));
    w->StyledTextLaden_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Datei \"Ordner.rtf\" ist keine Datei, die gelesen werden kann.")))
        << qPrintable(dialogs.texts().join('\n'));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Kann Datei nicht öffnen \"Ordner.rtf\".")));
    EXPECT_EQ(w->TestDisplay()->document()->toPlainText(), "Größe!?");

    // A good load: Windows Latin 1 by the popup, flag cleared, the file's name as title, styles added.
    const QString latin = tempPath("Zeugnis.Bemerkungen.TXT");
    schreibe(latin, TextCodec::encode(QStringLiteral("Jürgen äöüß €\r\nzweite Zeile"), TextEncoding::WindowsLatin1));
    w->PopCode()->setCurrentText(QStringLiteral("WindowsLatin1"));
    dialogs.answer(QStringLiteral("Laden")).answer(latin);
    w->StyledTextLaden_Action();
    EXPECT_EQ(w->TestDisplay()->document()->toPlainText(), "Jürgen äöüß €\nzweite Zeile");
    EXPECT_FALSE(w->isDirty());
    EXPECT_EQ(w->windowTitle(), "Zeugnis.Bemerkungen.TXT");
    EXPECT_EQ(w->currentFolderItem(), latin);
    EXPECT_EQ(w->TestDisplay()->textCursor().position(), 0);
    const richtext::DocumentStyles* styles = richtext::DocumentStyles::find(w->TestDisplay()->document());
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->characterStyles().size(), 3);
    EXPECT_EQ(styles->paragraphStyles().size(), 3);
    EXPECT_FALSE(w->TestDisplay()->canUndo()) << "a loaded document starts without history";
    EXPECT_EQ(w->getName(), "Zeugnis.Bemerkungen");
    w->export_Action(); // cancelled
    EXPECT_EQ(dialogs.log.last().explanation, "Zeugnis.Bemerkungen.rtf");

    // An unchanged document closes without a question; at the program's end a
    // changed one offers to save as RTF first, and a save not done keeps it.
    EXPECT_TRUE(w->eingabenAbschliessen(false));
    tippe(QStringLiteral("!"));
    EXPECT_EQ(w->windowTitle(), "Zeugnis.Bemerkungen.TXT");
    dialogs.answer(QStringLiteral("Speichern")); // the chooser is cancelled
    EXPECT_FALSE(w->eingabenAbschliessen(true));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Soll es vor dem Beenden als RTF-Text gespeichert werden?")));
    const QString gerettet = tempPath("gerettet.rtf");
    dialogs.answer(QStringLiteral("Speichern")).answer(gerettet);
    EXPECT_TRUE(w->eingabenAbschliessen(true));
    EXPECT_TRUE(QFile::exists(gerettet));
    EXPECT_EQ(w->windowTitle(), "gerettet.rtf");
    tippe(QStringLiteral("!"));
    dialogs.answer(QStringLiteral("Verwerfen"));
    EXPECT_TRUE(w->eingabenAbschliessen(true));
}

// "Text laden" reads neither the open class file (under any name) nor a
// file larger than any text the editor saves: refused with the reason before
// the file is opened, the shown document kept. "Text sichern" onto the class
// file is refused before the question whether to replace it.
TEST_F(TestWindowTest, TheClassFileAndAHugeFileAreNotLoadedNorTheClassFileSavedOver)
{
    ASSERT_TRUE(QDir().mkpath(tempPath("Klasse 7a")));
    const QString db = makeClassDb(tempPath("Klasse 7a"));
    ASSERT_TRUE(openClassDb(db));
    const QByteArray klasse = lies(db);
    const QString zweiterName = tempPath("Zeugnis.rtf");
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(zweiterName).constData()), 0);
    // Sparse: they take no room. An RTF file is read a window at a time and
    // may be larger than one read whole.
    const QString riesig = tempPath("Riesig.rtf");
    schreibe(riesig, "{\\rtf1 ");
    ASSERT_TRUE(QFile::resize(riesig, TextDateien::kRtfHoechstens + 1));
    const QString grossesXml = tempPath("Gross.xml");
    schreibe(grossesXml, "<?xml ");
    ASSERT_TRUE(QFile::resize(grossesXml, TextDateien::kXmlHoechstens + 1));
    const QString grosserText = tempPath("Gross.txt");
    schreibe(grosserText, "Text");
    ASSERT_TRUE(QFile::resize(grosserText, TextDateien::kTextHoechstens + 1));
    const QString photos = tempPath("Klassenfahrt.rtf");
    schreibe(photos, "{\\rtf1 ");
    ASSERT_TRUE(QFile::resize(photos, TextDateien::kXmlHoechstens + 1));
    EXPECT_TRUE(TextDateien::ladbar(photos).erledigt());
    tippe(QStringLiteral("Entwurf"));

    const struct {
        QString pfad;
        QString grund;
    } faelle[] = {
        {db, "Die Datei \"7a.rbd\" wird nicht geladen: Sie ist die geöffnete Klassen-Datenbank \"7a.rbd\"."},
        {zweiterName,
         "Die Datei \"Zeugnis.rtf\" wird nicht geladen: Sie ist die geöffnete Klassen-Datenbank \"7a.rbd\"."},
        {riesig, "Die Datei \"Riesig.rtf\" wird nicht geladen: Sie ist "},
        {grossesXml, "Die Datei \"Gross.xml\" wird nicht geladen: Sie ist "},
        {grosserText, "Die Datei \"Gross.txt\" wird nicht geladen: Sie ist "},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        Dateizugriffe zugriffe(f.pfad);
        dialogs.log.clear();
        dialogs.answer(QStringLiteral("Laden")).answer(f.pfad);
        w->StyledTextLaden_Action();
        ASSERT_EQ(dialogs.log.size(), 3) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_TRUE(dialogs.log[2].text.startsWith(f.grund)) << qPrintable(dialogs.log[2].text);
        EXPECT_EQ(zugriffe.geoeffnet(), 0);
        EXPECT_EQ(w->TestDisplay()->document()->toPlainText(), "Entwurf");
        EXPECT_TRUE(w->isDirty());
    }

    dialogs.log.clear();
    // Typed without its ending: the name the ending makes is the one looked at.
    dialogs.answer(tempPath("Zeugnis")).answer(QStringLiteral("Ersetzen"));
    EXPECT_FALSE(w->export_Action());
    EXPECT_FALSE(dialogs.asked(QStringLiteral("gibt es schon"))) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Datei \"Zeugnis.rtf\" wird nicht geschrieben: Sie ist die "
                                             "geöffnete Klassen-Datenbank \"7a.rbd\".")));
    EXPECT_EQ(lies(db), klasse);
    EXPECT_TRUE(w->isDirty());
}

// A file cut off and a pipe are named in German, in a message, and the
// document shown stays with its title; a document too large to load again is
// refused before a name is asked for.
TEST_F(TestWindowTest, ACutFileAPipeAndATooLargeDocumentAreNamedAndChangeNothing)
{
    const QByteArray foto = pngRauschen(200, 150, 4);
    const QByteArray rtf = "{\\rtf1 Foto 1\\par {\\pict\\pngblip " + foto.toHex() + "}\\par Foto 2}";
    schreibe(tempPath("cut.rtf"), rtf.left(rtf.size() / 2));
    const QString rohr = tempPath("Rohr.rtf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(rohr).constData(), 0600), 0);
    tippe(QStringLiteral("Entwurf"));
    const QString titel = w->windowTitle();
    const struct {
        QString pfad, grund;
    } faelle[] = {
        {tempPath("cut.rtf"), "Die Datei \"cut.rtf\" wird nicht geladen: Sie ist unvollständig, ihr Dokument bricht "
                              "nach "},
        {rohr, "Die Datei \"Rohr.rtf\" "},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        dialogs.log.clear();
        dialogs.answer(QStringLiteral("Laden")).answer(f.pfad);
        w->StyledTextLaden_Action();
        ASSERT_EQ(dialogs.log.size(), 3) << qPrintable(dialogs.texts().join('\n'));
        EXPECT_EQ(dialogs.log[2].kind, "message");
        EXPECT_TRUE(dialogs.log[2].text.startsWith(f.grund)) << qPrintable(dialogs.log[2].text);
        EXPECT_FALSE(dialogs.asked(QStringLiteral("Kann Datei nicht öffnen")));
        EXPECT_EQ(w->TestDisplay()->document()->toPlainText(), "Entwurf");
        EXPECT_EQ(w->windowTitle(), titel);
        EXPECT_TRUE(w->isDirty());
    }

    // One picture's bytes at many places: kept once, each place saved.
    const QByteArray gross = aufgefuellt(foto, qsizetype(8) << 20);
    QTextCursor c(w->TestDisplay()->document());
    for (qint64 i = 0; i < TextDateien::kRtfHoechstens / 2 / gross.size() + 2; ++i)
        ASSERT_TRUE(richtext::insertPicture(c, gross, QSizeF(40, 30)).erledigt());
    dialogs.log.clear();
    dialogs.answer(tempPath("Fotos.rtf"));
    EXPECT_FALSE(w->export_Action());
    ASSERT_EQ(dialogs.log.size(), 1) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_TRUE(dialogs.log[0].text.startsWith("Das Dokument wird nicht gesichert: Als RTF-Text wäre es "));
    EXPECT_FALSE(QFile::exists(tempPath("Fotos.rtf")));
    EXPECT_TRUE(w->isDirty());
}

// "Als RTF-Text speichern" writes the RTF to the file as it is made, showing
// how far it is; a write that fails half way keeps the old file whole.
TEST_F(TestWindowTest, ALongSaveShowsHowFarItIsAndAFailedOneKeepsTheOldFile)
{
    const QByteArray foto = aufgefuellt(pngRauschen(200, 150, 5), qsizetype(6) << 20);
    QTextCursor c(w->TestDisplay()->document());
    c.insertText(QStringLiteral("Klassenfahrt"));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(richtext::insertPicture(c, foto, QSizeF(200, 150)).erledigt());
    const QString pfad = tempPath("Bericht.rtf");
    schreibe(pfad, "{\\rtf1 alt}");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

    {
        const Schreibgrenze grenze(4 << 20);
        dialogs.log.clear();
        dialogs.answer(pfad);
        EXPECT_FALSE(w->export_Action());
        EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Datei \"Bericht.rtf\" konnte nicht geschrieben werden")))
            << qPrintable(dialogs.texts().join('\n'));
    }
    EXPECT_EQ(lies(pfad), "{\\rtf1 alt}");
    EXPECT_TRUE(w->isDirty());

    int gemalt = 0;
    QList<int> werte;
    struct Maler : QObject {
        std::function<void(QObject*)> malt;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("Sicherungsfortschritt"))
                malt(o);
            return false;
        }
    } maler;
    maler.malt = [&](QObject* o) {
        ++gemalt;
        werte << o->property("value").toInt();
    };
    qApp->installEventFilter(&maler);
    dialogs.log.clear();
    dialogs.answer(pfad);
    EXPECT_TRUE(w->export_Action());
    qApp->removeEventFilter(&maler);
    EXPECT_GT(gemalt, 2) << "shown while it was written";
    EXPECT_TRUE(std::is_sorted(werte.begin(), werte.end()));
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("Sicherungsfortschritt")), nullptr) << "gone once saved";
    EXPECT_EQ(lies(pfad), richtext::RtfWriter().write(w->TestDisplay()->document(), w->TestDisplay()->pageLayout()));
    EXPECT_FALSE(w->isDirty());
    EXPECT_EQ(w->windowTitle(), "Bericht.rtf");
}

TEST_F(TestWindowTest, ExitButtonAsksOnceAndHtmlExportTouchesNothing)
{
    tippe(QStringLiteral("a<b & c"));
    const QString html = tempPath("Untitled.html");
    dialogs.answer(html);
    w->FindButton1111_Action();
    EXPECT_EQ(dialogs.log.last().kind, "saveFile");
    const QByteArray bytes = lies(html);
    EXPECT_TRUE(bytes.contains("<p>a&lt;b &amp; c</p></html>")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("</html>"));
    EXPECT_EQ(w->windowTitle(), "Untitled");
    EXPECT_TRUE(w->currentFolderItem().isEmpty());
    EXPECT_TRUE(w->isDirty());

    // A failed write says so and keeps the old file.
    const QString ordner = tempPath("nicht-da/Untitled.html");
    dialogs.answer(ordner);
    w->FindButton1111_Action();
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Datei \"Untitled.html\" konnte nicht geschrieben werden")));
    EXPECT_EQ(dialogs.log.last().kind, "message") << "a German message, not the reader's error box";

    // A write that fails half-way (a full disk) keeps the old file byte for byte.
    const QString rtf = tempPath("Brief.rtf");
    dialogs.answer(rtf);
    w->export_Action();
    const QString vorher = pruefsumme(rtf);
    tippe(QString(300, QLatin1Char('x')));
    {
        const Schreibgrenze grenze(lies(rtf).size() + 10);
        dialogs.answer(rtf);
        w->export_Action();
    }
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Die Datei \"Brief.rtf\" konnte nicht geschrieben werden")));
    EXPECT_EQ(pruefsumme(rtf), vorher);

    dialogs.answer(QStringLiteral("Abbruch"));
    w->Ausgang1_Action();
    EXPECT_TRUE(TestWindow::isOpen());
    dialogs.answer(QStringLiteral("Schließen"));
    w->Ausgang1_Action();
    EXPECT_FALSE(TestWindow::isOpen());
    EXPECT_EQ(fragen(QStringLiteral("Soll das Fenster wirklich geschlossen werden?")), 2) << "once per close";
    w = nullptr;
}

TEST_F(TestWindowTest, PrintsPageNumbersAtTheShiftedPlaceWithoutMarkingChanges)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    // Three pages of a letter-sized RTF with 1.5-inch margins.
    QByteArray rtf = "{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl2160\\margr2160\\margt2160\\margb2160 ";
    rtf += "Erste Seite\\par\\pagebb Zweite Seite\\par\\pagebb Dritte Seite}";
    schreibe(tempPath("drei.rtf"), rtf);
    dialogs.answer(tempPath("drei.rtf"));
    w->StyledTextLaden_Action();
    ASSERT_EQ(w->TestDisplay()->pageCount(), 3);

    // The class's page format is A4: the letter-sized document prints on its own page all the same.
    Druck::gThePrintSettings = PageSetupText::toText(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    const QString pdf = tempPath("druck.pdf");
    dialogs.printOutputFile = pdf;
    dialogs.printAnswers << true;
    w->AutoButton1_Action();
    EXPECT_FALSE(w->isDirty()) << "printing marks nothing";
    EXPECT_EQ(w->windowTitle(), "drei.rtf");
    ASSERT_EQ(PdfLesen::seiten(pdf), 3);

    // "Seite N": 0.75 inch left of the text area's right edge, base line 0.15 inch below its bottom.
    const QString boxes = PdfLesen::boxen(pdf);
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">Seite</word>\\s*"
        "<word[^>]*>(\\d+)</word>"));
    int seite = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++seite;
        EXPECT_EQ(m.captured(5).toInt(), seite);
        EXPECT_NEAR(m.captured(1).toDouble(), 612 - 108 - 54, 1.0);
        // Arial descends 0.212 of its size below the base line.
        EXPECT_NEAR(m.captured(4).toDouble() - 0.212 * 12, 792 - 108 + 10.8, 1.0);
    }
    EXPECT_EQ(seite, 3);

    // While the flag is set, printing keeps it set.
    tippe(QStringLiteral("x"));
    dialogs.printAnswers << true;
    w->AutoButton1_Action();
    EXPECT_TRUE(w->isDirty());
}

// A PDF holds only what its pages show: a line at a page's foot is text on
// that page or on the next, never on both.
TEST_F(TestWindowTest, PrintedLinesStandOnceInThePdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    QByteArray rtf = "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134 ";
    const int zeilen = 120;
    for (int i = 1; i <= zeilen; ++i)
        rtf += "Zeile " + QByteArray::number(i) + (i % 7 == 0 ? "\\sb120" : "") + "\\par ";
    schreibe(tempPath("zeilen.rtf"), rtf + "}");
    dialogs.answer(tempPath("zeilen.rtf"));
    w->StyledTextLaden_Action();
    ASSERT_GE(w->TestDisplay()->pageCount(), 2);

    Druck::gThePrintSettings = PageSetupText::toText(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    const QString pdf = tempPath("zeilen.pdf");
    dialogs.printOutputFile = pdf;
    dialogs.printAnswers << true;
    w->AutoButton1_Action();
    const int seiten = PdfLesen::seiten(pdf);
    ASSERT_GE(seiten, 2);
    QMap<int, int> gefunden; // line -> times
    int bisher = 0;
    const QRegularExpression zeile(QStringLiteral("Zeile (\\d+)"));
    for (int seite = 1; seite <= seiten; ++seite) {
        const QString text = PdfLesen::text(pdf, seite, seite);
        for (auto it = zeile.globalMatch(text); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            ++gefunden[n];
            EXPECT_EQ(n, bisher + 1) << "page " << seite;
            bisher = n;
        }
    }
    for (int i = 1; i <= zeilen; ++i)
        EXPECT_EQ(gefunden.value(i), 1) << "Zeile " << i;
}

// What the editor shows is what it prints: each printed page holds the lines
// of its screen page, whatever page format the class has stored.
TEST_F(TestWindowTest, ScreenPagesAndPrintedPagesBreakAtTheSameLine)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const int zeilen = 150;
    {
        QTextCursor c(w->TestDisplay()->document());
        for (int i = 1; i <= zeilen; ++i)
            c.insertText(QStringLiteral("Zeile ") + QString::number(i) + (i < zeilen ? "\n" : ""));
    }
    richtext::PagedDocument& seiten = w->TestDisplay()->pagedDocument();
    const QList<richtext::PageSlice> bildschirm = seiten.pages();
    ASSERT_GE(bildschirm.size(), 3);

    for (const QPageSize::PageSizeId klassenformat : {QPageSize::Letter, QPageSize::A4, QPageSize::A5}) {
        SCOPED_TRACE(QPageSize::name(klassenformat).toStdString());
        Druck::gThePrintSettings = PageSetupText::toText(
            QPageLayout(QPageSize(klassenformat), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        const QString pdf = tempPath("seiten.pdf");
        QFile::remove(pdf);
        dialogs.printOutputFile = pdf;
        dialogs.printAnswers << true;
        w->AutoButton1_Action();
        ASSERT_EQ(PdfLesen::seiten(pdf), bildschirm.size());
        const QRegularExpression zeile(QStringLiteral("Zeile (\\d+)"));
        for (int seite = 0; seite < bildschirm.size(); ++seite) {
            QList<int> gedruckt;
            for (auto it = zeile.globalMatch(PdfLesen::text(pdf, seite + 1, seite + 1)); it.hasNext();)
                gedruckt << it.next().captured(1).toInt();
            ASSERT_FALSE(gedruckt.isEmpty()) << "page " << seite + 1;
            // One line a paragraph: block n holds "Zeile n+1".
            EXPECT_EQ(gedruckt.first(), bildschirm[seite].firstBlock + 1) << "page " << seite + 1;
            EXPECT_EQ(gedruckt.last(), bildschirm[seite].lastBlock + 1) << "page " << seite + 1;
        }
    }
}

TEST_F(TestWindowTest, TheMenuItemOpensItWithTheMenuBarWhoseEditItemsReachTheText)
{
    w->close();
    ui::setMenuBarInstaller([](QWidget* window) { return MenuBar1::instance().installIn(window); });
    bindeArbeitsfenster();
    ASSERT_TRUE(MenuBar1::instance().run(QStringLiteral("Textbearb")));
    w = TestWindow::existing();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->findChild<QMenuBar*>());
    EXPECT_EQ(w->TestDisplay()->parentWidget()->size(), QSize(792, 662)) << "the bar sits above the layout";

    QApplication::setActiveWindow(w);
    w->TestDisplay()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->TestDisplay());
    tippe(QStringLiteral("weg damit"));
    w->TestDisplay()->selectAll();
    MenuBar1::instance().item(QStringLiteral("EditClear"))->trigger();
    EXPECT_TRUE(w->TestDisplay()->document()->isEmpty());
    MenuBar1::instance().item(QStringLiteral("Editundo"))->trigger();
    EXPECT_EQ(w->TestDisplay()->document()->toPlainText(), "weg damit");
    ui::setMenuBarInstaller({});
}

TEST_F(TestWindowTest, APageWiderThanTheViewOpensAtTheZoomThatFitsItsWidth)
{
    richtext::PagedTextView* v = w->TestDisplay();
    QWidget* area = v->parentWidget();
    QScrollBar* quer = v->horizontalScrollBar();
    const auto passt = [&] { return quer->maximum() == 0 && v->pageRect(0).right() < v->viewport()->width(); };
    const auto zoomText = [&] { return QString::number(qRound(v->zoom() * 100)) + QLatin1Char('%'); };
    // A letter page is wider than the view at 100 %.
    EXPECT_GT(v->zoom(), 0.6);
    EXPECT_LT(v->zoom(), 1.0);
    EXPECT_TRUE(passt());
    EXPECT_EQ(w->SizeMenu11()->text(), zoomText());

    // At the chosen 100 % the page runs past the view, which scrolls sideways.
    w->SizeMenu11_Action(QStringLiteral("100%"));
    QApplication::processEvents();
    EXPECT_FALSE(passt());
    EXPECT_TRUE(quer->isVisible());

    // A loaded document fits again, never above the zoom chosen: A4 here...
    const QString brief = QStringLiteral(KALV_PROGRAM_DIR "/DemoKlasse/Texte/Elternbrief.rtf");
    dialogs.answer(brief);
    w->StyledTextLaden_Action();
    EXPECT_LT(v->zoom(), 1.0);
    EXPECT_TRUE(passt());
    EXPECT_EQ(w->SizeMenu11()->text(), zoomText());
    // ...as chosen in a window wide enough, or when the chosen zoom fits.
    area->resize(1200, 700);
    dialogs.answer(brief);
    w->StyledTextLaden_Action();
    EXPECT_DOUBLE_EQ(v->zoom(), 1.0);
    EXPECT_TRUE(passt());
    area->resize(792, 662);
    w->SizeMenu11_Action(QStringLiteral("50%"));
    dialogs.answer(brief);
    w->StyledTextLaden_Action();
    EXPECT_DOUBLE_EQ(v->zoom(), 0.5);
    EXPECT_EQ(w->SizeMenu11()->text(), "50%");
}

// A document's picture the picture rule refuses stays in the loaded document
// (saved again as it came), and the window names it by its order.
TEST_F(TestWindowTest, RefusedPicturesOfALoadedDocumentAreNamed)
{
    const auto png = [](int w, int h) {
        QImage bild(w, h, QImage::Format_RGB32);
        bild.fill(Qt::blue);
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        bild.save(&puffer, "PNG");
        return bytes;
    };
    const QByteArray klein = png(4, 3);
    const QByteArray riesig = pngNurKopf(20000, 20000);
    const auto pict = [](const QByteArray& bytes) { return "{\\pict\\pngblip " + bytes.toHex() + "}"; };
    // Our XML with two pictures, the second then made the one refused.
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Bild "));
    ASSERT_TRUE(richtext::insertPicture(c, klein).erledigt());
    ASSERT_TRUE(richtext::insertPicture(c, klein).erledigt());
    QByteArray xml = richtext::TextXml::write(&doc, richtext::defaultPageLayout(), {});
    const qsizetype zweites = xml.lastIndexOf(klein.toBase64());
    ASSERT_GT(zweites, xml.indexOf(klein.toBase64()));
    xml.replace(zweites, klein.toBase64().size(), riesig.toBase64());
    const struct {
        const char* datei;
        QByteArray inhalt;
    } faelle[] = {
        {"bilder.rtf", "{\\rtf1 Bild " + pict(klein) + pict(riesig) + "}"},
        {"bilder.xml", xml},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        schreibe(tempPath(f.datei), f.inhalt);
        dialogs.log.clear();
        dialogs.answer(tempPath(f.datei));
        w->StyledTextLaden_Action();
        EXPECT_EQ(w->currentFolderItem(), tempPath(f.datei));
        EXPECT_EQ(w->TestDisplay()->document()->toRawText().count(QChar(QChar::ObjectReplacementCharacter)), 2);
        ASSERT_EQ(dialogs.log.size(), 2); // the chooser, the message
        EXPECT_EQ(dialogs.log.last().text, QStringLiteral("Nicht alle Bilder des Dokuments können gezeigt werden. Sie "
                                                          "bleiben im Text und werden mit ihm gespeichert."));
        EXPECT_TRUE(dialogs.log.last().explanation.startsWith(
            QStringLiteral("Das Bild „Nr. 2“ ist mit 20000 × 20000 Bildpunkten zu groß.")))
            << dialogs.log.last().explanation.toStdString();
    }

    // The shown document's decoded pictures are let go before another is
    // read; the read failing, they are decoded again when drawn.
    QTextDocument* gezeigt = w->TestDisplay()->document();
    w->TestDisplay()->viewport()->grab();
    ASSERT_GT(richtext::keptPictureMemory(gezeigt), 0);
    qint64 beimLesen = -1;
    richtext::watchPictureReadings([&](QTextDocument* doc) {
        if (doc != gezeigt)
            beimLesen = richtext::keptPictureMemory(gezeigt);
    });
    for (const char* datei : {"bilder.rtf", "kaputt.xml"}) {
        SCOPED_TRACE(datei);
        w->TestDisplay()->viewport()->grab();
        beimLesen = -1;
        if (QByteArray(datei) == "kaputt.xml")
            schreibe(tempPath(datei), "<kein xml");
        dialogs.answer(tempPath(datei));
        w->StyledTextLaden_Action();
        EXPECT_EQ(beimLesen, 0) << "held while the next was read";
        gezeigt = w->TestDisplay()->document();
    }
    richtext::watchPictureReadings({});
    EXPECT_TRUE(dialogs.asked(QStringLiteral("Kann Datei nicht öffnen \"kaputt.xml\".")));
    const QImage bild = w->TestDisplay()->viewport()->grab().toImage();
    int blau = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            blau += bild.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blau, 0) << "the picture drawn";
}

// A long document of photos shows its first page while the rest is read:
// painted once its reading has begun, before it replaces the one shown.
TEST_F(TestWindowTest, ALongDocumentOfPhotosShowsItsFirstPageWhileTheRestIsRead)
{
    const QByteArray png = pngRauschen(800, 600, 7);
    ASSERT_FALSE(png.isEmpty());
    QByteArray rtf = "{\\rtf1\\paperw12240\\paperh15840 ";
    // A photo first, taller than the view: page 1 is shown at its top, and
    // so is the document taken afterwards.
    for (int i = 1; i <= 4; ++i)
        rtf += "{\\pict\\pngblip\\picwgoal9000\\pichgoal12000 " + png.toHex() + "}\\par Foto " + QByteArray::number(i) +
               "\\par ";
    rtf += "}";
    ASSERT_GT(rtf.size(), richtext::RtfReader::kLookAfter);
    schreibe(tempPath("fotos.rtf"), rtf);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    richtext::PagedTextView* v = w->TestDisplay();
    QTextDocument* vorher = v->document();
    bool liest = false;
    int gemalt = 0;
    richtext::watchPictureReadings([&](QTextDocument* doc) { liest = doc != vorher; });
    struct Maler : QObject {
        std::function<void()> malt;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                malt();
            return false;
        }
    } maler;
    maler.malt = [&] { gemalt += liest && v->document() == vorher; };
    v->viewport()->installEventFilter(&maler);
    dialogs.answer(tempPath("fotos.rtf"));
    w->StyledTextLaden_Action();
    v->viewport()->removeEventFilter(&maler);
    richtext::watchPictureReadings({});
    EXPECT_EQ(gemalt, 1) << "page 1 shown while the rest was read";
    EXPECT_NE(v->document(), vorher);
    EXPECT_EQ(v->document()->toRawText().count(QChar(QChar::ObjectReplacementCharacter)), 4);
    EXPECT_EQ(w->windowTitle(), "fotos.rtf");
    EXPECT_EQ(v->verticalScrollBar()->value(), 0) << "the top of page 1, where it was shown";
    EXPECT_EQ(v->horizontalScrollBar()->value(), 0);
}

// The text and the bytes of each picture (their checksum), in order.
QStringList inhalt(const QTextDocument* doc)
{
    QStringList r{doc->toRawText()};
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    r << QString::fromLatin1(
                        QCryptographicHash::hash(
                            richtext::pictureBytes(doc, it.fragment().charFormat().toImageFormat()),
                            QCryptographicHash::Sha256)
                            .toHex());
    return r;
}

// A report of photos and 200 lines loaded, all deleted by Ctrl+A and Delete
// (hundreds of the document's commands) and brought back by Ctrl+Z: every
// later edit, a photo deleted or a letter typed, is undone by Ctrl+Z and the
// Undo button, and a save writes what is shown.
TEST_F(TestWindowTest, AfterASelectAllDeleteIsUndoneEveryLaterEditIsUndoneToo)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 1; i <= 3; ++i)
        rtf += "{\\pict\\pngblip\\picwgoal1200\\pichgoal800 " + pngRauschen(60, 40, quint32(i)).toHex() +
               "}\\par Foto " + QByteArray::number(i) + "\\par ";
    for (int i = 1; i <= 200; ++i)
        rtf += "Zeile " + QByteArray::number(i) + "\\par ";
    schreibe(tempPath("Bericht.rtf"), rtf + "}");
    dialogs.answer(tempPath("Bericht.rtf"));
    w->StyledTextLaden_Action();
    richtext::PagedTextView* v = w->TestDisplay();
    const QStringList geladen = inhalt(v->document());
    ASSERT_EQ(geladen.size(), 4) << "three photos";
    const auto taste = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(v, k, m); };
    v->setFocus();

    taste(Qt::Key_A, Qt::ControlModifier);
    taste(Qt::Key_Delete);
    ASSERT_EQ(inhalt(v->document()).size(), 1);
    taste(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(inhalt(v->document()), geladen);

    // Photo 1 deleted, then back.
    taste(Qt::Key_Home, Qt::ControlModifier);
    taste(Qt::Key_Right, Qt::ShiftModifier);
    taste(Qt::Key_Delete);
    ASSERT_EQ(inhalt(v->document()).size(), 3);
    taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(inhalt(v->document()), geladen);
    // A letter typed, taken back by the button, done again, taken back by the key.
    tippe(QStringLiteral("x"));
    EXPECT_NE(inhalt(v->document()), geladen);
    QTest::mouseClick(w->Undo1(), Qt::LeftButton);
    EXPECT_EQ(inhalt(v->document()), geladen);
    QTest::mouseClick(w->Redo1(), Qt::LeftButton);
    EXPECT_NE(inhalt(v->document()), geladen);
    taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(inhalt(v->document()), geladen);

    dialogs.answer(tempPath("Gesichert.rtf"));
    ASSERT_TRUE(w->export_Action());
    QTextDocument gesichert;
    ASSERT_TRUE(richtext::RtfReader().read(lies(tempPath("Gesichert.rtf")), &gesichert));
    EXPECT_EQ(inhalt(&gesichert), geladen);
}

// During a long load or save the window's events are handled (it is painted
// where the file chooser stood once the chooser is gone), and what is
// clicked or typed meanwhile, or was queued when the work began, is dropped:
// none of it lands in the document afterwards.
TEST_F(TestWindowTest, ALongLoadOrSaveIsPaintedMeanwhileAndDropsTheInputThatCame)
{
    QByteArray rtf = "{\\rtf1\\paperw12240\\paperh15840 ";
    for (int i = 1; i <= 4; ++i)
        rtf += "{\\pict\\pngblip\\picwgoal9000\\pichgoal12000 " + pngRauschen(800, 600, 7).toHex() + "}\\par Foto " +
               QByteArray::number(i) + "\\par ";
    rtf += "}";
    ASSERT_GT(rtf.size(), 2 * richtext::RtfReader::kLookAfter);
    schreibe(tempPath("Fotos.rtf"), rtf);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    richtext::PagedTextView* v = w->TestDisplay();

    // An event posted once the work is under way, and whether it came while
    // the work still went on.
    struct Bote : QObject {
        std::function<bool()> waehrend;
        int kam = 0, kamWaehrend = 0;
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            ++kam;
            kamWaehrend += waehrend();
            return true;
        }
    } bote;
    const auto eingaben = [&] {
        QCoreApplication::postEvent(v, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        const QPoint mitte = v->viewport()->rect().center();
        QCoreApplication::postEvent(v->viewport(),
                                    new QMouseEvent(QEvent::MouseButtonPress, mitte, v->viewport()->mapToGlobal(mitte),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(v->viewport(), new QMouseEvent(QEvent::MouseButtonRelease, mitte,
                                                                   v->viewport()->mapToGlobal(mitte), Qt::LeftButton,
                                                                   Qt::NoButton, Qt::NoModifier));
    };

    QTextDocument* vorher = v->document();
    bote.waehrend = [&] { return v->document() == vorher; };
    bool gepostet = false;
    richtext::watchPictureReadings([&](QTextDocument* doc) {
        if (doc != vorher && !gepostet) {
            gepostet = true;
            QCoreApplication::postEvent(&bote, new QEvent(QEvent::User));
            eingaben();
        }
    });
    eingaben();
    dialogs.answer(tempPath("Fotos.rtf"));
    w->StyledTextLaden_Action();
    richtext::watchPictureReadings({});
    QCoreApplication::processEvents();
    ASSERT_NE(v->document(), vorher);
    EXPECT_EQ(bote.kamWaehrend, 1) << "handled while the file was read";
    EXPECT_EQ(v->document()->toPlainText().count(QLatin1Char('x')), 0);
    EXPECT_EQ(v->textCursor().position(), 0);
    EXPECT_FALSE(w->isDirty());

    // Saved: the input queued when the save began is dropped as well.
    const QStringList geladen = inhalt(v->document());
    eingaben();
    dialogs.answer(tempPath("Gesichert.rtf"));
    ASSERT_TRUE(w->export_Action());
    QCoreApplication::processEvents();
    EXPECT_EQ(inhalt(v->document()), geladen);
    EXPECT_EQ(v->textCursor().position(), 0);
    EXPECT_FALSE(w->isDirty());
}

TEST_F(TestWindowTest, DemoTextsLoad)
{
    const QString texte = QStringLiteral(KALV_PROGRAM_DIR "/DemoKlasse/Texte/");
    w->PopCode()->setCurrentText(QStringLiteral("WindowsLatin1"));
    dialogs.answer(texte + QStringLiteral("Bemerkungen 7a (Windows).txt"));
    w->StyledTextLaden_Action();
    EXPECT_TRUE(w->TestDisplay()->document()->toPlainText().contains(QStringLiteral("übernimmt gern Verantwortung")));

    dialogs.answer(texte + QStringLiteral("Elternbrief.rtf"));
    w->StyledTextLaden_Action();
    QTextDocument* doc = w->TestDisplay()->document();
    EXPECT_TRUE(doc->toPlainText().contains(QStringLiteral("Rückmeldung zur Klassenfahrt")));
    EXPECT_EQ(w->TestDisplay()->pageCount(), 2);
    EXPECT_NEAR(richtext::paperPoints(w->TestDisplay()->pageLayout()).width(), 595.3, 0.1) << "A4";
    EXPECT_TRUE(doc->toRawText().contains(QChar(QChar::ObjectReplacementCharacter))) << "the picture";

    dialogs.answer(texte + QStringLiteral("Auswertung.xml"));
    w->StyledTextLaden_Action();
    EXPECT_TRUE(w->TestDisplay()->document()->toPlainText().contains(QStringLiteral("Lernstandserhebung")));
    EXPECT_FALSE(dialogs.asked(QStringLiteral("Kann Datei nicht öffnen")));
}

} // namespace
