/*
 * Holds the program's shared variables for the open class, its folders and directives, the print
 * settings and the menu texts, and puts them back to their start values. Each namespace has its
 * own reset function, and none of them calls another's, so a full restart needs all four. A
 * variable added here needs a line in the matching reset, or its value survives into the next
 * class. The menu texts are kept in a table and passed on to one replaceable receiver.
 */
#include "shared/Dateipruefung.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/DruckState.h"
#include "shared/KlassenSperre.h"
#include "shared/MenuTexts.h"
#include "shared/NurLesen.h"
#include "shared/Settings.h"
#include "shared/globalsModule.h"

#include <QHash>

namespace globalsModule {
Database SekIDB;
bool ok1 = false;
bool ok_ende = false;
QString password;
// Fixed part of the administrator password; stored class data relies on it.
const QString AdminPrefix = QStringLiteral("KALVADM");
bool DBbeschaedigt = false;
QString Klasse;
QString Jhrg;
int KlStufe = 0;
int Hj = 0;
QString stufe;
QString stu;
// Six empty entries, so that fixed indexes up to 5 are valid before anything is filled in.
QStringList Kls(6);
QString Schuljahr;
QString OrdnKlasse;
bool IVK = false;
bool IVKI = false;
QString beginn;
QStringList t1(6);
bool updatesuchen = false;
QString faecherliste;
QStringList faecherL;
QString ueberschrift;
QStringList feriendat;
QString vornam;
bool start = false;
bool schuleOk = true;
int SchNumber = 0;
bool windowisopen = false;
bool FuebZusatz = false;
QString BemOrdner;
QString SBem;
QString KursOrdner;

void reset()
{
    Dateipruefung::zuruecksetzen();
    // The database is closed before the class lock is given up, so that the lock covers the whole
    // time the database is open.
    SekIDB.close();
    KlassenSperre::freigeben();
    ok1 = false;
    ok_ende = false;
    password.clear();
    DBbeschaedigt = false;
    DateiverwaltungUa::seitenformatFrageVergessen();
    NurLesen::setzen(NurLesen::Grund::Keiner);
    Klasse.clear();
    Jhrg.clear();
    KlStufe = 0;
    Hj = 0;
    stufe.clear();
    stu.clear();
    // A new list of six, not clear(): an emptied list would make the fixed indexes invalid.
    Kls = QStringList(6);
    Schuljahr.clear();
    OrdnKlasse.clear();
    IVK = false;
    IVKI = false;
    beginn.clear();
    t1 = QStringList(6);
    updatesuchen = false;
    faecherliste.clear();
    faecherL.clear();
    ueberschrift.clear();
    feriendat.clear();
    vornam.clear();
    start = false;
    // Unlike the other flags this one starts as true, so it goes back to true.
    schuleOk = true;
    SchNumber = 0;
    windowisopen = false;
    FuebZusatz = false;
    BemOrdner.clear();
    SBem.clear();
    KursOrdner.clear();
}
} // namespace globalsModule

namespace DateiverwaltungUa {
QString PrefKlasse;
QString DBPfad;
QString DownloadPfad;
QString AnmOrdnerPfad;
QString AnmOrdner;
QMap<QString, QString> AnmOrdnerJeStufe;
QString OrdnBausteinePfad;
QString OrdnBausteine;
QString OrdnKompPfad;
QString OrdnKompetenzen;
QString OrdnVorlagenPfad;
QString OrdnVorlagen;
QString Codierung;
// Starts with one default element, not empty, so the first directive appended lands at index 1;
// reset restores the same state.
QList<directiveClass> gDirectives{directiveClass{}};
QStringList KompFiles;

void reset()
{
    PrefKlasse.clear();
    DBPfad.clear();
    DownloadPfad.clear();
    AnmOrdnerPfad.clear();
    AnmOrdner.clear();
    AnmOrdnerJeStufe.clear();
    OrdnBausteinePfad.clear();
    OrdnBausteine.clear();
    OrdnKompPfad.clear();
    OrdnKompetenzen.clear();
    OrdnVorlagenPfad.clear();
    OrdnVorlagen.clear();
    Codierung.clear();
    gDirectives = {directiveClass{}};
    KompFiles.clear();
}
} // namespace DateiverwaltungUa

namespace Druck {
QString gThePrintSettings;
QString FontName;
int FontSize = 0;
int RaOb = 0;
int RaLi = 0;
int RaOb2 = 0;
int RaLi2 = 0;

void resetSettings()
{
    gThePrintSettings.clear();
    FontName.clear();
    FontSize = 0;
    RaOb = RaLi = RaOb2 = RaLi2 = 0;
}
} // namespace Druck

namespace MenuTexts {
namespace {
// The table is made on first use, so it is ready even when another file's static initialiser sets
// a text.
QHash<QString, QString>& texts()
{
    static QHash<QString, QString> t;
    return t;
}
std::function<void(const QString&, const QString&)>& sinkFn()
{
    static std::function<void(const QString&, const QString&)> s;
    return s;
}
} // namespace
// The text is stored before the sink runs, so a sink that asks text() already gets the new one.
// The key is lower case, but the sink receives the name as the caller wrote it.
void setText(const QString& itemName, const QString& text)
{
    texts()[itemName.toLower()] = text;
    if (sinkFn())
        sinkFn()(itemName, text);
}
QString text(const QString& itemName)
{
    return texts().value(itemName.toLower());
}
// Texts set earlier are not sent to a new sink; it hears of later changes only. An empty function
// detaches the sink.
void setSink(std::function<void(const QString&, const QString&)> sink)
{
    sinkFn() = std::move(sink);
}
void reset()
{
    texts().clear();
    sinkFn() = nullptr;
}
} // namespace MenuTexts
