/*
 * Checks the German calendar from date arithmetic up to the window. The Kalender functions for
 * Easter, public holidays, school holiday lines, day captions and marks are called directly with
 * known dates. LeseFerien puts the days of a holiday file into the global list feriendat, which
 * the file tests preset and then compare. The window tests work a Calendar by clicks, keys and
 * rendered pixels. Calendar::get() returns the same window while it lives, so the tests that hold
 * one delete it at the end, and windows opened by datum or zeigeKalender are operated by a driver
 * that must be set beforehand.
 */
#include "support/Fixtures.h"
#include "support/Kodierungen.h"
#include "support/Sonderdateien.h"
#include "support/Unlesbar.h"

#include "controls/Calendar.h"
#include "controls/Kalender.h"
#include "shared/ProgramFolder.h"
#include "shared/TextCodec.h"
#include "shared/globalsModule.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using Kalender::Marke;

namespace {
// Anonymous Gregorian Easter algorithm (Meeus/Jones/Butcher), independent of Gauss's rule.
QDate easterMeeus(int y)
{
    // Worked through for 2016: a = 2, the year's place in the 19-year moon cycle, then b = 20, c =
    // 16, d = 5 and e = 0.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    // h fixes the spring full moon. For 2016, f = 1 and g = 6 give h = (38 + 20 - 5 - 6 + 15) % 30
    // = 2.
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    // l leads on to the Sunday after that full moon: (32 + 0 + 8 - 2 - 0) % 7 = 3 for 2016.
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    // Either 0 or 1; a 1 pulls a date that would fall too late back by one week.
    const int m = (a + 11 * h + 22 * l) / 451;
    // The sum counts from 22 March, since 114 / 31 = 3 and 114 % 31 + 1 = 22. For 2016 it is 119,
    // which gives month 3 and day 27.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(y, month, day);
}

// Creates the folders on the way and replaces what the file held. Raw bytes are written so that
// encodings and line ends reach the reader exactly as given. A failed ASSERT leaves only this
// helper; the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(Ostern, GaussAgreesWithIndependentRuleForEveryOfferedYear)
{
    // These are the 136 years that the window's year list offers.
    for (int y = 1904; y <= 2039; ++y) {
        const QDate e = easterMeeus(y);
        ASSERT_EQ(Kalender::osterSonntag(y), e) << y;
        const QList<QDate> f = Kalender::feiertage(y);
        // Counted from Easter Sunday these are Good Friday, Easter Monday, Ascension and Whit
        // Monday. Easter Sunday itself is not in the list.
        for (int offset : {-2, 1, 39, 50})
            EXPECT_TRUE(f.contains(e.addDays(offset))) << y << " " << offset;
        EXPECT_FALSE(f.contains(e)) << y;
    }
    // Dates outside the offered years (other century terms) too.
    for (int y : {1583, 1700, 1818, 2100, 2285, 3000})
        EXPECT_EQ(Kalender::osterSonntag(y), easterMeeus(y)) << y;
}

TEST(Ostern, TextForm)
{
    // In 1954 and 1981 Gauss's plain rule comes out a week late, on 25 and 26 April, so these two
    // years show that the exceptions are handled.
    EXPECT_EQ(Kalender::Ostersonntag(1954), "18.04.1954");
    EXPECT_EQ(Kalender::Ostersonntag(1981), "19.04.1981");
    // The day has no leading zero while the month has one, unlike the two-digit days that
    // Datumplusx returns.
    EXPECT_EQ(Kalender::Ostersonntag(2010), "4.04.2010");
    EXPECT_EQ(Kalender::Ostersonntag(2016), "27.03.2016");
}

TEST(Feiertage, GermanUnityFrom1990)
{
    // 1990 is the first year with 3 October, so the year before it must not have it.
    EXPECT_FALSE(Kalender::feiertage(1989).contains(QDate(1989, 10, 3)));
    EXPECT_TRUE(Kalender::feiertage(1990).contains(QDate(1990, 10, 3)));
    EXPECT_TRUE(Kalender::feiertage(1994).contains(QDate(1994, 10, 3)));
}

TEST(Datum, ParseAndDatumplusx)
{
    EXPECT_EQ(Kalender::parseDate("11.12.2011"), QDate(2011, 12, 11));
    // Blanks around the date, single digits and slashes are accepted. Below, a two-digit year, an
    // impossible day or month and a mask with no digits are refused.
    EXPECT_EQ(Kalender::parseDate(" 4.4.2010 "), QDate(2010, 4, 4));
    EXPECT_EQ(Kalender::parseDate("04/04/2010"), QDate(2010, 4, 4));
    for (const char* bad : {"", "31.02.2016", "1.1.16", "Montag", "  .  .    ", "1.13.2016"})
        EXPECT_FALSE(Kalender::parseDate(bad)) << bad;
    EXPECT_EQ(Kalender::Datumplusx("31.12.2016", 1), "01.01.2017");
    // 2016 is a leap year: two days back from 1 March pass over the 29th and end on the 28th.
    EXPECT_EQ(Kalender::Datumplusx("01.03.2016", -2), "28.02.2016");
    EXPECT_EQ(Kalender::Datumplusx("kein Datum", 1), ""); // never today
}

TEST(Ferien, LinesTable)
{
    // A line is read as name, region, first day and last day; further fields are ignored. An empty
    // or absent last day means a single day, but an unreadable one drops the whole line, as does
    // an end before the start. A range stops after 61 days: from 1 July that is 31 days in July
    // and 30 in August, so 30 August.
    struct Case {
        const char* line;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {"Herbstferien;NI;24.10.2016;04.11.2016", 12, "24.10.2016", "04.11.2016"},
        {"Brückentag;NI;05.05.2016;", 1, "05.05.2016", "05.05.2016"},
        {"Brückentag;NI;05.05.2016", 1, "05.05.2016", "05.05.2016"},
        {"x;y;06.05.2016;06.05.2016", 1, "06.05.2016", "06.05.2016"},
        {"x;y;4.4.2016;5.4.2016;z;w", 2, "04.04.2016", "05.04.2016"},
        {"Sommer;NI;01.07.2016;31.12.2016", 61, "01.07.2016", "30.08.2016"},
        {"x;y;kein Datum;04.11.2016", 0, "", ""},
        {"x;y;24.10.2016;Ende Oktober", 0, "", ""},
        {"x;y;31.02.2016;", 0, "", ""},
        {"x;y;04.11.2016;24.10.2016", 0, "", ""},
        {"nur;zwei", 0, "", ""},
        {"", 0, "", ""},
    };
    for (const auto& c : cases) {
        const QStringList days = Kalender::ferienTage({c.line});
        ASSERT_EQ(days.size(), c.count) << c.line;
        // first() and last() must not be called on an empty list.
        if (c.count) {
            EXPECT_EQ(days.first(), c.first) << c.line;
            EXPECT_EQ(days.last(), c.last) << c.line;
        }
    }
    // A bad line does not disturb the others.
    const QStringList mixed = Kalender::ferienTage({"a;b;24.12.2016;25.12.2016", "a;b;xx;yy", "a;b;01.01.2017"});
    EXPECT_EQ(mixed, QStringList({"24.12.2016", "25.12.2016", "01.01.2017"}));
}

class FerienDatei : public KalvTest {};

TEST_F(FerienDatei, FoundInProgramFolderElseTermineBeside)
{
    // The entry "alt" is a marker: it shows whether a read replaced the list or left it alone.
    globalsModule::feriendat = {"alt"};
    Kalender::LeseFerien(); // no file: list kept, no message
    EXPECT_EQ(globalsModule::feriendat, QStringList({"alt"}));
    EXPECT_TRUE(dialogs.log.isEmpty());

    writeBytes(tempPath("Termine/Ferien.txt"), "Ostern;NI;20.03.2027;21.03.2027\n");
    Kalender::LeseFerien();
    EXPECT_EQ(globalsModule::feriendat, QStringList({"20.03.2027", "21.03.2027"}));

    // This file is found first although the one in Termine still exists. Its first line ends in CR
    // LF and the second in a lone CR, and both must count as line ends.
    writeBytes(ProgramFolder::child("Ferien.txt"), "Herbst;NI;12.10.2026\r\nWinter;NI;01.02.2027\r");
    Kalender::LeseFerien();
    EXPECT_EQ(globalsModule::feriendat, QStringList({"12.10.2026", "01.02.2027"}));

    // An empty file is still the holiday file. It empties the list, and the two days in Termine
    // are not taken in its place.
    writeBytes(ProgramFolder::child("Ferien.txt"), "");
    Kalender::LeseFerien();
    EXPECT_TRUE(globalsModule::feriendat.isEmpty());
}

// Anything but a missing file in the program folder's place is the holiday
// file: a pipe, a folder or a name the system cannot look at is named by its
// path and why, the days read before stay, and no other file is taken instead.
TEST_F(FerienDatei, WhatCannotBeReadIsNamedAndKeepsTheDaysReadBefore)
{
    // A readable file is put in the second place on purpose: falling back to it would replace the
    // marker with 20.03.2027.
    writeBytes(tempPath("Termine/Ferien.txt"), "Ostern;NI;20.03.2027\n");
    const QString pfad = ProgramFolder::child("Ferien.txt");
    // Each kind of obstacle is paired with a piece of the reason that LeseFerien must report for
    // it.
    const struct {
        Unlesbar art;
        const char* grund;
    } faelle[] = {
        {Unlesbar::Pipe, "ist keine Datei, die gelesen werden kann. An ihrer Stelle steht eine Pipe."},
        {Unlesbar::Ordner, "ist keine Datei, die gelesen werden kann. An ihrer Stelle steht ein Ordner."},
        {Unlesbar::Schleife, "über zu viele Verknüpfungen"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(name(f.art));
        ASSERT_TRUE(unlesbarMachen(pfad, f.art));
        // Set again for each obstacle, so that no round can pass on what an earlier one left.
        globalsModule::feriendat = {"alt"};
        Ergebnis r;
        {
            // Opening a pipe for reading can block until a writer appears. The watcher lives only
            // for the read, and losgelassen() being true means that the read did wait.
            const PipenWaechter waechter(pfad);
            r = Kalender::LeseFerien();
            EXPECT_FALSE(waechter.losgelassen()) << "the read waited for a writer";
        }
        // The reason is examined next, which makes sense only for a failed result.
        ASSERT_TRUE(r.fehlgeschlagen());
        EXPECT_TRUE(r.grund().startsWith("Die Datei \"" + QDir::toNativeSeparators(pfad) + "\""))
            << r.grund().toStdString();
        EXPECT_TRUE(r.grund().contains(QString::fromUtf8(f.grund))) << r.grund().toStdString();
        EXPECT_EQ(globalsModule::feriendat, QStringList{"alt"});
        // The place must be free before the next obstacle can be put there.
        entfernen(pfad);
    }
}

TEST_F(FerienDatei, OtherEncodings)
{
    // Both lines are written once in every version of their bytes, and each version must give the
    // same two days.
    for (const Fassung& f : fassungen({"Brückentag Himmelfahrt;Niedersachsen;07.05.2027", kSatz + ";ß;08.05.2027"})) {
        SCOPED_TRACE(f.name);
        // Without emptying the list, the days of the version before could make a failed read look
        // right.
        globalsModule::feriendat.clear();
        writeBytes(ProgramFolder::child("Ferien.txt"), f.bytes);
        Kalender::LeseFerien();
        EXPECT_EQ(globalsModule::feriendat, QStringList({"07.05.2027", "08.05.2027"}));
    }
}

TEST(Monat, DayButtons)
{
    // Counts the buttons that carry a day number; the unused places of the month have empty
    // captions.
    auto shown = [](int y, int m) {
        int n = 0;
        for (const QString& c : Kalender::tagKnoepfe(y, m))
            n += !c.isEmpty();
        return n;
    };
    // The year 2000 is a leap year in spite of ending in 00, because 400 divides it.
    EXPECT_EQ(shown(2000, 2), 29);
    EXPECT_EQ(shown(2016, 2), 29);
    EXPECT_EQ(shown(2015, 2), 28);
    EXPECT_EQ(shown(2039, 2), 28);
    EXPECT_EQ(shown(2016, 4), 30);
    EXPECT_EQ(shown(2016, 7), 31);
    const QStringList oct = Kalender::tagKnoepfe(2016, 10);
    // Weeks begin with Sunday. 1 October 2016 is a Saturday, so it sits at index 6, and the 31st
    // at 6 + 30 = 36.
    EXPECT_EQ(oct[6], "1");
    EXPECT_EQ(oct[36], "31");
    const QStringList feb = Kalender::tagKnoepfe(2015, 2);
    // 1 February 2015 is a Sunday, so the 28 days fill the indexes 0 to 27 exactly and 28 stays
    // empty.
    EXPECT_EQ(feb[0], "1");
    EXPECT_EQ(feb[27], "28");
    EXPECT_EQ(feb[28], "");
}

TEST(Monat, Marks)
{
    // The marks run parallel to the captions, so the index of the day's caption is also that of
    // its mark. The day must exist in the month, otherwise indexOf returns -1.
    auto markOf = [](int y, int m, int day, const QStringList& ferien = {}) {
        const QStringList captions = Kalender::tagKnoepfe(y, m);
        const auto marks = Kalender::monatsMarken(y, m, captions, ferien);
        return marks[captions.indexOf(QString::number(day))];
    };
    EXPECT_EQ(markOf(1989, 10, 3), Marke::Keine);
    EXPECT_EQ(markOf(1990, 10, 3), Marke::Feiertag);
    for (int day : {25, 28})
        EXPECT_EQ(markOf(2016, 3, day), Marke::Feiertag) << day;
    // Easter Sunday gets no mark here, in line with its absence from feiertage.
    EXPECT_EQ(markOf(2016, 3, 27), Marke::Keine);
    // This 1 May is a Sunday: a public holiday is marked on a weekend too.
    EXPECT_EQ(markOf(2016, 5, 1), Marke::Feiertag);
    EXPECT_EQ(markOf(2016, 5, 5), Marke::Feiertag);
    EXPECT_EQ(markOf(2016, 5, 16), Marke::Feiertag);

    const QStringList herbst = Kalender::ferienTage({"Herbst;NI;24.10.2016;04.11.2016"});
    // Only weekdays show school holidays. 24 to 28 October and the 31st are marked, while the 29th
    // and 30th are a weekend inside the range and the 23rd lies before it.
    for (int day : {24, 25, 26, 27, 28, 31})
        EXPECT_EQ(markOf(2016, 10, day, herbst), Marke::Ferien) << day;
    for (int day : {23, 29, 30})
        EXPECT_EQ(markOf(2016, 10, day, herbst), Marke::Keine) << day;
    EXPECT_EQ(markOf(2017, 10, 24, herbst), Marke::Keine); // other year

    // The range crosses the turn of the year, so it has to mark days in two different months and
    // years.
    const QStringList weihnacht = Kalender::ferienTage({"W;NI;22.12.2016;06.01.2017"});
    EXPECT_EQ(markOf(2016, 12, 26, weihnacht), Marke::Ferien); // school holiday wins on a weekday
    EXPECT_EQ(markOf(2017, 1, 2, weihnacht), Marke::Ferien);
}

// Gives the window plain one-colour pictures in the resources folder, so that a mark can be
// recognised by its exact colour in a rendered image.
class CalendarWindow : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        QDir(ProgramFolder::path()).mkpath("Resources");
        picture("rosa.png", QColor(255, 0, 255));
        picture("gelb.png", QColor(255, 255, 0));
        picture("rose.png", QColor(255, 128, 128));
    }
    // The driver is static and the tests' drivers capture local variables by reference. Left in
    // place, it would run in a later test on variables that no longer exist.
    void TearDown() override
    {
        Calendar::setTestDriver({});
        KalvTest::TearDown();
    }
    static void picture(const QString& name, QColor c)
    {
        QPixmap p(16, 16);
        p.fill(c);
        p.save(QDir(ProgramFolder::resourcesPath()).filePath(name));
    }
    // Finds a day by its caption and returns the button's Index, or -1 when the month has no such
    // day. isVisibleTo asks whether the button would show if the window did, so this also works
    // before the window is shown.
    static int dayButton(Calendar& cal, int day)
    {
        for (auto* b : cal.BevelButton1)
            if (b->isVisibleTo(&cal) && b->text() == QString::number(day))
                return b->Index();
        return -1;
    }
};

TEST_F(CalendarWindow, MarchTwentySixteenRendersHolidayColour)
{
    // The range ends on Thursday the 24th, directly before Good Friday, so both colours are
    // expected side by side.
    writeBytes(ProgramFolder::child("Ferien.txt"), "Ostern;NI;17.03.2016;24.03.2016\n");
    Calendar* cal = Calendar::get();
    cal->begin(QDateTime(QDate(2016, 3, 10), QTime(9, 30)));
    const QImage img = cal->grab().toImage();
    // Counts the pixels of exactly this colour within the day's button. The tests ask for more
    // than 50, so a few stray pixels do not pass for a mark.
    auto colourCount = [&](int day, QColor c) {
        const int i = dayButton(*cal, day);
        EXPECT_GE(i, 0);
        const QRect r = cal->BevelButton1[i]->geometry();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(img.pixel(x, y)) == c;
        return n;
    };
    const QColor pink(255, 0, 255), yellow(255, 255, 0);
    for (int day : {25, 28}) // Good Friday and Easter Monday
        EXPECT_GT(colourCount(day, pink), 50) << day;
    EXPECT_GT(colourCount(24, yellow), 50); // school holiday weekday
    EXPECT_EQ(colourCount(24, pink), 0);
    EXPECT_EQ(colourCount(10, pink), 0);
    EXPECT_EQ(colourCount(10, yellow), 0);
    // monatsMarken leaves Easter Sunday unmarked, so this colour can only come from the mark of
    // the Sunday column.
    EXPECT_GT(colourCount(27, pink), 50); // Sunday column carries the weekend mark
    delete cal;
}

// The calendar reads the holiday file at every month shown: one that cannot
// be read is told once while the window is open, not at every month.
TEST_F(CalendarWindow, AnUnreadableHolidayFileIsToldOnce)
{
    const QString pfad = ProgramFolder::child("Ferien.txt");
    ASSERT_TRUE(unlesbarMachen(pfad, Unlesbar::Ordner));
    Calendar* cal = Calendar::get();
    cal->begin(QDateTime(QDate(2016, 3, 10), QTime(9, 30)));
    // With March from begin this makes three months shown, March, April and May, and so three
    // attempts to read the file.
    cal->Mon[3]->click();
    cal->Mon[4]->click();
    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.log[0].text, "Die Ferientermine können nicht gelesen werden.");
    EXPECT_TRUE(dialogs.log[0].explanation.contains("Ferien.txt\" ist keine Datei"))
        << dialogs.log[0].explanation.toStdString();
    // The public holidays are marked all the same (Ascension, 5 May 2016).
    EXPECT_FALSE(cal->BevelButton1[dayButton(*cal, 5)]->marker().isNull());
    delete cal;
}

TEST_F(CalendarWindow, MonthYearAndDayChoice)
{
    Calendar* cal = Calendar::get();
    EXPECT_EQ(Calendar::get(), cal);
    EXPECT_EQ(cal->windowTitle(), "Datum wählen");
    // 1904 to 2039, both included: 2039 - 1904 + 1 = 136.
    EXPECT_EQ(cal->PopupYear->count(), 136);
    cal->begin(QDateTime(QDate(2011, 12, 11), QTime(14, 5)));
    EXPECT_TRUE(cal->Mon[11]->isChecked());
    EXPECT_FALSE(cal->Mon[11]->marker().isNull());
    EXPECT_TRUE(cal->Mon[0]->marker().isNull());
    EXPECT_EQ(cal->PopupYear->currentText(), "2011");

    // Clicking the shown month keeps it; then January.
    cal->Mon[11]->click();
    // Clicking a month always puts the date on its first day, even if the month was already shown.
    EXPECT_EQ(cal->whichDate.date(), QDate(2011, 12, 1));
    EXPECT_TRUE(cal->Mon[11]->isChecked());
    cal->Mon[0]->click();
    EXPECT_EQ(cal->whichDate.date(), QDate(2011, 1, 1));
    EXPECT_FALSE(cal->Mon[11]->isChecked());
    EXPECT_TRUE(cal->Mon[0]->isChecked());

    // A year change clears the weekday holiday marks, keeps the weekend marks.
    cal->PopupYear->setCurrentIndex(2016 - 1904);
    cal->Mon[2]->click(); // March 2016
    EXPECT_FALSE(cal->BevelButton1[dayButton(*cal, 25)]->marker().isNull());
    cal->PopupYear->setCurrentIndex(2015 - 1904);
    EXPECT_EQ(cal->whichDate.date(), QDate(2015, 3, 1));
    EXPECT_TRUE(cal->BevelButton1[dayButton(*cal, 25)]->marker().isNull()); // a Wednesday
    // 1 March 2015 is a Sunday and sits at index 0, in a weekend column.
    EXPECT_FALSE(cal->BevelButton1[0]->marker().isNull());

    cal->BevelButton1[dayButton(*cal, 17)]->click();
    EXPECT_TRUE(cal->isClosed());
    // The result joins the clicked day to the time that was handed to begin, here 14:05.
    EXPECT_EQ(cal->result(), QDateTime(QDate(2015, 3, 17), QTime(14, 5)));
    delete cal;
}

// By keyboard: the year, the months and the days are a Tab stop each, in
// this order, then "kein Datum"; the arrows move within the months and the
// days, Space or Enter press the button with the focus.
TEST_F(CalendarWindow, KeyboardChoosesMonthAndDay)
{
    Calendar* cal = Calendar::get();
    cal->begin(QDateTime(QDate(2011, 12, 11), QTime(14, 5)));
    cal->show();
    QApplication::setActiveWindow(cal);
    // Tab moves the focus only in an active window, so going on without one would make every later
    // check fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(cal));
    // Asked afresh for each key, because each key must go to the widget that has the focus at that
    // moment.
    const auto fokus = [] { return QApplication::focusWidget(); };
    cal->PopupYear->setFocus(Qt::TabFocusReason);

    QTest::keyClick(fokus(), Qt::Key_Tab);
    EXPECT_EQ(fokus(), cal->Mon[11]); // the month shown
    QTest::keyClick(fokus(), Qt::Key_Tab);
    EXPECT_EQ(fokus(), cal->BevelButton1[dayButton(*cal, 11)]); // the day it opened with
    QTest::keyClick(fokus(), Qt::Key_Tab);
    EXPECT_EQ(fokus(), cal->BevelButton2);
    QTest::keyClick(fokus(), Qt::Key_Tab);
    // The Tab order is a ring: after the last stop it returns to the year.
    EXPECT_EQ(fokus(), cal->PopupYear);
    QTest::keyClick(fokus(), Qt::Key_Backtab);
    EXPECT_EQ(fokus(), cal->BevelButton2);

    // Up a row from December is June; left is May, chosen with Space.
    cal->Mon[11]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fokus(), Qt::Key_Up);
    // The months lie in rows of six, so up from index 11 is 11 - 6 = 5.
    EXPECT_EQ(fokus(), cal->Mon[5]);
    QTest::keyClick(fokus(), Qt::Key_Left);
    EXPECT_EQ(fokus(), cal->Mon[4]);
    // Moving the focus alone must not change the month; only pressing the button does.
    EXPECT_EQ(cal->whichDate.date(), QDate(2011, 12, 1));
    QTest::keyClick(fokus(), Qt::Key_Space);
    EXPECT_EQ(cal->whichDate.date(), QDate(2011, 5, 1));
    EXPECT_TRUE(cal->Mon[4]->isChecked());

    // In another month the days' stop is the first; Tab from the months leads there.
    QTest::keyClick(fokus(), Qt::Key_Tab);
    EXPECT_EQ(fokus(), cal->BevelButton1[dayButton(*cal, 1)]);
    QTest::keyClick(fokus(), Qt::Key_Left); // no day before the first
    EXPECT_EQ(fokus(), cal->BevelButton1[dayButton(*cal, 1)]);
    QTest::keyClick(fokus(), Qt::Key_Right);
    // Right goes from the 1st to the 2nd, and down adds a week: the 9th.
    QTest::keyClick(fokus(), Qt::Key_Down);
    EXPECT_EQ(fokus(), cal->BevelButton1[dayButton(*cal, 9)]);
    // Shift+Tab from the days goes back to the months, Tab to the same day.
    QTest::keyClick(fokus(), Qt::Key_Backtab);
    EXPECT_EQ(fokus(), cal->Mon[4]);
    QTest::keyClick(fokus(), Qt::Key_Tab);
    // The days' stop remembers the day last reached and does not fall back to the first.
    EXPECT_EQ(fokus(), cal->BevelButton1[dayButton(*cal, 9)]);
    EXPECT_FALSE(cal->isClosed());
    QTest::keyClick(fokus(), Qt::Key_Return);
    EXPECT_TRUE(cal->isClosed());
    EXPECT_EQ(cal->result(), QDateTime(QDate(2011, 5, 9), QTime(14, 5)));
    delete cal;
}

TEST_F(CalendarWindow, YearOutsideListStillShowsMonth)
{
    Calendar* cal = Calendar::get();
    cal->begin(QDateTime(QDate(2050, 6, 1), QTime(0, 0)));
    // 2050 is not in the list, so no entry is chosen, yet the month and its days are still laid
    // out.
    EXPECT_EQ(cal->PopupYear->currentIndex(), -1);
    EXPECT_TRUE(cal->Mon[5]->isChecked());
    EXPECT_EQ(dayButton(*cal, 30) >= 0, true);
    delete cal;
}

TEST_F(CalendarWindow, DatumFillsOrEmptiesTheField)
{
    QLineEdit field;
    QDate shownAt;
    // Sets the driver for the next window opened by datum: it notes the month shown and clicks the
    // given day. day is captured by value because the driver runs only after this lambda has
    // returned.
    auto clickDay = [&](int day) {
        Calendar::setTestDriver([&, day](Calendar& c) {
            shownAt = c.whichDate.date();
            EXPECT_EQ(c.windowTitle(), "Datum wählen");
            EXPECT_EQ(c.BevelButton2->text(), "kein Datum");
            c.BevelButton1[dayButton(c, day)]->click();
        });
    };

    field.setText("11.12.2011");
    clickDay(24);
    Kalender::datum(&field);
    // The month comes from the text in the field, with the day already set to 1.
    EXPECT_EQ(shownAt, QDate(2011, 12, 1));
    EXPECT_EQ(field.text(), "24.12.2011");

    field.setText("");
    clickDay(3);
    Kalender::datum(&field);
    // An empty field opens the calendar at the current month.
    EXPECT_EQ(shownAt, QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));

    // A day of 1904 is a date like any other; only "kein Datum" empties.
    field.setText("05.03.1904");
    clickDay(1);
    Kalender::datum(&field);
    EXPECT_EQ(field.text(), "01.03.1904");

    Calendar::setTestDriver([](Calendar& c) { c.BevelButton2->click(); });
    Kalender::datum(&field);
    EXPECT_EQ(field.text(), "");

    // Text that is no date is treated like an empty field, even the caption of the button that
    // empties it.
    field.setText("kein Datum");
    clickDay(2);
    Kalender::datum(&field);
    EXPECT_EQ(shownAt.month(), QDate::currentDate().month());
}

TEST_F(CalendarWindow, HelpMenuCalendar)
{
    QString title, caption;
    // Title and caption are copied out while the window is open, as the click closes it.
    Calendar::setTestDriver([&](Calendar& c) {
        title = c.windowTitle();
        caption = c.BevelButton2->text();
        c.BevelButton2->click();
    });
    Kalender::zeigeKalender();
    EXPECT_EQ(title, "Kalender");
    EXPECT_EQ(caption, "Ausgang");
    // The next use builds a new window with its own title and caption.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window marked for later deletion goes only when that event is delivered, which is why it
    // was forced just before. Otherwise get() could still return the one titled "Kalender".
    Calendar* cal = Calendar::get();
    EXPECT_EQ(cal->windowTitle(), "Datum wählen");
    EXPECT_EQ(cal->BevelButton2->text(), "kein Datum");
    delete cal;
}

TEST(FerienDemo, ShippedFileReadsWhole)
{
    QString text;
    const QString path = QStringLiteral(KALV_PROGRAM_DIR "/Ferien.txt");
    ASSERT_TRUE(TextCodec::readFile(path, TextEncoding::Utf8, text).erledigt());
    const QStringList lines = TextCodec::splitLines(text);
    // Blank lines are allowed in the file but give no days, so they are left out before each line
    // is checked by itself.
    QStringList nonEmpty;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty())
            nonEmpty << l;
    // Every line gives at least its first day.
    for (const QString& l : nonEmpty)
        EXPECT_FALSE(Kalender::ferienTage({l}).isEmpty()) << l.toStdString();
    const QStringList days = Kalender::ferienTage(nonEmpty);
    // Two known days show that the dates were read correctly and not merely that some came out.
    EXPECT_TRUE(days.contains("24.10.2026"));
    EXPECT_TRUE(days.contains("18.08.2027"));
}
