// The unsaved-input protocol of the windows: what counts as a change of a
// form, the program's end that asks every window before any closes, and Esc
// on a real question, which must keep the input; the real box fits the screen.
#include "support/Fixtures.h"

#include "controls/Bildschirm.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

namespace {
// A window with input whose question answers as the test says.
class Fenster : public QWidget, public ui::Eingabefenster {
public:
    explicit Fenster(const QString& titel) { setWindowTitle(titel); }
    std::function<bool()> antwort = [] { return true; };
    int gefragt = 0;
    bool eingabenAbschliessen(bool) override
    {
        ++gefragt;
        return antwort();
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (!darfSchliessen())
            e->ignore();
    }
};

using EingabefensterTest = KalvTest;

struct Feld {
    const char* name;
    std::function<QWidget*()> bauen;
    std::function<void(QWidget*)> aendern;
};
} // namespace

// Every kind of field a form hands over counts when the teacher changes it,
// and counts no more once the change is remembered as saved.
TEST_F(EingabefensterTest, EveryFieldKindCountsAsAChange)
{
    const QList<Feld> felder = {
        {"Textzeile", [] { return new QLineEdit; }, [](QWidget* w) { static_cast<QLineEdit*>(w)->setText("Neu"); }},
        {"Textfeld", [] { return new QTextEdit; }, [](QWidget* w) { static_cast<QTextEdit*>(w)->setPlainText("Neu"); }},
        {"Ankreuzfeld", [] { return new QCheckBox; }, [](QWidget* w) { static_cast<QCheckBox*>(w)->setChecked(true); }},
    };
    for (const Feld& f : felder) {
        SCOPED_TRACE(f.name);
        QLineEdit andere;
        std::unique_ptr<QWidget> feld(f.bauen());
        ui::Formstand stand({&andere, feld.get()});
        stand.merken();
        EXPECT_FALSE(stand.geaendert());
        f.aendern(feld.get());
        EXPECT_TRUE(stand.geaendert());
        stand.merken();
        EXPECT_FALSE(stand.geaendert());
    }
}

// One window goes back at the program's end: the windows that agreed before
// it ask again at their own close, as if the end had never been asked for.
TEST_F(EingabefensterTest, AnEndGoneBackLeavesEveryWindowAskingAgain)
{
    Fenster a(QStringLiteral("A")), b(QStringLiteral("B"));
    a.show();
    b.show();
    // Whichever is asked first agrees, the second goes back.
    Fenster* zuerst = nullptr;
    for (Fenster* f : {&a, &b})
        f->antwort = [&zuerst, f] {
            if (!zuerst)
                zuerst = f;
            return zuerst == f;
        };
    EXPECT_FALSE(ui::programmEndeErlaubt());
    ASSERT_TRUE(zuerst);
    EXPECT_EQ(a.gefragt, 1);
    EXPECT_EQ(b.gefragt, 1);

    zuerst->antwort = [] { return false; };
    EXPECT_FALSE(zuerst->close());
    EXPECT_EQ(zuerst->gefragt, 2);
    EXPECT_TRUE(zuerst->isVisible());
}

// A window already closed gave its answer then: the program's end that comes
// after it (the last window closed) does not ask it again.
TEST_F(EingabefensterTest, AClosedWindowIsNotAskedAgainAtTheEnd)
{
    Fenster a(QStringLiteral("A"));
    a.show();
    ASSERT_TRUE(a.close());
    EXPECT_EQ(a.gefragt, 1);
    a.antwort = [] { return false; };
    EXPECT_TRUE(ui::programmEndeErlaubt());
    EXPECT_EQ(a.gefragt, 1);
}

// The window with input names itself in the question several windows ask alike.
TEST_F(EingabefensterTest, TheSharedQuestionNamesItsWindow)
{
    Fenster a(QStringLiteral("Schüler"));
    EXPECT_FALSE(ui::weiterOhneSichern(&a)); // unanswered: "Zurück"
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, QStringLiteral("Sind die Eingaben gespeichert?"));
    EXPECT_EQ(dialogs.log[0].title, QStringLiteral("Schüler"));
    // Enter goes back as Esc does: "Ja, weiter" gives the input up.
    EXPECT_EQ(dialogs.log[0].defaultButton, QStringLiteral("Zurück"));
    EXPECT_EQ(dialogs.log[0].escButton, QStringLiteral("Zurück"));
}

namespace {
// Runs f on the real message box once it is up (it runs its own loop), then
// presses the key there.
void imKasten(Qt::Key taste, const std::function<void(QMessageBox*)>& f, bool& gedrueckt)
{
    gedrueckt = false;
    auto druecken = std::make_shared<std::function<void()>>();
    *druecken = [&gedrueckt, taste, f, druecken] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, *druecken);
            return;
        }
        gedrueckt = true;
        f(box);
        QTest::keyClick(box, taste);
    };
    QTimer::singleShot(0, *druecken);
}
} // namespace

// The real question box: Esc gives the cancel button, the answer that goes
// back, and without one the action button, never the alternate one; Enter
// gives the default button. The scripted dialogs record and answer alike.
TEST_F(EingabefensterTest, EscOnTheRealQuestionGoesBack)
{
    struct Fall {
        const char* name;
        Question frage;
        Qt::Key taste;
        QString antwort;
    };
    Question dreiKnoepfe;
    dreiKnoepfe.message = QStringLiteral("Soll der Text gesichert werden?");
    dreiKnoepfe.actionCaption = QStringLiteral("Sichern");
    dreiKnoepfe.alternateCaption = QStringLiteral("Nein, weiter");
    dreiKnoepfe.cancelCaption = QStringLiteral("Zurück");
    Question ohneAbbruch;
    ohneAbbruch.message = QStringLiteral("Das Dokument wurde verändert.");
    ohneAbbruch.actionCaption = QStringLiteral("Abbruch");
    ohneAbbruch.alternateCaption = QStringLiteral("Schließen");
    Question zurueckVorgabe;
    zurueckVorgabe.message = QStringLiteral("Soll der Text gesichert werden?");
    zurueckVorgabe.actionCaption = QStringLiteral("Nein, weiter");
    zurueckVorgabe.cancelCaption = QStringLiteral("Zurück");
    zurueckVorgabe.defaultCaption = zurueckVorgabe.cancelCaption;
    Question dritterVorgabe = dreiKnoepfe;
    dritterVorgabe.defaultCaption = dritterVorgabe.alternateCaption;
    const QList<Fall> faelle = {
        {"drei Knöpfe, Esc", dreiKnoepfe, Qt::Key_Escape, QStringLiteral("Zurück")},
        {"drei Knöpfe, Enter", dreiKnoepfe, Qt::Key_Return, QStringLiteral("Sichern")},
        {"ohne Abbruchknopf, Esc", ohneAbbruch, Qt::Key_Escape, QStringLiteral("Abbruch")},
        {"Vorgabe Zurück, Enter", zurueckVorgabe, Qt::Key_Return, QStringLiteral("Zurück")},
        {"Vorgabe Zurück, Esc", zurueckVorgabe, Qt::Key_Escape, QStringLiteral("Zurück")},
        {"Vorgabe dritter Knopf, Enter", dritterVorgabe, Qt::Key_Return, QStringLiteral("Nein, weiter")},
    };
    WidgetDialogs echt;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        bool gedrueckt = false;
        imKasten(
            f.taste, [](QMessageBox*) {}, gedrueckt);
        EXPECT_EQ(echt.question(f.frage), f.antwort);
        EXPECT_TRUE(gedrueckt);

        dialogs.log.clear();
        dialogs.answer(f.taste == Qt::Key_Escape ? ScriptedDialogs::kEsc : ScriptedDialogs::kEnter);
        EXPECT_EQ(Dialogs::question(f.frage), f.antwort);
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(f.taste == Qt::Key_Escape ? dialogs.log[0].escButton : dialogs.log[0].defaultButton, f.antwort);
    }
}

// Two windows ask the same: the one asking is named in the title, whole,
// also when another window is in front, and comes to the front itself.
TEST_F(EingabefensterTest, TheAskingWindowNamesTheQuestionAndComesToTheFront)
{
    Fenster vorn(QStringLiteral("Bemerkungen")), hinten(QStringLiteral("Fehlzeiten"));
    hinten.show();
    vorn.show();
    vorn.activateWindow();
    QApplication::setActiveWindow(&vorn);
    Question q;
    q.message = QStringLiteral("Ja?");
    q.actionCaption = QStringLiteral("OK");
    hinten.antwort = [&q] { return Dialogs::ask(q); };
    ASSERT_TRUE(hinten.close());
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].title, QStringLiteral("Fehlzeiten"));
    EXPECT_EQ(dialogs.log[0].window, QStringLiteral("Fehlzeiten"));

    // Outside a close, the active window asks; a question's own title comes first.
    dialogs.log.clear();
    q.title = QStringLiteral("Error");
    Dialogs::ask(q);
    Dialogs::message(QStringLiteral("Fertig."));
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_EQ(dialogs.log[0].title, QStringLiteral("Error – Bemerkungen"));
    EXPECT_EQ(dialogs.log[1].title, QStringLiteral("Bemerkungen"));
    // Right after a box closed no window is active yet: the next message in a
    // row still names the window that asked, not only the program.
    QApplication::setActiveWindow(nullptr);
    Dialogs::message(QStringLiteral("Passwort nicht korrekt!"));
    ASSERT_EQ(dialogs.log.size(), 3);
    EXPECT_EQ(dialogs.log[2].title, QStringLiteral("Bemerkungen"));
    // A window closed meanwhile is named no more.
    vorn.hide();
    Dialogs::message(QStringLiteral("Fertig."));
    EXPECT_EQ(dialogs.log[3].title, QString());

    // The real box: over the asking window, which comes back from the task
    // bar, and wide enough for its title.
    Fenster dritte(QStringLiteral("Anmerkungen zu den Schülern"));
    dritte.showMinimized();
    QApplication::setActiveWindow(&vorn);
    WidgetDialogs echt;
    const Dialogs::FragendesFenster fragt(&dritte);
    QString titel;
    QWidget* eltern = nullptr;
    bool klein = true;
    int breite = 0;
    bool gedrueckt = false;
    imKasten(
        Qt::Key_Escape,
        [&](QMessageBox* box) {
            titel = box->windowTitle();
            eltern = box->parentWidget();
            klein = dritte.isMinimized();
            breite = box->width();
        },
        gedrueckt);
    Question kurz;
    kurz.message = QStringLiteral("Ja?");
    kurz.actionCaption = QStringLiteral("Ja");
    kurz.cancelCaption = QStringLiteral("Nein");
    echt.question(kurz);
    ASSERT_TRUE(gedrueckt);
    EXPECT_EQ(titel, QStringLiteral("Anmerkungen zu den Schülern"));
    EXPECT_EQ(eltern, &dritte);
    EXPECT_FALSE(klein);
    QFont fett = QApplication::font();
    fett.setBold(true);
    EXPECT_GT(breite, QFontMetrics(fett).horizontalAdvance(WidgetDialogs::angezeigterTitel(titel)) + 100);
}

namespace {
// A window that asks while it is being built, as the notes window does when
// its folder is missing.
class ImAufbau : public ui::SingleWindow<ImAufbau> {
    friend SingleWindow;
    ImAufbau() : SingleWindow(QStringLiteral("ImAufbau"), QStringLiteral("Anmerkungen zu den Schülern"))
    {
        if (frage)
            frage();
    }

public:
    static inline std::function<void()> frage;
};
} // namespace

// The question of a window still being built names that window, not the one
// in front; its box stands over the window in front, the new one not shown yet.
TEST_F(EingabefensterTest, AWindowBeingBuiltAsksInItsOwnName)
{
    QWidget vorn;
    vorn.setWindowTitle(QStringLiteral("Wählen Sie"));
    vorn.show();
    QApplication::setActiveWindow(&vorn);
    WidgetDialogs echt;
    QString titel;
    QWidget* eltern = nullptr;
    bool gedrueckt = false;
    imKasten(
        Qt::Key_Escape,
        [&](QMessageBox* box) {
            titel = box->windowTitle();
            eltern = box->parentWidget();
        },
        gedrueckt);
    ImAufbau::frage = [&] {
        Question q;
        q.message = QStringLiteral("Soll der Ordner angelegt werden?");
        q.actionCaption = QStringLiteral("Anlegen");
        q.cancelCaption = QStringLiteral("Abbruch");
        echt.question(q);
        Dialogs::message(QStringLiteral("Ordner fehlt."));
    };
    std::unique_ptr<ImAufbau> w(ImAufbau::get());
    ImAufbau::frage = nullptr;
    ASSERT_TRUE(gedrueckt);
    EXPECT_EQ(titel, QStringLiteral("Anmerkungen zu den Schülern"));
    EXPECT_EQ(eltern, &vorn);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].window, QStringLiteral("Anmerkungen zu den Schülern"));

    // Once built, the window in front asks again.
    QApplication::setActiveWindow(&vorn);
    Dialogs::message(QStringLiteral("Fertig."));
    EXPECT_EQ(dialogs.log.last().window, QStringLiteral("Wählen Sie"));
}

// A message or question that lists many pupils (or files), or names a path
// too long for a line with nowhere to break, stays inside the screen's free
// area with its buttons, and every text of it can be read whole: the list
// scrolls inside the box to its last name, the path across to its end, where
// the box would cut them off. A short message shows as it always did. On a
// laptop's 1366 x 768, and on a screen as narrow as the test's own (Qt makes a
// box as wide as a screen of up to 1024 pixels, frame not counted).
TEST_F(EingabefensterTest, ALongListOrPathScrollsInsideTheBoxOnTheScreen)
{
    const QRect laptop(0, 0, 1366, 728); // 1366 x 768 below a panel
    const QRect schmal = QGuiApplication::primaryScreen()->availableGeometry();
    // Narrower than the box Qt makes for a path it shows whole on one line.
    const QRect handbreit(0, 0, 560, 728);
    QList<QRect> bereiche{laptop, handbreit};
    if (schmal.width() <= 1024)
        bereiche << schmal;
    QStringList namen;
    for (int i = 1; i <= 349; ++i)
        namen << QStringLiteral("Mustermann-Lüdenscheid%1, Anna-Katharina").arg(i);
    // A folder name without blank, hyphen or slash is one word, wider than the screen.
    QString ordner;
    for (int i = 1; i <= 8; ++i)
        ordner += QStringLiteral("Schuljahr_2025_2026_Klassenordner_%1_").arg(i);
    const QString pfad = QStringLiteral("/home/lehrerin/") + ordner + QStringLiteral("/Kalv7a.pref");
    // A word just wider than the narrow area: the box Qt makes shows it whole
    // on one line, and the box is too wide for that area.
    QString wort = QStringLiteral("Zeugnisse");
    while (QFontMetrics(QApplication::font()).horizontalAdvance(wort) <= handbreit.width())
        wort += QStringLiteral("_Klasse7a");
    const QString kurzerPfad = QStringLiteral("/home/lehrerin/") + wort + QStringLiteral("/Kalv7a.pref");
    struct Fall {
        const char* name;
        QString text;
        QString erklaerung;
        bool frage;
        int rollen; // texts that scroll
    };
    const Fall faelle[] = {
        {"one name a line", QStringLiteral("Für 0 von 349 ausgewählten Schülern wurden Kompetenzen gespeichert."),
         QStringLiteral("Für diese Schüler wurden keine Kompetenzdateien der Kurse gefunden:\n") +
             namen.join(QLatin1Char('\n')),
         false, 1},
        {"names in one paragraph", QStringLiteral("Der Import wurde abgebrochen."),
         QStringLiteral("Ohne Daten blieben unverändert: ") + namen.join(QStringLiteral(", ")), false, 1},
        {"a question", namen.join(QLatin1Char('\n')), {}, true, 1},
        {"a path in the text", QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(pfad), {}, false, 1},
        {"a path in the explanation", QStringLiteral("Die Klasseneinstellungen können nicht gelesen werden."),
         QStringLiteral("Die Datei '%1' ist beschädigt.").arg(pfad), false, 1},
        {"a path as wide as a box",
         QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(kurzerPfad),
         {},
         false,
         0},
        {"a path over a list", QStringLiteral("Im Ordner %1 fehlen diese Dateien:").arg(ordner),
         namen.join(QLatin1Char('\n')), false, 2},
        {"short", QStringLiteral("Fertig."), {}, false, 0},
    };
    WidgetDialogs echt;
    for (const QRect& bereich : bereiche) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.name);
            SCOPED_TRACE(bereich.width());
            Bildschirm::setVerfuegbar(bereich);
            QRect rahmen, knopf;
            int rollen = 0;
            QStringList abgeschnitten;
            bool gedrueckt = false;
            imKasten(
                Qt::Key_Return,
                [&](QMessageBox* box) {
                    rahmen = QRect(box->frameGeometry().topLeft(), box->size().grownBy(Bildschirm::rahmen(box)));
                    const QAbstractButton* ok = box->buttons().constFirst();
                    knopf = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
                    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
                        auto* text = box->findChild<QLabel*>(QLatin1String(name));
                        if (!text || text->text().isEmpty())
                            continue;
                        // No word wider than the text's place, and its place tall
                        // enough for every line.
                        bool ganz = text->width() >= text->minimumSizeHint().width() &&
                                    text->height() >= text->heightForWidth(text->width());
                        auto* rolle = qobject_cast<QScrollArea*>(text->parentWidget()->parentWidget());
                        if (rolle && rolle->widget() == text) {
                            ++rollen;
                            // Scrolled to its end, the text shows its last line's end.
                            rolle->horizontalScrollBar()->setValue(rolle->horizontalScrollBar()->maximum());
                            rolle->verticalScrollBar()->setValue(rolle->verticalScrollBar()->maximum());
                            const QPoint ecke = text->mapTo(rolle->viewport(), QPoint(text->width(), text->height()));
                            ganz = ganz && ecke.x() <= rolle->viewport()->width() &&
                                   ecke.y() <= rolle->viewport()->height();
                        }
                        if (!ganz)
                            abgeschnitten << text->text().left(40);
                    }
                },
                gedrueckt);
            if (f.frage) {
                Question q;
                q.message = f.text;
                q.actionCaption = QStringLiteral("Ja");
                q.cancelCaption = QStringLiteral("Nein");
                echt.question(q);
            } else {
                echt.message(f.text, f.erklaerung);
            }
            ASSERT_TRUE(gedrueckt);
            EXPECT_TRUE(bereich.contains(rahmen))
                << rahmen.x() << "," << rahmen.y() << " " << rahmen.width() << "x" << rahmen.height();
            EXPECT_TRUE(bereich.contains(knopf)) << knopf.x() << "," << knopf.y();
            if (bereich == laptop) {
                EXPECT_EQ(rollen, f.rollen);
            }
            EXPECT_TRUE(abgeschnitten.isEmpty()) << abgeschnitten.join(" | ").toStdString();
        }
    }
    Bildschirm::setVerfuegbar({});
}
