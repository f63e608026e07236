#pragma once
#include "shared/TextCodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>

// A text as other programs save it, for the tables of the file readers:
//
//   for (const Fassung& f : fassungen({kSatz, "zweite Zeile"})) {
//       SCOPED_TRACE(f.name);
//       ... write f.bytes, read them back, expect kSatz ...
//   }

// A German sentence holding every letter the three encodings store apart.
extern const QString kSatz;

struct Fassung {
    std::string name;       // "MacRoman CR LF"
    TextEncoding kodierung; // the encoding the bytes are in
    QByteArray bytes;
};

// The lines, each ended by the line end, in UTF-8, UTF-8 with a byte-order
// mark, Windows Latin 1 and MacRoman, each with CR, LF and CR LF: twelve forms.
QList<Fassung> fassungen(const QStringList& zeilen);
