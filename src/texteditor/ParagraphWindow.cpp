/*
 * Shows five length fields in a fixed-size dialog and accepts them only if the indents fit the
 * page. The constructor creates the controls and then fills them; the caller runs the dialog, asks
 * getResult and reads getMargins. Applying and cancelling only record the result and hide the
 * window, so the fields still hold their text when the caller reads them.
 */
#include "texteditor/ParagraphWindow.h"

#include "richtext/TextFormatting.h"
#include "shared/Dialogs.h"
#include "texteditor/Massfelder.h"
#include "ui/Factories.h"
#include "ui/TestFahrer.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Right alignment lets captions of different widths end at one edge: "Links:" at 35 + 41 and
// "Rechts:" at 28 + 48 both end at x = 76.
QLabel* rechtsbuendig(QWidget* parent, const char* name, const QString& text)
{
    return ui::label(parent, QString::fromLatin1(name), text,
                     {.pixels = 12, .align = Qt::AlignRight | Qt::AlignVCenter});
}

// The geometry is set here, before a control is added, because in() subtracts the box's position.
QGroupBox* gruppe(QWidget* parent, const char* name, const QString& titel, const QRect& r)
{
    auto* g = new QGroupBox(titel, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setFont(ui::pixelFont(12));
    g->setGeometry(r);
    return g;
}

// Places a control of a group box at its place in the window's layout.
template <class W> W* in(QGroupBox* g, W* w, int x, int y, int width, int height)
{
    // A child's geometry counts from its parent's corner: window position (88, 43) in the box at
    // (20, 14) becomes (68, 29).
    w->setGeometry(QRect(QPoint(x, y) - g->pos(), QSize(width, height)));
    return w;
}
} // namespace

// CustomizeWindowHint drops the default title bar hints, leaving just the title and close box
// named here. The page values are kept for verifyData alone.
ParagraphWindow::ParagraphWindow(double pageLeft, double pageWidth, double pageRight, double first, double left,
                                 double right, double before, double after, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_pageLeft(pageLeft), m_pageWidth(pageWidth), m_pageRight(pageRight)
{
    setObjectName(QStringLiteral("ParagraphWindow"));
    setWindowTitle(QStringLiteral("Absatzformat"));
    setFixedSize(345, 196);
    setModal(true);
    // The field pointers are null until this has run, so the texts can be set only afterwards.
    CreateControls();
    m_FirstField->setText(Massfelder::alsText(first));
    m_LeftField->setText(Massfelder::alsText(left));
    m_RightField->setText(Massfelder::alsText(right));
    m_BeforeField->setText(Massfelder::alsText(before));
    m_AfterField->setText(Massfelder::alsText(after));
}

void ParagraphWindow::CreateControls()
{
    m_MarginsGroupbox = gruppe(this, "MarginsGroupbox", QStringLiteral("Ränder"), QRect(20, 14, 145, 130));
    QGroupBox* r = m_MarginsGroupbox;
    // The one field that takes a minus sign. It has no length limit, as "-12.34" needs six
    // characters; its validator bounds the digits.
    m_FirstField = in(r, Massfelder::feld(r, QStringLiteral("FirstField"), true, 0), 88, 43, 53, 22);
    m_LeftField = in(r, Massfelder::feld(r, QStringLiteral("LeftField"), false, 5), 88, 77, 53, 22);
    m_RightField = in(r, Massfelder::feld(r, QStringLiteral("RightField"), false, 5), 88, 111, 53, 22);
    m_LeftLabel = in(r, rechtsbuendig(r, "LeftLabel", QStringLiteral("Links:")), 35, 77, 41, 20);
    m_RightLabel = in(r, rechtsbuendig(r, "RightLabel", QStringLiteral("Rechts:")), 28, 112, 48, 20);
    m_FirstLabel = in(r, rechtsbuendig(r, "FirstLabel", QStringLiteral("Beginn:")), 28, 44, 48, 20);

    m_SpaceGroupbox = gruppe(this, "SpaceGroupbox", QStringLiteral("Abstand"), QRect(177, 14, 148, 130));
    QGroupBox* a = m_SpaceGroupbox;
    m_BeforeField = in(a, Massfelder::feld(a, QStringLiteral("BeforeField"), false, 5), 254, 51, 53, 22);
    m_AfterField = in(a, Massfelder::feld(a, QStringLiteral("AfterField"), false, 5), 254, 85, 53, 22);
    m_AfterLabel = in(a, rechtsbuendig(a, "AfterLabel", QStringLiteral("Nach:")), 204, 86, 38, 20);
    m_BeforeLabel = in(a, rechtsbuendig(a, "BeforeLabel", QStringLiteral("Vor:")), 196, 54, 46, 20);

    m_ApplyButton = ui::button(this, QStringLiteral("ApplyButton"), QStringLiteral("Anwenden"), 12);
    m_ApplyButton->setGeometry(224, 156, 101, 20);
    m_CancelButton = ui::button(this, QStringLiteral("CancelButton"), QStringLiteral("Abbruch"), 12);
    m_CancelButton->setGeometry(132, 156, 80, 20);
    // Return and Enter press "Anwenden", Escape "Abbruch".
    m_CancelButton->setAutoDefault(false);
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused "Abbruch" would
    // then take the Return key.
    m_ApplyButton->setAutoDefault(false);
    m_ApplyButton->setDefault(true);

    // Each call puts its second widget behind its first, so the pairs must follow one another as a
    // chain. A new field has to be linked in on both sides.
    setTabOrder(m_FirstField, m_LeftField);
    setTabOrder(m_LeftField, m_RightField);
    setTabOrder(m_RightField, m_BeforeField);
    setTabOrder(m_BeforeField, m_AfterField);
    // The buttons from left to right, as they stand.
    setTabOrder(m_AfterField, m_CancelButton);
    setTabOrder(m_CancelButton, m_ApplyButton);

    connect(m_ApplyButton, &QPushButton::clicked, this, &ParagraphWindow::ApplyButton_Action);
    connect(m_CancelButton, &QPushButton::clicked, this, &ParagraphWindow::CancelButton_Action);
}

void ParagraphWindow::setTestDriver(std::function<void(ParagraphWindow&)> driver)
{
    ui::TestFahrer<ParagraphWindow>::setze(std::move(driver));
}

void ParagraphWindow::zeigeModal()
{
    ui::TestFahrer<ParagraphWindow>::zeigeModal(*this);
}

// Parses the fields as they stand, whatever the result, so ask getResult first. Values pass
// through text with two decimals: 1.234 given to the constructor comes back as 1.23 even if
// untouched. An empty field gives 0.
void ParagraphWindow::getMargins(double& first, double& left, double& right, double& before, double& after) const
{
    first = Massfelder::alsZahl(m_FirstField->text());
    left = Massfelder::alsZahl(m_LeftField->text());
    right = Massfelder::alsZahl(m_RightField->text());
    before = Massfelder::alsZahl(m_BeforeField->text());
    after = Massfelder::alsZahl(m_AfterField->text());
}

// Reads the current texts, not the constructor's values. Note the argument order of indentsFit:
// the first-line indent comes last, while getMargins has it first.
bool ParagraphWindow::verifyData() const
{
    const double left = Massfelder::alsZahl(m_LeftField->text());
    const double right = Massfelder::alsZahl(m_RightField->text());
    const double first = Massfelder::alsZahl(m_FirstField->text());
    // Space before and after are held by their fields alone.
    return richtext::indentsFit(m_pageLeft, m_pageWidth, m_pageRight, left, right, first);
}

void ParagraphWindow::ApplyButton_Action()
{
    // On a misfit the window stays open with the input kept, and m_result isn't touched.
    if (!verifyData()) {
        Dialogs::service().beep();
        return;
    }
    // Set before hiding, since hiding ends a dialog's modal loop and the caller may then read it.
    m_result = true;
    hide();
}

void ParagraphWindow::CancelButton_Action()
{
    m_result = false;
    hide();
}

void ParagraphWindow::reject()
{
    // Escape and the close box don't go through CancelButton_Action, so the result is cleared here
    // too.
    m_result = false;
    QDialog::reject();
}
