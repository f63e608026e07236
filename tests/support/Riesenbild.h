#pragma once
#include <QByteArray>

// A PNG of a few dozen bytes whose header states w × h picture points: the
// signature, the header chunk, an empty data chunk and the end chunk. A
// reader that decodes before it checks the size would take w × h × 4 bytes.
QByteArray pngNurKopf(quint32 w, quint32 h);
