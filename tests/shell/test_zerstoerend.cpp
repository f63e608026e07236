// Every control that empties, replaces or overwrites text, reached by keys
// as a teacher tabbing to a field reaches it: what it took comes back with
// Ctrl+Z, or its question keeps everything on Enter. One table for the
// windows; a window's destructive controls are added as rows.
#include "ProgrammFixture.h"
#include "support/Tabgang.h"
#include "support/Zerstoerend.h"

#include "masterdata/Schuelerdaten.h"
#include "remarks/BemerkungBausteine.h"
#include "remarks/Bemerkungen.h"
#include "remarks/BemerkungenDaten.h"
#include "shared/Database.h"
#include "shared/DateiverwaltungUa.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {
constexpr int kAlbers = 1;

QString datei(const QString& pfad)
{
    QString text;
    TextCodec::readFile(pfad, TextEncoding::Utf8, text);
    return text;
}

QString vorlage(const QString& name)
{
    return QDir(DateiverwaltungUa::OrdnVorlagen).filePath(name);
}

// The remarks window on Albers, the focus in the list.
Bemerkungen* bemerkungen()
{
    Bemerkungen* w = Bemerkungen::get();
    w->show();
    QTreeWidget* l = w->SchuelerList();
    l->setCurrentItem(l->topLevelItem(w->zeileVon(kAlbers)));
    l->setFocus();
    return w;
}

// The sections shown and stored.
QString bemerkungStand(int feld)
{
    const auto z = BemDaten::lesen(kAlbers, globalsModule::stufe).zeile;
    return Bemerkungen::get()->outputfield(feld)->toPlainText() + QStringLiteral("|") +
           (z ? (*z)[feld] : QStringLiteral("<keine Zeile>"));
}

// Tab to the field and type in it, as a teacher does.
QWidget* getippt(QWidget* w, const QString& feld, const QString& text)
{
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w) || !tabBis(feld))
        return nullptr;
    tippe(text);
    return w;
}

ZerstoerendesElement feldLoeschen(const char* fall, int feld, const char* knopf)
{
    const QString name = QStringLiteral("outputfield%1").arg(feld);
    return {fall, [name] { return getippt(bemerkungen(), name, QStringLiteral("Sehr gut")); },
            name, QLatin1String(knopf),
            name, [feld] { return bemerkungStand(feld); }};
}

ZerstoerendesElement texteSichern(const char* fall, const QString& bibliothek, int feld, const char* davor,
                                  const char* knopf)
{
    return {fall,
            [=] {
                TextCodec::writeFile(vorlage(bibliothek), QStringLiteral("(1:Sport)Spielt Fußball.\n(2:Chor)Singt.\n"),
                                     TextEncoding::Utf8);
                Bemerkungen* w = bemerkungen();
                // The library as it is now, its block 1 chosen.
                (feld == 0 ? w->Import_Action() : w->Import1_Action());
                QComboBox* box = feld == 0 ? w->ComboNeig() : w->ComboLeist();
                box->setCurrentIndex(0);
                return getippt(w, QStringLiteral("outputfield%1").arg(feld), QStringLiteral("Eigener Text"));
            },
            QLatin1String(davor),
            QLatin1String(knopf),
            QString(),
            [bibliothek] { return datei(vorlage(bibliothek)); }};
}

BemerkungBausteine* bausteine()
{
    BemerkungBausteine* w = BemerkungBausteine::get();
    w->show();
    return w;
}

QString bausteinText()
{
    return BemerkungBausteine::get()->Gesamttext()->toPlainText();
}
} // namespace

class ZerstoerendTest : public ProgrammTest {};

TEST_F(ZerstoerendTest, NoKeyOnTheWayToAFieldDestroysAnything)
{
    const QList<ZerstoerendesElement> faelle = {
        // Zeugnisbemerkungen: each field before its "Feld löschen".
        feldLoeschen("Zeugnisbemerkungen, Feld 1 löschen", 0, "loesch0"),
        feldLoeschen("Zeugnisbemerkungen, Feld 2 löschen", 1, "Loesch1"),
        feldLoeschen("Zeugnisbemerkungen, Feld 3 löschen", 2, "Loesch2"),
        // The library's store button overwrites a block of the file only when asked.
        texteSichern("Zeugnisbemerkungen, Texte sichern (Neigung)", QStringLiteral("Neigung.txt"), 0, "Import",
                     "TexteSichernNeig"),
        texteSichern("Zeugnisbemerkungen, Texte sichern (Leistung)", QStringLiteral("Leistung.txt"), 1, "Import1",
                     "TexteSichernLeist"),
        {"Zeugnisbemerkungen, Alle ersetzen",
         [] {
             Bemerkungen* w = bemerkungen();
             w->TabPanel1()->setCurrentIndex(1);
             w->EditField1()->setFocus();
             QWidget* f = getippt(w, QStringLiteral("SearchText"), QStringLiteral("e"));
             return f ? getippt(w, QStringLiteral("ReplaceText"), QStringLiteral("XX")) : nullptr;
         },
         QStringLiteral("ReplaceText"), QStringLiteral("ReplaceButton"), QStringLiteral("EditField1"),
         [] {
             return Bemerkungen::get()->EditField1()->toPlainText() + QStringLiteral("|") +
                    BemDaten::lesen(kAlbers, globalsModule::stufe).zeile->s1;
         }},
        // Textbausteine: the composed text.
        {"Textbausteine, Text löschen",
         [] { return getippt(bausteine(), QStringLiteral("Gesamttext"), QStringLiteral("XYZ hilft gern.")); },
         QStringLiteral("PushButton2"), QStringLiteral("Loesch2"), QStringLiteral("Gesamttext"), bausteinText},
        {"Textbausteine, Platzhalter ersetzen",
         [] {
             BemerkungBausteine* w = bausteine();
             w->Platzh_Action(QStringLiteral("YYY"));
             w->Ersetz()->setText(QStringLiteral("Sport"));
             return getippt(w, QStringLiteral("Gesamttext"), QStringLiteral("XYZ mag YYY."));
         },
         QStringLiteral("Canvas1"), QStringLiteral("PushButton2"), QStringLiteral("Gesamttext"), bausteinText},
        // Schülerdaten: a chosen pupil is deleted only when asked.
        {"Schülerdaten, Schüler löschen",
         [] {
             Schuelerdaten* w = Schuelerdaten::get();
             w->show();
             QTreeWidget* l = w->SchuelerList();
             for (int i = 0; i < l->topLevelItemCount(); ++i)
                 if (l->topLevelItem(i)->text(0).toInt() == 12)
                     l->setCurrentItem(l->topLevelItem(i));
             return w;
         },
         QStringLiteral("BevelButton11"), QStringLiteral("SchLoesch"), QString(),
         [] {
             auto rs = globalsModule::SekIDB.query(QStringLiteral("SELECT count(*) FROM Schueler"));
             const QString n = rs && !rs->isEmpty() ? rs->first().value(rs->columns().value(0)).toString() : QString();
             return n + QStringLiteral("|") + Schuelerdaten::get()->SchName()->text();
         }},
    };
    for (const ZerstoerendesElement& f : faelle) {
        zerstoertNichts(f, dialogs);
        // What the case typed is dropped: the next case opens its window afresh.
        schliesseAlleFenster();
    }
}
