#pragma once
#include "ui/SingleWindow.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QFrame;

// The half-year choice of the start window, without the window.
namespace Startwahl {
// The four entries: display forms of Kls elements 1 to 4.
QStringList eintraege();
// Row preselected for a grade and half-year.
int vorauswahl(int klStufe, int hj);
struct Wahl {
    int Hj = 0;
    QString stufe;
    int KlStufe = 0;
};
// An entry ("7/1", "10/2") turned back into half-year, stage code and grade.
Wahl ausEintrag(const QString& eintrag);
// The row of a stage code, -1 for none.
int zeileVon(const QString& stufe);
// Applies an entry to the shared state and titles the File menu.
void anwenden(const QString& eintrag);
// The rating button is shown below grade 9.
bool bewertungSichtbar(int klStufe);
} // namespace Startwahl

// The start window "Wählen Sie": the hub that opens the work windows and
// chooses the half-year. Buttons of work windows that are not built stay disabled.
class Startfenster : public ui::SingleWindow<Startfenster> {
    Q_OBJECT
    friend SingleWindow;

public:
    QComboBox* KlasseStufe;
    QLabel* Label17;
    QPushButton* ende1;
    QPushButton* BevelButton1;
    QPushButton* BevelButton2;
    QPushButton* BevelButton3;
    QPushButton* BevelButton4;
    QPushButton* BevelButton5;
    QPushButton* InfoKomp1;
    QPushButton* BerProgn11;
    QFrame* Rectangle1;

    // A half-year other than the current one is applied only after the
    // windows holding the current one's rows have asked and closed; when one
    // keeps its input, the popup shows the current half-year again.
    void KlasseStufe_Change(int row);
    // Buttons follow the bound window commands and the class's state.
    void knoepfeAktualisieren();

private:
    Startfenster();
    void KlasseStufe_Open();
    void Event_Open();
    QPushButton* bevel(QWidget* c, const char* name, const QString& text, bool bold, const QColor& color,
                       const QString& command);
};
