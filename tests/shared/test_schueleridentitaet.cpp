// Whose a file is among classmates whose names give the same file by some
// spelling (Tim and Timo, Ben and Benno, Jan and Janne, Lea and Leander), and
// who is the same child: the one rule, every reader that asks it, and the
// renames of both half-years.
#include "masterdata/SchuelerTabelle.h"
#include "notes/AnmImport.h"
#include "notes/AnmerkungDatei.h"
#include "remarks/BemEinfuegen.h"
#include "remarks/BemerkungenDaten.h"
#include "support/ClassFixture.h"
#include "support/Fixtures.h"

#include "shared/DateiverwaltungUa.h"
#include "shared/ProgramFolder.h"
#include "shared/SchuelerDateien.h"
#include "shared/SchuelerIdentitaet.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"
#include "support/Testdateien.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>

using SchuelerIdentitaet::Schueler;

namespace SchuelerIdentitaet {
void PrintTo(const Schueler& s, std::ostream* os)
{
    *os << s.nummer << ' ' << s.name.toStdString() << ", " << s.vorname.toStdString();
}
} // namespace SchuelerIdentitaet

namespace {
const Schueler kTim{3, "Brandt", "Tim"}, kTimo{40, "Brandt", "Timo"};
const Schueler kBen{18, "Peters", "Ben"}, kBenno{41, "Peters", "Benno"};
const Schueler kJan{27, "Weiß", "Jan"}, kJanne{42, "Weiß", "Janne"};
const Schueler kLea{2, "Becker", "Lea"}, kLeander{43, "Becker", "Leander"};
const Schueler kLeon{23, "Vogel", "Leon"};

using Testdateien::lies;

using Testdateien::schreib;

QByteArray bemerkung(const char* text)
{
    return QByteArray("Bemerkungen (z.B. Neigungskurse):\n") + text +
           "\nBemerkungen zu den Noten:\n"
           "Bericht zur individuellen Lernentwicklung:\n";
}
} // namespace

TEST(WessenDatei, TheWrittenNameIsThePupilsAloneAShorterOneOnlyWithoutARival)
{
    const QList<Schueler> klasse{kTim, kTimo, kBen, kBenno, kJan, kJanne, kLea, kLeander};
    const auto bem = SchuelerIdentitaet::bemerkungsnamen(QStringLiteral("071"));
    const struct {
        QList<Schueler> klasse;
        const char* datei;
        std::optional<Schueler> besitzer;
        QList<Schueler> anwaerter;
    } faelle[] = {
        // Timo's three letters are Tim's whole name: it is Tim's.
        {klasse, "BrandtTim.txt", kTim, {kTim, kTimo}},
        {klasse, "BrandtTimo.txt", kTimo, {kTimo}},
        {klasse, "PetersBen.txt", kBen, {kBen, kBenno}},
        {klasse, "WeißJan.txt", kJan, {kJan, kJanne}},
        {klasse, "BeckerLea.txt", kLea, {kLea, kLeander}},
        // The older spellings both give: nobody's.
        {klasse, "BrandtTim071.txt", std::nullopt, {kTim, kTimo}},
        {klasse, "PetersBen071.txt", std::nullopt, {kBen, kBenno}},
        {klasse, "BeckerLea071.txt", std::nullopt, {kLea, kLeander}},
        // A pupil alone with a short spelling is still found.
        {{kTimo, kLeon}, "BrandtTim.txt", kTimo, {kTimo}},
        {{kTimo, kLeon}, "BrandtTim071.txt", kTimo, {kTimo}},
        {{kTimo, kLeon}, "VogelLeo.txt", kLeon, {kLeon}},
        // Letter case and the form of an umlaut name one file where the file system ignores them.
        {klasse, "brandttimo.TXT", kTimo, {kTimo}},
        {klasse, "Wei\u00dfJanne.txt", kJanne, {kJanne}},
        {{{14, "M\u00fcller", "Lena"}},
         "Mu\u0308llerLena.txt",
         Schueler{14, "M\u00fcller", "Lena"},
         {{14, "M\u00fcller", "Lena"}}},
        // Two pupils whose names give one whole name: nobody's.
        {{{6, "Fischer", "Anna Lena"}, {44, "Fischer", "AnnaLena"}},
         "FischerAnnaLena.txt",
         std::nullopt,
         {{6, "Fischer", "Anna Lena"}, {44, "Fischer", "AnnaLena"}}},
        {klasse, "BrandtTom.txt", std::nullopt, {}},
        // One pupil's row twice (the table has no unique key) is still one pupil.
        {{kTim, kTim, kTimo}, "BrandtTim.txt", kTim, {kTim, kTimo}},
        {{kTim, kTim, kLeon}, "BrandtTim071.txt", kTim, {kTim}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        const SchuelerIdentitaet::Zuordnung z =
            SchuelerIdentitaet::wessenDatei(QString::fromUtf8(f.datei), f.klasse, bem);
        EXPECT_EQ(z.besitzer, f.besitzer);
        EXPECT_EQ(z.anwaerter, f.anwaerter);
        EXPECT_EQ(z.strittig(), !f.besitzer && f.anwaerter.size() > 1);
    }

    const auto z = SchuelerIdentitaet::wessenDatei(QStringLiteral("BrandtTim071.txt"), klasse, bem);
    EXPECT_EQ(SchuelerIdentitaet::strittigeDatei(QStringLiteral("Bem 7a-1/BrandtTim071.txt"), z, bem),
              QStringLiteral("„Bem 7a-1/BrandtTim071.txt“ kann zu Brandt, Tim oder Brandt, Timo gehören; sie wird "
                             "darum für keinen von ihnen gezeigt, übernommen oder umbenannt. Bitte geben Sie ihr den "
                             "Namen des Schülers, zu dem sie gehört: „BrandtTim.txt“ oder „BrandtTimo.txt“."));
    const QList<Schueler> gleich{{6, "Fischer", "Anna Lena"}, {44, "Fischer", "AnnaLena"}};
    const auto ganz = SchuelerIdentitaet::ganzerName(QStringLiteral("Neig "));
    EXPECT_TRUE(SchuelerIdentitaet::strittigeDatei(
                    QStringLiteral("Neig FischerAnnaLena.txt"),
                    SchuelerIdentitaet::wessenDatei(QStringLiteral("Neig FischerAnnaLena.txt"), gleich, ganz), ganz)
                    .endsWith(QStringLiteral("Ihre Namen ergeben denselben Dateinamen: Bitte unterscheiden Sie die "
                                             "Schüler in den Schülerdaten (etwa durch einen zweiten Vornamen).")));
}

TEST(GleicherName, OnlyTheLettersOfTheNamesMakeAnotherChild)
{
    const struct {
        const char *name1, *vorname1, *name2, *vorname2;
        bool gleich;
    } faelle[] = {
        {"Becker", "Lea", "Becker", "Tim", false},
        {"Brandt", "Tim", "Brandt", "Timo", false},
        {"Weiß", "Jan", "Weiß", "Janne", false},
        {"Becker", "Lea", "Brandt", "Lea", false},
        {"Becker", "Lea", "becker", "LEA", true},
        {"Fischer", "Anna Lena", "Fischer", "AnnaLena", true},
        {" Fischer ", "Anna  Lena", "Fischer", "Anna Lena", true},
        {"von der Heide", "J. Paul", "von der Heide", "J Paul", true},
        {"M\u00fcller", "J\u00f6rg", "Mu\u0308ller", "Jo\u0308rg", true},
        {"Müller", "Lena", "Mueller", "Lena", true}, // as the lists sort them
        {"Müller", "Lena", "Müller", "Lea", false},
        // Every umlaut counts, not only the first of its kind.
        {"Buelbuel", "Guel", "Bülbül", "Gül", true},
        {"Bülbül", "Gül", "Bülbül", "Gül", true},
        {"Bülbül", "Gül", "Bülbal", "Gül", false},
        // The particle as stored or as the lists show it.
        {"v.d. Heide", "Anna-Lena", "von der Heide", "Anna-Lena", true},
        {"v. Bülow", "Charlotte", "von Bülow", "Charlotte", true},
        // Names that give one file name: every file would be both pupils'.
        {"vonder Heide", "Anna-Lena", "von der Heide", "Anna-Lena", true},
        {"vonBülow", "Charlotte", "von Bülow", "Charlotte", true},
        {"vonBu\u0308low", "CHARLOTTE", "von Bülow", "Charlotte", true},
        {"FischerAnna", "Lena", "Fischer", "AnnaLena", true},
        {"vonBülow", "Charlotte", "von Bülow", "Charlotta", false},
        {"vonder Heide", "Anna", "von der Heide", "Anna-Lena", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.name1) + ", " + f.vorname1 + " / " + f.name2 + ", " + f.vorname2);
        const QString n1 = QString::fromUtf8(f.name1), v1 = QString::fromUtf8(f.vorname1);
        const QString n2 = QString::fromUtf8(f.name2), v2 = QString::fromUtf8(f.vorname2);
        EXPECT_EQ(SchuelerIdentitaet::gleicherName(n1, v1, n2, v2), f.gleich);
        EXPECT_EQ(SchuelerIdentitaet::gleicherName(n2, v2, n1, v1), f.gleich);
        // Looked up by key, the same answer.
        const QStringList k1 = SchuelerIdentitaet::schluessel(n1, v1), k2 = SchuelerIdentitaet::schluessel(n2, v2);
        EXPECT_EQ(std::any_of(k1.begin(), k1.end(), [&k2](const QString& k) { return k2.contains(k); }), f.gleich);
    }
}

TEST(Kurzformen, CoincidingShortFormsShowEnoughOfTheFirstName)
{
    // Kühn came decomposed (an update, a list from a Mac): still the same surname.
    const QList<Schueler> klasse{
        {1, "Müller", "Jürgen"},   {2, "Müller", "Justus"}, {3, "Müller", "Lena"},     {4, "Weiß", "Jan"},
        {5, "Weiß", "Janne"},      {6, "von Bülow", "Jan"}, {7, "Vogel", "Leon"},      {8, "Vogel", ""},
        {9, "Ku\u0308hn", "Paul"}, {10, "Kühn", "Pia"},     {11, "Kühn", "Ma\u0308x"}, {12, "Kühn", "Mats"},
    };
    EXPECT_EQ(SchuelerIdentitaet::kurzformen(klasse),
              (QStringList{"Müller, Jü.", "Müller, Ju.", "Müller, L.", "Weiß, Jan", "Weiß, Jann.", "v.Bülow, J.",
                           "Vogel, L.", "Vogel, .", "Kühn, Pa.", "Kühn, Pi.", "Kühn, Mä.", "Kühn, Ma."}));
    // A surname in other letter case is the same surname, also far apart in the list.
    const QList<Schueler> gross{{1, "Özdemir", "Anna"}, {2, "Becker", "Anna"}, {3, "ÖZDEMIR", "Anton"}};
    EXPECT_EQ(SchuelerIdentitaet::kurzformen(gross), (QStringList{"Özdemir, Ann.", "Becker, A.", "ÖZDEMIR, Ant."}));
}

namespace {
// The demo class with four classmates whose names give one of a demo
// pupil's files by a shorter spelling, no stored remarks, and its folders.
class Klassenkameraden : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        ASSERT_TRUE(useClassDb(tmp.path(), {}, hj()));
        arbeitsordnerEinrichten(tmp.path());
        DateiverwaltungUa::DBPfad = globalsModule::SekIDB.path();
        for (const Schueler& s : {kTimo, kBenno, kJanne, kLeander})
            ASSERT_TRUE(neu(s));
        ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM ZBemerkung")));
        globalsModule::BemOrdner = globalsModule::BemOrdnerDerKlasse();
        DateiverwaltungUa::AnmOrdner = tempPath(QStringLiteral("Anm 7a-%1").arg(hj()));
    }
    virtual int hj() const { return 1; }
    static bool neu(const Schueler& s)
    {
        return globalsModule::SekIDB.exec(
            QStringLiteral("INSERT INTO Schueler (SchNummer, Name, Vorname, Geschl, Klasse, Jahrgang, Status) "
                           "VALUES (?, ?, ?, 'M', '7a', ?, '')"),
            {s.nummer, s.name, s.vorname, globalsModule::Jhrg});
    }
    QString bem(const QString& datei) const { return QDir(globalsModule::BemOrdner).filePath(datei); }
};
} // namespace

TEST_F(Klassenkameraden, TheRemarksOfAFileAnotherPupilCouldClaimAreShownForNone)
{
    schreib(bem("BrandtTim.txt"), bemerkung("Tim spielt Fußball."));
    schreib(bem("PetersBen.txt"), bemerkung("Förderplan Mathematik"));
    schreib(bem("Bem 7a-1/WeißJan071.txt"), bemerkung("Jan oder Janne?"));
    schreib(bem("VogelLeo.txt"), bemerkung("Leon liest gern."));
    const QString strittig = QStringLiteral(
        "„Bem 7a-1/Bem 7a-1/WeißJan071.txt“ kann zu Weiß, Jan oder Weiß, Janne gehören; sie wird darum für "
        "keinen von ihnen gezeigt, übernommen oder umbenannt. Bitte geben Sie ihr den Namen des "
        "Schülers, zu dem sie gehört: „WeißJan.txt“ oder „WeißJanne.txt“.");
    const struct {
        Schueler wer;
        const char* text; // section 1; nullptr: nothing shown
        QString hinweis;
    } faelle[] = {
        {kTim, "Tim spielt Fußball.", {}},   {kTimo, nullptr, {}},
        {kBen, "Förderplan Mathematik", {}}, {kBenno, nullptr, {}},
        {kJan, nullptr, strittig},           {kJanne, nullptr, strittig},
        {kLeon, "Leon liest gern.", {}}, // alone with his short spelling
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wer.vorname.toStdString());
        const BemDaten::Geladen g = BemDaten::ladeSchueler(f.wer.nummer, QStringLiteral("071"));
        EXPECT_EQ(g.ergebnis.art(), f.text ? Ergebnis::Erledigt : Ergebnis::NichtsGefunden);
        EXPECT_EQ(g.abschnitte ? g.abschnitte->s1 : QString(), QString::fromUtf8(f.text));
        EXPECT_EQ(g.hinweis, f.hinweis);
    }
    EXPECT_TRUE(dialogs.log.isEmpty());

    // An insertion run passes over the pupils whose file it could not tell, and names the file once each.
    const BemEinfuegen::Lauf lauf =
        BemEinfuegen::textDatei(QStringLiteral("Neu."), 0, {kTim.nummer, kJan.nummer, kJanne.nummer}, "071");
    EXPECT_EQ(lauf.geschrieben, 1);
    EXPECT_EQ(lauf.strittig, QStringList{strittig});
    EXPECT_TRUE(lauf.meldung().contains(strittig));
    EXPECT_FALSE(BemDaten::lesen(kJan.nummer, "071").zeile.has_value());
    EXPECT_FALSE(BemDaten::lesen(kJanne.nummer, "071").zeile.has_value());
    EXPECT_EQ(BemDaten::lesen(kTim.nummer, "071").zeile->s1, QStringLiteral("Tim spielt Fußball.\nNeu."));
}

TEST_F(Klassenkameraden, AFileTwoPupilsNamesGiveWhollyIsReadNorWrittenForEither)
{
    // A class from before two such names were told apart.
    const Schueler annaLena{6, "Fischer", "Anna Lena"}, annalena{44, "Fischer", "AnnaLena"};
    ASSERT_TRUE(neu(annalena));
    const QString anm = DateiverwaltungUa::AnmOrdner;
    schreib(anm + "/FischerAnnaLena.txt", "Notiz");
    const QString kurs = tempPath("Kurse/Neig");
    schreib(kurs + "/Neig FischerAnnaLena.txt", "Schach-AG");

    QString datei;
    const Ergebnis r = Anmerkungen::dateiname(annaLena.nummer, datei);
    EXPECT_TRUE(r.grund().startsWith(QStringLiteral("„FischerAnnaLena.txt“ kann zu Fischer, Anna Lena oder Fischer, "
                                                    "AnnaLena gehören")))
        << r.grund().toStdString();
    EXPECT_EQ(datei, QString());
    for (const Schueler& s : {annaLena, annalena}) {
        QString text = QStringLiteral("alt");
        EXPECT_TRUE(Anmerkungen::lade(s.nummer, {}, text).nichtsGefunden());
        EXPECT_EQ(text, QString());
    }

    const BemEinfuegen::Lauf lauf =
        BemEinfuegen::kursDateien(kurs, BemEinfuegen::Kurs::Neigung, {annaLena.nummer, annalena.nummer}, "071");
    EXPECT_EQ(lauf.geschrieben, 0);
    ASSERT_EQ(lauf.strittig.size(), 1);
    EXPECT_TRUE(lauf.strittig[0].startsWith(QStringLiteral("„Neig FischerAnnaLena.txt“ kann zu Fischer, Anna Lena "
                                                           "oder Fischer, AnnaLena gehören")));

    schreib(tempPath("Kursordner/Anm-071 Deu (KES)/AnmDeu FischerAnnaLena.txt"), "Liest viel.");
    schreib(tempPath("Kursordner/Anm-071 Deu (KES)/AnmDeu BrandtTim.txt"), "Rechnet gern.");
    const AnmImport::Bilanz b = AnmImport().importiere(tempPath("Kursordner"));
    EXPECT_EQ(b.eintraege, 1);
    EXPECT_EQ(b.strittig.size(), 1);
    EXPECT_EQ(lies(anm + "/FischerAnnaLena.txt"), "Notiz");
    EXPECT_TRUE(lies(anm + "/BrandtTim.txt").contains("Rechnet gern."));
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
}

namespace {
// The same class in its second half-year.
class UmbenennenImZweitenHalbjahr : public Klassenkameraden {
protected:
    int hj() const override { return 2; }
    // Saves the pupil under a new first name, as "Schülerdaten" does; the report on his files.
    static QString umbenannt(int nummer, const QString& vorname)
    {
        SchuelerTabelle::Schueler s;
        EXPECT_TRUE(SchuelerTabelle::lade(nummer, s).erledigt());
        std::optional<SchuelerTabelle::Schueler> geladen = s;
        s.vorname = vorname;
        const SchuelerTabelle::Gespeichert e = SchuelerTabelle::speichere(s, globalsModule::Jhrg, geladen);
        EXPECT_TRUE(e.ergebnis.erledigt());
        return e.dateien;
    }
};
} // namespace

TEST_F(UmbenennenImZweitenHalbjahr, ARenameTakesThePupilsFilesOfBothHalfYearsAndNoOtherChilds)
{
    const QString k = tmp.path() + "/";
    const struct {
        QString pfad, danach; // danach "": stays
    } dateien[] = {
        // Renamed in 7/2: the files of 7/1 go along.
        {k + "Bem 7a-1/FischerAnnaLena.txt", k + "Bem 7a-1/FischerAnna-Lena.txt"},
        {k + "Bem 7a-2/FischerAnnaLena.txt", k + "Bem 7a-2/FischerAnna-Lena.txt"},
        {k + "Bem 7a-1/Bem 7a-1/FischerAnn071.txt", k + "Bem 7a-1/Bem 7a-1/FischerAnn071.txt"}, // the same name
        {k + "Anm 7a-1/FischerAnnaLena.txt", k + "Anm 7a-1/FischerAnna-Lena.txt"},
        {k + "Anm 7a-2/FischerAnnaLena.txt", k + "Anm 7a-2/FischerAnna-Lena.txt"},
        {k + "Anm 7a-2/Anm 7a-1/FischerAnnaLena.txt", k + "Anm 7a-2/Anm 7a-1/FischerAnna-Lena.txt"},
        // Timo becomes Tobias: Tim's file, Timo's three letters, stays Tim's.
        {k + "Bem 7a-1/BrandtTim.txt", {}},
        {k + "Bem 7a-1/BrandtTimo.txt", k + "Bem 7a-1/BrandtTobias.txt"},
        // Both could claim it: set aside, as the rename would give it to Tim.
        {k + "Bem 7a-2/Bem 7a-2/BrandtTim072.txt", k + "Bem 7a-2/Bem 7a-2/Beiseitegelegt/BrandtTim072.txt"},
        {k + "Anm 7a-2/BrandtTim.txt", {}},
        // Janne becomes Jakob; Jan's file stays his.
        {k + "Bem 7a-2/WeißJan.txt", {}},
        // Leander becomes Leonhard: his three letters are Lea's whole name.
        {k + "Bem 7a-1/BeckerLea.txt", {}},
        // Leon alone with his three letters; as Lukas they would be Luka's too: his whole new name.
        {k + "Bem 7a-1/VogelLeo.txt", k + "Bem 7a-1/VogelLukas.txt"},
        // Emma's three letters stay hers.
        {k + "Bem 7a-2/SchulzEmm.txt", k + "Bem 7a-2/SchulzEmm.txt"},
    };
    for (const auto& d : dateien)
        schreib(d.pfad, QFileInfo(d.pfad).fileName().toUtf8());
    ASSERT_TRUE(neu({45, "Vogel", "Luka"}));

    const QString fischer = umbenannt(6, "Anna-Lena");
    for (const char* zeile :
         {"Bem 7a-1/FischerAnnaLena.txt → FischerAnna-Lena.txt", "Anm 7a-1/FischerAnnaLena.txt → FischerAnna-Lena.txt"})
        EXPECT_TRUE(fischer.contains(QString::fromUtf8(zeile))) << fischer.toStdString();
    const QString timo = umbenannt(kTimo.nummer, "Tobias");
    EXPECT_TRUE(timo.contains(QStringLiteral("Umbenannt wurden:\nBem 7a-1/BrandtTimo.txt → BrandtTobias.txt\n\n")))
        << timo.toStdString();
    EXPECT_TRUE(timo.contains(QStringLiteral(
        "„Bem 7a-2/Bem 7a-2/BrandtTim072.txt“ kann zu Brandt, Tim oder Brandt, Tobias gehören. Damit sie nicht "
        "ungefragt Brandt, Tim gegeben wird, liegt sie jetzt in „Bem 7a-2/Bem 7a-2/Beiseitegelegt/BrandtTim072.txt“. "
        "Bitte geben Sie ihr den Namen des Schülers, zu dem sie gehört: „Bem 7a-2/Bem 7a-2/BrandtTim.txt“ oder "
        "„Bem 7a-2/Bem 7a-2/BrandtTobias.txt“.")))
        << timo.toStdString();
    EXPECT_FALSE(timo.contains(QStringLiteral("Bem 7a-1/BrandtTim.txt")));
    EXPECT_FALSE(timo.contains(QStringLiteral("Anm 7a-2/BrandtTim.txt")));
    umbenannt(kJanne.nummer, "Jakob");
    umbenannt(kLeander.nummer, "Leonhard");
    umbenannt(kLeon.nummer, "Lukas");
    EXPECT_FALSE(umbenannt(21, "Emmi").contains(QStringLiteral("SchulzEmm.txt")));
    EXPECT_TRUE(dialogs.log.isEmpty());
    for (const auto& d : dateien) {
        const QString danach = d.danach.isEmpty() ? d.pfad : d.danach;
        EXPECT_EQ(lies(danach), QFileInfo(d.pfad).fileName().toUtf8()) << danach.toStdString();
    }
}

namespace {
QString bild(const QString& datei)
{
    return ProgramFolder::child(QStringLiteral("Bilder/") + datei);
}

// The pupil's photo as the photo box finds it, from the program folder on; "" without one.
QString bildVon(const Schueler& s)
{
    QList<Schueler> klasse;
    EXPECT_TRUE(SchuelerIdentitaet::klassenSchueler(klasse).erledigt());
    QString pfad, hinweis;
    EXPECT_FALSE(SchuelerDateien::bild(s, klasse, pfad, hinweis).fehlgeschlagen());
    return pfad.isEmpty() ? QString() : QDir(ProgramFolder::path()).relativeFilePath(pfad);
}

// The section 1 the remarks window shows for the pupil; "<keine>" without a file of his.
QString bemerkungVon(const Schueler& s)
{
    const BemDaten::Geladen g = BemDaten::ladeSchueler(s.nummer, QStringLiteral("071"));
    return g.abschnitte ? g.abschnitte->s1 : QStringLiteral("<keine>");
}

QString loesche(int nummer)
{
    QString bericht;
    EXPECT_TRUE(SchuelerTabelle::loescheSchueler({nummer}, &bericht).erledigt());
    return bericht;
}

QString umbenannt(int nummer, const QString& vorname)
{
    SchuelerTabelle::Schueler s;
    EXPECT_TRUE(SchuelerTabelle::lade(nummer, s).erledigt());
    std::optional<SchuelerTabelle::Schueler> geladen = s;
    s.vorname = vorname;
    const SchuelerTabelle::Gespeichert e = SchuelerTabelle::speichere(s, globalsModule::Jhrg, geladen);
    EXPECT_TRUE(e.ergebnis.erledigt());
    return e.dateien;
}
} // namespace

// Leon is deleted, Leonie joins: his remark file of the short spelling, his
// notes and his photos were set aside with him, named, and she gets none.
// The old photo every class reads stays for the others.
TEST_F(Klassenkameraden, ADeletedPupilsFilesLeaveWithHim)
{
    const QString anm = DateiverwaltungUa::AnmOrdner;
    schreib(bem("VogelLeo.txt"), bemerkung("Leon liest gern."));
    schreib(anm + "/VogelLeon.txt", "Leons Notizen");
    schreib(bild("VogelLe.jpg"), "altes Bild");
    schreib(bild("7a/VogelLeon.jpg"), "Bild");
    schreib(bem("PetersBen.txt"), bemerkung("Förderplan Mathematik"));
    ASSERT_EQ(bildVon(kLeon), "Bilder/7a/VogelLeon.jpg");

    QString frage;
    ASSERT_TRUE(SchuelerTabelle::dateienMit({kLeon.nummer}, frage).erledigt());
    EXPECT_EQ(frage, QStringLiteral("Seine Dateien werden nicht gelöscht, sondern in einen Ordner „Beiseitegelegt“ "
                                    "neben ihnen gelegt, in dem das Programm keine Datei sucht; so werden sie keinem "
                                    "anderen Kind gezeigt:\n"
                                    "Anm 7a-1/VogelLeon.txt\n"
                                    "Bem 7a-1/VogelLeo.txt\n"
                                    "Bilder/7a/VogelLeon.jpg\n"
                                    "Bilder/VogelLe.jpg (ein altes Bild, das alle Klassen lesen: Es bleibt, und eine "
                                    "Kopie wird beiseitegelegt)"));
    const QString bericht = loesche(kLeon.nummer);
    EXPECT_EQ(bericht, QStringLiteral("Die Dateien der entfernten Schüler liegen jetzt in einem Ordner "
                                      "„Beiseitegelegt“ neben ihnen, in dem das Programm keine Datei sucht; so werden "
                                      "sie keinem anderen Kind gezeigt:\n"
                                      "Anm 7a-1/VogelLeon.txt → Anm 7a-1/Beiseitegelegt/VogelLeon.txt\n"
                                      "Bem 7a-1/VogelLeo.txt → Bem 7a-1/Beiseitegelegt/VogelLeo.txt\n"
                                      "Bilder/7a/VogelLeon.jpg → Bilder/7a/Beiseitegelegt/VogelLeon.jpg\n"
                                      "Bilder/VogelLe.jpg → Bilder/7a/Beiseitegelegt/VogelLe.jpg (eine Kopie; das "
                                      "alte Bild bleibt für die anderen Klassen)"));
    EXPECT_EQ(lies(bem("Beiseitegelegt/VogelLeo.txt")), bemerkung("Leon liest gern."));
    EXPECT_EQ(lies(anm + "/Beiseitegelegt/VogelLeon.txt"), "Leons Notizen");
    EXPECT_EQ(lies(bild("7a/Beiseitegelegt/VogelLeon.jpg")), "Bild");
    EXPECT_EQ(lies(bild("7a/Beiseitegelegt/VogelLe.jpg")), "altes Bild");
    EXPECT_EQ(lies(bild("VogelLe.jpg")), "altes Bild");
    for (const QString& weg : {bem("VogelLeo.txt"), anm + "/VogelLeon.txt", bild("7a/VogelLeon.jpg")})
        EXPECT_EQ(lies(weg), "<fehlt>") << weg.toStdString();
    EXPECT_EQ(lies(bem("PetersBen.txt")), bemerkung("Förderplan Mathematik"));

    const Schueler leonie{46, "Vogel", "Leonie"};
    ASSERT_TRUE(neu(leonie));
    EXPECT_EQ(bemerkungVon(leonie), "<keine>");
    EXPECT_EQ(bildVon(leonie), QString());
    // Nor does a rename give her the old photo.
    EXPECT_FALSE(umbenannt(leonie.nummer, "Leonie-Sophie").contains("VogelLe.jpg"));
    EXPECT_EQ(bildVon({46, "Vogel", "Leonie-Sophie"}), QString());
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// Timo leaves. "BrandtTim.txt" is a shorter spelling of his name, but Tim's
// whole one: Tim's own remarks, and they stay where Tim's readers look.
TEST_F(Klassenkameraden, ALeavingPupilTakesNoClassmatesOwnFile)
{
    schreib(bem("BrandtTim.txt"), bemerkung("Tim spielt Fußball."));
    schreib(bem("BrandtTimo.txt"), bemerkung("Timo malt gern."));
    QString frage;
    ASSERT_TRUE(SchuelerTabelle::dateienMit({kTimo.nummer}, frage).erledigt());
    EXPECT_TRUE(frage.contains(QStringLiteral("Bem 7a-1/BrandtTimo.txt"))) << frage.toStdString();
    EXPECT_FALSE(frage.contains(QStringLiteral("BrandtTim.txt"))) << frage.toStdString();
    const QString bericht = loesche(kTimo.nummer);
    EXPECT_FALSE(bericht.contains(QStringLiteral("BrandtTim.txt"))) << bericht.toStdString();
    EXPECT_EQ(lies(bem("Beiseitegelegt/BrandtTimo.txt")), bemerkung("Timo malt gern."));
    EXPECT_EQ(lies(bem("BrandtTim.txt")), bemerkung("Tim spielt Fußball."));
    EXPECT_EQ(bemerkungVon(kTim), "Tim spielt Fußball.");
}

// Tim and Timo could both claim the remark file of the older spelling and
// the old photo. Neither Timo's rename nor his delete gives them to Tim:
// they are set aside and named, and Tim gets them by their name.
TEST_F(Klassenkameraden, AFileInDoubtIsGivenToNobodyByARenameOrADelete)
{
    const QString datei = QStringLiteral("Bem 7a-1/BrandtTim071.txt");
    const struct {
        const char* name;
        std::function<QString()> tun;
        QString wer; // the claimants as the report names them
    } faelle[] = {
        {"Umbenennung", [] { return umbenannt(kTimo.nummer, "Tobias"); }, "Brandt, Tim oder Brandt, Tobias"},
        {"Löschen", [] { return loesche(kTimo.nummer); }, "Brandt, Tim oder Brandt, Timo"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Schueler WHERE SchNummer = 40")));
        ASSERT_TRUE(neu(kTimo));
        QDir(bem("Bem 7a-1/Beiseitegelegt")).removeRecursively();
        QDir(bild("7a")).removeRecursively();
        schreib(bem(datei), bemerkung("Tim oder Timo?"));
        schreib(bild("BrandtTi.jpg"), "altes Bild");
        ASSERT_EQ(bemerkungVon(kTim), "<keine>");

        const QString bericht = f.tun();
        EXPECT_TRUE(bericht.contains(
            "„Bem 7a-1/Bem 7a-1/BrandtTim071.txt“ kann zu " + f.wer +
            " gehören. Damit sie nicht ungefragt Brandt, Tim gegeben wird, liegt sie jetzt in „Bem 7a-1/Bem "
            "7a-1/Beiseitegelegt/BrandtTim071.txt“. Bitte geben Sie ihr den Namen des Schülers, zu dem sie gehört: "
            "„Bem 7a-1/Bem 7a-1/BrandtTim.txt“"))
            << bericht.toStdString();
        EXPECT_TRUE(bericht.contains("„Bilder/BrandtTi.jpg“ kann zu " + f.wer +
                                     " gehören. Damit sie nicht ungefragt Brandt, Tim gegeben wird, liegt eine Kopie "
                                     "in „Bilder/7a/Beiseitegelegt“"))
            << bericht.toStdString();
        EXPECT_EQ(bemerkungVon(kTim), "<keine>");
        EXPECT_EQ(bildVon(kTim), QString());
        EXPECT_EQ(lies(bem("Bem 7a-1/Beiseitegelegt/BrandtTim071.txt")), bemerkung("Tim oder Timo?"));
        EXPECT_EQ(lies(bild("BrandtTi.jpg")), "altes Bild");
    }
    // Named for him, it is his.
    ASSERT_TRUE(QFile::rename(bem("Bem 7a-1/Beiseitegelegt/BrandtTim071.txt"), bem("Bem 7a-1/BrandtTim.txt")));
    EXPECT_EQ(bemerkungVon(kTim), "Tim oder Timo?");
}

// Setting aside replaces nothing and follows no link; what cannot be moved
// stays where it was and is named.
TEST_F(Klassenkameraden, SettingAsideReplacesNothingAndNamesWhatStays)
{
    const QString ablage = bem("Beiseitegelegt");
    const QString fremd = tempPath("Fremd");
    QDir().mkpath(fremd);
    const struct {
        const char* name;
        std::function<void()> vorher;
        QString nach; // "" stays
    } faelle[] = {
        {"Name schon belegt", [&] { schreib(ablage + "/VogelLeo.txt", "Leos Datei"); }, ablage + "/VogelLeo (2).txt"},
        {"Datei statt Ordner", [&] { schreib(ablage, "keine Ablage"); }, {}},
        {"Verknüpfung statt Ordner", [&] { QFile::link(fremd, ablage); }, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(ablage);
        QDir(ablage).removeRecursively();
        ASSERT_TRUE(globalsModule::SekIDB.exec(QStringLiteral("DELETE FROM Schueler WHERE SchNummer = 23")));
        ASSERT_TRUE(neu(kLeon));
        schreib(bem("VogelLeo.txt"), "Leons Bemerkungen");
        f.vorher();

        const QString bericht = loesche(kLeon.nummer);
        if (!f.nach.isEmpty()) {
            EXPECT_EQ(lies(f.nach), "Leons Bemerkungen");
            EXPECT_EQ(lies(ablage + "/VogelLeo.txt"), "Leos Datei");
            EXPECT_TRUE(bericht.contains("Bem 7a-1/VogelLeo.txt → Bem 7a-1/Beiseitegelegt/VogelLeo (2).txt"))
                << bericht.toStdString();
            continue;
        }
        EXPECT_EQ(lies(bem("VogelLeo.txt")), "Leons Bemerkungen");
        EXPECT_TRUE(bericht.startsWith("Nicht beiseitegelegt werden konnten (sie liegen, wo sie lagen, und würden "
                                       "einem neuen Schüler gleichen Namens gezeigt; bitte legen Sie sie selbst "
                                       "beiseite):\nBem 7a-1/VogelLeo.txt: "))
            << bericht.toStdString();
        EXPECT_TRUE(QDir(fremd).isEmpty());
    }
}
