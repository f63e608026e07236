#include "shared/SchuelerIdentitaet.h"

#include "shared/Database.h"
#include "shared/GermanSort.h"
#include "shared/Lesefehler.h"
#include "shared/globalsModule.h"

namespace SchuelerIdentitaet {
QString schluessel(const QString& name, const QString& vorname)
{
    // A name typed with other blanks, or whose umlauts came decomposed (as a
    // Mac writes them), is the same name; letter case counts as the lists'
    // comparison counts it, not at all.
    const auto einheitlich = [](const QString& t) { return t.normalized(QString::NormalizationForm_C).simplified(); };
    return GermanSort::vergleichsform(
               globalsModule::namensFormen(einheitlich(name), einheitlich(vorname), {}).sortierung)
        .toCaseFolded();
}

bool gleicherName(const QString& name1, const QString& vorname1, const QString& name2, const QString& vorname2)
{
    return schluessel(name1, vorname1) == schluessel(name2, vorname2);
}

Ergebnis lies(Database& db, int nummer, Schueler& s)
{
    s = Schueler{nummer, {}, {}};
    const auto rs = db.query(QStringLiteral("SELECT rowid, Name, Vorname FROM Schueler WHERE SchNummer = ?"), {nummer});
    if (!rs)
        return Lesefehler::ausDatenbank(db);
    if (rs->isEmpty())
        return Ergebnis::NichtsGefunden;
    s.name = rs->first().text(QStringLiteral("Name"));
    s.vorname = rs->first().text(QStringLiteral("Vorname"));
    return Ergebnis::Erledigt;
}

Ergebnis nochDerselbe(Database& db, const Schueler& geladen)
{
    Schueler jetzt;
    const Ergebnis r = lies(db, geladen.nummer, jetzt);
    if (r.fehlgeschlagen())
        return Ergebnis::fehler(r.grund() + QStringLiteral("\n\nEs wurde nichts gespeichert."));
    if (r.erledigt() && gleicherName(geladen.name, geladen.vorname, jetzt.name, jetzt.vorname))
        return Ergebnis::Erledigt;
    const QString nr = QStringLiteral("Nr. %1").arg(geladen.nummer);
    const QString wer = QStringLiteral("„") + geladen.text() + QStringLiteral("“ (") + nr + QLatin1Char(')');
    const QString jetztDa =
        r.erledigt()
            ? QStringLiteral("steht unter ") + nr + QStringLiteral(" inzwischen „") + jetzt.text() + QStringLiteral("“")
            : QStringLiteral("gibt es unter ") + nr + QStringLiteral(" keinen Schüler mehr");
    return Ergebnis::fehler(QStringLiteral("Die Eingaben gehören zu ") + wer +
                            QStringLiteral(", aber in der Klassen-Datenbank ") + jetztDa +
                            QStringLiteral(".\n\nEs wurde nichts gespeichert. Bitte schließen Sie das Fenster und "
                                           "öffnen Sie es wieder: Es zeigt dann die Schüler, wie sie jetzt "
                                           "gespeichert sind."));
}

QString namensHinweis()
{
    return QStringLiteral("Zwei Schüler einer Klasse können nicht denselben Namen haben: Ihre Daten und Dateien "
                          "wären nicht auseinanderzuhalten. Bitte unterscheiden Sie sie, z. B. durch einen zweiten "
                          "Vornamen.");
}
} // namespace SchuelerIdentitaet
