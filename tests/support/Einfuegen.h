#pragma once
#include <QString>

class QTextEdit;

// Text put into a text area the ways a teacher puts it there from another
// program, both at the end of its text: copied there and pasted with Ctrl+V,
// and dragged there and dropped. True when the area took the drop (a hidden one takes none).
void perTastenEinfuegen(QTextEdit* feld, const QString& text);
bool fallenLassen(QTextEdit* feld, const QString& text);
