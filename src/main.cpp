#include "shell/App.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

int main(int argc, char** argv)
{
    Anwendung app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtDe;
    if (qtDe.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtDe);

    // The real dialogs are the seam's default service.
    App kalvestra;
    QTimer::singleShot(0, &kalvestra, &App::Event_Open);
    return app.exec();
}
