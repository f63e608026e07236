#pragma once
#include <QString>

#include <functional>

// Texts of menu items set from outside the menu bar (the settings load sets
// the font, size and page-format items). The menu bar installs a sink; until
// then the texts are kept here.
namespace MenuTexts {
void setText(const QString& itemName, const QString& text);
QString text(const QString& itemName); // "" when never set
void setSink(std::function<void(const QString&, const QString&)> sink);
void reset();
} // namespace MenuTexts
