/*
 * Shows one month at a time and hands back the day picked in it. All of the drawing follows
 * `whichDate`: begin() sets it to the first of the opening month, the year and month handlers
 * change it and call update(), and a click on a day writes the chosen day into it. Each way out
 * ends in finish(), after which result() reads `whichDate`, `abbr` and `m_closed`; the dialog's
 * own return code is not used. GetDate() runs this whole sequence, then drops the shared instance,
 * so a calendar serves one choice.
 */
#include "controls/Calendar.h"

#include "controls/Bildschirm.h"
#include "controls/Tastknopf.h"

#include "shared/Bilddatei.h"
#include "shared/Dialogs.h"
#include "shared/ProgramFolder.h"
#include "shared/globalsModule.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>

#include <utility>

namespace {
// Becomes null by itself when the dialog is deleted, for example together with its parent window,
// so get() then builds a new one.
QPointer<Calendar> s_instance;
std::function<void(Calendar&)> s_driver;

// Bundle pictures are read by file name from the resources folder; a missing
// picture leaves its buttons without an icon.
QPixmap bundlePicture(const QString& fileName)
{
    QImage bild;
    DateiverwaltungUa::leseBild(QDir(ProgramFolder::resourcesPath()).filePath(fileName), bild);
    return QPixmap::fromImage(bild);
}

// Columns 0 and 6 of the seven-column grid are Sunday and Saturday: index 13 gives 13 % 7 = 6, a
// Saturday.
bool isWeekendColumn(int i)
{
    return i % 7 == 0 || i % 7 == 6;
}
} // namespace

// ---- day and month buttons ----

CalendarButton::CalendarButton(int index, QWidget* parent) : QAbstractButton(parent), m_index(index)
{
    setFocusPolicy(Qt::TabFocus);
}

// Only the pointer is kept, so the list must outlive the button's use of it; the calendar passes
// its own member lists.
void CalendarButton::setRaster(const QList<CalendarButton*>* raster, int spalten)
{
    m_raster = raster;
    m_spalten = spalten;
}

// The other members lose their focus policy, so Tab skips them; setFocus() from code still reaches
// them. A button without a grid keeps its own Tab stop.
void CalendarButton::alsStopp()
{
    if (!m_raster)
        return;
    for (CalendarButton* b : *m_raster)
        b->setFocusPolicy(b == this ? Qt::TabFocus : Qt::NoFocus);
}

void CalendarButton::keyPressEvent(QKeyEvent* e)
{
    // The base class presses on Space; Enter is added here. An Enter that istDrucktaste() turns
    // down goes on to the base class through the switch's default branch.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Tastknopf::istDrucktaste(e)) {
        click();
        return;
    }
    // Every case that reaches the loop below sets a step other than 0; with a step of 0 the loop
    // could run forever.
    int schritt = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        schritt = -1;
        break;
    case Qt::Key_Right:
        schritt = 1;
        break;
    case Qt::Key_Up:
        schritt = -m_spalten;
        break;
    case Qt::Key_Down:
        schritt = m_spalten;
        break;
    default:
        QAbstractButton::keyPressEvent(e);
        return;
    }
    if (!m_raster || e->modifiers() != Qt::NoModifier) {
        QAbstractButton::keyPressEvent(e);
        return;
    }
    // Left and right go on over the hidden days; up and down stop at them.
    const qsizetype n = m_raster->size();
    // Right from index 6 goes on to 7, the next row's first day. Up from index 8 tries only index
    // 1 and leaves the focus where it is when that day is hidden. Running off either end of the
    // list also changes nothing.
    for (qsizetype i = m_raster->indexOf(this) + schritt; i >= 0 && i < n; i += schritt) {
        CalendarButton* b = m_raster->at(i);
        if (b->isVisibleTo(window()) && b->isEnabled()) {
            // The Tab stop moves along with the focus, so that leaving the grid with Tab and
            // coming back returns to this button.
            b->alsStopp();
            b->setFocus(Qt::OtherFocusReason);
            break;
        }
        if (schritt != 1 && schritt != -1)
            break;
    }
}

// A null pixmap takes the marker away.
void CalendarButton::setMarker(const QPixmap& icon)
{
    m_icon = icon;
    QWidget::update();
}

void CalendarButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so without the
    // shortening the right and bottom lines would fall outside the button.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // The month buttons are checkable, so the shown month goes on looking pressed.
    const bool down = isDown() || isChecked();
    p.fillRect(rect(), down ? QColor(200, 200, 200) : QColor(240, 240, 240));
    p.setPen(down ? QColor(120, 120, 120) : QColor(170, 170, 170));
    p.drawRect(r);
    if (!m_icon.isNull()) {
        // The icon keeps its proportions and a margin of two pixels. On a day button of 30 by 24 a
        // square icon becomes 20 by 20 and stands at (5, 2).
        const QSize s = m_icon.size().scaled(rect().adjusted(2, 2, -2, -2).size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        p.drawPixmap(target, m_icon);
    }
    QFont f = font();
    f.setBold(captionBold);
    p.setFont(f);
    p.setPen(isEnabled() ? Qt::black : Qt::gray);
    p.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus())
        Tastknopf::ring(p, this);
}

// ---- the window ----

Calendar* Calendar::get()
{
    if (!s_instance)
        s_instance = new Calendar(QApplication::activeWindow());
    return s_instance;
}

void Calendar::setTestDriver(std::function<void(Calendar&)> driver)
{
    s_driver = std::move(driver);
}

Calendar::Calendar(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Datum wählen"));
    // CustomizeWindowHint turns off the default title bar buttons; only the title is asked for
    // again.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(264, 355);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xF7, 0xD3));
    setPalette(pal);

    rosa1 = bundlePicture(QStringLiteral("rosa.png"));
    gelb = bundlePicture(QStringLiteral("gelb.png"));
    rose = bundlePicture(QStringLiteral("rose.png"));

    QFont bold = font();
    bold.setBold(true);

    PopupYear = new QComboBox(this);
    PopupYear->setObjectName(QStringLiteral("PopupYear"));
    PopupYear->setGeometry(96, 19, 73, 20);
    connect(PopupYear, &QComboBox::currentIndexChanged, this, [this](int row) { PopupYear_Change(row); });

    // 37 buttons are enough for every month: one of 31 days that begins on a Saturday fills the
    // indexes 6 to 36. Button 10 is column 3, row 1 and stands at (117, 159); the rows overlap by
    // one pixel and so share their border line.
    for (int i = 0; i < 37; ++i) {
        auto* b = new CalendarButton(i, this);
        b->setObjectName(QStringLiteral("BevelButton1_%1").arg(i));
        b->setGeometry(24 + 31 * (i % 7), 136 + 23 * (i / 7), 30, 24);
        b->setText(QStringLiteral("1"));
        // The weekend columns get their marker once, here. clearWeekdayMarkers() leaves them
        // alone, so nothing has to set it again when the month changes.
        if (isWeekendColumn(i))
            b->setMarker(rosa1);
        connect(b, &QAbstractButton::clicked, this, [this, i] { BevelButton1_Action(i); });
        BevelButton1 << b;
    }

    const QStringList days{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    const int lefts[] = {24, 55, 86, 117, 149, 179, 210};
    auto addLabels = [&](int top, int first, QColor saturday) {
        for (int i = 0; i < 7; ++i) {
            auto* l = new QLabel(days[i], this);
            l->setGeometry(lefts[i], top, 30, 20);
            l->setFont(bold);
            l->setAlignment(Qt::AlignCenter);
            QColor c = i == 0 ? QColor(0xFF, 0x00, 0x02) : (i == 6 ? saturday : QColor(0x05, 0x11, 0xFF));
            l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(c.name()));
            StaticText1 << l;
            Q_UNUSED(first);
        }
    };
    addLabels(113, 0, QColor(0xD2, 0x06, 0x0B));

    const QStringList months{"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    for (int i = 0; i < 12; ++i) {
        auto* b = new CalendarButton(i, this);
        b->setObjectName(QStringLiteral("Mon_%1").arg(i));
        b->setGeometry(22 + 37 * (i % 6), 51 + 25 * (i / 6), 36, 24);
        b->setText(months[i]);
        // A click flips the checked state before clicked() is sent; Mon_Action() finds the chosen
        // month by that state.
        b->setCheckable(true);
        connect(b, &QAbstractButton::clicked, this, [this, i] { Mon_Action(i); });
        Mon << b;
    }

    addLabels(276, 7, QColor(0xFF, 0x00, 0x02));

    BevelButton2 = new CalendarButton(0, this);
    BevelButton2->setObjectName(QStringLiteral("BevelButton2"));
    BevelButton2->setGeometry(78, 311, 109, 24);
    BevelButton2->setText(QStringLiteral("kein Datum"));
    BevelButton2->captionBold = false;
    connect(BevelButton2, &QAbstractButton::clicked, this, [this] { BevelButton2_Action(); });

    // Reading order: the year, the months, the days, "kein Datum"; the days
    // and the months are one stop each.
    for (CalendarButton* b : BevelButton1)
        b->setRaster(&BevelButton1, 7);
    for (CalendarButton* b : Mon)
        b->setRaster(&Mon, 6);
    // setTabOrder() only puts one widget after another, so the chain is built pair by pair from
    // the front.
    QWidget* vorher = PopupYear;
    for (QWidget* w : QList<QWidget*>(Mon.begin(), Mon.end()) +
                          QList<QWidget*>(BevelButton1.begin(), BevelButton1.end()) + QList<QWidget*>{BevelButton2}) {
        setTabOrder(vorher, w);
        vorher = w;
    }

    Event_Open();
}

void Calendar::Event_Open()
{
    // The first item added to an empty combo box becomes the current one, which would count as a
    // choice of a year.
    const QSignalBlocker block(PopupYear);
    PopupYear->clear();
    // Row 0 is 1904, and update() reckons with that: 2024 is row 120. A change of the first year
    // must be made in both places.
    for (int y = 1904; y <= 2039; ++y)
        PopupYear->addItem(QString::number(y));
    PopupYear->setCurrentIndex(-1);
    abbr = false;
    ferienLesen();
}

void Calendar::ferienLesen()
{
    // Read again at every month shown: a file that cannot be read is told
    // once while the window is open, and again only when the reason changes.
    const Ergebnis r = Kalender::LeseFerien();
    if (!r.fehlgeschlagen()) {
        m_ferienFehler.clear();
        return;
    }
    // exchange() stores the new reason and returns the old one, so the comparison is with the last
    // failure. It is stored before the message opens. A successful read empties it, and the same
    // failure after that is told again.
    if (r.grund() == std::exchange(m_ferienFehler, r.grund()))
        return;
    Dialogs::message(QStringLiteral("Die Ferientermine können nicht gelesen werden."), r.grund());
}

void Calendar::setNoDateCaption(const QString& caption)
{
    BevelButton2->setText(caption);
}

// For 17 March 2025 `altMon` becomes 2 and `whichDate` 1 March, while `m_start` keeps the full
// value for the Tab stop and the time of day. An invalid date leaves `whichDate` invalid: update()
// draws nothing and the year, month and day handlers do nothing, but the no-date button still
// closes.
void Calendar::begin(const QDateTime& d)
{
    m_start = d;
    m_closed = false;
    abbr = false;
    altMon = d.date().month() - 1;
    whichDate = QDateTime(QDate(d.date().year(), d.date().month(), 1), d.time());
    update();
    // Over the window it is opened from, inside the screen.
    QWidget* unter = QApplication::activeWindow();
    // The calendar cannot be placed over itself, so its parent's window is taken when it is the
    // active one or none is active.
    if (!unter || unter == this)
        unter = parentWidget() ? parentWidget()->window() : nullptr;
    Bildschirm::ueberFenster(this, unter);
}

// Opened with 17 March 14:30 and closed by a click on 20, this gives 20 March 14:30. While the
// calendar is still open the result is empty.
std::optional<QDateTime> Calendar::result() const
{
    if (abbr || !m_closed || !whichDate.isValid())
        return std::nullopt;
    return QDateTime(whichDate.date(), m_start.time());
}

std::optional<QDateTime> Calendar::GetDate(const QDateTime& d)
{
    // begin() resets the flags of an earlier run, so it has to come before the driver or exec(). A
    // driver that returns without closing the calendar gets an empty result.
    begin(d);
    if (s_driver)
        s_driver(*this);
    else
        exec();
    const auto chosen = result();
    // A closed calendar is gone; the next use builds a new one.
    if (s_instance == this)
        s_instance = nullptr;
    // Deletion waits for the event loop, so this object is still there while the call returns; the
    // result was copied out before.
    deleteLater();
    return chosen;
}

// Hides QWidget::update(): here it refills the month from `whichDate`. Weekday markers are only
// added, so a handler that changes the month calls clearWeekdayMarkers() first.
void Calendar::update()
{
    if (!whichDate.isValid())
        return;
    const QDate shown = whichDate.date();
    for (auto* m : Mon)
        m->setMarker({});
    // setChecked() does not send clicked(), so Mon_Action() is not entered from here.
    Mon[shown.month() - 1]->setChecked(true);
    Mon[shown.month() - 1]->setMarker(rose);
    {
        // Selecting the shown year is no choice of the user.
        const QSignalBlocker block(PopupYear);
        // A year outside 1904 to 2039 has no row; the box then shows no selection, but the month
        // is still drawn.
        const int row = shown.year() - 1904;
        PopupYear->setCurrentIndex(row >= 0 && row < PopupYear->count() ? row : -1);
    }
    const QStringList captions = Kalender::tagKnoepfe(shown.year(), shown.month());
    for (int i = 0; i < 37; ++i) {
        if (captions[i].isEmpty()) {
            // A hidden button keeps its old caption, so code that reads captions has to ask for
            // visibility too.
            BevelButton1[i]->setVisible(false);
        } else {
            BevelButton1[i]->setText(captions[i]);
            BevelButton1[i]->setVisible(true);
        }
    }
    // FTage() and setzeStopps() both read captions and visibility back from the buttons, so they
    // must follow the loop.
    FTage(shown);
    setzeStopps();
}

void Calendar::setzeStopps()
{
    const QDate shown = whichDate.date();
    Mon[shown.month() - 1]->alsStopp();
    // The day the calendar opened with, in its month; else the first.
    const QDate start = m_start.date();
    const bool startMonat = start.year() == shown.year() && start.month() == shown.month();
    // Opened with 17 March, the stop is 17 in March and 1 in any other month.
    const QString tag = QString::number(startMonat ? start.day() : 1);
    for (CalendarButton* b : BevelButton1)
        if (b->isVisibleTo(this) && b->text() == tag) {
            // The focus stays on a day the arrows moved it to.
            auto* f = qobject_cast<CalendarButton*>(focusWidget());
            if (!f || !BevelButton1.contains(f) || !f->isVisibleTo(this))
                b->alsStopp();
            return;
        }
}

void Calendar::FTage(const QDate& d)
{
    ferienLesen();
    QStringList captions;
    // isVisibleTo() also answers rightly before the dialog is on screen, when isVisible() would be
    // false for every button. Hidden days go in as empty captions, so the marks keep the buttons'
    // indexes.
    for (auto* b : BevelButton1)
        captions << (b->isVisibleTo(this) ? b->text() : QString());
    const QList<Kalender::Marke> marks =
        Kalender::monatsMarken(d.year(), d.month(), captions, globalsModule::feriendat);
    for (int i = 0; i < marks.size(); ++i) {
        if (marks[i] == Kalender::Marke::Feiertag)
            BevelButton1[i]->setMarker(rosa1);
        else if (marks[i] == Kalender::Marke::Ferien)
            BevelButton1[i]->setMarker(gelb);
    }
}

void Calendar::clearWeekdayMarkers()
{
    for (int i = 0; i < 37; ++i)
        if (!isWeekendColumn(i))
            BevelButton1[i]->setMarker({});
}

void Calendar::PopupYear_Change(int row)
{
    // Row -1 means that nothing is selected.
    if (!whichDate.isValid() || row < 0)
        return;
    clearWeekdayMarkers();
    const int year = PopupYear->itemText(row).toInt();
    whichDate.setDate(QDate(year, whichDate.date().month(), 1));
    update();
}

// The choice is read from the buttons, not from the index: it is the checked one other than
// `altMon`. With March shown (2), a click on Mai leaves 2 and 4 checked, so 4 is taken and 2
// released. A click on März only unchecks it; nothing is taken and update() checks it again.
void Calendar::Mon_Action(int index)
{
    Q_UNUSED(index);
    if (!whichDate.isValid())
        return;
    clearWeekdayMarkers();
    int taken = -1;
    for (int i = 0; i < 12; ++i) {
        if (Mon[i]->isChecked() && i != altMon)
            taken = i;
        else
            Mon[i]->setChecked(false);
    }
    if (taken >= 0) {
        whichDate.setDate(QDate(whichDate.date().year(), taken + 1, 1));
        altMon = taken;
    }
    update();
}

void Calendar::BevelButton1_Action(int index)
{
    if (!whichDate.isValid())
        return;
    const int day = BevelButton1[index]->text().toInt();
    const QDate shown = whichDate.date();
    // A caption that is no day of the month leaves `whichDate` on the first.
    if (day >= 1 && day <= shown.daysInMonth())
        whichDate.setDate(QDate(shown.year(), shown.month(), day));
    finish(Accepted);
}

void Calendar::BevelButton2_Action()
{
    // This flag makes result() empty, although `whichDate` still holds a valid date.
    abbr = true;
    finish(Rejected);
}

void Calendar::reject()
{
    // Closed by the system (no close box is offered): no date chosen.
    BevelButton2_Action();
}

// The flag is set before done(), so code that runs on the dialog's finished() signal already gets
// the result. done() does not call reject(), so closing cannot come back here in a circle.
void Calendar::finish(int code)
{
    m_closed = true;
    done(code);
}
