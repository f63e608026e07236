#include "shell/Arbeitsfenster.h"

#include "competence/Kompetenzen.h"
#include "remarks/Bemerkungen.h"
#include "shell/App.h"
#include "texteditor/TestWindow.h"

void bindeArbeitsfenster()
{
    App::bindeFenster(QStringLiteral("Zeugnisbemerkungen"), [] { return Bemerkungen::get(); });
    App::bindeFenster(QStringLiteral("DateienKompetenzen"), [] { return Kompetenzen::get(); });
    App::bindeFenster(QStringLiteral("Textbearb"), [] { return TestWindow::get(); });
}
