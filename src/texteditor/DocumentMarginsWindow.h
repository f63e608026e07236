#pragma once
#include <QDialog>
#include <QSizeF>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Seitenränder": the page size (one of three) and the four page margins, in
// inches. Made anew for each use, run modally, read after it has ended.
class DocumentMarginsWindow : public QDialog {
    Q_OBJECT
public:
    // The three page sizes by index: A4, US Letter, US legal (inches); empty for another index.
    static QSizeF seitengroesse(int index);

    // The margins and the index of the window's page size; `seiteJetzt` is
    // the size (inches) the page has now, which it keeps while that row stays
    // chosen (empty: the row's size).
    DocumentMarginsWindow(double left, double right, double top, double bottom, int pageSize, QSizeF seiteJetzt = {},
                          QWidget* parent = nullptr);

    // Runs the dialog modally (tests: the driver instead).
    void zeigeModal();
    static void setTestDriver(std::function<void(DocumentMarginsWindow&)> driver);

    bool getResult() const { return m_result; }
    void getMargins(double& left, double& right, double& top, double& bottom, int& pageSize) const;
    // Whether the margins leave room on the page the document will have.
    bool verifyFields() const;
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }

    void ApplyButton_Action();
    void CancelButton_Action();
    void PageMarginMenu_Change();

    QGroupBox* DocumentGroupbox() const { return m_DocumentGroupbox; }
    QLineEdit* LeftField() const { return m_LeftField; }
    QLineEdit* RightField() const { return m_RightField; }
    QLineEdit* TopField() const { return m_TopField; }
    QLineEdit* BottomField() const { return m_BottomField; }
    QPushButton* ApplyButton() const { return m_ApplyButton; }
    QPushButton* CancelButton() const { return m_CancelButton; }
    QComboBox* PageMarginMenu() const { return m_PageMarginMenu; }

public slots:
    // The close box: nothing applied.
    void reject() override;

protected:
    // Escape presses "Anwenden" as Return and Enter do.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreateControls();
    void selectPageSize(int index);

    int m_startIndex;
    QSizeF m_seiteJetzt;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    bool m_result = false;

    QGroupBox* m_DocumentGroupbox = nullptr;
    QLineEdit* m_LeftField = nullptr;
    QLineEdit* m_RightField = nullptr;
    QLineEdit* m_TopField = nullptr;
    QLineEdit* m_BottomField = nullptr;
    QLabel* m_LeftLabel = nullptr;
    QLabel* m_TopLabel = nullptr;
    QLabel* m_RightLabel = nullptr;
    QLabel* m_BottomLabel = nullptr;
    QPushButton* m_ApplyButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QComboBox* m_PageMarginMenu = nullptr;
    QLabel* m_PageMarginLabel = nullptr;
};
