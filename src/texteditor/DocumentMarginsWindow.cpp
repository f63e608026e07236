/*
 * Runs a fixed-size dialog that edits four margins and a page format, and refuses to apply margins
 * whose sums exceed the page. The constructor builds the controls, fills them and settles the page
 * size; later row changes reach selectPageSize through PageMarginMenu_Change. Applying goes
 * through verifyFields, which reads the controls back with getMargins and compares the sums with
 * m_pageWidth and m_pageHeight. The outcome is kept in m_result, so a caller asks getResult first
 * and then getMargins, while the window still exists.
 */
#include "texteditor/DocumentMarginsWindow.h"

#include "shared/Dialogs.h"
#include "texteditor/Massfelder.h"
#include "ui/Factories.h"
#include "ui/TestFahrer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
struct Seitenformat {
    const char* zeile;
    double breite;
    double hoehe;
};
// The position in this table is the page-size index: the combo row, the constructor's pageSize and
// the index getMargins hands back. Reordering the entries would change what a caller's index
// means. The text is for display; the check uses the two numbers.
constexpr Seitenformat kFormate[] = {
    {"A4 (8.27 x 11.69)", 8.27, 11.69},
    {"US Letter (8.50 x 11.00)", 8.5, 11.0},
    {"US legal (8.50 x 14.00)", 8.5, 14.0},
};
constexpr int kFormatAnzahl = int(std::size(kFormate));

QLabel* rechtsbuendig(QWidget* parent, const char* name, const QString& text)
{
    return ui::label(parent, QString::fromLatin1(name), text,
                     {.pixels = 12, .align = Qt::AlignRight | Qt::AlignVCenter});
}

// Places a control of the group box at its place in the window's layout.
template <class W> W* in(QGroupBox* g, W* w, int x, int y, int width, int height)
{
    // x and y are window coordinates, but a child is placed relative to its parent, so the box's
    // position is subtracted: with the box at (20, 58), LeftField's (81, 92) becomes (61, 34). The
    // box must therefore have its geometry before its children are placed.
    w->setGeometry(QRect(QPoint(x, y) - g->pos(), QSize(width, height)));
    return w;
}
} // namespace

QSizeF DocumentMarginsWindow::seitengroesse(int index)
{
    // Both -1, which a combo box without a selection reports, and 3 give a default QSizeF, whose
    // isEmpty() is true; selectPageSize relies on that.
    if (index < 0 || index >= kFormatAnzahl)
        return {};
    return {kFormate[index].breite, kFormate[index].hoehe};
}

DocumentMarginsWindow::DocumentMarginsWindow(double left, double right, double top, double bottom, int pageSize,
                                             QSizeF seiteJetzt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_startIndex(pageSize), m_seiteJetzt(seiteJetzt)
{
    setObjectName(QStringLiteral("DocumentMarginsWindow"));
    setWindowTitle(QStringLiteral("Seitenränder"));
    setFixedSize(331, 222);
    setModal(true);
    // Must come before the lines below: until it has run, the control pointers are null.
    CreateControls();
    if (pageSize >= 0 && pageSize < kFormatAnzahl)
        m_PageMarginMenu->setCurrentIndex(pageSize);
    // Called directly because the change signal is not connected yet, and setting a row that is
    // already current would emit nothing anyway.
    selectPageSize(pageSize);
    m_LeftField->setText(Massfelder::alsText(left));
    m_RightField->setText(Massfelder::alsText(right));
    m_TopField->setText(Massfelder::alsText(top));
    m_BottomField->setText(Massfelder::alsText(bottom));
    // The row changes only the size the check uses; the fields keep their text.
    connect(m_PageMarginMenu, &QComboBox::currentIndexChanged, this, &DocumentMarginsWindow::PageMarginMenu_Change);
}

void DocumentMarginsWindow::CreateControls()
{
    m_DocumentGroupbox = new QGroupBox(QStringLiteral("Ränder des Dokuments"), this);
    m_DocumentGroupbox->setObjectName(QStringLiteral("DocumentGroupbox"));
    m_DocumentGroupbox->setFont(ui::pixelFont(12));
    m_DocumentGroupbox->setGeometry(20, 58, 291, 111);
    QGroupBox* g = m_DocumentGroupbox;
    m_LeftField = in(g, Massfelder::feld(g, QStringLiteral("LeftField"), false, 5), 81, 92, 53, 22);
    m_RightField = in(g, Massfelder::feld(g, QStringLiteral("RightField"), false, 5), 236, 93, 53, 22);
    m_TopField = in(g, Massfelder::feld(g, QStringLiteral("TopField"), false, 5), 81, 133, 53, 22);
    m_BottomField = in(g, Massfelder::feld(g, QStringLiteral("BottomField"), false, 5), 236, 131, 53, 22);
    m_LeftLabel = in(g, rechtsbuendig(g, "LeftLabel", QStringLiteral("Links:")), 28, 92, 41, 20);
    m_TopLabel = in(g, rechtsbuendig(g, "TopLabel", QStringLiteral("Oben:")), 28, 134, 41, 20);
    m_RightLabel = in(g, rechtsbuendig(g, "RightLabel", QStringLiteral("Rechts:")), 179, 92, 45, 20);
    m_BottomLabel = in(g, rechtsbuendig(g, "BottomLabel", QStringLiteral("Unten:")), 165, 133, 59, 20);

    m_ApplyButton = ui::button(this, QStringLiteral("ApplyButton"), QStringLiteral("Anwenden"), 12);
    m_ApplyButton->setGeometry(217, 182, 94, 20);
    m_CancelButton = ui::button(this, QStringLiteral("CancelButton"), QStringLiteral("Abbruch"), 12);
    m_CancelButton->setGeometry(116, 182, 80, 20);
    // Return and Enter press "Anwenden" wherever the focus is; "Abbruch" has no key.
    m_CancelButton->setAutoDefault(false);
    m_ApplyButton->setAutoDefault(false);
    m_ApplyButton->setDefault(true);

    m_PageMarginMenu = new QComboBox(this);
    m_PageMarginMenu->setObjectName(QStringLiteral("PageMarginMenu"));
    m_PageMarginMenu->setFont(ui::pixelFont(12));
    for (const Seitenformat& f : kFormate)
        m_PageMarginMenu->addItem(QString::fromLatin1(f.zeile));
    m_PageMarginMenu->setCurrentIndex(0);
    m_PageMarginMenu->setGeometry(116, 13, 195, 20);
    m_PageMarginLabel = ui::label(this, QStringLiteral("PageMarginLabel"), QStringLiteral("Seitenformat:"),
                                  {.pixels = 12, .align = Qt::AlignLeft | Qt::AlignVCenter});
    m_PageMarginLabel->setGeometry(20, 14, 90, 20);

    // Tab as one reads: the page format, the margins line by line, the
    // buttons from left to right; the dialog opens in the left margin.
    setTabOrder(m_PageMarginMenu, m_LeftField);
    setTabOrder(m_LeftField, m_RightField);
    setTabOrder(m_RightField, m_TopField);
    setTabOrder(m_TopField, m_BottomField);
    setTabOrder(m_BottomField, m_CancelButton);
    setTabOrder(m_CancelButton, m_ApplyButton);
    // Requested before the window is shown; Qt remembers the widget and gives it the focus once
    // the window becomes active.
    m_LeftField->setFocus();

    connect(m_ApplyButton, &QPushButton::clicked, this, &DocumentMarginsWindow::ApplyButton_Action);
    connect(m_CancelButton, &QPushButton::clicked, this, &DocumentMarginsWindow::CancelButton_Action);
}

void DocumentMarginsWindow::setTestDriver(std::function<void(DocumentMarginsWindow&)> driver)
{
    ui::TestFahrer<DocumentMarginsWindow>::setze(std::move(driver));
}

void DocumentMarginsWindow::zeigeModal()
{
    ui::TestFahrer<DocumentMarginsWindow>::zeigeModal(*this);
}

// With start row 0 and a present page of 8 x 11 inches, row 0 gives 8 x 11, row 1 gives 8.5 x 11,
// and returning to row 0 gives 8 x 11 again, since m_startIndex keeps its first value.
void DocumentMarginsWindow::selectPageSize(int index)
{
    QSizeF s = seitengroesse(index);
    if (s.isEmpty())
        return;
    // The chosen row is set on the page only when it differs from the row the
    // window had; until then the page keeps its own size, and that is what must hold the margins.
    if (index == m_startIndex && !m_seiteJetzt.isEmpty())
        s = m_seiteJetzt;
    m_pageWidth = s.width();
    m_pageHeight = s.height();
}

void DocumentMarginsWindow::PageMarginMenu_Change()
{
    selectPageSize(m_PageMarginMenu->currentIndex());
}

void DocumentMarginsWindow::getMargins(double& left, double& right, double& top, double& bottom, int& pageSize) const
{
    left = Massfelder::alsZahl(m_LeftField->text());
    right = Massfelder::alsZahl(m_RightField->text());
    top = Massfelder::alsZahl(m_TopField->text());
    bottom = Massfelder::alsZahl(m_BottomField->text());
    pageSize = m_PageMarginMenu->currentIndex();
}

bool DocumentMarginsWindow::verifyFields() const
{
    double left = 0, right = 0, top = 0, bottom = 0;
    int index = 0;
    getMargins(left, right, top, bottom, index);
    // Margins that fill the page exactly still pass: on a width of 8.5, 4.25 + 4.25 is accepted,
    // while 4.5 + 4.25 = 8.75 is refused.
    if (m_pageWidth < left + right)
        return false;
    return !(m_pageHeight < top + bottom);
}

void DocumentMarginsWindow::ApplyButton_Action()
{
    // A refusal leaves the window open with the typed text in place, so the margins can be
    // corrected.
    if (!verifyFields()) {
        Dialogs::service().beep();
        return;
    }
    // Hiding a modal QDialog ends its event loop but does not mark it as accepted, so m_result is
    // what tells applying from cancelling.
    m_result = true;
    hide();
}

void DocumentMarginsWindow::CancelButton_Action()
{
    m_result = false;
    hide();
}

void DocumentMarginsWindow::reject()
{
    m_result = false;
    // The base call hides the window; if it stayed visible, QDialog would ignore the close
    // request.
    QDialog::reject();
}

// QDialog would answer Escape with reject(), so the plain key is caught first. The click runs
// ApplyButton_Action with its check: margins too large for the page beep and the window stays.
// Other keys go to the base class, which also lets Return press the default button.
void DocumentMarginsWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        m_ApplyButton->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
