#include "shell/Arbeitsfenster.h"

#include "competence/Kompetenzen.h"
#include "remarks/Bemerkungen.h"
#include "shell/MenuBar1.h"

namespace {
template <typename Fenster> bool zeige(Fenster* f)
{
    if (!f)
        return false;
    f->show();
    f->raise();
    f->activateWindow();
    return true;
}
} // namespace

void bindeArbeitsfenster(MenuBar1& bar)
{
    bar.bind(QStringLiteral("Zeugnisbemerkungen"), [](int) { return zeige(Bemerkungen::get()); });
    bar.bind(QStringLiteral("DateienKompetenzen"), [](int) { return zeige(Kompetenzen()); });
}
