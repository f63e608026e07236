#include "shell/KlassenEinrichtung.h"

#include "remarks/BemerkungenText.h"

#include "shared/ClassDatabase.h"
#include "shared/Dateiabdruck.h"
#include "shared/Dialogs.h"
#include "shared/RemarkReader.h"
#include "shared/Settings.h"
#include "shared/Zahlen.h"
#include "shared/globalsModule.h"
#include "shell/PasswortLogik.h"

#include <QCoreApplication>

#include <algorithm>

namespace Einrichtung {
int halbjahr(const QDate& d)
{
    return d.month() >= 2 && d.month() <= 7 ? 2 : 1;
}

int stufeAusKlasse(const QString& klasse)
{
    if (klasse.startsWith(QLatin1String("10")))
        return 10;
    const int g = int(fuehrendeZahl(klasse.left(1)));
    return g != 0 ? g : int(fuehrendeZahl(klasse.left(2)));
}

QString stufenCode(int grade, int hj)
{
    QString s = QString::number(grade) + QString::number(hj);
    if (s.size() == 2)
        s.prepend(QLatin1Char('0'));
    return s;
}

void PruefeIVK(const QString& jhrg)
{
    using namespace globalsModule;
    auto beginnt = [&](const char* p) { return jhrg.startsWith(QLatin1String(p), Qt::CaseInsensitive); };
    if (jhrg.compare(QLatin1String("IVK MSA+"), Qt::CaseInsensitive) == 0) {
        IVK = true;
        IVKI = false;
        KlStufe = 10;
        stufe = QStringLiteral("10") + QString::number(Hj);
    } else if (beginnt("IVK ESA") || beginnt("IVK MSA")) {
        IVK = true;
        if (KlStufe == 9)
            IVKI = true;
        else if (KlStufe == 10)
            IVKI = false;
    } else if (beginnt("IVK")) {
        IVK = true;
        IVKI = true;
    } else {
        IVK = false;
        IVKI = false;
    }
}

bool datumsformatOk(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy")).size() >= 9;
}

bool stufeGueltig(int grade)
{
    return grade >= 5 && grade <= 10;
}

Ergebnis leseKlasse()
{
    using namespace globalsModule;
    auto rs = SekIDB.query(QStringLiteral("SELECT rowid, Klasse, Jahrgang FROM Schueler ORDER BY rowid LIMIT 1"));
    if (!rs)
        return Ergebnis::fehler(SekIDB.lastError());
    if (rs->isEmpty())
        return Ergebnis::NichtsGefunden;
    // A pupil without class keeps the typed name: the settings file and the
    // backup copies are named after it. So does a class name that would put
    // the settings file into another folder.
    const QString k = rs->first().text(QStringLiteral("Klasse"));
    if (DateiverwaltungUa::istKlassenname(k))
        Klasse = k;
    Jhrg = rs->first().text(QStringLiteral("Jahrgang"));
    return Ergebnis::Erledigt;
}

namespace {
// The repairs of this run's set-up all ran (or were not due).
bool g_repariert = false;

// What a repair looks for in one table: whether any row needs it, and whether
// one of the rows between two rowids does. Table names cannot be bound, so
// every statement is written out whole.
struct Suche {
    const char* tabelle;
    const char* probe;
    const char* bereich;
};
const Suche kOhneArt{
    "Kompetenzen", "SELECT 1 FROM Kompetenzen WHERE KompArt IS NULL OR KompArt = '' LIMIT 1",
    "SELECT 1 FROM Kompetenzen WHERE (KompArt IS NULL OR KompArt = '') AND rowid BETWEEN ? AND ? LIMIT 1"};
const Suche kOhneGebtag{
    "Schueler", "SELECT 1 FROM Schueler WHERE Gebtag IS NULL OR Gebtag = '' LIMIT 1",
    "SELECT 1 FROM Schueler WHERE (Gebtag IS NULL OR Gebtag = '') AND rowid BETWEEN ? AND ? LIMIT 1"};

// The tables whose rows get the current stage code when they have none.
struct Stempel {
    Suche suche;
    const char* setze;
};
const Stempel kStempel[] = {
    {{"ZBemerkung", "SELECT 1 FROM ZBemerkung WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0' LIMIT 1",
      "SELECT 1 FROM ZBemerkung WHERE (Stufe IS NULL OR Stufe = '' OR Stufe = '0') AND rowid BETWEEN ? AND ? "
      "LIMIT 1"},
     "UPDATE ZBemerkung SET Stufe = ? WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0'"},
    {{"Kompetenzen", "SELECT 1 FROM Kompetenzen WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0' LIMIT 1",
      "SELECT 1 FROM Kompetenzen WHERE (Stufe IS NULL OR Stufe = '' OR Stufe = '0') AND rowid BETWEEN ? AND ? "
      "LIMIT 1"},
     "UPDATE Kompetenzen SET Stufe = ? WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0'"},
    {{"KompetenzenFach", "SELECT 1 FROM KompetenzenFach WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0' LIMIT 1",
      "SELECT 1 FROM KompetenzenFach WHERE (Stufe IS NULL OR Stufe = '' OR Stufe = '0') AND rowid BETWEEN ? AND ? "
      "LIMIT 1"},
     "UPDATE KompetenzenFach SET Stufe = ? WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0'"},
    {{"FehlzSch", "SELECT 1 FROM FehlzSch WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0' LIMIT 1",
      "SELECT 1 FROM FehlzSch WHERE (Stufe IS NULL OR Stufe = '' OR Stufe = '0') AND rowid BETWEEN ? AND ? "
      "LIMIT 1"},
     "UPDATE FehlzSch SET Stufe = ? WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0'"},
};

bool vorhanden(const Suche& s)
{
    return globalsModule::SekIDB.tableExists(QLatin1String(s.tabelle));
}

// Whether a row of the table needs the repair. A probe that cannot run
// (another program's lock) leaves the decision to the repair, which then
// fails as before.
bool findet(const Suche& s)
{
    auto rs = globalsModule::SekIDB.query(QLatin1String(s.probe));
    return !rs || !rs->isEmpty();
}

// Whether one of the given rows (rowids in ascending order) needs the repair.
// Close rowids are searched as one range; rows between them that were not
// written may be searched too, which only finds a repair that is due anyway.
bool findetUnter(const Suche& s, const QList<qint64>& zeilen)
{
    constexpr qint64 kLuecke = 1000;
    for (int i = 0; i < zeilen.size();) {
        int j = i;
        while (j + 1 < zeilen.size() && zeilen[j + 1] - zeilen[j] <= kLuecke)
            ++j;
        auto rs = globalsModule::SekIDB.query(QLatin1String(s.bereich), {zeilen[i], zeilen[j]});
        if (!rs || !rs->isEmpty())
            return true;
        i = j + 1;
    }
    return false;
}
} // namespace

bool ersteTransaktion()
{
    using namespace globalsModule;
    // Read first: a file that needs nothing is not locked for writing.
    const bool kompetenzen = vorhanden(kOhneArt) && findet(kOhneArt);
    if (!kompetenzen && SekIDB.tableExists(QStringLiteral("KompetenzenFach")))
        return true;
    Transaction t(SekIDB);
    if (kompetenzen && t.tableExists(QStringLiteral("Kompetenzen")))
        t.exec(QStringLiteral("DELETE FROM Kompetenzen WHERE KompArt IS NULL OR KompArt = ''"));
    if (t.ok() && !t.tableExists(QStringLiteral("KompetenzenFach")) && t.ok())
        t.exec(QStringLiteral("CREATE TABLE KompetenzenFach(SchNummer Integer, Stufe VarChar, Fach VarChar, "
                              "KompArt VarChar, Komp1 VarChar,  Komp2 VarChar, Komp3 VarChar, Komp4 VarChar)"));
    return t.commit();
}

bool Datumskorrektur()
{
    if (vorhanden(kOhneGebtag) && !findet(kOhneGebtag))
        return true;
    Transaction t(globalsModule::SekIDB);
    if (t.tableExists(QStringLiteral("Schueler")))
        t.exec(QStringLiteral("UPDATE Schueler SET Gebtag = '1900-01-01' WHERE Gebtag IS NULL OR Gebtag = ''"));
    return t.commit();
}

void kursHinweis(const QDate& heute)
{
    if (heute.month() != 1 || heute.day() <= 15)
        return;
    // Without a course table there is nothing to remind of.
    auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, * FROM Kurse WHERE Jahrgang = ? AND stufe = ?"),
                                          {globalsModule::Jhrg, globalsModule::stufe.left(2) + QLatin1Char('2')});
    if (rs && rs->size() < 3)
        Dialogs::message(QStringLiteral("Demnächst beginnt das 2. Halbjahr. Bitte die Kursedatei für das neue "
                                        "Halbjahr einrichten."));
}

bool stempeln()
{
    // Read first: a file whose rows all have their stage is not locked for writing.
    QList<const Stempel*> noetig;
    for (const Stempel& st : kStempel)
        if (vorhanden(st.suche) && findet(st.suche))
            noetig << &st;
    if (noetig.isEmpty())
        return true;
    Transaction t(globalsModule::SekIDB);
    for (const Stempel* st : noetig) {
        if (!t.ok() || !t.tableExists(QLatin1String(st->suche.tabelle)))
            continue;
        t.exec(QLatin1String(st->setze), {globalsModule::stufe});
        QCoreApplication::processEvents();
    }
    return t.commit();
}

bool nichtsZuReparieren()
{
    Database& db = globalsModule::SekIDB;
    if (!g_repariert || !db.isOpen() || !db.beobachtet() || db.isReadOnly() || db.zuVieleZeilen())
        return false;
    // Rows another program wrote meanwhile are not known here: the next login searches them.
    if (db.fremdGeschrieben())
        return false;
    QList<const Suche*> suchen{&kOhneArt, &kOhneGebtag};
    for (const Stempel& st : kStempel)
        suchen << &st.suche;
    const auto& geschrieben = db.geschriebeneZeilen();
    for (auto it = geschrieben.begin(); it != geschrieben.end(); ++it) {
        QList<qint64> zeilen(it.value().begin(), it.value().end());
        std::sort(zeilen.begin(), zeilen.end());
        for (const Suche* s : suchen)
            if (it.key().compare(QLatin1String(s->tabelle), Qt::CaseInsensitive) == 0 && findetUnter(*s, zeilen))
                return false;
    }
    return true;
}

bool klasseEinrichten(const QDate& heute)
{
    using namespace globalsModule;
    const Ergebnis klasse = leseKlasse();
    PruefeIVK(Jhrg);
    // A write-protected file was named at the login; its repairs wait for a
    // writable one. Pupils that cannot be read are not repaired either.
    bool reparieren = !SekIDB.isReadOnly() && !klasse.fehlgeschlagen();
    // The file as this program closed it, with nothing to repair then: the
    // search of every table is left out.
    const bool nichtsFaellig = reparieren && Dateiabdruck::ohneReparaturen(SekIDB.path());
    reparieren = reparieren && (nichtsFaellig || ersteTransaktion());
    reparieren = reparieren && (nichtsFaellig || Datumskorrektur());
    Hj = halbjahr(heute);
    KlStufe = stufeAusKlasse(Klasse);
    if (IVKI) {
        KlStufe = int(fuehrendeZahl(Jhrg.right(1)));
        if (KlStufe == 0)
            KlStufe = 10;
    }
    stufe = stufenCode(KlStufe, Hj);
    stu = stufe.left(2);
    kursHinweis(heute);
    PruefeIVK(Jhrg);
    Jahresfolge();
    Schuljahr = Anmeldung::schuljahr(heute);

    const bool gueltig = klasse.art() != Ergebnis::Fehler && stufeGueltig(KlStufe);
    if (klasse.fehlgeschlagen()) {
        // Without the pupils every list would stay empty, unexplained.
        Dialogs::message(QStringLiteral("Die Schüler der Klasse können nicht aus der Klassen-Datenbank gelesen "
                                        "werden."),
                         klasse.grund() +
                             QStringLiteral("\n\nDie Arbeitsfenster bleiben geschlossen. Bitte das Programm neu "
                                            "starten, wenn kein anderes Programm die Klassen-Datenbank mehr "
                                            "benutzt, oder mit einer guten Sicherungskopie weiterarbeiten."));
    } else if (klasse.nichtsGefunden()) {
        Dialogs::message(QStringLiteral("In der Klassen-Datenbank ist kein Schüler eingetragen."),
                         QStringLiteral("Die Schülerlisten bleiben leer, bis die Schüler mit dem Programm, das die "
                                        "Klassen-Datenbank verwaltet, eingetragen sind."));
    }
    g_repariert = false;
    if (gueltig) {
        if (reparieren)
            g_repariert = nichtsFaellig || stempeln();
        // Once per file, so that the imports and saves find a pupil's rows
        // without reading every half-year. Nothing depends on them: when they
        // cannot be made (another program's lock, a full disk) the run goes
        // on without, and the next login tries again. Damage met meanwhile is
        // told as everywhere.
        if (reparieren && g_repariert)
            (void)ClassDatabase::indizesAnlegen(SekIDB);
    } else if (!klasse.fehlgeschlagen()) {
        // No stage code can be formed: nothing gets the invalid one.
        Dialogs::message(QStringLiteral("Die Klassenstufe der Klasse ") + Klasse +
                             QStringLiteral(" kann nicht bestimmt werden (erlaubt sind die Stufen 5 bis 10)."),
                         QStringLiteral("Die Arbeitsfenster bleiben geschlossen. Bitte den Klassennamen in der "
                                        "Klassen-Datenbank prüfen."));
    }
    // From here on the rows written are kept, for the check at the end.
    SekIDB.beobachteZeilen();
    const QStringList ueberschriften = BemFesteUeberschriften();
    for (int i = 0; i < 3; ++i)
        t1[i + 1] = ueberschriften[i];
    return gueltig;
}
} // namespace Einrichtung
