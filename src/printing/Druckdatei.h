#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QString>

class QPrinter;

// A printout to a file, written as the program writes its other files: the
// printer draws into a file of its own, made new where nobody can reach it,
// and its bytes then take the chosen name through Dateianlage::schreiben, so
// that no link at that name is written through (it is refused and named), a
// write-protected file stays, and a new file is no more readable than the
// class file. A printout to a printer passes through untouched.
//
//   if (!Dialogs::service().printDialog(printer)) return;
//   Druckdatei datei(printer);
//   if (!datei.bereit()) return;          // said
//   ... draw on the printer, end the painter ...
//   datei.abschliessen();                 // a failure said
class Druckdatei {
public:
    explicit Druckdatei(QPrinter& printer);
    // The printer's chosen file again; a file not taken into place is gone.
    ~Druckdatei();
    Druckdatei(const Druckdatei&) = delete;
    Druckdatei& operator=(const Druckdatei&) = delete;

    // The printer may be opened: false when the file it is to draw into could
    // not be made (said through the dialog seam).
    bool bereit() const;
    // After the printer has ended its job: the printout takes the chosen
    // name. False when it could not (said, with the reason); what stands at
    // the name stays as it is then.
    bool abschliessen();
    // The file chosen in the print dialog; "" for a printer.
    QString ziel() const { return m_ziel; }

private:
    QPrinter& m_printer;
    QString m_ziel;
    int m_fd = -1;
    QByteArray m_temp; // its name, where the printer cannot reach it by its descriptor
    QString m_fehler;
};
