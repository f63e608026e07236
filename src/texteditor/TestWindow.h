#pragma once
#include "richtext/TextObjects.h"
#include "ui/Eingabefenster.h"
#include "ui/SingleWindow.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class AutoButton;
class BildFeld;
class Farbfeld;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPainter;
class QPushButton;
class QScrollBar;
class QTextCursor;
class QToolButton;
class QXmlStreamAttributes;
namespace richtext {
class PagedTextView;
struct PageInfo;
} // namespace richtext

// The text editor: one document in page view with the formatting tools on
// the right and the file, print and exit buttons at the bottom. It loads text
// (in the chosen encoding), RTF and our XML files, saves RTF, plain text and
// HTML, and prints with page numbers. The document's file and its changed
// flag name the window: " " at first, then the file's name or "Untitled";
// saving as RTF or plain text makes the saved file the document's, names it
// in the title and clears the changed flag.
class TestWindow : public ui::SingleWindow<TestWindow>, public ui::Eingabefenster {
    Q_OBJECT
    friend SingleWindow;

public:
    // ---- The controls, by their names
    richtext::PagedTextView* TestDisplay() const { return m_TestDisplay; }
    QScrollBar* VScrollbar() const;
    QScrollBar* HScrollbar() const;
    QToolButton* Schrift() const { return m_Schrift; }
    Farbfeld* ColorButton() const { return m_ColorButton; }
    QToolButton* SizeMenu() const { return m_SizeMenu; }
    QLabel* StaticText6() const { return m_StaticText6; }
    QToolButton* UnderlineButton1() const { return m_UnderlineButton1; }
    QToolButton* UnderlineButton() const { return m_UnderlineButton; }
    QToolButton* BoldButton() const { return m_BoldButton; }
    QLabel* StaticText81() const { return m_StaticText81; }
    QToolButton* TextLoesch() const { return m_TextLoesch; }
    QToolButton* AlignCenter() const { return m_AlignCenter; }
    QToolButton* AlignLeft() const { return m_AlignLeft; }
    QToolButton* SizeMenu1() const { return m_SizeMenu1; }
    QLabel* StaticText61() const { return m_StaticText61; }
    QPushButton* ReplaceButton() const { return m_ReplaceButton; }
    QLineEdit* ReplaceText() const { return m_ReplaceText; }
    QLabel* StaticText20() const { return m_StaticText20; }
    QLineEdit* SearchText() const { return m_SearchText; }
    QLabel* StaticText21() const { return m_StaticText21; }
    QPushButton* FindButton() const { return m_FindButton; }
    QToolButton* StyledTextLaden() const { return m_StyledTextLaden; }
    QToolButton* exportButton() const { return m_export; } // "export" is a C++ word
    QLabel* StaticText16() const { return m_StaticText16; }
    QPushButton* PushButton1() const { return m_PushButton1; }
    QFrame* Rectangle1() const { return m_Rectangle1; }
    QToolButton* export1() const { return m_export1; }
    QLabel* StaticText9() const { return m_StaticText9; }
    QLabel* StaticText13() const { return m_StaticText13; }
    QLabel* StaticText82() const { return m_StaticText82; }
    QLabel* StaticText161() const { return m_StaticText161; }
    QLabel* Label1() const { return m_Label1; }
    AutoButton* AutoButton1() const { return m_AutoButton1; }
    QLabel* StaticText2() const { return m_StaticText2; }
    QToolButton* Ausgang1() const { return m_Ausgang1; }
    QToolButton* SizeMenu11() const { return m_SizeMenu11; }
    QLabel* StaticText611() const { return m_StaticText611; }
    QToolButton* SuperscriptButton11() const { return m_SuperscriptButton11; }
    QToolButton* SubsriptButton() const { return m_SubsriptButton; }
    QCheckBox* steuerz() const { return m_steuerz; }
    QToolButton* Kleinschrift() const { return m_Kleinschrift; }
    QToolButton* Grussschrift() const { return m_Grussschrift; }
    QLabel* StaticText6111() const { return m_StaticText6111; }
    QPushButton* FindButton1() const { return m_FindButton1; }
    QPushButton* FindButton11() const { return m_FindButton11; }
    QPushButton* FindButton111() const { return m_FindButton111; }
    QPushButton* FindButton1111() const { return m_FindButton1111; }
    QPushButton* raender() const { return m_raender; }
    QToolButton* Undo1() const { return m_Undo1; }
    QToolButton* Redo1() const { return m_Redo1; }
    QLabel* StaticText61111() const { return m_StaticText61111; }
    QLabel* StaticText611111() const { return m_StaticText611111; }
    Farbfeld* ColorButton1() const { return m_ColorButton1; }
    QLabel* StaticText6112() const { return m_StaticText6112; }
    Farbfeld* ColorButton11() const { return m_ColorButton11; }
    QLabel* StaticText61121() const { return m_StaticText61121; }
    QPushButton* raender1() const { return m_raender1; }
    QComboBox* PopCode() const { return m_PopCode; }
    QLabel* StaticText15() const { return m_StaticText15; }
    BildFeld* InfoKomp1211() const { return m_InfoKomp1211; }

    // ---- Handlers of the document's life
    void StyledTextLaden_Action();
    // Saves the document as RTF under a chosen name; true when it was written.
    bool export_Action();
    void export1_Action();
    void AutoButton1_Action();
    void Ausgang1_Action();
    bool InfoKomp1211_MouseDown(int x, int y);
    void FindButton1111_Action();
    void TestDisplay_TextChanged();
    // The page number at the foot of every page, on screen and on paper.
    void TestDisplay_PostPageDraw(QPainter& g, const richtext::PageInfo& page);
    // The objects a document of this window may hold, by element name.
    richtext::TextObjectPtr TestDisplay_XmlObjectCreate(const QString& name, const QXmlStreamAttributes& element);
    // Whether a close may go on. A changed document asks; at the program's
    // end it offers to save the document as RTF first; "Zurück" (also Esc)
    // and a save that is not done (chooser cancelled, write failed) keep the
    // window.
    bool eingabenAbschliessen(bool programmEnde) override;

    // ---- The tools on the right (each works on the shown document)
    void Schrift_Open();
    void Schrift_Action(const QString& row);
    void SizeMenu_Open();
    void SizeMenu_Action(const QString& row);
    void SizeMenu1_Open();
    void SizeMenu1_Action(const QString& row);
    void SizeMenu11_Open();
    void SizeMenu11_Action(const QString& row);
    void ColorButton_MouseDown();
    void ColorButton1_Open();
    void ColorButton1_MouseDown();
    void ColorButton11_Open();
    void ColorButton11_MouseDown();
    void BoldButton_Action();
    void UnderlineButton1_Action();
    void UnderlineButton_Action();
    void SuperscriptButton11_Action();
    void SubsriptButton_Action();
    void AlignLeft_Action();
    void AlignCenter_Action();
    void Kleinschrift_Action();
    void Grussschrift_Action();
    void steuerz_Action();
    void FindButton111_Action();
    void Undo1_Action();
    void Redo1_Action();
    void TextLoesch_Action();
    void PushButton1_Action();
    void FindButton_Action();
    void ReplaceButton_Action();
    void SearchText_TextChange();
    void FindButton11_Action();
    void FindButton1_Action();
    // "Seitenränder" and "Absatzformat": their dialogs, then the change.
    void raender1_Action();
    void raender_Action();
    void adjustParagraph();

    // ---- Methods
    QString getName() const;
    bool isDirty() const { return m_dirty; }
    void markDirty(bool value);
    void Speichern(const QString& kind);
    void loadCharacterStyles();
    void loadParagraphStyles();

    // ---- State (inches for the page record)
    QString currentFolderItem() const { return m_currentFolderItem; }
    int pageSize = 0; // the page dialog's row: a new document is on A4
    double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0, pageWidth = 0, pageHeight = 0;
    bool inControl = false;
    QPixmap picfarb;
    QColor c = Qt::black, c2 = Qt::black, c3 = Qt::black;
    richtext::PagedTextView* parent = nullptr; // the view search and replace work on

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TestWindow();
    void CreateControls();
    void TestDisplay_Open();
    void Event_Open();
    // Connects the tools and fills their popups.
    void verbindeWerkzeuge();
    // A colour button's press: default colour, the chooser, then the change.
    void farbwahl(Farbfeld* button, QColor& colour, const QColor& standard,
                  void (*change)(QTextCursor&, const QColor&));
    // A page wider than the view is shown at the zoom that fits its width,
    // never above the zoom chosen in the popup.
    void seiteEinpassen();
    // Asks before a changed document is replaced or closed.
    bool darfVerwerfen(const QString& explanation, const QString& verb);
    // Writes a file; a failure is told with its reason.
    bool schreibe(const QString& path, const QByteArray& bytes);
    // The file a save goes to: chosen in the save dialog, with the kind's
    // ending added when the typed name lacks it (Speicherziel::fertig); a
    // file of that completed name, which the dialog did not ask about, is
    // replaced only after the question. "" when cancelled.
    QString speicherZiel(const QString& title, const QString& types, const QString& vorschlag,
                         const QStringList& endungen);
    // After a successful save of the document: it is the window's file, the
    // title names it, and the document counts as unchanged.
    void gesichert(const QString& pfad);

    QMenuBar* m_leiste = nullptr; // the shared menu bar, when there is one
    QString m_currentFolderItem;
    bool m_dirty = false;
    bool m_inhibitDirty = false;
    double m_gewaehlterZoom = 1.0; // the zoom popup's row

    richtext::PagedTextView* m_TestDisplay = nullptr;
    QToolButton* m_Schrift = nullptr;
    Farbfeld* m_ColorButton = nullptr;
    QToolButton* m_SizeMenu = nullptr;
    QLabel* m_StaticText6 = nullptr;
    QToolButton* m_UnderlineButton1 = nullptr;
    QToolButton* m_UnderlineButton = nullptr;
    QToolButton* m_BoldButton = nullptr;
    QLabel* m_StaticText81 = nullptr;
    QToolButton* m_TextLoesch = nullptr;
    QToolButton* m_AlignCenter = nullptr;
    QToolButton* m_AlignLeft = nullptr;
    QToolButton* m_SizeMenu1 = nullptr;
    QLabel* m_StaticText61 = nullptr;
    QPushButton* m_ReplaceButton = nullptr;
    QLineEdit* m_ReplaceText = nullptr;
    QLabel* m_StaticText20 = nullptr;
    QLineEdit* m_SearchText = nullptr;
    QLabel* m_StaticText21 = nullptr;
    QPushButton* m_FindButton = nullptr;
    QToolButton* m_StyledTextLaden = nullptr;
    QToolButton* m_export = nullptr;
    QLabel* m_StaticText16 = nullptr;
    QPushButton* m_PushButton1 = nullptr;
    QFrame* m_Rectangle1 = nullptr;
    QToolButton* m_export1 = nullptr;
    QLabel* m_StaticText9 = nullptr;
    QLabel* m_StaticText13 = nullptr;
    QLabel* m_StaticText82 = nullptr;
    QLabel* m_StaticText161 = nullptr;
    QLabel* m_Label1 = nullptr;
    AutoButton* m_AutoButton1 = nullptr;
    QLabel* m_StaticText2 = nullptr;
    QToolButton* m_Ausgang1 = nullptr;
    QToolButton* m_SizeMenu11 = nullptr;
    QLabel* m_StaticText611 = nullptr;
    QToolButton* m_SuperscriptButton11 = nullptr;
    QToolButton* m_SubsriptButton = nullptr;
    QCheckBox* m_steuerz = nullptr;
    QToolButton* m_Kleinschrift = nullptr;
    QToolButton* m_Grussschrift = nullptr;
    QLabel* m_StaticText6111 = nullptr;
    QPushButton* m_FindButton1 = nullptr;
    QPushButton* m_FindButton11 = nullptr;
    QPushButton* m_FindButton111 = nullptr;
    QPushButton* m_FindButton1111 = nullptr;
    QPushButton* m_raender = nullptr;
    QToolButton* m_Undo1 = nullptr;
    QToolButton* m_Redo1 = nullptr;
    QLabel* m_StaticText61111 = nullptr;
    QLabel* m_StaticText611111 = nullptr;
    Farbfeld* m_ColorButton1 = nullptr;
    QLabel* m_StaticText6112 = nullptr;
    Farbfeld* m_ColorButton11 = nullptr;
    QLabel* m_StaticText61121 = nullptr;
    QPushButton* m_raender1 = nullptr;
    QComboBox* m_PopCode = nullptr;
    QLabel* m_StaticText15 = nullptr;
    BildFeld* m_InfoKomp1211 = nullptr;
};
