#include "shell/App.h"

#include <QTimer>

int main(int argc, char** argv)
{
    Anwendung::deutscheUmgebung();
    Anwendung app(argc, argv);
    // The real dialogs are the seam's default service.
    App kalvestra;
    QTimer::singleShot(0, &kalvestra, &App::Event_Open);
    return app.exec();
}
