#pragma once
#include "ui/SingleWindow.h"

class AutoButton;
class QLabel;
namespace richtext {
class PagedTextView;
}

// The change-log viewer: the fetched RTF shown as pages with "Seite N" at
// each page's foot, printed on the printer (the range chosen in the print
// dialog). It keeps nothing: closing discards the shown document.
// get() builds it hidden.
class Textwindow1 : public ui::SingleWindow<Textwindow1> {
    Q_OBJECT
    friend SingleWindow;

public:
    richtext::PagedTextView* TestDisplay;
    AutoButton* AutoButton1;
    QLabel* Label1;
    AutoButton* Ausgang1;
    QLabel* StaticText2;

    // Prints through the print dialog; without a stored page format (its page
    // setup cancelled) the default format is used, so confirming still prints.
    void AutoButton1_Action();
    void Ausgang1_Action();
    // Shows the page at the zoom that fits its width (at most 100 %), from
    // the top-left corner of the first page; once the window has its size.
    void seiteEinpassen();

private:
    Textwindow1();
    void Event_Open();
};
