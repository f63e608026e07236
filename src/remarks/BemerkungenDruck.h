#pragma once
#include "printing/Druck.h"
#include "remarks/BemerkungenText.h"

#include <QStringList>

// One pupil's three remark sections on paper: the headed block from the left
// margin + 47 points, its first base line 20 points from the top, wrapped at
// 450 points and continued on further pages when it is longer than a page.
namespace BemDruck {
constexpr int kEinzug = 47;
constexpr int kOben = 20;
constexpr int kBreite = 450;
constexpr int kUnten = 40; // distance of the last base line from the lower edge

// Draws the block from SeiteEinrichten on.
void zeichne(Druck::Surface& g, int w, int h, const QString& text);
// Sends the sections to the printer after the printer dialog (no preview).
// False when nothing was printed.
bool drucke(const BemText::Abschnitte& a);
} // namespace BemDruck
