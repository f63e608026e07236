#pragma once
#include "absences/FehlzeitenTasten.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableWidget>

class QLineEdit;

// The absence list: number (hidden), name, a spacer and the four totals.
// Only the value columns 3 to 6 get an editor, opened by a click, by the keys
// of FehlzeitenTasten, or on the ringed current cell by F2, Enter, Space or a
// typed character; it opens with the cell's text selected, so that what is
// typed replaces it (a click into the open editor places the caret). Enter
// closes it again; Tab from the last value cell, Shift+Tab from the first and
// Ctrl+Tab from any close it and leave the list. Every close of an editor is
// reported by CellLostFocus after its text is in the cell.
class FehlzeitenListe : public QTableWidget {
    Q_OBJECT
public:
    explicit FehlzeitenListe(QWidget* parent = nullptr);

    // The colours of the cells: the row colour behind number and name, the
    // column colour behind the spacer and the value columns.
    static QColor zeilenFarbe(int row);
    static QColor spaltenFarbe(int column); // invalid for columns 0 and 1

    // Opens the editor on a value cell, its text selected.
    void oeffne(int row, int column);
    // The open editor's text into its cell, then closed (CellLostFocus
    // follows); nothing without an editor.
    void schliesseEditor();
    bool editorOffen() const { return !m_editor.isNull(); }
    // The cell's text when its last editor opened: what a refused entry gives back.
    const QString& textVorDerEingabe() const { return m_vorher; }
    // The open editor (tests type into it).
    QLineEdit* editor() const;
    // A key while the editor of (row, column) is open; true when it moved or
    // was stopped at a dead end (the key is used up).
    bool taste(int row, int column, FehlzeitenTasten::Taste t);

signals:
    void CellClick(int row, int column);
    void CellLostFocus(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void paintBackground(QPainter* p, const QRect& r, int row, int column);
    void neuerEditor(QWidget* editor, const QModelIndex& index);

    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_offen;
    QString m_vorher;
};
