#pragma once
#include "printing/Druck.h"
#include "shared/DruckState.h"
#include "shared/PageSetupText.h"
#include "ui/ScriptedDialogs.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

// The next print goes onto A4 without margins, in a font every test machine
// has, into pdf.
inline void druckInPdf(ScriptedDialogs& dialogs, const QString& pdf)
{
    Druck::FontName = QStringLiteral("DejaVu Sans");
    Druck::gThePrintSettings =
        PageSetupText::toText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    dialogs.printAnswers << true;
    dialogs.printOutputFile = pdf;
}

// The same at the menu's largest print size, without a preview.
inline void groessterDruckInPdf(ScriptedDialogs& dialogs, const QString& pdf)
{
    Druck::gPrintOkay = false;
    Druck::FontSize = Druck::kGroessteSchrift;
    druckInPdf(dialogs, pdf);
}
