#pragma once
// Qt's own message boxes, which a toolkit dialog shows without the program's
// dialog seam (a file dialog's "replace?", the print dialog's look at a file
// name): while this object lives each one shown is noted and closed with its
// "No" (else its escape answer), so that no test waits on one.
//
//   QtBoxen qt;
//   ... drive the dialog ...
//   EXPECT_EQ(qt.texte, QStringList());
#include <QStringList>
#include <QTimer>

class QtBoxen {
public:
    QtBoxen();
    QStringList texte;

private:
    QTimer m_takt;
};
