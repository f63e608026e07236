#include "shell/Arbeitsfenster.h"

#include "absences/Fehlzeite.h"
#include "competence/Kompetenzen.h"
#include "remarks/Bemerkungen.h"
#include "shell/App.h"

void bindeArbeitsfenster()
{
    App::bindeFenster(QStringLiteral("Zeugnisbemerkungen"), [] { return Bemerkungen::get(); });
    App::bindeFenster(QStringLiteral("DateienKompetenzen"), [] { return Kompetenzen::get(); });
    App::bindeFenster(QStringLiteral("Fehlz"), [] { return Fehlzeite::get(); });
}
