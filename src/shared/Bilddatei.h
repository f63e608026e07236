#pragma once
#include "shared/Ergebnis.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

class QMimeData;

// Pictures from outside the program (files, drops, the clipboard, documents)
// pass one rule before they are decoded: a picture file of a few bytes may
// state 20000 × 20000 points, or a GIF a screen of 65535 points behind an
// image of 303, and decoding what it states would take seconds and hundreds of
// megabytes. Only PNG, JPEG, GIF, BMP and TIFF are read: for these every size
// the file states is found without decoding.
namespace DateiverwaltungUa {

// The longest side of a picture the program decodes, in picture points.
constexpr int kBildseiteHoechstens = 8000;
// A PNG of 16 bits a value is decoded whole at eight bytes a point, not
// scaled while read: its sides are held to half as much.
constexpr int kBildseite16BitHoechstens = 4000;
// A file may state this many points whatever its size, and kBildpunkteJeByte
// more for each of its bytes: no picture format packs more into a byte than
// that (a plain GIF of one colour about 1400), and the decoders take their
// time by the points stated, not by the bytes there are (a GIF of 32 bytes
// stating 8000 × 8000 points decodes for seconds).
constexpr qint64 kBildpunkteOhneWeiteres = qint64(1) << 20;
constexpr qint64 kBildpunkteJeByte = 2000;
// A JPEG's scans are decoded one after the other over the whole picture; a
// progressive one has about ten.
constexpr int kScansHoechstens = 100;
// GIF images and TIFF pages: only the first is decoded, but each is walked.
constexpr int kTeileHoechstens = 1000;
// What one decoder may hold for a picture, in bytes: the image it makes and,
// for a progressive JPEG, the coefficients of every scan (two bytes a point
// and channel, for the whole picture). A decoder that cannot scale while it
// reads (an interlaced PNG, a GIF, BMP or TIFF, a progressive JPEG's scans)
// holds the whole picture whatever size is asked for; 128 MB are a photo of
// 32 million points decoded whole, while a plain PNG or JPEG read for a
// smaller place holds little more than that place.
constexpr qint64 kDekodierspeicherHoechstens = qint64(128) << 20;
// A picture file larger than this is not read: a BMP of 8000 × 8000 points
// with four bytes a point and no compression has 244 MB, and a picture that
// decodes to more than that is refused anyway.
constexpr qint64 kBilddateiHoechstens = qint64(256) << 20;

// Whether a picture of this size is refused: a side longer than kBildseiteHoechstens.
bool bildZuGross(const QSize& groesse);

// What a picture's bytes state, read without decoding them.
struct Bildkopf {
    QByteArray format; // "png", "jpeg", "gif", "bmp", "tiff"; "" for any other kind of file
    // Every size stated: GIF its screen and each image (up to its right and
    // lower edge), TIFF each page, JPEG each frame; none when the bytes end
    // before the first. Sides above INT_MAX count as INT_MAX.
    QList<QSize> groessen;
    int teile = 0; // JPEG scans, GIF images, TIFF pages
    // The resolution a PNG (its pHYs chunk) or a JPEG (its JFIF header)
    // states, in dots per metre; empty when it states none.
    QSize punkteJeMeter;
    int bitsJeWert = 8; // a PNG's bit depth, a TIFF's bits a sample
    int farbtyp = -1;   // a PNG's colour type
    // A PNG stored interlaced, a JPEG stored in several scans (progressive):
    // the decoder holds the whole picture before it can scale it.
    bool zeilensprung = false;
    bool progressiv = false;
    // A JPEG whose EXIF orientation turns it a quarter (a photo taken
    // upright): shown with its sides swapped.
    bool vierteldrehung = false;
    // The orientation a JPEG's EXIF data state (1 upright as stored to 8);
    // 0 when they state none.
    int ausrichtung = 0;
    // The coefficients a JPEG's decoder holds when it reads several scans:
    // its first frame's blocks of every component, two bytes a coefficient.
    qint64 koeffizienten = 0;
    // A PNG chunk, JPEG segment, GIF colour table, descriptor or sub-block,
    // BMP header or TIFF directory (or an offset to one) that states more
    // bytes than the file holds: a decoder would take a buffer of what is
    // stated (a PNG of 295 bytes, 2 GB).
    bool beschaedigt = false;
};
Bildkopf leseBildkopf(const QByteArray& bytes);

// What the decoder will hold for the picture read at laengsteSeite (0: whole),
// in bytes, with what our own scaling and turning take on top.
qint64 dekodierspeicher(const Bildkopf& kopf, int laengsteSeite);

// The one check: Erledigt when the picture may be decoded for reading at
// laengsteSeite (0: whole), else Fehler with the message (named "Das Bild
// „name“ ..."; "Das Bild ..." for an empty name).
Ergebnis pruefeBild(const QByteArray& bytes, const QString& name, int laengsteSeite = 0);

// A picture file's bytes, undecoded: Fehler naming the picture when it is
// missing, no plain file (a folder; a pipe, which would block the read),
// larger than kBilddateiHoechstens or cannot be read.
Ergebnis leseBilddatei(const QString& pfad, QByteArray& bytes);
// Reads a picture file (turned as its EXIF data says) after pruefeBild:
// NichtsGefunden when nothing has its name; Fehler naming the picture when it
// is refused or cannot be read (bild untouched then).
Ergebnis leseBild(const QString& pfad, QImage& bild, int laengsteSeite = 0);
// The same for a picture's bytes; name is the picture's name in the message.
Ergebnis leseBild(const QByteArray& bytes, const QString& name, QImage& bild);
// The same, the picture scaled down so that its longer side is at most
// laengsteSeite: while it is read where the decoder can (a plain PNG of 8 bits
// a value, a JPEG), so that it never takes the memory of its full size; else
// decoded whole, which the check counts. Its resolution is scaled alike: its
// size on paper stays the file's. A PNG's decoder gets only the chunks that
// make the picture: text, time, profile and other chunks, which it would
// inflate, are left out.
Ergebnis leseBild(const QByteArray& bytes, const QString& name, QImage& bild, int laengsteSeite);
// A picture dropped or pasted: the bytes of a picture type the data hold
// (another program's picture), checked as a file's; else the picture this
// program put in, checked by its size. NichtsGefunden when the data hold no
// picture.
Ergebnis leseBild(const QMimeData* daten, const QString& name, QImage& bild, int laengsteSeite = 0);
// Whether the data hold a picture for that (without decoding it).
bool hatBild(const QMimeData* daten);

// How many pictures were handed to a decoder in this run: a refused one never is.
quint64 dekodierteBilder();
// What the decoder held for the last picture it read in this run: the size
// of the image it made, before any scaling of ours (the whole picture where it
// reads whole, whatever size was asked for), and its bytes with, for a
// progressive JPEG, the coefficients of the whole picture. Empty and 0
// before the first.
QSize zuletztDekodiert();
qint64 zuletztGehalten();

} // namespace DateiverwaltungUa
