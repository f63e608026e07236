#include "competence/KompetenzImport.h"

#include "competence/FachZeilen.h"
#include "competence/KompetenzMittel.h"
#include "competence/KompetenzRaster.h"
#include "competence/KompetenzStand.h"
#include "shared/Dialogs.h"
#include "shared/FileHelpers.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QFile>

#include <algorithm>

namespace KompetenzImport {
namespace {
const QString kFueb = QStringLiteral("Fueb");

enum class Gelesen { Zeile, Keine, Unlesbar };

// Line 1 of the file: Keine when the file is missing or has no line.
Gelesen leseZeile(const DateiFund& fund, QString& zeile1)
{
    const Ergebnis e = DateiverwaltungUa::leseErsteZeile(fund, zeile1);
    if (e.erledigt())
        return Gelesen::Zeile;
    return e.fehlgeschlagen() ? Gelesen::Unlesbar : Gelesen::Keine;
}

bool hatStimmen(const Zaehlung& t, int a)
{
    for (int c = 1; c <= 8; ++c)
        for (int l = 1; l <= 5; ++l)
            if (t.n[a][c][l] > 0)
                return true;
    return false;
}
} // namespace

bool Zaehlung::leer() const
{
    for (int a = 1; a <= 4; ++a)
        if (hatStimmen(*this, a))
            return false;
    return true;
}

std::array<QString, 4> felder(const QString& zeile1)
{
    // Cut in place: an import splits thousands of lines and keeps four fields of each.
    std::array<QString, 4> r;
    const QStringView zeile(zeile1);
    qsizetype von = 0;
    for (int i = 0; i < 4 && von <= zeile.size(); ++i) {
        qsizetype bis = zeile.indexOf(u';', von);
        if (bis < 0)
            bis = zeile.size();
        if (const QStringView feld = zeile.sliced(von, bis - von).trimmed(); !feld.isEmpty())
            r[i] = feld.toString();
        von = bis + 1;
    }
    return r;
}

QString fachKuerzel(const QString& ordnerName)
{
    const qsizetype i = ordnerName.indexOf(QLatin1Char(' '));
    return i >= 0 ? ordnerName.mid(i + 1, 3) : ordnerName.left(3);
}

void zaehle(Zaehlung& t, const std::array<QString, 4>& f, int bereiche)
{
    for (int a = 1; a <= bereiche && a <= 4; ++a)
        for (int c = 1; c <= 8; ++c) {
            // Digits above 5 name no level and add no vote.
            const int d = KompetenzString::ziffer(f[a - 1], c);
            if (d >= 1 && d <= 5)
                ++t.n[a][c][d];
        }
}

std::array<QString, 4> MittelwertEintrag3(const Zaehlung& t)
{
    std::array<QString, 4> r;
    for (int a = 1; a <= 3; ++a) {
        QString s;
        qint64 k = 0, summe = 0;
        for (int c = 1; c <= 8; ++c) {
            qint64 n = 0, w = 0;
            for (int l = 1; l <= 5; ++l) {
                if (t.n[a][c][l] <= 0)
                    continue;
                n += t.n[a][c][l];
                w += qint64(l) * t.n[a][c][l];
                // The overall digit counts each level given to a competence once.
                ++k;
                summe += l;
            }
            s += QString::number(w < 1 ? 0 : KompetenzMittel::mittel(w, n));
        }
        s += QString::number(summe < 1 ? 0 : KompetenzMittel::mittel(summe, k));
        r[a - 1] = s;
    }
    return r;
}

std::array<QString, 4> fachMittel(const Zaehlung& t)
{
    std::array<QString, 4> r;
    for (int a = 1; a <= 4; ++a) {
        QString s;
        qint64 bereichAnzahl = 0, bereichSumme = 0;
        for (int c = 1; c <= 8; ++c) {
            qint64 n = 0, w = 0;
            for (int l = 1; l <= 5; ++l) {
                n += t.n[a][c][l];
                w += qint64(l) * t.n[a][c][l];
            }
            bereichAnzahl += n;
            bereichSumme += w;
            s += QString::number(w > 0 ? KompetenzMittel::mittel(w, n) : 0);
        }
        s += QString::number(bereichSumme > 0 ? KompetenzMittel::mittel(bereichSumme, bereichAnzahl) : 0);
        r[a - 1] = s;
    }
    return r;
}

Kursordner::Kursordner(const QString& ordner) : m_pfad(ordner)
{
    if (ordner.isEmpty())
        return;
    QByteArray wurzel = QFile::encodeName(ordner);
    while (wurzel.size() > 1 && wurzel.endsWith('/'))
        wurzel.chop(1);
    m_wurzel = DateiverwaltungUa::Ordnerinhalt(wurzel);
    QStringList unlesbar;
    if (m_wurzel.gelesen().fehlgeschlagen())
        unlesbar << m_wurzel.gelesen().grund();
    for (const QByteArray& n : m_wurzel.unterordner()) {
        const QString name = TextCodec::decodeImport(n);
        m_kurse.append({name, fachKuerzel(name), DateiverwaltungUa::Ordnerinhalt(m_wurzel.ordner() + n)});
        if (m_kurse.last().inhalt.gelesen().fehlgeschlagen())
            unlesbar << m_kurse.last().inhalt.gelesen().grund();
        for (const QByteArray& datei : m_kurse.last().inhalt.namen())
            m_wo[datei].append(m_kurse.size() - 1);
    }
    if (!unlesbar.isEmpty())
        m_gelesen = Ergebnis::fehler(unlesbar.join(QLatin1Char('\n')) +
                                     QStringLiteral("\n\nEs wurden keine Kompetenzen übernommen."));
}

Funde lies(const Kursordner& ordner, const QString& dateiname)
{
    Funde f;
    if (ordner.m_pfad.isEmpty())
        return f;
    QString zeile;
    const DateiverwaltungUa::Suchname name(dateiname);
    // A file directly in the common folder counts for the means only.
    const Gelesen gemeinsam = leseZeile(ordner.m_wurzel.finde(name), zeile);
    f.gemeinsamUnlesbar = gemeinsam == Gelesen::Unlesbar;
    if (gemeinsam == Gelesen::Zeile) {
        zaehle(f.zaehlung, felder(zeile));
        ++f.dateien;
    }
    // Per course folder the first of the name's spellings it holds, in the
    // order a look-up in it tries them.
    QList<const QByteArray*> schreibweise(ordner.m_kurse.size(), nullptr);
    for (const QByteArray& s : name.roh)
        if (const auto wo = ordner.m_wo.constFind(s); wo != ordner.m_wo.cend())
            for (qsizetype k : *wo)
                if (!schreibweise[k])
                    schreibweise[k] = &s;
    f.kurse.reserve(ordner.m_kurse.size());
    for (qsizetype i = 0; i < ordner.m_kurse.size(); ++i) {
        const Kursordner::Kurs& kurs = ordner.m_kurse[i];
        const DateiFund fund =
            schreibweise[i] ? DateiFund{kurs.inhalt.ordner() + *schreibweise[i]} : kurs.inhalt.nachLesart(name);
        const Gelesen g = leseZeile(fund, zeile);
        if (g == Gelesen::Unlesbar)
            f.unlesbar << kurs.name + QLatin1Char('/') + dateiname;
        if (g != Gelesen::Zeile)
            continue;
        KursDatei k;
        k.fach = kurs.fach;
        k.felder = felder(zeile);
        zaehle(f.zaehlung, k.felder);
        f.kurse << k;
        ++f.dateien;
    }
    return f;
}

Funde lies(const QString& ordner, const QString& dateiname)
{
    return lies(Kursordner(ordner), dateiname);
}

Ergebnis schreibe(KompetenzBestand& b, int schNummer, const Funde& f)
{
    if (f.dateien == 0)
        return Ergebnis::NichtsGefunden;
    Transaction t(b.db(), Transaction::Meldung::Still);
    if (b.bereit(t)) {
        for (const KursDatei& k : f.kurse)
            if (!b.schreibeFach(t, schNummer, k.fach, k.felder))
                break;
        if (t.ok()) {
            const auto werte = MittelwertEintrag3(f.zaehlung);
            std::array<bool, 4> mitWert{};
            for (int a = 1; a <= 3; ++a)
                mitWert[a - 1] = hatStimmen(f.zaehlung, a);
            b.schreibeGesamt(t, schNummer, werte, mitWert, {werte[0], werte[1], werte[2], QString()});
        }
    }
    const Ergebnis r = t.abschliessen();
    b.abgeschlossen(r);
    return r;
}

bool schreibeKurse(Transaction& t, int schNummer, const QString& stufe, const QString& kompArt,
                   const QList<KursDatei>& kurse)
{
    for (const KursDatei& k : kurse)
        if (!FachZeilen::schreibe(t, {schNummer, stufe, kompArt, k.fach}, k.felder))
            return false;
    return t.ok();
}

Ergebnis schreibe(Database& db, int schNummer, const QString& stufe, const Funde& f)
{
    KompetenzBestand b(db, stufe, kFueb, schNummer);
    return schreibe(b, schNummer, f);
}

Ergebnis mittelAusFachdaten(KompetenzBestand& b, int schNummer)
{
    if (const Ergebnis r = b.aktualisieren(); r.fehlgeschlagen())
        return r;
    if (b.fachZeilen(schNummer).isEmpty())
        return Ergebnis::NichtsGefunden;
    Transaction t(b.db(), Transaction::Meldung::Still);
    if (b.bereit(t)) {
        // Counted inside the transaction: the rows as they are written over.
        Zaehlung z;
        for (const KompetenzBestand::FachZeile& zeile : b.fachZeilen(schNummer))
            zaehle(z, zeile.komp, 4);
        const auto werte = fachMittel(z);
        std::array<bool, 4> mitWert{};
        for (int a = 1; a <= 4; ++a)
            mitWert[a - 1] = hatStimmen(z, a);
        b.schreibeGesamt(t, schNummer, werte, mitWert, werte);
    }
    const Ergebnis r = t.abschliessen();
    b.abgeschlossen(r);
    return r;
}

Ergebnis mittelAusFachdaten(Database& db, int schNummer, const QString& stufe)
{
    KompetenzBestand b(db, stufe, kFueb, schNummer);
    return mittelAusFachdaten(b, schNummer);
}

bool seineDateien(const Funde& f, const QString& dateiname, const QString& praefix,
                  const SchuelerIdentitaet::Schueler& ich, const QList<SchuelerIdentitaet::Schueler>& klasse,
                  QStringList& strittig)
{
    const SchuelerIdentitaet::Namensregel regel = SchuelerIdentitaet::ganzerName(praefix);
    const SchuelerIdentitaet::Zuordnung z = SchuelerIdentitaet::wessenDatei(dateiname, klasse, regel);
    if (z.gehoert(ich))
        return true;
    if (const QString m = SchuelerIdentitaet::strittigeDatei(dateiname, z, regel); !f.keine() && !strittig.contains(m))
        strittig << m;
    return false;
}

void strittigMelden(const QStringList& strittig)
{
    if (!strittig.isEmpty())
        Dialogs::message(QStringLiteral("Diese Kompetenzdateien wurden für keinen Schüler übernommen:"),
                         strittig.join(QStringLiteral("\n\n")));
}

void unlesbarMelden(const QStringList& dateien)
{
    if (!dateien.isEmpty())
        Dialogs::message(QStringLiteral("Diese Kompetenzdateien konnten nicht gelesen werden und wurden übergangen:"),
                         dateien.join(QLatin1Char('\n')));
}

void abbruchMelden(const Ergebnis& r, int fertig, int ausgewaehlt, const QString& bei, const QStringList& ohneDaten)
{
    QString wie = QStringLiteral("Gespeichert sind die Schüler vor %1 (%2 von %3 ausgewählten). Bei %1 wurde "
                                 "abgebrochen, ohne etwas zu ändern; die übrigen Schüler wurden nicht bearbeitet.")
                      .arg(bei)
                      .arg(fertig)
                      .arg(ausgewaehlt);
    if (!ohneDaten.isEmpty())
        wie += QStringLiteral("\nOhne Daten blieben unverändert: ") + ohneDaten.join(QStringLiteral(", "));
    Dialogs::message(r.grund(), wie);
}

bool mittelwertFragen(const QStringList& namen, const QString& stufe, const QString& fenster)
{
    Question q;
    q.title = fenster;
    q.message = QStringLiteral("Sollen die gespeicherten Kompetenzen (Halbjahr %1) dieser Schüler durch die "
                               "Mittelwerte aus den gespeicherten Fachdaten ersetzt werden?")
                    .arg(globalsModule::StufeHj(stufe));
    q.explanation = namen.join(QLatin1Char('\n')) +
                    QStringLiteral("\n\n(Schüler ohne gespeicherte Fachdaten behalten ihre Einschätzung.)");
    q.actionCaption = QStringLiteral("Ersetzen");
    q.cancelCaption = QStringLiteral("Abbrechen");
    q.defaultCaption = q.cancelCaption; // the stored marks cannot be brought back
    return Dialogs::ask(q);
}

QString ordnerWaehlen()
{
    QString& zuletzt = globalsModule::KursOrdner;
    const QString ordner =
        Dialogs::service().chooseFolder(QStringLiteral("Verzeichnis mit den Kompetenzordnern der Kurse wählen"),
                                        zuletzt.isEmpty() ? globalsModule::OrdnKlasse : zuletzt);
    if (!ordner.isEmpty())
        zuletzt = ordner;
    return ordner;
}

void ergebnisMelden(int mitDaten, int ausgewaehlt, const QStringList& ohneDaten)
{
    const QString text = QStringLiteral("Für %1 von %2 ausgewählten Schülern wurden Kompetenzen gespeichert.")
                             .arg(mitDaten)
                             .arg(ausgewaehlt);
    if (ohneDaten.isEmpty()) {
        Dialogs::message(text);
        return;
    }
    Dialogs::message(text, QStringLiteral("Für diese Schüler wurden keine Kompetenzdateien der Kurse gefunden; ihre "
                                          "gespeicherten Einschätzungen bleiben unverändert:\n") +
                               ohneDaten.join(QLatin1Char('\n')));
}
} // namespace KompetenzImport
