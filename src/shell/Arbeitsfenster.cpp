#include "shell/Arbeitsfenster.h"

#include "absences/Fehlzeite.h"
#include "competence/Kompetenzen.h"
#include "competence/Kompetenzen1.h"
#include "competence/Kompetnz.h"
#include "masterdata/ImExport.h"
#include "masterdata/LeFaKlaKu.h"
#include "masterdata/Schuelerdaten.h"
#include "notes/SchAnmerkungen.h"
#include "remarks/Bemerkungen.h"
#include "shell/App.h"
#include "texteditor/TestWindow.h"

void bindeArbeitsfenster()
{
    App::bindeFenster(QStringLiteral("Zeugnisbemerkungen"), [] { return Bemerkungen::get(); });
    App::bindeFenster(QStringLiteral("DateienKompetenzen"), [] { return Kompetenzen::get(); });
    // The start window's button " fachübergr. Kompetenzen in den Fächern"; no menu item.
    App::bindeFenster(QStringLiteral("Kompetenzen1"), [] { return Kompetenzen1::get(); });
    App::bindeFenster(QStringLiteral("FileSchuelerdatei"), [] { return Schuelerdaten::get(); });
    App::bindeFenster(QStringLiteral("klassendat"), [] { return LeFaKlaKu::get(); });
    App::bindeFenster(QStringLiteral("Datenimp"), [] { return ImExport::get(); });
    App::bindeFenster(QStringLiteral("Fehlz"), [] { return Fehlzeite::get(); });
    // Also the start window's button "fachübergr. Kompetenzen im Zeugnis".
    App::bindeFenster(QStringLiteral("komp"), [] { return Kompetnz::get(); });
    App::bindeFenster(QStringLiteral("Anmerkungenlehrer"), [] { return SchAnmerkungen::get(); });
    App::bindeFenster(QStringLiteral("Textbearb"), [] { return TestWindow::get(); });
}
