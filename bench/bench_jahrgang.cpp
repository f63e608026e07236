// How the windows with a pupil list and the remarks insertion grow with the
// year group: year groups of 350 and 3,500 pupils (tools/klassendb
// --schuelerzahl, four half-years of remarks, competences and absences each),
// each file given the indexes the program's set-up gives a file opened for
// writing.
// - Each window opened as its menu item opens it, timed from the item to the
//   window's first paint: the remarks ("Zeugnisbemerkungen"), the competence
//   grid, the per-subject competences, the course teachers' notes, the pupil
//   data, the absences (the class chosen in its class list) and the rated
//   competences of the report (its grid of the class's pupils).
// - A text inserted into the third remarks section of every listed pupil, as
//   "Einfügen" does it (BemEinfuegen::textDatei: one transaction, the first
//   name put in for every "XYZ"); a new text each run, so every run writes.
// Each line sets the 3,500 pupils against the 350, the two taking turns at
// going first run by run, and is judged by the median of the per-run ratios.
// Run by hand: bench_jahrgang [runs [window]] (a window: only the lines whose
// name holds that text, "insert" for the insertion). Target: at most 12x for ten times the
// pupils.
#include "Klassendateien.h"
#include "Messwerte.h"

#include "absences/Fehlzeite.h"
#include "competence/Kompetenzen.h"
#include "competence/Kompetenzen1.h"
#include "competence/Kompetnz.h"
#include "masterdata/Schuelerdaten.h"
#include "notes/SchAnmerkungen.h"
#include "remarks/BemEinfuegen.h"
#include "remarks/Bemerkungen.h"
#include "shared/ClassDatabase.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/Dialogs.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"
#include "shell/App.h"
#include "ui/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {
using Messwerte::out;

// Set after the first paint event of a widget in the window has been delivered.
class ErsterPaint : public QObject {
public:
    explicit ErsterPaint(QWidget* fenster) : m_fenster(fenster) { qApp->installEventFilter(this); }
    bool gemalt() const { return m_gemalt; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!m_gemalt && e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == m_fenster)
            m_gemalt = true;
        return false;
    }

private:
    QWidget* m_fenster;
    bool m_gemalt = false;
};

// The class as the login leaves it: the database open, the year group, the
// half-year and the class's folders.
bool oeffneKlasse(const Messwerte::Klassendatei& k, const QString& ordner)
{
    using namespace globalsModule;
    SekIDB.close();
    if (SekIDB.open(k.db, ClassDatabase::key()) != Database::OpenResult::Ok)
        return false;
    auto rs = SekIDB.query(QStringLiteral("SELECT rowid, Klasse, Jahrgang FROM Schueler"));
    if (!rs || rs->isEmpty())
        return false;
    Klasse = rs->first().text(QStringLiteral("Klasse"));
    DateiverwaltungUa::PrefKlasse = Klasse;
    Jhrg = rs->first().text(QStringLiteral("Jahrgang"));
    KlStufe = 7;
    Hj = 1;
    stufe = KlassenDb::stufe(KlStufe, Hj);
    Jahresfolge();
    faecherliste = QStringLiteral("Deu, Eng, Mat");
    DateiverwaltungUa::DBPfad = SekIDB.path();
    OrdnKlasse = ordner;
    t1 = QStringList{QString()} + BemFesteUeberschriften() + QStringList{QString(), QString()};
    DateiverwaltungUa::OrdnVorlagen = QDir(ordner).filePath(QStringLiteral("Textvorlagen"));
    DateiverwaltungUa::OrdnBausteine = QDir(ordner).filePath(QStringLiteral("Bausteine"));
    for (const QString& o : {DateiverwaltungUa::OrdnVorlagen, DateiverwaltungUa::OrdnBausteine + "/Verhalten",
                             QDir(ordner).filePath(QStringLiteral("Anm 7a-1"))})
        QDir().mkpath(o);
    return true;
}

struct Fenster {
    QString name;
    std::function<QWidget*()> oeffnen; // as the menu item: made (or found) and shown
};

// Item to first paint; the window is deleted afterwards (its next opening is a fresh one).
double oeffnen(const Fenster& f, int* zeilen)
{
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    QWidget* w = f.oeffnen();
    ErsterPaint paint(w);
    while (!paint.gemalt() && t.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    const double ms = t.nsecsElapsed() / 1e6;
    *zeilen = 0;
    for (auto* l : w->findChildren<QAbstractItemView*>())
        *zeilen = std::max(*zeilen, l->model()->rowCount());
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return paint.gemalt() ? ms : -1;
}

template <class W> QWidget* zeige(W* w)
{
    w->show();
    return w;
}

bool kopiereOrdner(const QString& von, const QString& nach)
{
    QDir().mkpath(nach);
    for (const QString& n : QDir(von).entryList(QDir::Files))
        if (!QFile::copy(QDir(von).filePath(n), QDir(nach).filePath(n))) {
            out << "nicht kopiert: " << n << Qt::endl;
            return false;
        }
    return true;
}

QList<int> gelistet()
{
    QList<int> n;
    auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT rowid, SchNummer FROM Schueler WHERE Jahrgang = ?"),
                                          {globalsModule::Jhrg});
    for (int i = 0; rs && i < rs->size(); ++i)
        n << int(rs->row(i).integer(QStringLiteral("SchNummer")));
    return n;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Anwendung app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString nur = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    ScopedScriptedDialogs dialoge;
    QTemporaryDir tmp;
    // A program folder of its own (the windows write their settings there)
    // with the shipped pictures and grids.
    const QString programm = tmp.filePath(QStringLiteral("Programm"));
    for (const QString& o : {QStringLiteral("Resources"), QStringLiteral("Kompetenzraster")})
        if (!kopiereOrdner(QStringLiteral(KALV_PROGRAM_DIR "/") + o, programm + QLatin1Char('/') + o))
            return 1;
    ProgramFolder::setPath(programm);
    DateiverwaltungUa::OrdnKompetenzen = programm + QStringLiteral("/Kompetenzraster");

    QList<Messwerte::Klassendatei> klassen;
    if (!Messwerte::dreiKlassen(tmp.path(), klassen))
        return 1;
    klassen.removeFirst(); // the demo class: no year group
    for (const auto& k : klassen) {
        Database db;
        if (db.openWithKey(k.db, ClassDatabase::key()) != Database::OpenResult::Ok ||
            !ClassDatabase::indizesAnlegen(db).erledigt()) {
            out << "Die Indizes von " << k.name << " fehlen." << Qt::endl;
            return 1;
        }
    }

    QList<Fenster> fenster = {
        {QStringLiteral("remarks"), [] { return zeige(Bemerkungen::get()); }},
        {QStringLiteral("competence grid"), [] { return zeige(Kompetenzen::get()); }},
        {QStringLiteral("per-subject competences"), [] { return zeige(Kompetenzen1::get()); }},
        {QStringLiteral("course teachers' notes"), [] { return zeige(SchAnmerkungen::get()); }},
        {QStringLiteral("pupil data"), [] { return zeige(Schuelerdaten::get()); }},
        {QStringLiteral("absences, class chosen"),
         [] {
             Fehlzeite* w = Fehlzeite::get();
             zeige(w);
             QTreeWidget* l = w->KlassList();
             if (l->topLevelItemCount() > 0)
                 l->setCurrentItem(l->topLevelItem(0));
             return w;
         }},
        {QStringLiteral("rated competences of the report"), [] { return zeige(Kompetnz::get()); }},
    };
    fenster.removeIf([&nur](const Fenster& f) { return !f.name.contains(nur); });
    const bool einfuegen = QStringLiteral("insert").contains(nur);
    // Per window (and the insertion, last): the runs of 350 and of 3,500.
    QList<QList<double>> klein(fenster.size() + 1), gross(fenster.size() + 1);
    QList<int> zeilen(fenster.size(), 0);
    int lauf = 0;
    const auto seite = [&](int k, QList<QList<double>>& werte) {
        return [&, k] {
            if (!oeffneKlasse(klassen[k], QDir(tmp.path()).filePath(QStringLiteral("ordner%1").arg(k))))
                return false;
            for (int i = 0; i < fenster.size(); ++i) {
                int n = 0;
                werte[i] << oeffnen(fenster[i], &n);
                zeilen[i] = std::max(zeilen[i], n);
                if (werte[i].last() < 0)
                    return false;
            }
            if (!einfuegen)
                return true;
            const QList<int> schueler = gelistet();
            QElapsedTimer t;
            t.start();
            const BemEinfuegen::Lauf l = BemEinfuegen::textDatei(
                QStringLiteral("Lauf %1: XYZ hat an der Projektwoche teilgenommen.").arg(lauf++), 2, schueler,
                globalsModule::stufe);
            werte.last() << t.nsecsElapsed() / 1e6;
            return l.ergebnis.erledigt() && l.geschrieben == schueler.size();
        };
    };
    if (!Messwerte::imWechsel(runs, {seite(0, klein), seite(1, gross)})) {
        out << "Ein Lauf ist fehlgeschlagen." << Qt::endl;
        return 1;
    }
    globalsModule::SekIDB.close();
    out << "runs: " << runs << "; " << klassen[0].name << " against " << klassen[1].name << Qt::endl;
    for (int i = 0; i < fenster.size(); ++i)
        Messwerte::zeile(QStringLiteral("open %1 (%2 rows)").arg(fenster[i].name).arg(zeilen[i]), gross[i],
                         QStringLiteral("the same at 350"), klein[i], 12.0);
    if (einfuegen)
        Messwerte::zeile(QStringLiteral("insert a text into every pupil's remarks, 3,500 pupils"), gross.last(),
                         QStringLiteral("the same into 350"), klein.last(), 12.0);
    return 0;
}
