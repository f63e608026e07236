#pragma once
#include "remarks/Bausteine.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

#include <QString>

class AutoButton;
class BildFeld;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class QToolButton;

// The text-block window "Bericht zur Lernentwicklung": one button per category
// file of the building-block folder, the blocks of the chosen category, the
// report composed from them, a placeholder replacement, the text size, and
// "übernehmen" into section 3 of the pupil the remarks window shows. One
// instance, modeless. A composed text not taken over is input like any other:
// closing the window and the program's end ask about it first.
class BemerkungBausteine : public ui::SingleWindow<BemerkungBausteine>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    // ---- Controls
    QLineEdit* Ersetz() const { return m_Ersetz; }
    QLabel* StaticText1() const { return m_StaticText1; }
    QLabel* StaticText2() const { return m_StaticText2; }
    QToolButton* Platzh() const { return m_Platzh; }
    QPushButton* PushButton1() const { return m_PushButton1; }
    QTextEdit* Gesamttext() const { return m_Gesamttext; }
    QPushButton* PushButton2() const { return m_PushButton2; }
    QListWidget* KurseList() const { return m_KurseList; }
    QToolButton* Bevel(int i) const { return i >= 0 && i < Bausteine::kKnoepfe ? m_Bevel[i] : nullptr; }
    QLabel* StaticText3() const { return m_StaticText3; }
    BildFeld* Canvas2() const { return m_Canvas2; }
    BildFeld* Canvas1() const { return m_Canvas1; }
    QLabel* StaticText5() const { return m_StaticText5; }
    AutoButton* Loesch2() const { return m_Loesch2; }

    // ---- State
    // Text size of the block list and the composed text.
    int textSize() const { return m_size; }
    // The building-block folder.
    QString g() const { return m_g; }
    // The category (file name) of button i; "" for a button without one.
    QString kategorie(int i) const;
    // Whether category button i carries the red mark of a chosen category.
    bool markiert(int i) const;

    // ---- Event handlers
    void Platzh_Action(const QString& platzhalter);
    void PushButton1_Action();
    void PushButton2_Action();
    void KurseList_CellClick(int zeile);
    void Bevel_Action(int index);
    void Canvas2_MouseDown() { Groesse(true); }
    void Canvas1_MouseDown() { Groesse(false); }
    void Loesch2_Action();

    // A composed text not empty and not taken over as it stands asks
    // "Sind die Eingaben gespeichert?"; "Zurück" keeps the window.
    bool eingabenAbschliessen(bool programmEnde) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    BemerkungBausteine();
    void CreateControls();
    // The window's opening: after get() holds it, since it may close at once.
    void opened() { Event_Open(); }
    void Event_Open();
    // Reads a category file into the block list; melden: a file that cannot
    // be read is reported (a press on its button), else passed over silently.
    void BausteineLesen(const QString& name, bool melden);
    void Groesse(bool groesser);
    void setzeGroesse(int groesse);
    void beschrifte(const QStringList& kategorien);

    int m_size = 0;
    QString m_g;
    QString m_uebernommen; // the composed text as last taken over

    QLineEdit* m_Ersetz = nullptr;
    QLabel* m_StaticText1 = nullptr;
    QLabel* m_StaticText2 = nullptr;
    QToolButton* m_Platzh = nullptr;
    QPushButton* m_PushButton1 = nullptr;
    QTextEdit* m_Gesamttext = nullptr;
    QPushButton* m_PushButton2 = nullptr;
    QListWidget* m_KurseList = nullptr;
    QToolButton* m_Bevel[Bausteine::kKnoepfe] = {};
    QLabel* m_StaticText3 = nullptr;
    BildFeld* m_Canvas2 = nullptr;
    BildFeld* m_Canvas1 = nullptr;
    QLabel* m_StaticText5 = nullptr;
    AutoButton* m_Loesch2 = nullptr;
};
