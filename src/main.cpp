#include "printing/Druck.h"
#include "shared/Dialogs.h"
#include "shell/App.h"
#include "ui/PrintPreview.h"
#include "ui/WidgetDialogs.h"

#include <QTimer>

int main(int argc, char** argv)
{
    Anwendung::deutscheUmgebung();
    Anwendung app(argc, argv);
    // The real dialogs and the preview window: the libraries below the window
    // kit reach them through their seams.
    WidgetDialogs echteDialoge;
    Dialogs::setProgramService(&echteDialoge);
    Druck::setVorschauAnzeige(&PrintPreview::zeigeModal);
    App kalvestra;
    QTimer::singleShot(0, &kalvestra, &App::Event_Open);
    return app.exec();
}
