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
#include "ui/Eingabefenster.h"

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
    // The windows that show and write pupils by number: closed (through their
    // own questions) before the data update, a rename or a delete of pupils.
    // All but the pupil data hold rows (the notes: files) of one half-year:
    // they close before the start window switches it.
    ui::setzeSchuelerfenster({
        {[] { return static_cast<QWidget*>(Bemerkungen::existing()); }, {QStringLiteral("ZBemerkung")}, true},
        {[] { return static_cast<QWidget*>(Kompetenzen::existing()); },
         {QStringLiteral("Kompetenzen"), QStringLiteral("KompetenzenFach")},
         true},
        {[] { return static_cast<QWidget*>(Kompetenzen1::existing()); },
         {QStringLiteral("Kompetenzen"), QStringLiteral("KompetenzenFach")},
         true},
        {[] { return static_cast<QWidget*>(Kompetnz::existing()); }, {QStringLiteral("Kompetenzen")}, true},
        {[] { return static_cast<QWidget*>(Fehlzeite::existing()); }, {QStringLiteral("FehlzSch")}, true},
        {[] { return static_cast<QWidget*>(SchAnmerkungen::existing()); }, {}, true},
        {[] { return static_cast<QWidget*>(Schuelerdaten::existing()); }, {}},
    });
}
