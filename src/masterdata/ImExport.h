#pragma once
#include "ui/SingleWindow.h"

#include <QMap>

class AutoButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The data update window (titled "Drucken"): takes the ticked data groups of
// the chosen half-year over from another database of the class (DatenUpdate).
// One instance; closing destroys it.
class ImExport : public ui::SingleWindow<ImExport> {
    Q_OBJECT
    friend SingleWindow;

public:
    ~ImExport() override;

    // ---- Controls
    QTabWidget* TabPanel1() const { return m_TabPanel1; }
    QPushButton* Kursexport112() const { return m_Kursexport112; }
    QLabel* st(int i) const { return m_st.value(i); }
    QCheckBox* ImpCheck(int i) const { return i >= 0 && i < 4 ? m_ImpCheck[i] : nullptr; }
    QComboBox* KlasseStufe11() const { return m_KlasseStufe11; }
    AutoButton* Ausgang11() const { return m_Ausgang11; }

    // ---- Handlers
    void Kursexport112_Action();
    void Ausgang11_Action();
    // One update run with the ticked groups and the popup's half-year, after
    // the open pupil windows were closed through their own questions
    // (ui::schuelerfensterSchliessen; one that keeps its input cancels it).
    void UpdateDerDaten();

protected:
    bool event(QEvent* e) override;

private:
    ImExport();
    void CreateControls();
    void KlasseStufe11_Open();
    // Once the class's half-year changed in the start window, the popup
    // preselects the new one when the window is next activated.
    void halbjahrNachfuehren();
    int m_vorwahl = -1;

    QTabWidget* m_TabPanel1 = nullptr;
    QPushButton* m_Kursexport112 = nullptr;
    QMap<int, QLabel*> m_st;
    QCheckBox* m_ImpCheck[4] = {};
    QComboBox* m_KlasseStufe11 = nullptr;
    AutoButton* m_Ausgang11 = nullptr;
};
