/*
 * Puts the process-wide Druck settings into a known state before a printing test and clears them
 * afterwards, so no font, preview hook or other setting leaks into the next test; the font must
 * follow the reset.
 */
#pragma once
#include "printing/Druck.h"
#include "shared/PageSetupText.h"
#include "support/Fixtures.h"

#include <QPageSize>

// Fresh printing state: Arial 10, no stored format, no scripted preview.
class PrintTest : public KalvTest {
protected:
    void SetUp() override
    {
        KalvTest::SetUp();
        Druck::resetPrinting();
        Druck::FontName = QStringLiteral("Arial");
        Druck::FontSize = 10;
    }
    void TearDown() override
    {
        Druck::setVorschauAnzeige({});
        Druck::resetPrinting();
        KalvTest::TearDown();
    }
    static QString a4Text()
    {
        return PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    }
};
