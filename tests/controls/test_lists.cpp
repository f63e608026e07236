/*
 * Checks the list widgets and the helpers around them. The first tests call plain functions and
 * small types: the rows to redraw while hovering, the shades and place of a header strip, the
 * splitting of file names and the German sort order. The ListWidgets tests show real widgets,
 * change their state through clicks or direct calls, then render them and compare colours at
 * chosen points. Such an image is a snapshot, so it has to be taken again after each change. The
 * last test measures where the ink of a letter begins, to prove that umlaut dots are not cut off.
 */
#include "support/Fixtures.h"

#include "controls/Autolistbox.h"
#include "controls/GUDialogs.h"
#include "controls/ListBoxHeader.h"
#include "controls/SelectCellLB.h"
#include "controls/Zeilenhoehe.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

TEST(HoverRows, RedrawsNeighboursAndThePreviousRow)
{
    HoverRows h;
    // move takes the new row and the number of rows. It answers with the row and two neighbours on
    // each side, 3 to 7 for row 5.
    auto r = h.move(5, 20);
    EXPECT_FALSE(r.all);
    EXPECT_EQ(r.rows, QList<int>({3, 4, 5, 6, 7}));
    r = h.move(1, 20); // skipped four rows: the old row 5 is redrawn too
    EXPECT_EQ(r.rows, QList<int>({0, 1, 2, 3, 5}));
    r = h.move(19, 20);
    // Rows 20 and 21 do not exist and are left out; the old row 1 comes last because it lies
    // outside the new group.
    EXPECT_EQ(r.rows, QList<int>({17, 18, 19, 1}));
    r = h.move(-1, 20);
    // Off the rows no neighbours can be named, so the whole list is redrawn and the row goes back
    // to -1.
    EXPECT_TRUE(r.all);
    EXPECT_EQ(h.row, -1);
    h.move(3, 20);
    EXPECT_TRUE(h.leave().all);
    EXPECT_EQ(h.row, -1);
    r = h.move(0, 0); // an empty list
    EXPECT_TRUE(r.all);
}

TEST(ListBoxHeaderShape, ShadesPlacementColumns)
{
    // The shades fall by 4 a line to 224 at index 8 and rise again as a mirror image, so index 9
    // equals index 7.
    EXPECT_EQ(headerShades(16),
              QList<int>({255, 251, 247, 243, 239, 235, 231, 227, 224, 227, 231, 235, 239, 243, 247, 251}));
    EXPECT_EQ(headerShades(20)[10], 223);
    EXPECT_EQ(headerShades(1), QList<int>({255})); // no division by zero
    EXPECT_TRUE(headerShades(0).isEmpty());
    // The strip sits on top of the list and overlaps its first line by one pixel: 100 - 16 + 1 =
    // 85.
    EXPECT_EQ(headerPlacement(QRect(10, 100, 300, 200), 16), QRect(10, 85, 300, 16));
}

// The name is split at its last dot, which belongs to neither half: "archiv.2016.txt" gives
// "archiv.2016" and "txt". Without a dot the whole name is the prefix, and a dot at the very front
// leaves the prefix empty.
TEST(GUString, PrefixAndSuffix)
{
    struct Case {
        const char *name, *prefix, *suffix;
    } cases[] = {
        {"brief.rtf", "brief", "rtf"},
        {"archiv.2016.txt", "archiv.2016", "txt"},
        {"notizen", "notizen", ""},
        {"bild.", "bild", ""},
        {".profil", "", "profil"},
        {"", "", ""},
        {"Zeugnis Müller.rtf", "Zeugnis Müller", "rtf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GUString::getPrefix(QString::fromUtf8(c.name)), QString::fromUtf8(c.prefix)) << c.name;
        EXPECT_EQ(GUString::getSuffix(QString::fromUtf8(c.name)), QString::fromUtf8(c.suffix)) << c.name;
    }
}

class ListWidgets : public KalvTest {};

TEST_F(ListWidgets, ChoiceAndError)
{
    dialogs.answer("Schließen");
    EXPECT_TRUE(GUDialogs::showChoice("Das Dokument wurde verändert.", "Soll das Fenster wirklich geschlossen werden?",
                                      "Schließen"));
    // "Abbruch" comes first, and only the button named in the call makes showChoice return true.
    EXPECT_EQ(dialogs.log.last().buttons, QStringList({"Abbruch", "Schließen"}));
    // Unanswered (closed or Return on the default): "Abbruch".
    EXPECT_FALSE(GUDialogs::showChoice("Das Dokument wurde verändert.", "", "Schließen"));
    dialogs.answer("Abbruch");
    EXPECT_FALSE(GUDialogs::showChoice("x", "", "Schließen"));
    GUDialogs::showError("Datei brief.rtf kann nicht geöffnet werden", "");
    EXPECT_EQ(dialogs.log.last().buttons, QStringList({"OK"}));
    EXPECT_TRUE(dialogs.asked("brief.rtf"));
    // One beep for each dialog: three choices and one error.
    EXPECT_EQ(dialogs.beeps, 4);
}

namespace {
// The image is filled with black first, because a new QImage holds undefined pixels and an
// unpainted spot should show up the same way each time.
QImage render(QWidget& w)
{
    QImage img(w.size(), QImage::Format_ARGB32);
    img.fill(Qt::black);
    w.render(&img);
    return img;
}

// The first row decides the number of columns, so no row should be longer. The table takes
// ownership of the items.
void fill(QTableWidget& t, const QList<QStringList>& rows)
{
    t.setRowCount(rows.size());
    t.setColumnCount(rows.isEmpty() ? 0 : rows[0].size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            t.setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

// A point in the cell's background, right of any text.
QPoint cellPoint(QTableWidget& t, int row, int col, int fromRight)
{
    // visualRect counts from the viewport, while the rendered image covers the whole widget with
    // frame and headers, so the point has to be mapped.
    const QRect r = t.visualRect(t.model()->index(row, col));
    return t.viewport()->mapTo(&t, QPoint(r.right() - fromRight, r.center().y()));
}
} // namespace

TEST_F(ListWidgets, SelectCellPicksOneCellAndHoverIsYellow)
{
    SelectCellLB list;
    list.resize(300, 200);
    QSignalSpy opened(&list, &SelectCellLB::Open), clicks(&list, &SelectCellLB::CellClick);
    // The list is filled while it opens, so this connection has to be made before show().
    QObject::connect(&list, &SelectCellLB::Open, [&] { fill(list, {{"A", "B", "C"}, {"D", "E", "F"}}); });
    list.show();
    EXPECT_EQ(opened.count(), 1);

    const QRect cell = list.visualRect(list.model()->index(0, 1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 0);
    EXPECT_EQ(clicks[0][1].toInt(), 1);
    // The picked cell is kept apart from Qt's selection model, which must stay empty.
    EXPECT_TRUE(list.selectionModel()->selectedIndexes().isEmpty()); // no row selection

    QImage img = render(list);
    const QColor highlight = list.palette().highlight().color();
    EXPECT_EQ(QColor(img.pixel(cellPoint(list, 0, 1, 4))), highlight);
    EXPECT_NE(QColor(img.pixel(cellPoint(list, 0, 1, 1))), highlight); // last 3 pixels not filled
    EXPECT_NE(QColor(img.pixel(cellPoint(list, 0, 0, 4))), highlight);

    // Called directly, so that the test does not depend on where the real pointer is.
    list.hoverAt(1);
    img = render(list);
    EXPECT_EQ(QColor(img.pixel(cellPoint(list, 1, 0, 1))), QColor(255, 255, 0));
    EXPECT_EQ(QColor(img.pixel(cellPoint(list, 0, 1, 4))), highlight); // picked cell not yellow
    list.pointerLeft();
    img = render(list);
    EXPECT_NE(QColor(img.pixel(cellPoint(list, 1, 0, 1))), QColor(255, 255, 0));
}

TEST_F(ListWidgets, StripedListStripesHoverAndGermanSort)
{
    Autolistbox list;
    list.resize(400, 200);
    list.verticalHeader()->hide();
    fill(list, {{"1", "Özdemir", "Ada"}, {"2", "Müller", "Ben"}, {"3", "Mueller", "Cem"}, {"4", "Albers", "Dana"}});
    list.show();
    QImage img = render(list);
    // Compared with the widget's own stripe function, so the colours themselves can change without
    // touching this test.
    for (int row : {0, 1, 2})
        EXPECT_EQ(QColor(img.pixel(cellPoint(list, row, 2, 4))), Autolistbox::stripeColour(row)) << row;

    list.hoverAt(2);
    img = render(list);
    EXPECT_EQ(QColor(img.pixel(cellPoint(list, 2, 2, 1))), QColor(150, 200, 255));
    list.selectRow(2);
    img = render(list);
    // A selected row keeps its selection colour even under the pointer.
    EXPECT_NE(QColor(img.pixel(cellPoint(list, 2, 2, 1))), QColor(150, 200, 255));

    // The first press on a heading sorts upwards by that column, and a second one on the same
    // heading turns the order round.
    list.HeaderPressed(1);
    QStringList names;
    for (int r = 0; r < list.rowCount(); ++r)
        names << list.item(r, 1)->text();
    EXPECT_EQ(names.first(), "Albers");
    EXPECT_EQ(names.last(), "Özdemir");
    // Cem's row was selected before sorting. The selection must move along with its content and
    // not stay at index 2.
    EXPECT_TRUE(list.selectionModel()->isRowSelected(list.row(list.findItems("Cem", Qt::MatchExactly)[0]), {}));
    list.HeaderPressed(1);
    EXPECT_EQ(list.item(0, 1)->text(), "Özdemir");
}

TEST(GermanRowOrder, UmlautsSortAsSpelledOut)
{
    // Ä counts as ae and Ö as oe, without regard to case: "aerger" comes before "aermel", and
    // "ober" before "oel". By character codes alone, "Ärger" and "Öl" would land behind "Zoe".
    const QStringList texte{"Zoe", "Ärger", "Ober", "Öl", "ärmel"};
    QStringList auf;
    // The function returns positions in the input, not the texts, so that whole rows can be
    // rearranged by them.
    for (int i : germanRowOrder(texte, Qt::AscendingOrder))
        auf << texte[i];
    EXPECT_EQ(auf, QStringList({"Ärger", "ärmel", "Ober", "Öl", "Zoe"}));
    QStringList ab;
    for (int i : germanRowOrder(texte, Qt::DescendingOrder))
        ab << texte[i];
    EXPECT_EQ(ab, QStringList({"Zoe", "Öl", "Ober", "ärmel", "Ärger"}));
}

TEST_F(ListWidgets, HeaderStripFollowsListAndDrawsHeadings)
{
    QWidget w;
    w.resize(500, 400);
    auto* list = new QTableWidget(4, 4, &w);
    list->horizontalHeader()->hide();
    // Allows rows as low as the 1 pixel used at the end of this test.
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setDefaultSectionSize(16);
    list->setGeometry(20, 100, 400, 200);
    auto* strip = new ListBoxHeader(&w);
    // A wrong place and size on purpose: attaching must correct both.
    strip->setGeometry(0, 0, 50, 50);
    w.show();

    // Drawn while the strip has no list yet, which it must survive.
    QImage img = render(w);
    strip->Attach_to_Listbox(list);
    for (const char* h : {"Name", " ", "Tage"})
        strip->Add_Header(h);
    // As wide as the list and as high as one row, 16 pixels, with its top at 100 - 16 + 1 = 85.
    EXPECT_EQ(strip->geometry(), QRect(20, 85, 400, 16));
    list->move(30, 120);
    // Nothing is called on the strip here; it has to notice the move of the list by itself.
    EXPECT_EQ(strip->geometry(), QRect(30, 105, 400, 16));

    img = render(*strip);
    EXPECT_EQ(QColor(img.pixel(1, 8)).red(), 224); // middle row of the gradient
    // The columns begin where the list draws them: inside its frame, after its row numbers.
    const int sep = list->viewport()->x() + list->columnWidth(0);
    // The row numbers are visible, so the viewport begins further right than the frame alone would
    // put it.
    EXPECT_GT(list->viewport()->x(), list->frameWidth());
    EXPECT_EQ(strip->headerRect(1).left(), sep);
    EXPECT_EQ(QColor(img.pixel(sep, 3)), QColor(195, 195, 195));
    // A column reaching under the scroll bar is headed only where it shows.
    list->setRowCount(40);
    list->setColumnWidth(3, 400);
    QApplication::processEvents();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_EQ(strip->headerRect(3).right(), list->viewport()->geometry().right());
    EXPECT_EQ(strip->headerFont().pixelSize(), 12);
    EXPECT_TRUE(strip->headerFont().bold());

    // A list whose rows are 1 pixel high draws without failing.
    list->verticalHeader()->setDefaultSectionSize(1);
    strip->Attach_to_Listbox(list);
    render(*strip);
}

namespace {
// The topmost dark pixel of a row, counted from the row's top; -1 when none.
int obersteTinte(QAbstractItemView& list, const QModelIndex& index)
{
    const QImage img = list.viewport()->grab().toImage();
    // Cut to the image, so that a row reaching past the viewport never leads to a read outside it.
    const QRect r = list.visualRect(index).intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 170)
                return y - r.top();
    return -1;
}
} // namespace

// "Özdemir" must not read "Ozdemir": in every list and at every size from 9 to
// 14 the dots of a capital umlaut are drawn above the body of its letter.
TEST_F(ListWidgets, CapitalUmlautsKeepTheirDotsAtEverySize)
{
    SelectCellLB zellen;
    Autolistbox streifen;
    QTreeWidget schueler;
    // A plain tree has no row height rule of its own for this, so it is given the one that follows
    // the font.
    zeilenNachSchrift(&schueler);
    schueler.setRootIsDecorated(false);
    schueler.setHeaderHidden(true);
    for (QTableWidget* t : {static_cast<QTableWidget*>(&zellen), static_cast<QTableWidget*>(&streifen)}) {
        t->setColumnCount(1);
        t->setRowCount(2);
        // The same letter without and with dots, so any ink higher up in the second row must come
        // from the dots.
        t->setItem(0, 0, new QTableWidgetItem("O"));
        t->setItem(1, 0, new QTableWidgetItem("Ö"));
        t->horizontalHeader()->hide();
        t->verticalHeader()->hide();
    }
    new QTreeWidgetItem(&schueler, QStringList{"O"});
    new QTreeWidgetItem(&schueler, QStringList{"Ö"});
    // Tables and tree are handled alike through the common view class; zeile turns a row number
    // into an index of the right model.
    const struct {
        const char* name;
        QAbstractItemView* list;
        std::function<QModelIndex(int)> zeile;
    } listen[] = {
        {"cell-select list", &zellen, [&](int r) { return zellen.model()->index(r, 0); }},
        {"striped list", &streifen, [&](int r) { return streifen.model()->index(r, 0); }},
        {"pupil list", &schueler, [&](int r) { return schueler.model()->index(r, 0); }},
    };
    for (const auto& l : listen) {
        l.list->resize(120, 200);
        // Pixel and point sizes are both tried, since the same number gives letters of different
        // height.
        for (bool pixel : {false, true}) {
            for (int groesse = 9; groesse <= 14; ++groesse) {
                // Starts from the list's own font, so only the size changes and not the typeface.
                QFont f = l.list->font();
                if (pixel)
                    f.setPixelSize(groesse);
                else
                    f.setPointSize(groesse);
                l.list->setFont(f);
                const int o = obersteTinte(*l.list, l.zeile(0));
                const int oe = obersteTinte(*l.list, l.zeile(1));
                ASSERT_GE(o, 0) << l.name << " " << groesse;
                // Dots above the body, and not cut at the row's top.
                EXPECT_LT(oe, o) << l.name << (pixel ? " px " : " pt ") << groesse;
                // Ink in the very first pixel line would mean that the dots may be cut. This also
                // catches -1, a row with no ink, which the check before would let through.
                EXPECT_GT(oe, 0) << l.name << (pixel ? " px " : " pt ") << groesse;
                const int grid = qobject_cast<QTableView*>(l.list) ? 1 : 0; // the table's grid line
                // The rectangle of a table cell leaves out the grid line, so that pixel is added
                // back before comparing with the height the font needs.
                EXPECT_GE(l.list->visualRect(l.zeile(0)).height() + grid, zeilenHoehe(f)) << l.name << " " << groesse;
            }
        }
    }
}
