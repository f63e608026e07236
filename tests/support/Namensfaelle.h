#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Pupils whose names every per-pupil file must carry as stored: the demo
// class's "von Bülow", "von der Heide" and "D'Angelo", and two pupils that
// namensSchuelerEinfuegen() adds, "Müller-Lüdenscheidt" and one whose surname
// is a path ("../../../geheim/x") and must never reach a file.
//
//   ASSERT_TRUE(useClassDb(tmp.path()));
//   ASSERT_TRUE(namensSchuelerEinfuegen());
//   for (const NamensFall& f : namensFaelle()) ...
struct NamensFall {
    int nummer;
    QString name, vorname;
    QString datei; // the file name behind the prefix of its kind, as the peers write it; "" = refused
    bool abgelehnt() const { return datei.isEmpty(); }
    // What the refusing message shows of the pupil.
    QString anzeige() const;
};
QList<NamensFall> namensFaelle();

// Adds the two pupils to the class of the open class database (SekIDB), in
// the year group of its pupils. False (and a test failure) when it cannot.
bool namensSchuelerEinfuegen();

// A file holding "GEHEIM" at pfad (its folders made): what a name that leaves
// its folder would reach. Returns pfad.
QString koeder(const QString& pfad);
// Every file below ordner (relative paths, sorted): to show that a run wrote
// nothing anywhere else.
QStringList dateienUnter(const QString& ordner);
