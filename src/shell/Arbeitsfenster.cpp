#include "shell/Arbeitsfenster.h"

#include "competence/Kompetenzen.h"
#include "remarks/Bemerkungen.h"
#include "shell/App.h"

void bindeArbeitsfenster()
{
    App::bindeFenster(QStringLiteral("Zeugnisbemerkungen"), [] { return Bemerkungen::get(); });
    App::bindeFenster(QStringLiteral("DateienKompetenzen"), [] { return Kompetenzen::get(); });
}
