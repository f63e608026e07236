// The unsaved-input protocol of the windows: what counts as a change of a
// form, the program's end that asks every window before any closes, and Esc
// on a real question, which must keep the input.
#include "support/Fixtures.h"

#include "ui/Eingabefenster.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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
}

// The real question box: Esc gives the cancel button, the answer that goes
// back, and without one the action button, never the alternate one; Enter
// gives the default button.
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
    const QList<Fall> faelle = {
        {"drei Knöpfe, Esc", dreiKnoepfe, Qt::Key_Escape, QStringLiteral("Zurück")},
        {"ohne Abbruchknopf, Esc", ohneAbbruch, Qt::Key_Escape, QStringLiteral("Abbruch")},
        {"Vorgabe Zurück, Enter", zurueckVorgabe, Qt::Key_Return, QStringLiteral("Zurück")},
        {"Vorgabe Zurück, Esc", zurueckVorgabe, Qt::Key_Escape, QStringLiteral("Zurück")},
    };
    WidgetDialogs echt;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        bool gedrueckt = false;
        // The box runs its own loop: the key comes from a timer inside it.
        std::function<void()> druecken;
        druecken = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, druecken);
                return;
            }
            gedrueckt = true;
            QTest::keyClick(box, f.taste);
        };
        QTimer::singleShot(0, druecken);
        EXPECT_EQ(echt.question(f.frage), f.antwort);
        EXPECT_TRUE(gedrueckt);
    }
}
