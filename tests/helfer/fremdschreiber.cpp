// Another program on a class database, in a process of its own, for the tests
// of the locks this program holds (a second connection in the same process
// shares them): it opens the file named first (with the key named second,
// else plain), says "bereit", and runs each line of its input as one
// statement, answering "ok", "belegt" (another's lock kept it out) or
// "fehler: ..." on a line of its own. "ende" ends it.
#include "shared/Database.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    Database db;
    const QByteArray key = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (db.openWithKey(QString::fromLocal8Bit(argv[1]), key) != Database::OpenResult::Ok) {
        std::cout << "fehler: " << db.lastError().toStdString() << std::endl;
        return 1;
    }
    std::cout << "bereit" << std::endl;
    std::string zeile;
    while (std::getline(std::cin, zeile) && zeile != "ende") {
        if (db.exec(QString::fromStdString(zeile)))
            std::cout << "ok" << std::endl;
        else if (db.belegt())
            std::cout << "belegt" << std::endl;
        else
            std::cout << "fehler: " << db.lastError().toStdString() << std::endl;
    }
    return 0;
}
