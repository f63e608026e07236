// A held key presses once: X sends a held key's repeats as a release and a
// press of that key with one time stamp, often without Qt's repeat flag.
#include "support/Fixtures.h"

#include "controls/AutoButton.h"
#include "controls/Tastknopf.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {
// Goes straight to ziel, whatever has the focus, and is handled before the call returns. The stamp
// is set by hand because it is what joins a release and a press into one pair.
void taste(QWidget* ziel, QEvent::Type art, int key, quint64 zeit, bool geflaggt)
{
    // Text fields insert the event's text, not its key code: without it the letter and Space cases
    // would count 0 characters.
    const QString text = key == Qt::Key_Space                            ? QStringLiteral(" ")
                         : key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                         : key == Qt::Key_A                              ? QStringLiteral("a")
                                                                         : QString();
    // The keypad's Enter comes with the keypad flag.
    QKeyEvent e(art, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, text, geflaggt);
    e.setTimestamp(zeit);
    QApplication::sendEvent(ziel, &e);
}

enum class Folge {
    GehaltenUngeflaggt, // X's pairs: release and press with one time stamp
    GehaltenGeflaggt,   // the pairs as Qt flags some of them
    ZweiMalGedrueckt,   // two presses: the second press later than the release
};

// A key pressed at 1000 and let go at 2000, with three repeats in between, or
// pressed twice.
void tippen(QWidget* ziel, int key, Folge folge)
{
    taste(ziel, QEvent::KeyPress, key, 1000, false);
    if (folge == Folge::ZweiMalGedrueckt) {
        // Only the time stamps tell this from an unflagged repeat: here the press comes 80 after
        // the release, in a repeat 0 after it.
        taste(ziel, QEvent::KeyRelease, key, 1100, false);
        taste(ziel, QEvent::KeyPress, key, 1180, false);
    } else {
        const bool geflaggt = folge == Folge::GehaltenGeflaggt;
        // Unflagged, each release looks like the end of a press. Qt's button clicks when Space is
        // let go, so three pairs and the last release would make 4 clicks if nothing held them
        // back.
        for (quint64 t : {1500, 1533, 1566}) {
            taste(ziel, QEvent::KeyRelease, key, t, geflaggt);
            taste(ziel, QEvent::KeyPress, key, t, geflaggt);
        }
    }
    taste(ziel, QEvent::KeyRelease, key, 2000, false);
}

// ziel belongs to the dialog it was built in, and gedrueckt reads that pass's counter or field, so
// neither may be used after the pass.
struct Aufbau {
    QWidget* ziel = nullptr;
    std::function<int()> gedrueckt; // presses, or characters typed
};

QPushButton* zaehlknopf(QWidget* eltern, int& n)
{
    auto* b = new QPushButton(QStringLiteral("übernehmen"), eltern);
    QObject::connect(b, &QPushButton::clicked, [&n] { ++n; });
    return b;
}
} // namespace

class GehalteneTasteTest : public KalvTest {};

TEST_F(GehalteneTasteTest, AHeldKeyPressesOnceWhereAPressActsAndRepeatsInText)
{
    // Must come before the first key: the cases with Qt's own buttons and fields install nothing
    // themselves and rely on this call alone.
    Tastknopf::gehalteneTasteDrueckenEinmal();
    struct Fall {
        const char* name;
        int key;
        std::function<Aufbau(QDialog&, int&)> bauen;
        int gehalten; // presses (or characters) while held; twice pressed: 2
    };
    const QList<Fall> faelle = {
        {"push button, Space (Qt's own)", Qt::Key_Space,
         [](QDialog& d, int& n) {
             QPushButton* b = zaehlknopf(&d, n);
             b->setAutoDefault(false);
             return Aufbau{b, [&n] { return n; }};
         },
         1},
        {"push button, Enter", Qt::Key_Return,
         [](QDialog& d, int& n) {
             QPushButton* b = zaehlknopf(&d, n);
             Tastknopf::enterKlickt(b);
             return Aufbau{b, [&n] { return n; }};
         },
         1},
        {"push button in a dialog, Enter (Qt's own)", Qt::Key_Return,
         [](QDialog& d, int& n) {
             // A button inside a QDialog is autoDefault from the start, so Enter presses it with
             // nothing added.
             QPushButton* b = zaehlknopf(&d, n);
             return Aufbau{b, [&n] { return n; }};
         },
         1},
        {"text field of a dialog, Enter on its default button", Qt::Key_Return,
         [](QDialog& d, int& n) {
             auto* feld = new QLineEdit(&d);
             // The key goes to the field, which passes Enter up to the dialog, and the dialog
             // clicks its default button. The repeats therefore have to be stopped although the
             // button itself never gets a key.
             zaehlknopf(&d, n)->setDefault(true);
             return Aufbau{feld, [&n] { return n; }};
         },
         1},
        {"spin box of a dialog, Enter it hands on to the default button", Qt::Key_Return,
         [](QDialog& d, int& n) {
             auto* feld = new QSpinBox(&d);
             zaehlknopf(&d, n)->setDefault(true);
             return Aufbau{feld, [&n] { return n; }};
         },
         1},
        {"icon button, Space", Qt::Key_Space,
         [](QDialog& d, int& n) {
             auto* b = new AutoButton(&d);
             QPixmap bild(26, 26);
             bild.fill(Qt::red);
             b->setBackdrop(bild);
             b->setFixedSize(26, 26);
             QObject::connect(b, &AutoButton::Action, [&n] { ++n; });
             return Aufbau{b, [&n] { return n; }};
         },
         1},
        {"control pressed by Tastknopf, Enter", Qt::Key_Return,
         [](QDialog& d, int& n) {
             auto* w = new QWidget(&d);
             Tastknopf::tastbar(w, [&n] {
                 ++n;
                 return true;
             });
             return Aufbau{w, [&n] { return n; }};
         },
         1},
        {"table cell, Space", Qt::Key_Space,
         [](QDialog& d, int& n) {
             auto* t = new QTableWidget(2, 2, &d);
             t->setCurrentCell(1, 1);
             Tastknopf::zellenTaster(t, [&n](const QModelIndex&) { ++n; });
             return Aufbau{t, [&n] { return n; }};
         },
         1},
        {"text field, a letter", Qt::Key_A,
         [](QDialog& d, int&) {
             auto* feld = new QLineEdit(&d);
             return Aufbau{feld, [feld] { return int(feld->text().size()); }};
         },
         4},
        {"text field, Space", Qt::Key_Space,
         [](QDialog& d, int&) {
             // The same key that may press a button only once has to repeat here: the first press
             // and three repeats give 4 spaces. The key alone cannot decide, the widget counts
             // too.
             auto* feld = new QLineEdit(&d);
             return Aufbau{feld, [feld] { return int(feld->text().size()); }};
         },
         4},
    };
    // Five of the ten cases use Enter and run with two keys, the others with one; with three
    // sequences each that makes 45 passes.
    for (const Fall& f : faelle) {
        // Every Enter case once with the keypad's Enter as well.
        for (const int key : f.key == Qt::Key_Return ? QList<int>{Qt::Key_Return, Qt::Key_Enter} : QList<int>{f.key})
            for (const Folge folge : {Folge::GehaltenUngeflaggt, Folge::GehaltenGeflaggt, Folge::ZweiMalGedrueckt}) {
                SCOPED_TRACE(f.name);
                SCOPED_TRACE(key == Qt::Key_Enter ? "keypad Enter" : "");
                SCOPED_TRACE(folge == Folge::GehaltenUngeflaggt ? "held, unflagged"
                             : folge == Folge::GehaltenGeflaggt ? "held, flagged"
                                                                : "pressed twice");
                // A new dialog and counter for each pass, so that no focus, text or count carries
                // over into the next.
                QDialog fenster;
                new QVBoxLayout(&fenster);
                int n = 0;
                const Aufbau a = f.bauen(fenster, n);
                // Only the direct children: addWidget() gives a widget the dialog as parent and
                // would tear inner parts, such as a spin box's text field, out of their control.
                for (QWidget* w : fenster.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    fenster.layout()->addWidget(w);
                fenster.show();
                a.ziel->setFocus();
                tippen(a.ziel, key, folge);
                // Two real presses must count as 2 in every case, text included; this catches a
                // suppression that also swallows a quick second press.
                EXPECT_EQ(a.gedrueckt(), folge == Folge::ZweiMalGedrueckt ? 2 : f.gehalten);
            }
    }
}
