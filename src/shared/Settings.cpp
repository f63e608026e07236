#include "shared/Settings.h"

#include "shared/Dateianlage.h"
#include "shared/Dialogs.h"
#include "shared/DruckState.h"
#include "shared/FileHelpers.h"
#include "shared/MenuTexts.h"
#include "shared/NurLesen.h"
#include "shared/PageSetupText.h"
#include "shared/ProgramFolder.h"
#include "shared/SchuelerDateien.h"
#include "shared/TextCodec.h"
#include "shared/Zahlen.h"
#include "shared/globalsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace DateiverwaltungUa {
// The settings files end in ".pref"; the endings of the "text" file type are
// offered as well, so that a copy saved as text can be picked.
const QString PrefDateiFilter =
    QStringLiteral("Einstellungen und Texte (*.pref *.text *.txt *.rtf *.ascii *.mem3 *.mem *.mem1 *.mem2);;"
                   "Alle Dateien (*)");

namespace {
const QString NichtGesichertMeldung = QStringLiteral("Die Programmeinstellungen können nicht gesichert werden.");
const QString SchreibschutzMeldung = NichtGesichertMeldung + QStringLiteral(" Schreibschutz der pref-Datei?");

// Outcome of the last write of the settings file.
bool gZuletztGesichert = true;
bool gSeitenformatGefragt = false;

void yieldToFramework()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

bool gleich(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A value is written on one line: a line break in it would otherwise come back
// as a second line, or as a setting of its own when the next part begins with "#".
QString einzeilig(const QString& value)
{
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// Our own files are UTF-8; a hand-edited file saved in the Windows encoding is
// not valid UTF-8 and is read as Windows Latin 1 instead.
QString dekodiere(const QByteArray& bytes)
{
    return TextCodec::decodeUtf8OrLatin1(bytes);
}

bool leseBytes(const QString& file, QByteArray& bytes)
{
    return TextCodec::readBytes(file, bytes).erledigt();
}

QString ersetzeErstes(QString text, const QString& was, const QString& durch)
{
    const qsizetype i = text.indexOf(was, 0, Qt::CaseInsensitive);
    if (i >= 0)
        text.replace(i, was.size(), durch);
    return text;
}

// Moves a settings file from the program folder into the settings folder and
// returns the file to read. The old file is deleted only after a copy with the
// same bytes exists; when the copy fails it stays and is read where it is.
QString verschiebeVomAltenOrt()
{
    const QString alt = prefDateiPfadAlterOrt();
    const QString neu = prefDateiPfad();
    if (!QFileInfo(alt).isFile())
        return neu;
    const QString name = prefDateiName();
    if (istSchreibgeschuetzt(alt))
        Dialogs::message(QStringLiteral("Die Datei '") + name +
                         QStringLiteral("' ist schreibgeschützt. Das Programm kann so nicht arbeiten."));

    QByteArray altBytes;
    const bool altGelesen = leseBytes(alt, altBytes);
    // A file there that the system cannot look at is no missing one: nothing is copied over it.
    if (!fehlt(neu)) {
        // Every write goes to the settings folder, so its file is the current one.
        QByteArray neuBytes;
        if (altGelesen && leseBytes(neu, neuBytes) && neuBytes == altBytes) {
            QFile::remove(alt);
        } else {
            Dialogs::message(QStringLiteral("Im Programmordner liegt noch eine ältere Datei '") + name +
                                 QStringLiteral("'."),
                             QStringLiteral("Es gilt die Datei im Pref-Ordner. Die ältere Datei bleibt "
                                            "unverändert liegen."));
        }
        return neu;
    }

    // A full disk leaves no partial copy behind (writeBytes replaces nothing
    // until every byte is written).
    Ergebnis kopiert = Ergebnis::Fehler;
    if (altGelesen) {
        kopiert = Dateianlage::ordnerAnlegen(prefOrdnerPfad());
        if (kopiert.erledigt())
            kopiert = TextCodec::writeBytes(neu, altBytes);
    }
    QByteArray kopie;
    const bool ok = kopiert.erledigt() && leseBytes(neu, kopie) && kopie == altBytes;
    if (!ok) {
        if (kopiert.erledigt())
            QFile::remove(neu); // a copy that does not read back as written
        QString warum = QStringLiteral("Die Einstellungen werden aus dem Programmordner gelesen; die Datei "
                                       "bleibt dort erhalten.");
        if (!kopiert.grund().isEmpty())
            warum = kopiert.grund() + QLatin1Char('\n') + warum;
        Dialogs::message(QStringLiteral("Die Datei '") + name +
                             QStringLiteral("' kann nicht in den Pref-Ordner verschoben werden."),
                         warum);
        return alt;
    }
    QFile::remove(alt);
    return neu;
}

// The file the login reads before anything may be written: the settings
// folder's, else one still at its old place, where it stays until then.
QString zuLesen()
{
    const QString neu = prefDateiPfad();
    const QString alt = prefDateiPfadAlterOrt();
    return fehlt(neu) && QFileInfo(alt).isFile() ? alt : neu;
}

// The three default folders in the program folder; only "Textvorlagen" is
// made, and only when anlegen.
void standardOrdner(bool anlegen)
{
    struct Zeile {
        QString* pfad;
        QString* ordner;
        const char* standard;
        bool anlegen;
    };
    const Zeile zeilen[] = {
        {&OrdnBausteinePfad, &OrdnBausteine, "Bausteine", false},
        {&OrdnVorlagenPfad, &OrdnVorlagen, "Textvorlagen", true},
        {&OrdnKompPfad, &OrdnKompetenzen, "Kompetenzraster", false},
    };
    for (const Zeile& z : zeilen) {
        const QString& pfad = *z.pfad;
        if (!pfad.isEmpty() && QDir::isAbsolutePath(pfad) && QFileInfo(pfad).isDir()) {
            *z.ordner = QDir::cleanPath(pfad);
            continue;
        }
        *z.ordner = ProgramFolder::child(QString::fromLatin1(z.standard));
        *z.pfad = *z.ordner;
        // Made by the one rule for folders; one that cannot be made is named
        // where it is used.
        if (anlegen && z.anlegen && !QFileInfo(*z.ordner).isDir())
            (void)Dateianlage::ordnerAnlegen(*z.ordner);
    }
}
} // namespace

QString prefOrdnerPfad()
{
    return ProgramFolder::child(QStringLiteral("Pref-Ordner"));
}

QString prefDateiName()
{
    return QStringLiteral("Kalv") + PrefKlasse + QStringLiteral(".pref");
}

QString prefDateiPfad()
{
    return QDir(prefOrdnerPfad()).absoluteFilePath(prefDateiName());
}

QString prefDateiPfadAlterOrt()
{
    return ProgramFolder::child(prefDateiName());
}

bool istKlassenname(const QString& klasse)
{
    if (klasse.trimmed().isEmpty())
        return false;
    for (const QChar c : klasse)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool klassennameZuLang(const QString& klasse)
{
    return klasse.toUtf8().size() > kKlassennameHoechstens;
}

void klassennameZuLangMelden(const QString& klasse)
{
    Dialogs::message(
        QStringLiteral("Der Klassenname ist zu lang."),
        QStringLiteral("Die Einstellungen der Klasse werden in der Datei \"Kalv\" + Klassenname + \".pref\" "
                       "gespeichert, und ein Dateiname darf höchstens %1 Bytes lang sein. Ein Klassenname darf daher "
                       "höchstens %2 Bytes haben (ein Buchstabe ohne Umlaut, eine Ziffer oder ein Leerzeichen ist ein "
                       "Byte); der eingegebene hat %3.\n\nBitte die Klasse so eingeben, wie sie heißt, etwa \"7a\".")
            .arg(kNameHoechstens)
            .arg(kKlassennameHoechstens)
            .arg(klasse.toUtf8().size()));
}

bool istSchreibgeschuetzt(const QString& file)
{
    if (fehlt(file))
        return false;
    const QFileInfo fi(file);
    const auto schreibBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !fi.isFile() || !fi.isWritable() || !(fi.permissions() & schreibBits);
}

namespace {
// The whole number a settings value begins with, after blanks and a sign:
// digits up to the first other character, a fractional part cut off; none
// when no digit follows.
std::optional<qint64> wertZahl(const QString& value)
{
    qsizetype i = 0;
    while (i < value.size() && (value[i] == QLatin1Char(' ') || value[i] == QLatin1Char('\t')))
        ++i;
    const QStringView zahl = QStringView(value).mid(i);
    const qsizetype ziffer = !zahl.isEmpty() && (zahl[0] == u'-' || zahl[0] == u'+') ? 1 : 0;
    if (ziffer >= zahl.size() || zahl[ziffer] < u'0' || zahl[ziffer] > u'9')
        return std::nullopt;
    return fuehrendeZahl(zahl);
}
} // namespace

int zahlAusWert(const QString& value)
{
    const qint64 n = wertZahl(value).value_or(0);
    return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int schriftgroesseAusWert(const QString& value)
{
    const std::optional<qint64> n = wertZahl(value);
    if (!n)
        return Druck::kStandardSchrift;
    int beste = Druck::kSchriftgroessen.front();
    for (const int g : Druck::kSchriftgroessen)
        if (std::abs(g - *n) < std::abs(beste - *n)) // of two as near, the smaller stays
            beste = g;
    return beste;
}

int randAusWert(const QString& value)
{
    constexpr auto grenze = qint64(PageSetupText::kGroessteSeite);
    return int(std::clamp<qint64>(wertZahl(value).value_or(0), -grenze, grenze));
}

QString seitenformatText(const QString& printSettings)
{
    if (printSettings.isEmpty())
        return QStringLiteral("Seitenformat");
    const QRect r = PageSetupText::fromText(printSettings).fullRectPoints();
    const int h = r.height();
    const int w = r.width();
    QString text = (h > 1100 || w > 1100) ? QStringLiteral("DIN A3") : QStringLiteral("DIN A4");
    if (h < w)
        text += QStringLiteral(", quer");
    return text;
}

QString randKorrektur(const QString& printSettings)
{
    QString t = ersetzeErstes(printSettings, QStringLiteral("MarginLeft=2500"), QStringLiteral("MarginLeft=0"));
    return ersetzeErstes(t, QStringLiteral("MarginTop=2500"), QStringLiteral("MarginTop=0"));
}

void appendDirectives(const QByteArray& bytes)
{
    const QStringList zeilen = TextCodec::splitLines(dekodiere(bytes));
    // A line without "#" continues a directive of this file only; before the
    // first one there is nothing to continue, and it is ignored.
    bool hatDirektive = false;
    for (const QString& zeile : zeilen) {
        if (zeile.startsWith(QLatin1Char('#'))) {
            const qsizetype blank = zeile.indexOf(QLatin1Char(' '));
            if (blank >= 0) {
                gDirectives.append(directiveClass{zeile.mid(1, blank - 1).toLower(), zeile.mid(blank + 1)});
                hatDirektive = true;
            }
        } else if (hatDirektive) {
            gDirectives.last().text += zeile;
        }
        yieldToFramework();
    }
}

bool extractDirectives(const QString& file)
{
    if (file.isEmpty())
        return false;
    QByteArray bytes;
    if (!leseBytes(file, bytes))
        return false;
    appendDirectives(bytes);
    return true;
}

QString anmOrdnerGespeichert(const QString& stufe)
{
    if (const auto it = AnmOrdnerJeStufe.constFind(stufe); it != AnmOrdnerJeStufe.cend())
        return *it;
    if (AnmOrdnerPfad.isEmpty() || stufe.isEmpty())
        return AnmOrdnerPfad; // no half-year chosen yet: decided once one is
    // An older settings file says nothing of the half-year: a standard
    // folder's name does ("Anm 7a-1"); any other folder counts for both.
    static const QRegularExpression standard(QStringLiteral("^Anm .+-([12])$"));
    const QRegularExpressionMatch m = standard.match(QFileInfo(QDir::cleanPath(AnmOrdnerPfad)).fileName());
    return !m.hasMatch() || m.captured(1) == stufe.right(1) ? AnmOrdnerPfad : QString();
}

QString anmOrdnerFuer(const QString& stufe)
{
    if (const QString p = anmOrdnerGespeichert(stufe); !p.isEmpty())
        return QDir::isAbsolutePath(p) ? QDir::cleanPath(p) : QString();
    // The other half-year's folder is left to it; this one's standard folder, when there is one.
    const QString standard =
        stufe.isEmpty() ? QString() : SchuelerDateien::anmerkungsStandardordner(stufe.right(1).toInt());
    return !standard.isEmpty() && QFileInfo(standard).isDir() ? QDir::cleanPath(standard) : QString();
}

void anmOrdnerMerken(const QString& stufe, const QString& ordner)
{
    const QString pfad = QDir::cleanPath(QFileInfo(ordner).absoluteFilePath());
    if (stufe.isEmpty())
        AnmOrdnerPfad = pfad;
    else
        AnmOrdnerJeStufe.insert(stufe, pfad);
    anmOrdnerAbgleichen();
}

void anmOrdnerAbgleichen()
{
    AnmOrdner = anmOrdnerFuer(globalsModule::stufe);
}

void applyDirectives()
{
    using namespace globalsModule;
    for (qsizetype i = 1; i < gDirectives.size(); ++i) {
        const directiveClass d = gDirectives[i];
        const QString& v = d.text;
        if (gleich(d.name, "download")) {
            DownloadPfad = v;
        } else if (gleich(d.name, "pfadanm")) {
            AnmOrdnerPfad = v;
            anmOrdnerAbgleichen();
        } else if (gleich(d.name, "stufeanm")) {
            // A marker belongs to the path before it: that half-year's own.
            if (!AnmOrdnerPfad.isEmpty() && !v.trimmed().isEmpty()) {
                AnmOrdnerJeStufe.insert(v.trimmed(), AnmOrdnerPfad);
                AnmOrdnerPfad.clear();
            }
            anmOrdnerAbgleichen();
        } else if (gleich(d.name, "update")) {
            updatesuchen = gleich(v.trimmed(), "ja");
        } else if (gleich(d.name, "pfadbau")) {
            OrdnBausteinePfad = v;
        } else if (gleich(d.name, "pfadkomp")) {
            OrdnKompPfad = v;
        } else if (gleich(d.name, "pfadvorlagen")) {
            OrdnVorlagenPfad = v;
        } else if (gleich(d.name, "faecher")) {
            faecherliste = v;
        } else if (gleich(d.name, "code")) {
            Codierung = v;
        } else if (gleich(d.name, "db")) {
            DBPfad = v;
        } else if (gleich(d.name, "font")) {
            Druck::FontName = v;
            MenuTexts::setText(QStringLiteral("SchriftFonts"), v);
        } else if (gleich(d.name, "ueberschrift")) {
            ueberschrift = v;
        } else if (gleich(d.name, "size")) {
            Druck::FontSize = schriftgroesseAusWert(v);
            MenuTexts::setText(QStringLiteral("Fontgroesse"),
                               QStringLiteral("Größe ") + QString::number(Druck::FontSize));
        } else if (gleich(d.name, "raoben2")) {
            Druck::RaOb2 = randAusWert(v);
        } else if (gleich(d.name, "ralinks2")) {
            Druck::RaLi2 = randAusWert(v);
        } else if (gleich(d.name, "randoben")) {
            Druck::RaOb = randAusWert(v);
        } else if (gleich(d.name, "randlinks")) {
            Druck::RaLi = randAusWert(v);
        } else if (gleich(d.name, "seitenformat")) {
            Druck::gThePrintSettings = v;
        }
        yieldToFramework();
    }
}

bool pfadSpeicherbar(const QString& pfad)
{
    return !pfad.contains(QLatin1Char('\n')) && !pfad.contains(QLatin1Char('\r'));
}

bool pfadWaehlbar(const QString& pfad)
{
    if (pfadSpeicherbar(pfad))
        return true;
    Dialogs::message(QStringLiteral("Dieser Ordner oder diese Datei kann nicht gewählt werden."),
                     QStringLiteral("Ein Ordner- oder Dateiname im Pfad enthält einen Zeilenumbruch, den die "
                                    "Programmeinstellungen nicht speichern können:\n\n") +
                         QDir::toNativeSeparators(pfad) +
                         QStringLiteral("\n\nBitte den Ordner oder die Datei ohne Zeilenumbruch umbenennen und "
                                        "dann noch einmal wählen."));
    return false;
}

bool datenbanknameOk(const QString& pfad)
{
    return QFileInfo(pfad).fileName().toUtf8().size() <= kDatenbanknameHoechstens;
}

bool datenbankWaehlbar(const QString& pfad)
{
    if (!pfadWaehlbar(pfad))
        return false;
    if (datenbanknameOk(pfad))
        return true;
    const QString name = QFileInfo(pfad).fileName();
    Dialogs::message(
        QStringLiteral("Diese Klassen-Datenbank kann nicht gewählt werden: Ihr Dateiname ist zu lang."),
        QStringLiteral("\"%1...\" hat %2 Bytes. Jede Änderung schreibt die Datenbank zuerst in eine Hilfsdatei "
                       "neben ihr, deren Name \"-journal\" anhängt, und ein Dateiname darf höchstens %3 Bytes lang "
                       "sein: Die Klasse ließe sich lesen, aber nichts speichern.\n\nBitte die Datei umbenennen "
                       "(höchstens %4 Bytes; ein Buchstabe ohne Umlaut oder eine Ziffer ist ein Byte), etwa in "
                       "\"7a.rbd\", und dann noch einmal wählen.")
            .arg(gekuerzt(name, 60), QString::number(name.toUtf8().size()), QString::number(kNameHoechstens),
                 QString::number(kDatenbanknameHoechstens)));
    return false;
}

namespace {
bool schreibePref()
{
    using namespace globalsModule;
    // Another run holds the class and keeps these settings too: this
    // read-only run keeps what it changes until it ends, so that it does not
    // write its older copy over the other run's changes.
    if (NurLesen::aktiv() && NurLesen::grund() == NurLesen::Grund::AndererLauf)
        return true;
    const QString datei = prefDateiPfad();
    // The reason names the real cause (a full disk is no write protection).
    if (const Ergebnis o = Dateianlage::ordnerAnlegen(prefOrdnerPfad()); o.fehlgeschlagen()) {
        Dialogs::message(QStringLiteral("Der Pref-Ordner kann nicht eingerichtet werden."), o.grund());
        return false;
    }
    if (istSchreibgeschuetzt(datei)) {
        Dialogs::message(SchreibschutzMeldung);
        return false;
    }

    QStringList z;
    auto zeile = [&z](const char* key, const QString& value) {
        z << QLatin1Char('#') + QLatin1String(key) + QLatin1Char(' ') + einzeilig(value);
    };
    // A path made one line would name another folder: none is stored then.
    auto pfad = [&zeile](const char* key, const QString& value) {
        zeile(key, pfadSpeicherbar(value) ? value : QString());
    };
    pfad("Download", DownloadPfad);
    // Each half-year's notes folder, marked with it; the folder of the one
    // chosen now is the one it works in. An older file's unmarked folder
    // comes last, so that no marker is read as its own.
    QMap<QString, QString> anm;
    for (auto it = AnmOrdnerJeStufe.cbegin(); it != AnmOrdnerJeStufe.cend(); ++it)
        if (QDir::isAbsolutePath(*it))
            anm.insert(it.key(), QDir::cleanPath(*it));
    QString jetzt = AnmOrdner.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(AnmOrdner).absoluteFilePath());
    if (!stufe.isEmpty() && !jetzt.isEmpty()) {
        // A standard folder taken only because it is there is found again: it is stored once chosen or made.
        if (anm.contains(stufe) || !anmOrdnerGespeichert(stufe).isEmpty() || jetzt != anmOrdnerFuer(stufe))
            anm.insert(stufe, jetzt);
        jetzt.clear();
    }
    for (auto it = anm.cbegin(); it != anm.cend(); ++it)
        if (pfadSpeicherbar(*it)) {
            zeile("PfadAnm", *it);
            zeile("StufeAnm", it.key());
        }
    const QString unmarkiert = QDir::isAbsolutePath(AnmOrdnerPfad) ? QDir::cleanPath(AnmOrdnerPfad) : jetzt;
    if (!unmarkiert.isEmpty())
        pfad("PfadAnm", unmarkiert);
    zeile("Update", updatesuchen ? QStringLiteral("ja") : QStringLiteral("nein"));
    pfad("PfadBau", OrdnBausteinePfad);
    pfad("PfadKomp", OrdnKompPfad);
    pfad("PfadVorlagen", OrdnVorlagenPfad);
    zeile("Faecher", faecherliste);
    zeile("Code", Codierung);
    pfad("DB", DBPfad);
    zeile("Font", Druck::FontName);
    zeile("Ueberschrift", ueberschrift);
    zeile("Size", QString::number(Druck::FontSize));
    zeile("RaOben2", QString::number(Druck::RaOb2));
    zeile("RaLinks2", QString::number(Druck::RaLi2));
    zeile("RandOben", QString::number(Druck::RaOb));
    zeile("RandLinks", QString::number(Druck::RaLi));
    if (!Druck::gThePrintSettings.isEmpty()) {
        Druck::gThePrintSettings = randKorrektur(Druck::gThePrintSettings);
        zeile("Seitenformat", Druck::gThePrintSettings);
    }

    // A failed write (a full disk) leaves the old file as it was; its reason
    // says why, so the headline does not guess at write protection.
    const Ergebnis r = TextCodec::writeFile(datei, z.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    if (r.fehlgeschlagen()) {
        Dialogs::message(NichtGesichertMeldung, r.grund());
        return false;
    }
    return true;
}
} // namespace

bool prefspeichern()
{
    gZuletztGesichert = schreibePref();
    return gZuletztGesichert;
}

bool zuletztGesichert()
{
    return gZuletztGesichert;
}

bool anmeldungSichern()
{
    verschiebeVomAltenOrt();
    return prefspeichern();
}

void seitenformatFrageVergessen()
{
    gSeitenformatGefragt = false;
}

void loadPrefs(NachDemLesen danach)
{
    using namespace globalsModule;
    Druck::FontSize = Druck::kStandardSchrift;
    Druck::FontName = QStringLiteral("Arial");

    // Only a file the system says is missing is new: one it cannot look at is
    // read, fails and is named, and nothing is written in its place.
    const bool anmeldung = danach == NachDemLesen::Anmeldung;
    QString datei = anmeldung ? zuLesen() : verschiebeVomAltenOrt();
    if (fehlt(datei)) {
        Question frage;
        frage.message = QStringLiteral("Soll eine neue Datei mit den Klasseneinstellungen (") + prefDateiName() +
                        QStringLiteral(") eingerichtet werden?");
        frage.actionCaption = QStringLiteral("Neue Datei");
        frage.cancelCaption = QStringLiteral("Datei suchen");
        if (Dialogs::question(frage).compare(frage.actionCaption, Qt::CaseInsensitive) != 0) {
            const QString gewaehlt = Dialogs::service().openFile(
                QStringLiteral("Wählen Sie die Datei - ") + prefDateiName(), PrefDateiFilter, ProgramFolder::path());
            if (!gewaehlt.isEmpty() && QFileInfo(gewaehlt).isFile())
                datei = QFileInfo(gewaehlt).absoluteFilePath();
        }
    }
    if (fehlt(datei))
        return;

    const bool gelesen = extractDirectives(datei);
    if (gelesen) {
        applyDirectives();
        if (faecherliste.isEmpty())
            faecherliste = QStringLiteral("Deu, Eng, Mat");
        faecherL = faecherliste.split(QStringLiteral(", "));
        MenuTexts::setText(QStringLiteral("DruckPageSetup"), seitenformatText(Druck::gThePrintSettings));
        // Asked once the class is open, not of whoever types a class name.
        if (Druck::gThePrintSettings.isEmpty() && !anmeldung && !std::exchange(gSeitenformatGefragt, true))
            Dialogs::message(
                QStringLiteral("Bitte Seitenformat und Zeichensatz wählen\nund die Einstellungen sichern."));
    } else {
        // Rewriting it from memory would replace settings we could not read.
        Dialogs::message(QStringLiteral("Die Datei '") + datei + QStringLiteral("' kann nicht gelesen werden."),
                         QStringLiteral("Die Klasseneinstellungen werden nicht neu geschrieben."));
    }
    standardOrdner(!anmeldung);
    if (gelesen && danach == NachDemLesen::Schreiben)
        prefspeichern();
}
} // namespace DateiverwaltungUa
