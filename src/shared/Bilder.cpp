/*
 * Hands out the program's pictures as pixmaps that are loaded on demand and then kept. Each
 * accessor written by the macro owns one static Bild and passes its call on to Bild::get, which
 * finds the file, decodes it through DateiverwaltungUa::leseBild and stores the pixmap. The table
 * at the end lists the same accessors by name, so that code can walk through them without naming
 * each. The table holds only function pointers, so building it reads no file.
 */
#include "shared/Bilder.h"

#include "shared/Bilddatei.h"
#include "shared/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace Bilder {
// Returns the stored pixmap or tries the whole load again: every failure leaves m_pixmap empty, so
// no failure is remembered. The Bild keeps ownership, and callers must not delete the result.
// QPixmap needs a running QGuiApplication, so the first call has to come after that is created.
const QPixmap* Bild::get()
{
    if (m_pixmap)
        return m_pixmap.get();
    const QString folder = ProgramFolder::resourcesPath();
    // An empty path would make QDir stand for the current directory, and a file of the same name
    // lying there would be loaded instead.
    if (folder.isEmpty())
        return nullptr;
    const QString path = QDir(folder).filePath(m_fileName);
    // A missing file or a folder of that name ends here, before any reading is tried.
    if (!QFileInfo(path).isFile())
        return nullptr;
    // Read by the rule of every picture from outside: a file put in its place may be anything.
    QImage bild;
    // Both NichtsGefunden and Fehler end here, and the message is dropped: callers only see
    // nullptr. A picture 8001 points wide, for instance, is refused by the limit of 8000. No
    // longest side is passed, so the picture keeps its full size.
    if (!DateiverwaltungUa::leseBild(path, bild).erledigt())
        return nullptr;
    auto pm = std::make_unique<QPixmap>(QPixmap::fromImage(bild));
    // The conversion can still give a null pixmap; storing that would make the shortcut at the top
    // return it for good.
    if (pm->isNull())
        return nullptr;
    // Stored only after every check has passed, and not replaced afterwards, which keeps the
    // pointers handed out earlier valid.
    m_pixmap = std::move(pm);
    return m_pixmap.get();
}

// The static sits inside the function, so each expansion has its own Bild, made on the first call.
// datei must be a string literal, as QStringLiteral takes nothing else.
#define KALV_BILD(accessor, datei)                                                                                     \
    const QPixmap* accessor()                                                                                          \
    {                                                                                                                  \
        static Bild b(QStringLiteral(datei));                                                                          \
        return b.get();                                                                                                \
    }

// Accessor and file name may differ: rosa1 reads "rosa.png", and Print reads "print.png", where
// case counts on some file systems. A new picture needs a line here, a declaration in the header,
// an entry in the table and a higher array size in both places; a size raised without an entry
// leaves null pointers at the end.
KALV_BILD(plus2mini, "plus2mini.png")
KALV_BILD(minus2mini, "minus2mini.png")
KALV_BILD(ArrowButtonR, "ArrowButtonR.tiff")
KALV_BILD(DataIn, "DataIn.png")
KALV_BILD(ArrowButtonL, "ArrowButtonL.tiff")
KALV_BILD(DataDel, "DataDel.png")
KALV_BILD(close, "close.png")
KALV_BILD(ArrowButtonRmin, "ArrowButtonRmin.png")
KALV_BILD(txtout, "txtout.png")
KALV_BILD(txtin, "txtin.png")
KALV_BILD(ausgang, "ausgang.png")
KALV_BILD(txtoutPref, "txtoutPref.png")
KALV_BILD(alignlinks, "alignlinks.png")
KALV_BILD(alignzent, "alignzent.png")
KALV_BILD(rose, "rose.png")
KALV_BILD(Kugelblau1, "Kugelblau1.png")
KALV_BILD(Kugelweiss3, "Kugelweiss3.png")
KALV_BILD(OrdnerBank, "OrdnerBank.png")
KALV_BILD(Kugelrot1, "Kugelrot1.png")
KALV_BILD(rosa1, "rosa.png")
KALV_BILD(gelb, "gelb.png")
KALV_BILD(Mittelwert, "Mittelwert.png")
KALV_BILD(InfominiRot, "InfominiRot.png")
KALV_BILD(Screen1, "Screen.png")
KALV_BILD(Print, "print.png")
KALV_BILD(InfominiRot2, "InfominiRot2.png")
KALV_BILD(hoch, "hoch.png")
KALV_BILD(tief, "tief.png")
KALV_BILD(undo, "undo.png")
KALV_BILD(redo, "redo.png")
KALV_BILD(Schueler, "Schueler.png")
KALV_BILD(Lehrer, "Lehrer.png")
KALV_BILD(Schule1, "Schule.png")
KALV_BILD(net, "net.png")
KALV_BILD(Kalender1, "Kalender.png")
KALV_BILD(Ex2, "Ex2.png")
KALV_BILD(printMiniMini, "printMiniMini.png")
KALV_BILD(editselallmini, "editselallmini.png")
KALV_BILD(Frage2, "Frage2.png")
KALV_BILD(Faecher, "Faecher.png")
KALV_BILD(Ordnerinin, "Ordnerinin.png")
KALV_BILD(applications, "applications.png")
KALV_BILD(Exit1, "Exit.png")
KALV_BILD(Kugelblau11, "Kugelblau11.png")
KALV_BILD(user_add, "user_add.png")
KALV_BILD(plusminiMini, "plusminiMini.png")
KALV_BILD(minusminusminiMini, "minusminusminiMini.png")
KALV_BILD(minusminiMini, "minusminiMini.png")
KALV_BILD(plusPlusminiMini, "plusPlusminiMini.png")
KALV_BILD(ominiMini, "ominiMini.png")
#undef KALV_BILD

const Eintrag alle[50] = {
    {"plus2mini", "plus2mini.png", &plus2mini},
    {"minus2mini", "minus2mini.png", &minus2mini},
    {"ArrowButtonR", "ArrowButtonR.tiff", &ArrowButtonR},
    {"DataIn", "DataIn.png", &DataIn},
    {"ArrowButtonL", "ArrowButtonL.tiff", &ArrowButtonL},
    {"DataDel", "DataDel.png", &DataDel},
    {"close", "close.png", &close},
    {"ArrowButtonRmin", "ArrowButtonRmin.png", &ArrowButtonRmin},
    {"txtout", "txtout.png", &txtout},
    {"txtin", "txtin.png", &txtin},
    {"ausgang", "ausgang.png", &ausgang},
    {"txtoutPref", "txtoutPref.png", &txtoutPref},
    {"alignlinks", "alignlinks.png", &alignlinks},
    {"alignzent", "alignzent.png", &alignzent},
    {"rose", "rose.png", &rose},
    {"Kugelblau1", "Kugelblau1.png", &Kugelblau1},
    {"Kugelweiss3", "Kugelweiss3.png", &Kugelweiss3},
    {"OrdnerBank", "OrdnerBank.png", &OrdnerBank},
    {"Kugelrot1", "Kugelrot1.png", &Kugelrot1},
    {"rosa1", "rosa.png", &rosa1},
    {"gelb", "gelb.png", &gelb},
    {"Mittelwert", "Mittelwert.png", &Mittelwert},
    {"InfominiRot", "InfominiRot.png", &InfominiRot},
    {"Screen1", "Screen.png", &Screen1},
    {"Print", "print.png", &Print},
    {"InfominiRot2", "InfominiRot2.png", &InfominiRot2},
    {"hoch", "hoch.png", &hoch},
    {"tief", "tief.png", &tief},
    {"undo", "undo.png", &undo},
    {"redo", "redo.png", &redo},
    {"Schueler", "Schueler.png", &Schueler},
    {"Lehrer", "Lehrer.png", &Lehrer},
    {"Schule1", "Schule.png", &Schule1},
    {"net", "net.png", &net},
    {"Kalender1", "Kalender.png", &Kalender1},
    {"Ex2", "Ex2.png", &Ex2},
    {"printMiniMini", "printMiniMini.png", &printMiniMini},
    {"editselallmini", "editselallmini.png", &editselallmini},
    {"Frage2", "Frage2.png", &Frage2},
    {"Faecher", "Faecher.png", &Faecher},
    {"Ordnerinin", "Ordnerinin.png", &Ordnerinin},
    {"applications", "applications.png", &applications},
    {"Exit1", "Exit.png", &Exit1},
    {"Kugelblau11", "Kugelblau11.png", &Kugelblau11},
    {"user_add", "user_add.png", &user_add},
    {"plusminiMini", "plusminiMini.png", &plusminiMini},
    {"minusminusminiMini", "minusminusminiMini.png", &minusminusminiMini},
    {"minusminiMini", "minusminiMini.png", &minusminiMini},
    {"plusPlusminiMini", "plusPlusminiMini.png", &plusPlusminiMini},
    {"ominiMini", "ominiMini.png", &ominiMini},
};
} // namespace Bilder
