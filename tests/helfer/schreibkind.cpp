// A write of this program stopped half way, in a process of its own, for the
// tests of what a killed write leaves behind (support/HalberSchreiber.h): it
// writes the file named first through the program's writer, says "bereit"
// once its bytes are in the temporary file (which it holds), and goes on
// only when its input ends; killed meanwhile, it leaves that file behind.
// A second argument, hex digits, is the random number of the temporary
// file's name.
#include "shared/Dateianlage.h"

#include <QByteArray>
#include <QString>

#include <iostream>
#include <string>

namespace {
quint64 g_zufall = 0;
quint64 festerZufall()
{
    return g_zufall;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (argc > 2) {
        g_zufall = QByteArray(argv[2]).toULongLong(nullptr, 16);
        Dateianlage::Systemaufrufe a;
        a.zufall = &festerZufall;
        Dateianlage::setSystemaufrufe(a);
    }
    const Ergebnis r =
        Dateianlage::schreiben(QString::fromLocal8Bit(argv[1]), 5, [](const Dateianlage::Schreiber& schreibe) {
            schreibe("halb\n", 5);
            std::cout << "bereit" << std::endl;
            std::string rest;
            while (std::getline(std::cin, rest)) {
            }
            return Ergebnis(Ergebnis::Erledigt);
        });
    std::cout << (r.erledigt() ? "ok" : "fehler: " + r.grund().toStdString()) << std::endl;
    return r.erledigt() ? 0 : 1;
}
