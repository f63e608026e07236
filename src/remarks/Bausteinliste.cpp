/*
 * Keeps a numbered list of text blocks in memory and moves it between a text file and a combo box.
 * lesen decodes a file and lets uebernehme rebuild slots, box rows and selection together;
 * speichern goes the other way through eintraege. To store a block, zielZeile turns the box text
 * into a row, ersetzenErlaubt tells whether that row may be overwritten, and setzeBlock writes it.
 * Slots, box and anzahl are public and depend on each other, so a change to one has to keep row r
 * meaning the same slot in all.
 */
#include "remarks/Bausteinliste.h"

#include "printing/Druck.h"
#include "shared/Dialogs.h"
#include "shared/NurLesen.h"
#include "shared/TextCodec.h"
#include "shared/Textwerkzeuge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Bausteinliste::Bausteinliste()
{
    groesse(5);
}

void Bausteinliste::groesse(int anzahlZeilen)
{
    zeilen.resize(anzahlZeilen);
}

void Bausteinliste::standard()
{
    // With 3 as the highest covered row, eintraege yields four entries on a new list, the last
    // without label or text.
    anzahl = 3;
    for (int i = 1; i <= anzahl; ++i) {
        const QString l = QString::number(i) + QLatin1Char(':');
        // Rows are appended, so box must be empty beforehand for row r to be slot r.
        box << l;
        zeilen[i - 1].label = l;
        zeilen[i - 1].text.clear();
    }
    boxIndex = 0;
}

void Bausteinliste::uebernehme(const QList<BibliothekFormat::Eintrag>& e)
{
    const int n = int(e.size());
    // Emptied before resizing, since resize keeps existing elements and old blocks would otherwise
    // show up in the free rows.
    zeilen.clear();
    groesse(n + 4);
    box.clear();
    for (int i = 0; i < n; ++i) {
        zeilen[i] = Slot{e[i].label, e[i].text};
        box << e[i].label;
    }
    for (int i = n + 1; i <= n + 3; ++i)
        box << QString::number(i) + QLatin1Char(':');
    boxIndex = n;
    // Two entries give six slots, box rows "3:", "4:" and "5:" after them, row 2 selected and rows
    // 0 to 4 covered.
    anzahl = n + 2;
}

QList<BibliothekFormat::Eintrag> Bausteinliste::eintraege() const
{
    QList<BibliothekFormat::Eintrag> r;
    for (int i = 0; i <= anzahl && i < zeilen.size(); ++i)
        r << BibliothekFormat::Eintrag{zeilen[i].label, zeilen[i].text};
    return r;
}

int Bausteinliste::nummer(const QString& label)
{
    const qsizetype k = label.indexOf(QLatin1Char(':'));
    // Catches a missing colon as well as a label that begins with one.
    if (k < 1)
        return -1;
    bool ok = false;
    const int n = label.left(k).trimmed().toInt(&ok);
    // "0:", "-2:" and digits too large for an int count as no number.
    return ok && n > 0 ? n : -1;
}

int Bausteinliste::zielZeile(const QString& boxText, int gewaehlt) const
{
    if (boxText.isEmpty())
        return kKeiner;
    const int n = nummer(boxText);
    if (n < 0)
        return kUngueltig;
    // Only covered rows may be targets, as a block in a later one would not be written to the
    // file.
    const int letzte = std::min(anzahl, int(zeilen.size()) - 1);
    // The label the teacher picked, perhaps with a new short name.
    if (gewaehlt >= 0 && gewaehlt <= letzte && gewaehlt < box.size() && nummer(box[gewaehlt]) == n)
        return gewaehlt;
    // Reached when no fitting row is picked; of several rows with the same number the first wins.
    for (int r = 0; r <= letzte && r < box.size(); ++r)
        if (nummer(box[r]) == n)
            return r;
    // A number that no row shows: its own row or the first free slot, never a
    // row that holds another block.
    if (n - 1 <= letzte && zeilen[n - 1].text.isEmpty())
        return n - 1;
    // In a new default list "4:Chor" lands in row 3 above, while "9:Chor" is beyond the covered
    // rows and takes row 0.
    for (int r = 0; r <= letzte; ++r)
        if (zeilen[r].text.isEmpty())
            return r;
    return kUngueltig;
}

// Changes the slot only; the row's caption in box stays as it was.
void Bausteinliste::setzeBlock(int zeile, const QString& label, const QString& text)
{
    if (zeile < 0 || zeile >= zeilen.size())
        return;
    QString t = text;
    Druck::reinerText(t);
    // The number is written plainly ("3:Chor", not " 3:Chor" or "+3:Chor"), so
    // that the reader sees the entry start again.
    QString l = BibliothekFormat::sauberesLabel(label).trimmed();
    if (const int n = nummer(l); n > 0)
        l = QString::number(n) + l.mid(l.indexOf(QLatin1Char(':')));
    zeilen[zeile].label = l;
    zeilen[zeile].text = t;
}

QString Bausteinliste::auflistung() const
{
    QString s;
    for (int r = 0; r <= anzahl && r < zeilen.size(); ++r)
        s += QLatin1Char('\n') + zeilen[r].label + QLatin1Char('\n') + zeilen[r].text + QLatin1Char('\n');
    return s;
}

namespace BemBibliothek {
namespace {
QString dateiPfad(const QString& ordner, const QString& name)
{
    // An empty result tells both callers that there is no folder to work in.
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        return {};
    return QDir(ordner).filePath(name);
}
} // namespace

bool lesen(const QString& ordner, const QString& name, Bausteinliste& liste)
{
    const QString pfad = dateiPfad(ordner, name);
    if (pfad.isEmpty())
        return false;
    QByteArray bytes;
    const Ergebnis gelesen = TextCodec::readBytes(pfad, bytes);
    if (gelesen.fehlgeschlagen())
        Dialogs::message(gelesen.grund());
    // Covers the missing file too, which passes without a message.
    if (!gelesen.erledigt())
        return false;
    // The library is UTF-8; a file saved by hand elsewhere keeps its umlauts.
    // Its blocks go into report texts: taken as a paste would be.
    liste.uebernehme(BibliothekFormat::lies(Textwerkzeuge::wieGetippt(TextCodec::decodeImport(bytes))));
    return true;
}

bool speichern(const QString& ordner, const QString& name, const Bausteinliste& liste)
{
    // Asked first, so that a refused save touches neither path nor file.
    if (NurLesen::verweigert())
        return false;
    const QString pfad = dateiPfad(ordner, name);
    if (pfad.isEmpty())
        return false;
    const Ergebnis r = TextCodec::writeFile(pfad, BibliothekFormat::schreibe(liste.eintraege()), TextEncoding::Utf8);
    if (r.fehlgeschlagen()) {
        Dialogs::message(r.grund());
        return false;
    }
    return true;
}

bool ersetzenErlaubt(const Bausteinliste& liste, int zeile, const QString& label, const QString& text,
                     const QString& name)
{
    // setzeBlock ignores such a row, so there is nothing to ask about.
    if (zeile < 0 || zeile >= liste.zeilen.size())
        return true;
    const Bausteinliste::Slot& alt = liste.zeilen[zeile];
    if (alt.text.trimmed().isEmpty())
        return true; // a free slot: nothing is lost
    Bausteinliste neu = liste;
    // Run through setzeBlock on a copy, so the comparison sees what would really be stored:
    // "+3:Chor" over "3:Chor" with the same text asks nothing.
    neu.setzeBlock(zeile, label, text);
    if (neu.zeilen[zeile].text == alt.text && neu.zeilen[zeile].label == alt.label)
        return true; // stored as it stands
    const QString block = Textwerkzeuge::inAnfuehrung(alt.label);
    const QString datei = Textwerkzeuge::inAnfuehrung(name);
    Question q;
    // A text of blanks only is treated as a deletion.
    if (neu.zeilen[zeile].text.trimmed().isEmpty()) {
        q.message = QStringLiteral("Soll der Baustein ") + block + QStringLiteral(" aus ") + datei +
                    QStringLiteral(" gelöscht werden?");
        q.explanation = QStringLiteral("Das Bemerkungsfeld ist leer. Ein leerer Text löscht den Baustein.");
        q.actionCaption = QStringLiteral("Löschen");
    } else {
        q.message = QStringLiteral("Soll der Baustein ") + block + QStringLiteral(" in ") + datei +
                    QStringLiteral(" durch den Text des Bemerkungsfeldes ersetzt werden?");
        q.explanation = QStringLiteral("Der bisherige Text des Bausteins geht dabei verloren.");
        q.actionCaption = QStringLiteral("Ersetzen");
    }
    q.cancelCaption = QStringLiteral("Abbrechen");
    q.defaultCaption = q.cancelCaption; // Enter keeps the block
    return Dialogs::ask(q);
}

// File and folder names are literals here, independent of the name given to lesen and speichern,
// so renaming a library means changing this text as well.
QString hilfetext(bool abschnitt1)
{
    const QString nl = QStringLiteral("\n");
    QString s = nl;
    s += abschnitt1 ? QStringLiteral("Wenn eigene oft wiederkehrende Bemerkungen gesichert werden sollen, dann gehen "
                                     "Sie so vor:")
                    : QStringLiteral("Wenn eigene oft wiederkehrende Bemerkungen zu den Noten gesichert werden "
                                     "sollen, dann gehen Sie so vor:");
    s += nl + nl;
    s += QStringLiteral("1. Wählen Sie in der Auswahlbox rechts einen freien Eintrag und tragen Sie hinter dem") + nl;
    s += QStringLiteral("Doppelpunkt eine Kurzbezeichnung für die Bemerkung ein.") + nl + nl;
    s += QStringLiteral("2. Geben Sie in das Bemerkungsfeld den Text ein.") + nl + nl;
    s += QStringLiteral("3. Sichern Sie den Text mit dem grünen Pfeil.") + nl;
    // The libraries lie in the template folder, not beside the text blocks.
    s += abschnitt1 ? QStringLiteral("Die Daten werden als 'Neigung.txt' im Ordner 'Textvorlagen' gespeichert.")
                    : QStringLiteral("Die Daten werden als 'Leistung.txt' im Ordner 'Textvorlagen' gespeichert.");
    s += nl;
    s += QStringLiteral("Sie können die Textdatei auch in 'Textbearbeitung' laden und dort ergänzen.") + nl + nl;
    s += QStringLiteral("Damit steht die neue Bemerkung in der Auswahlbox zur Verfügung.") + nl + nl;
    s += QStringLiteral("XYZ ist in einem Text der Platzhalter für den Vornamen des Schülers.") + nl + nl;
    return s;
}
} // namespace BemBibliothek
