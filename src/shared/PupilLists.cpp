#include "shared/PupilLists.h"

#include "shared/Dialogs.h"
#include "shared/GermanSort.h"
#include "shared/globalsModule.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFont>
#include <QTreeWidget>

namespace MenueListboxPopup {
namespace {
// Keeps the window painted during long loops without taking user input in the
// middle of a refill.
void yieldOnce()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void anhaengen(const ResultSet& rows, QStringList& keys, QList<int>& numbers)
{
    for (int i = 0; i < rows.size(); ++i) {
        const int n = int(rows.row(i).integer(QStringLiteral("SchNummer")));
        numbers << n;
        keys << globalsModule::SchuelerName4(n);
        yieldOnce();
    }
}
} // namespace

SchuelerZeile zerlegeVollform(int nummer, const QString& vollform)
{
    SchuelerZeile z;
    z.nummer = nummer;
    const qsizetype k = vollform.indexOf(QLatin1Char(','));
    if (k < 0) { // a pupil without a row has no full form
        z.name = vollform;
        return z;
    }
    z.name = vollform.left(k);
    z.vorname = vollform.mid(k + 2);
    return z;
}

QList<SchuelerZeile> schuelerZeilen(const QList<int>& nummern)
{
    QList<SchuelerZeile> zeilen;
    for (int n : nummern) {
        zeilen << zerlegeVollform(n, globalsModule::SchuelerName3(n));
        yieldOnce();
    }
    return zeilen;
}

void ListFuellSch(QTreeWidget* list, int& count)
{
    count = 0;
    auto rs = globalsModule::SekIDB.query(
        QStringLiteral("SELECT rowid, SchNummer, Name, Vorname FROM Schueler WHERE Jahrgang = ? ORDER BY Name"),
        {globalsModule::Jhrg});
    list->clear();
    if (!rs) {
        // An empty list would look like a class without pupils.
        Dialogs::message(QStringLiteral("Die Schülerliste kann nicht aus der Klassen-Datenbank gelesen werden."),
                         globalsModule::SekIDB.lastError());
        return;
    }
    QStringList keys;
    QList<int> numbers;
    SortiereSchueler1(*rs, keys, numbers);
    if (list->columnCount() < 3)
        list->setColumnCount(3);
    for (const SchuelerZeile& z : schuelerZeilen(numbers)) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QString::number(z.nummer));
        item->setText(1, z.name);
        item->setText(2, z.vorname);
        ++count;
    }
}

void SortiereSchueler1(const ResultSet& rows, QStringList& keys, QList<int>& numbers)
{
    keys.clear();
    numbers.clear();
    anhaengen(rows, keys, numbers);
    Sortiere(keys, numbers);
}

void SortiereSchueler(const QString& sql, const SqlParams& params, QStringList& keys, QList<int>& numbers)
{
    auto rs = globalsModule::SekIDB.query(sql, params);
    if (!rs || rs->isEmpty())
        return;
    anhaengen(*rs, keys, numbers);
    Sortiere(keys, numbers);
}

void Sortiere(QStringList& keys, QList<int>& numbers)
{
    GermanSort::sortiere(keys, numbers);
}

void LocateSchueler(QTreeWidget* list, const QString& zeichen)
{
    QTreeWidgetItem* erster = nullptr;
    int ersterIndex = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const bool treffer = !zeichen.isEmpty() && item->text(1).startsWith(zeichen.left(1), Qt::CaseInsensitive);
        QFont f = item->font(1);
        f.setBold(treffer);
        item->setFont(1, f);
        if (treffer && !erster) {
            erster = item;
            ersterIndex = i;
        }
    }
    if (!erster)
        return;
    // The first match becomes the third visible row where possible.
    QTreeWidgetItem* oben = list->topLevelItem(std::max(0, ersterIndex - 2));
    list->scrollToItem(oben, QAbstractItemView::PositionAtTop);
}
} // namespace MenueListboxPopup
