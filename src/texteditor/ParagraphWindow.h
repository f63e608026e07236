#pragma once
#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Absatzformat": first-line indent, left and right indent, space before and
// after a paragraph, in inches. Made anew for each use, run modally, read
// after it has ended.
class ParagraphWindow : public QDialog {
    Q_OBJECT
public:
    // The page's left margin, width and right margin (for the check), then
    // the five values of the paragraph.
    ParagraphWindow(double pageLeft, double pageWidth, double pageRight, double first, double left, double right,
                    double before, double after, QWidget* parent = nullptr);

    // Runs the dialog modally (tests: the driver instead).
    void zeigeModal();
    static void setTestDriver(std::function<void(ParagraphWindow&)> driver);

    bool getResult() const { return m_result; }
    void getMargins(double& first, double& left, double& right, double& before, double& after) const;
    // Whether the indents leave the lines room on the page.
    bool verifyData() const;

    void ApplyButton_Action();
    void CancelButton_Action();

    QGroupBox* MarginsGroupbox() const { return m_MarginsGroupbox; }
    QLineEdit* FirstField() const { return m_FirstField; }
    QLineEdit* LeftField() const { return m_LeftField; }
    QLineEdit* RightField() const { return m_RightField; }
    QGroupBox* SpaceGroupbox() const { return m_SpaceGroupbox; }
    QLineEdit* BeforeField() const { return m_BeforeField; }
    QLineEdit* AfterField() const { return m_AfterField; }
    QPushButton* ApplyButton() const { return m_ApplyButton; }
    QPushButton* CancelButton() const { return m_CancelButton; }

public slots:
    // Escape and the close box: nothing applied.
    void reject() override;

private:
    void CreateControls();

    double m_pageLeft;
    double m_pageWidth;
    double m_pageRight;
    bool m_result = false;

    QGroupBox* m_MarginsGroupbox = nullptr;
    QLineEdit* m_FirstField = nullptr;
    QLineEdit* m_LeftField = nullptr;
    QLineEdit* m_RightField = nullptr;
    QLabel* m_LeftLabel = nullptr;
    QLabel* m_RightLabel = nullptr;
    QLabel* m_FirstLabel = nullptr;
    QGroupBox* m_SpaceGroupbox = nullptr;
    QLineEdit* m_BeforeField = nullptr;
    QLineEdit* m_AfterField = nullptr;
    QLabel* m_AfterLabel = nullptr;
    QLabel* m_BeforeLabel = nullptr;
    QPushButton* m_ApplyButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
};
