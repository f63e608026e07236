#include "shell/Arbeitsfenster.h"

#include "competence/Kompetenzen.h"
#include "competence/Kompetnz.h"
#include "remarks/Bemerkungen.h"
#include "shell/App.h"

void bindeArbeitsfenster()
{
    App::bindeFenster(QStringLiteral("Zeugnisbemerkungen"), [] { return Bemerkungen::get(); });
    App::bindeFenster(QStringLiteral("DateienKompetenzen"), [] { return Kompetenzen::get(); });
    // Also the start window's button "fachübergr. Kompetenzen im Zeugnis".
    App::bindeFenster(QStringLiteral("komp"), [] { return Kompetnz::get(); });
}
