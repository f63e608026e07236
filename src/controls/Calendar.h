#pragma once
#include "controls/Kalender.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPixmap>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;

// A bevel button of the calendar: caption over an optional icon, one member of
// a control array (Index). A click leaves the focus where it was; Tab reaches
// it, Space or Enter press it. The members of a grid (the days, the months)
// are one Tab stop: the arrow keys move the focus within the grid.
class CalendarButton : public QAbstractButton {
    Q_OBJECT
public:
    CalendarButton(int index, QWidget* parent = nullptr);
    int Index() const { return m_index; }
    void setMarker(const QPixmap& icon);
    QPixmap marker() const { return m_icon; }
    bool captionBold = true;
    // The grid this button belongs to, `spalten` members a row.
    void setRaster(const QList<CalendarButton*>* raster, int spalten);
    // Makes this member the grid's Tab stop.
    void alsStopp();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_index;
    QPixmap m_icon;
    const QList<CalendarButton*>* m_raster = nullptr;
    int m_spalten = 1;
};

// The modal month calendar. GetDate shows it and returns the chosen day, or
// nullopt when "kein Datum" (or the window's close) ended it.
class Calendar : public QDialog {
    Q_OBJECT
public:
    // The open calendar, else a new one (holiday file read at creation).
    static Calendar* get();
    // Tests: when set, GetDate calls the driver instead of a modal exec().
    static void setTestDriver(std::function<void(Calendar&)> driver);

    std::optional<QDateTime> GetDate(const QDateTime& d);
    // The non-blocking halves of GetDate: show d's month; the result once closed.
    void begin(const QDateTime& d);
    std::optional<QDateTime> result() const;
    bool isClosed() const { return m_closed; }

    void setNoDateCaption(const QString& caption);
    void update();
    void FTage(const QDate& d);
    static QString Ostersonntag(int year) { return Kalender::Ostersonntag(year); }

    // Handlers (the clicked member's index).
    void PopupYear_Change(int row);
    void Mon_Action(int index);
    void BevelButton1_Action(int index);
    void BevelButton2_Action();

    QComboBox* PopupYear = nullptr;
    QList<CalendarButton*> BevelButton1;
    QList<QLabel*> StaticText1;
    QList<CalendarButton*> Mon;
    CalendarButton* BevelButton2 = nullptr;

    QDateTime whichDate;
    bool abbr = false;
    int altMon = 0;

    // Bundle pictures used as markers ("rosa.png", "gelb.png", "rose.png").
    QPixmap rosa1, gelb, rose;

protected:
    void reject() override;

private:
    explicit Calendar(QWidget* parent = nullptr);
    void Event_Open();
    void ferienLesen();
    void clearWeekdayMarkers();
    void setzeStopps();
    void finish(int code);

    QDateTime m_start;
    bool m_closed = false;
    QString m_ferienFehler; // why the holiday file could not be read, as last told
};
