#include "shell/KlassenEinrichtung.h"

#include "shared/Dialogs.h"
#include "shared/Zahlen.h"
#include "shared/globalsModule.h"
#include "shell/PasswortLogik.h"

#include <QCoreApplication>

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
    // backup copies are named after it.
    const QString k = rs->first().text(QStringLiteral("Klasse"));
    if (!k.trimmed().isEmpty())
        Klasse = k;
    Jhrg = rs->first().text(QStringLiteral("Jahrgang"));
    return Ergebnis::Erledigt;
}

bool ersteTransaktion()
{
    using namespace globalsModule;
    Transaction t(SekIDB);
    if (t.tableExists(QStringLiteral("Kompetenzen")))
        t.exec(QStringLiteral("DELETE FROM Kompetenzen WHERE KompArt IS NULL OR KompArt = ''"));
    if (t.ok() && !t.tableExists(QStringLiteral("KompetenzenFach")) && t.ok())
        t.exec(QStringLiteral("CREATE TABLE KompetenzenFach(SchNummer Integer, Stufe VarChar, Fach VarChar, "
                              "KompArt VarChar, Komp1 VarChar,  Komp2 VarChar, Komp3 VarChar, Komp4 VarChar)"));
    return t.commit();
}

bool Datumskorrektur()
{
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
    Transaction t(globalsModule::SekIDB);
    // Table names cannot be bound, so each table has its own fixed statement.
    static const std::pair<const char*, const char*> stempel[] = {
        {"ZBemerkung", "UPDATE ZBemerkung SET Stufe = ? WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0'"},
        {"Kompetenzen", "UPDATE Kompetenzen SET Stufe = ? WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0'"},
        {"KompetenzenFach", "UPDATE KompetenzenFach SET Stufe = ? WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0'"},
        {"FehlzSch", "UPDATE FehlzSch SET Stufe = ? WHERE Stufe IS NULL OR Stufe = '' OR Stufe = '0'"},
    };
    for (const auto& [table, sql] : stempel) {
        if (!t.ok() || !t.tableExists(QLatin1String(table)))
            continue;
        t.exec(QLatin1String(sql), {globalsModule::stufe});
        QCoreApplication::processEvents();
    }
    return t.commit();
}

bool klasseEinrichten(const QDate& heute)
{
    using namespace globalsModule;
    const Ergebnis klasse = leseKlasse();
    PruefeIVK(Jhrg);
    // A write-protected file was named at the login; its repairs wait for a
    // writable one. Pupils that cannot be read are not repaired either.
    bool reparieren = !SekIDB.isReadOnly() && !klasse.fehlgeschlagen();
    reparieren = reparieren && ersteTransaktion();
    reparieren = reparieren && Datumskorrektur();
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
    if (gueltig) {
        if (reparieren)
            stempeln();
    } else if (!klasse.fehlgeschlagen()) {
        // No stage code can be formed: nothing gets the invalid one.
        Dialogs::message(QStringLiteral("Die Klassenstufe der Klasse ") + Klasse +
                             QStringLiteral(" kann nicht bestimmt werden (erlaubt sind die Stufen 5 bis 10)."),
                         QStringLiteral("Die Arbeitsfenster bleiben geschlossen. Bitte den Klassennamen in der "
                                        "Klassen-Datenbank prüfen."));
    }
    t1[1] = QStringLiteral("Bemerkungen (z.B. Neigungskurse):");
    t1[2] = QStringLiteral("Bemerkungen zu den Noten:");
    t1[3] = QStringLiteral("Bericht zur individuellen Lernentwicklung:");
    return gueltig;
}
} // namespace Einrichtung
