#pragma once
#include "competence/KompetenzRaster.h"
#include "competence/KompetenzStand.h"
#include "ui/SingleWindow.h"

#include <QMap>
#include <QPointer>

class AutoButton;
class BildFeld;
class KompetenzListe;
using BereichListe = KompetenzListe;
class KugelFeld;
class Preview1;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class SelectCellLB;
class imSplitter;
namespace ui {
class Placement;
}

// The competence window "Kompetenzen der Schüler": one pupil at a time on a
// competence grid, four areas with one mark per competence, on the
// cross-subject grid an overall level per area, an additional text, and one
// row of table Kompetenzen per pupil, stage code and grid kind.
// The window works on its own pupil (schNummer()), never on a pupil another
// window chose meanwhile.
// get() builds and shows a new one when none is open.
class Kompetenzen : public ui::SingleWindow<Kompetenzen> {
    Q_OBJECT
    friend SingleWindow;

public:
    ~Kompetenzen() override;

    // Grid properties and screen state.
    const KompetenzRaster& raster() const { return raster_; }
    const KompetenzStand& stand() const { return stand_; }
    QString KompetenzListe() const { return kompetenzListe_; }
    bool Fachueb() const { return fachueb_; }
    int schNummer() const { return schNummer_; }
    QString zusatztext() const { return zusatztext_; }

    // Controls, named as in the layout.
    QLabel* st(int index) const { return st_.value(index); }
    QTreeWidget* SchuelerList() const { return schuelerList_; }
    QPushButton* Auswaehlen() const { return auswaehlen_; }
    SelectCellLB* Alpha() const { return alpha_; }
    QComboBox* PopupMenu1() const { return popupMenu1_; }
    BereichListe* Libo(int index) const { return (index >= 1 && index <= 4) ? libo_[index] : nullptr; }
    KugelFeld* Gesmt(int bereich, int index) const;
    imSplitter* Splitter(int nummer) const { return (nummer >= 1 && nummer <= 4) ? splitter_[nummer] : nullptr; }
    QLabel* SchName() const { return schName_; }
    QLabel* gesamt() const { return gesamt_; }
    QPushButton* Mittelwert1() const { return mittelwert1_; }
    QPushButton* MittelwDaten() const { return mittelwDaten_; }
    QPushButton* Zusatz() const { return zusatz_; }
    AutoButton* Import() const { return import_; }
    AutoButton* SchSpeichern() const { return schSpeichern_; }
    AutoButton* Ausgang11() const { return ausgang11_; }
    AutoButton* AutoButton2() const { return autoButton2_; }
    AutoButton* AutoButton3() const { return autoButton3_; }
    BildFeld* InfoKomp() const { return infoKomp_; }
    BildFeld* InfoKomp1() const { return infoKomp1_; }
    QLineEdit* titel() const { return titel_; }
    QLineEdit* RaOben2() const { return raOben2_; }
    QLineEdit* RaLinks2() const { return raLinks2_; }
    QLineEdit* Ausgabe() const { return ausgabe_; }
    QCheckBox* zeugnis1() const { return zeugnis1_; }
    QCheckBox* fett() const { return fett_; }
    QCheckBox* kurz() const { return kurz_; }
    QFrame* Rectangle1() const { return rectangle1_; }

    // Handlers.
    void SchuelerList_Change();
    void Auswaehlen_Action();
    void Alpha_CellClick(int row, int column);
    void LocateSchueler(QTreeWidget* list, const QString& letter);
    void Ausgang11_Action();
    void PopupMenu1_Change();
    void Libo_CellClick(int bereich, int row, int column);
    void Gesmt_MouseDown(int bereich, int index);
    void Mittelwert1_Action();
    void SchSpeichern_Action();
    void Zusatz_Action();
    void InfoKomp_MouseDown();
    void InfoKomp1_MouseDown();
    void zeugnis1_Action();
    void RaLinks2_TextChange();
    void AutoButton2_Action();
    void AutoButton3_Action();
    void Import_Action();
    void MittelwDaten_Action();

    // The assessment sheets of the selected pupils: previewed one by one, then
    // printed in one run (vorschau), or printed at once.
    void Druck(bool vorschau);
    // Selected rows in list order: pupil number, surname, first name.
    struct Auswahl {
        int nummer;
        QString name, vorname;
    };
    QList<Auswahl> ausgewaehlt() const;

    // Loads the own pupil's row for the current stage code and grid kind.
    void KompDaten();
    // Writes the own pupil's row (nothing without pupil or grid kind).
    void sichern();

    static QString hilfeTextA();
    static QString hilfeTextB();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Kompetenzen();
    void opened();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void SchuelerList_Open();
    void Alpha_Open();
    void PopupMenu1_Open();
    void splitterOpen(int nummer);
    void Event_Open();
    void KompetenzEintrag();
    void setzeFachuebSichtbar();
    void setzeTitel();
    void KompSpeichern();
    void neuZeichnen();
    bool zeigtEigenenZusatz() const;
    void zeigeZusatz(const QString& title, bool zeigen);

    KompetenzRaster raster_;
    KompetenzStand stand_;
    QString kompetenzListe_;
    bool fachueb_ = false;
    int schNummer_ = 0;
    QString zusatztext_;
    QPointer<Preview1> textfenster_;
    QString textfensterTitel_;
    bool auswahlLaeuft_ = false;

    QMap<int, QLabel*> st_;
    QTreeWidget* schuelerList_ = nullptr;
    QPushButton* auswaehlen_ = nullptr;
    SelectCellLB* alpha_ = nullptr;
    QComboBox* popupMenu1_ = nullptr;
    BereichListe* libo_[5] = {};
    KugelFeld* gesmt_[5][6] = {};
    imSplitter* splitter_[5] = {};
    QLabel* schName_ = nullptr;
    QLabel* gesamt_ = nullptr;
    QPushButton* mittelwert1_ = nullptr;
    QPushButton* mittelwDaten_ = nullptr;
    QPushButton* zusatz_ = nullptr;
    AutoButton* import_ = nullptr;
    AutoButton* schSpeichern_ = nullptr;
    AutoButton* ausgang11_ = nullptr;
    AutoButton* autoButton2_ = nullptr;
    AutoButton* autoButton3_ = nullptr;
    BildFeld* infoKomp_ = nullptr;
    BildFeld* infoKomp1_ = nullptr;
    QLineEdit* titel_ = nullptr;
    QLineEdit* raOben2_ = nullptr;
    QLineEdit* raLinks2_ = nullptr;
    QLineEdit* ausgabe_ = nullptr;
    QCheckBox* zeugnis1_ = nullptr;
    QCheckBox* fett_ = nullptr;
    QCheckBox* kurz_ = nullptr;
    QFrame* rectangle1_ = nullptr;
    QFrame* rectangle2_ = nullptr;

    ui::Placement* m_place = nullptr;
};
