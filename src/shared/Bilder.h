#pragma once
#include <QPixmap>
#include <QString>

#include <memory>
#include <utility>

// The pictures that come with the program, in the resources folder of the
// program folder. Each accessor reads its file on the first call that
// succeeds and from then on returns the very same object, so a face can be
// recognised by comparing pointers. nullptr while the file is missing or
// unreadable; a file put in place later is read by the next call.
namespace Bilder {
// One picture file, read lazily from ProgramFolder::resourcesPath().
class Bild {
public:
    explicit Bild(QString fileName) : m_fileName(std::move(fileName)) {}
    const QPixmap* get();
    const QString& fileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QPixmap> m_pixmap;
};

const QPixmap* plus2mini();          // "plus2mini.png"
const QPixmap* minus2mini();         // "minus2mini.png"
const QPixmap* ArrowButtonR();       // "ArrowButtonR.tiff"
const QPixmap* DataIn();             // "DataIn.png"
const QPixmap* ArrowButtonL();       // "ArrowButtonL.tiff"
const QPixmap* DataDel();            // "DataDel.png"
const QPixmap* close();              // "close.png"
const QPixmap* ArrowButtonRmin();    // "ArrowButtonRmin.png"
const QPixmap* txtout();             // "txtout.png"
const QPixmap* txtin();              // "txtin.png"
const QPixmap* ausgang();            // "ausgang.png"
const QPixmap* txtoutPref();         // "txtoutPref.png"
const QPixmap* alignlinks();         // "alignlinks.png"
const QPixmap* alignzent();          // "alignzent.png"
const QPixmap* rose();               // "rose.png"
const QPixmap* Kugelblau1();         // "Kugelblau1.png"
const QPixmap* Kugelweiss3();        // "Kugelweiss3.png"
const QPixmap* OrdnerBank();         // "OrdnerBank.png"
const QPixmap* Kugelrot1();          // "Kugelrot1.png"
const QPixmap* rosa1();              // "rosa.png"
const QPixmap* gelb();               // "gelb.png"
const QPixmap* Mittelwert();         // "Mittelwert.png"
const QPixmap* InfominiRot();        // "InfominiRot.png"
const QPixmap* Screen1();            // "Screen.png"
const QPixmap* Print();              // "print.png"
const QPixmap* InfominiRot2();       // "InfominiRot2.png"
const QPixmap* hoch();               // "hoch.png"
const QPixmap* tief();               // "tief.png"
const QPixmap* undo();               // "undo.png"
const QPixmap* redo();               // "redo.png"
const QPixmap* Schueler();           // "Schueler.png"
const QPixmap* Lehrer();             // "Lehrer.png"
const QPixmap* Schule1();            // "Schule.png"
const QPixmap* net();                // "net.png"
const QPixmap* Kalender1();          // "Kalender.png"
const QPixmap* Ex2();                // "Ex2.png"
const QPixmap* printMiniMini();      // "printMiniMini.png"
const QPixmap* editselallmini();     // "editselallmini.png"
const QPixmap* Frage2();             // "Frage2.png"
const QPixmap* Faecher();            // "Faecher.png"
const QPixmap* Ordnerinin();         // "Ordnerinin.png"
const QPixmap* applications();       // "applications.png"
const QPixmap* Exit1();              // "Exit.png"
const QPixmap* Kugelblau11();        // "Kugelblau11.png"
const QPixmap* user_add();           // "user_add.png"
const QPixmap* plusminiMini();       // "plusminiMini.png"
const QPixmap* minusminusminiMini(); // "minusminusminiMini.png"
const QPixmap* minusminiMini();      // "minusminiMini.png"
const QPixmap* plusPlusminiMini();   // "plusPlusminiMini.png"
const QPixmap* ominiMini();          // "ominiMini.png"

// Accessor name and file name of every picture, for the tests and the
// picture generator.
struct Eintrag {
    const char* name;
    const char* datei;
    const QPixmap* (*accessor)();
};
extern const Eintrag alle[50];
} // namespace Bilder
