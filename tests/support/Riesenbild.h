#pragma once
#include <QByteArray>

// A PNG of a few dozen bytes whose header states w × h picture points: the
// signature, the header chunk, an empty data chunk and the end chunk. A
// reader that decodes before it checks the size would take w × h × 4 bytes.
QByteArray pngNurKopf(quint32 w, quint32 h);
// A GIF of a few dozen bytes whose screen and one image state w × h picture
// points (w, h < 65536), with a colour table and empty picture data.
QByteArray gifNurKopf(quint16 w, quint16 h);
