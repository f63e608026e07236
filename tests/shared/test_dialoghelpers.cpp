/*
 * Checks the shared dialog helpers against a scripted user: a test queues an answer in dialogs,
 * calls a helper, and reads from dialogs.log the text, explanation, buttons and default button
 * that were shown. The log keeps growing until it is cleared, so the tests clear it before a call
 * whose box they count or read at index 0. The last two tests need no dialog: one checks the
 * cleaning of typed numbers, the other the arithmetic that centres a window.
 */
#include "support/Fixtures.h"

#include "controls/Bildschirm.h"
#include "shared/DialogHelpers.h"
#include "shared/globalsModule.h"
#include "ui/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>
#include <stdexcept>

using namespace DateiverwaltungUa;

namespace kalvtest {
// Stands in a named namespace because the expected message spells the qualified name,
// "kalvtest::Kaputt".
struct Kaputt : std::exception {};
} // namespace kalvtest

class DialogHelpersTest : public KalvTest {};

TEST_F(DialogHelpersTest, Confirmations)
{
    const QString unumkehrbar = "Dieser Vorgang kann nicht rückgängig gemacht werden.";
    const struct {
        bool import;
        // Spliced straight behind "Soll" or in front of "daten", so a delete text brings its own
        // leading space or the plural ending: "en die Textattribute" gives "Sollen die
        // Textattribute".
        QString what;
        // A button's caption or one of the two keys. "löschen" and "IMPORT" still confirm, so case
        // does not matter.
        QString answer;
        QString message;
        bool result;
    } cases[] = {
        {false, "", "Löschen", "Soll wirklich gelöscht werden?", true},
        {false, "en die Textattribute", "Abbruch", "Sollen die Textattribute wirklich gelöscht werden?", false},
        {false, " der Schüler", "löschen", "Soll der Schüler wirklich gelöscht werden?", true},
        {true, "Fächer", "Import", "Sollen Fächerdaten wirklich importiert werden?", true},
        {true, "Fächer", "IMPORT", "Sollen Fächerdaten wirklich importiert werden?", true},
        {true, "Fächer", "Abbruch", "Sollen Fächerdaten wirklich importiert werden?", false},
        // Enter and Esc neither delete nor import.
        {false, " der Schüler", ScriptedDialogs::kEnter, "Soll der Schüler wirklich gelöscht werden?", false},
        {false, " der Schüler", ScriptedDialogs::kEsc, "Soll der Schüler wirklich gelöscht werden?", false},
        {true, "Fächer", ScriptedDialogs::kEnter, "Sollen Fächerdaten wirklich importiert werden?", false},
    };
    for (const auto& c : cases) {
        dialogs.log.clear();
        dialogs.answer(c.answer);
        EXPECT_EQ(c.import ? ConfirmImport(c.what) : ConfirmDelete(c.what), c.result) << c.message.toStdString();
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, c.message);
        EXPECT_EQ(dialogs.log[0].explanation, unumkehrbar);
        EXPECT_EQ(dialogs.log[0].buttons, QStringList({c.import ? "Import" : "Löschen", "Abbruch"}));
        // This default is why Enter gives false in the table above.
        EXPECT_EQ(dialogs.log[0].defaultButton, "Abbruch");
    }
}

TEST_F(DialogHelpersTest, CheckEingabeNamesEmptyControlsBackwards)
{
    EXPECT_TRUE(CheckEingabe({}, {}));
    EXPECT_TRUE(dialogs.log.isEmpty());

    QLineEdit name, vorname;
    // Controls and names pair up by index, and the message lists them from the last to the first.
    EXPECT_FALSE(CheckEingabe({&name, &vorname}, {"Name", "Vorname"}));
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].text, "Es fehlen notwendige Eingaben");
    EXPECT_EQ(dialogs.log[0].explanation, "Eine Eingabe ist erforderlich bei: \n     - Vorname\n     - Name");
    EXPECT_EQ(dialogs.log[0].buttons, QStringList{"OK"});

    // Only text fields, combo boxes and list boxes count; check boxes and
    // labels are never missing.
    QLineEdit filled("Anna");
    QComboBox combo;
    QCheckBox check;
    QLabel label;
    QListWidget listWithRows;
    listWithRows.addItem("Deu");
    QTreeWidget emptyTree;
    QTextEdit text;
    QComboBox editable;
    // The box has no items, so the typed text alone makes it count as filled.
    editable.setEditable(true);
    editable.setEditText("Mathe");
    dialogs.log.clear();
    // Missing are indexes 6, 5 and 2, hence Notiz, Baum, Fach in that order.
    EXPECT_FALSE(CheckEingabe({&filled, &check, &combo, &label, &listWithRows, &emptyTree, &text, &editable},
                              {"Vorname", "Haken", "Fach", "Text", "Liste", "Baum", "Notiz", "Kurs"}));
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0].explanation,
              "Eine Eingabe ist erforderlich bei: \n     - Notiz\n     - Baum\n     - Fach");

    dialogs.log.clear();
    text.setPlainText("x");
    // The item enters the tree through its parent argument and is owned by it, so nothing deletes
    // it here.
    new QTreeWidgetItem(&emptyTree, QStringList{"a"});
    // The first item added to an empty combo box becomes the current one, so no selection is
    // needed.
    combo.addItem("Deu");
    EXPECT_TRUE(CheckEingabe({&filled, &check, &combo, &label, &emptyTree, &text}, {"a", "b", "c", "d", "e", "f"}));
    EXPECT_TRUE(dialogs.log.isEmpty());

    // Fewer names than controls must not crash.
    QLineEdit leer;
    EXPECT_FALSE(CheckEingabe({&leer}, {}));
}

TEST_F(DialogHelpersTest, HandleExceptionShowsClassNameAndPlace)
{
    const struct {
        // The argument's type differs from row to row, so each row wraps its own call, which runs
        // only in the loop, after the log is cleared.
        std::function<bool()> call;
        QString message;
    } cases[] = {
        {[] { return HandleException(std::runtime_error("x"), "Hauptprogramm"); },
         "std::runtime_error in Hauptprogramm"},
        {[] { return HandleException(kalvtest::Kaputt(), "Startfenster"); }, "kalvtest::Kaputt in Startfenster"},
        {[] { return HandleException(std::out_of_range("y"), ""); }, "std::out_of_range in "},
        {[] { return HandleException(QString("OutOfBoundsException"), "Anmerkungen"); },
         "OutOfBoundsException in Anmerkungen"},
    };
    for (const auto& c : cases) {
        dialogs.log.clear();
        EXPECT_TRUE(c.call());
        ASSERT_EQ(dialogs.log.size(), 1);
        EXPECT_EQ(dialogs.log[0].text, c.message);
    }
    // The dynamic type counts, not the static one.
    try {
        throw std::invalid_argument("z");
    } catch (const std::exception& e) {
        // Caught by reference: a copy into std::exception would lose the type being tested.
        EXPECT_EQ(klassenname(e), "std::invalid_argument");
    }
}

TEST(KorrekteZahl, CleansTypedNumbers)
{
    const struct {
        QString in, out;
        // False once a character had to be dropped. A lone "0" is emptied yet stays true, while
        // "a0" loses its letter, is emptied as well and gives false.
        bool ok;
    } cases[] = {
        {"12a3", "123", false}, {"0", "", true},    {"00", "00", true}, {" 5", "5", false}, {"", "", true},
        {"a0", "", false},      {"-3", "3", false}, {"١٢", "", false}, // Arabic digits are no digits here
    };
    for (const auto& c : cases) {
        // The function rewrites its argument in place, so it gets a copy of the constant row.
        QString t = c.in;
        EXPECT_EQ(globalsModule::korrekteZahlBoolean(t), c.ok) << c.in.toStdString();
        EXPECT_EQ(t, c.out) << c.in.toStdString();
    }
}

TEST(WindowCentre, PositionOnMainScreen)
{
    const struct {
        QRect screen;
        QSize window;
        // Half of the space left over, fraction dropped: (1920 - 801) / 2 = 559.5 gives 559, and
        // (1024 - 1200) / 2 gives -88.
        QPoint pos;
    } cases[] = {
        {{0, 0, 1920, 1080}, {800, 600}, {560, 240}},
        {{0, 0, 1920, 1080}, {801, 601}, {559, 239}},
        {{0, 0, 1024, 768}, {1200, 900}, {-88, -66}}, // larger than the screen: negative
        {{0, 0, 1920, 1080}, {1920, 1080}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mittelpunktLage(c.screen, c.window), c.pos);

    // The frame is centred on the available area.
    QWidget w;
    w.resize(300, 200);
    WindowToCenter(&w);
    // resize() sets the size without the frame, so the frame's margins are added before the
    // expected position is worked out.
    const QSize rahmen = QSize(300, 200).grownBy(Bildschirm::rahmen(&w));
    EXPECT_EQ(w.pos(), mittelpunktLage(Bildschirm::verfuegbar(), rahmen));
}
