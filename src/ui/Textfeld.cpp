/*
 * Tells an edited field from an untouched one by comparing texts, without a flag, and sorts
 * overlong values into typed ones, which stop a save, and stored ones, which are only reported.
 */
#include "ui/Textfeld.h"

#include "shared/Dialogs.h"

#include <QLineEdit>
#include <QStringList>

namespace ui::Textfeld {
bool unveraendert(const QLineEdit* feld, const QString& angezeigt)
{
    // With a maxLength of 5 the stored "abcdefg" shows as "abcde"; uncut, it would differ and
    // count as edited. Text changed and then typed back counts as unchanged.
    return feld->text() == angezeigt.left(feld->maxLength());
}

QString wert(const QLineEdit* feld, const QString& gespeichert)
{
    return unveraendert(feld, gespeichert) ? gespeichert : feld->text();
}

bool laengenPruefen(const QList<Pruefung>& felder)
{
    QStringList zuLang, gespeichertZuLang;
    for (const Pruefung& p : felder) {
        // A value of exactly the maximum passes: 100 of 100 is fine, 101 is listed.
        if (p.wert.size() <= p.hoechstens)
            continue;
        const QString zeile =
            QStringLiteral("\"%1\": %2 Zeichen, höchstens %3").arg(p.bezeichnung).arg(p.wert.size()).arg(p.hoechstens);
        (p.gespeichert ? gespeichertZuLang : zuLang) << zeile;
    }
    // One typed value is enough to stop the save; overlong stored ones then join the same message.
    if (!zuLang.isEmpty()) {
        QString erklaerung = zuLang.join(QLatin1Char('\n'));
        if (!gespeichertZuLang.isEmpty())
            erklaerung += QStringLiteral("\n\nSchon so gespeichert (wird nicht gekürzt):\n") +
                          gespeichertZuLang.join(QLatin1Char('\n'));
        Dialogs::message(QStringLiteral("Die Eingabe ist zu lang. Es wurde nichts gespeichert; bitte kürzen Sie "
                                        "sie."),
                         erklaerung);
        return false;
    }
    if (!gespeichertZuLang.isEmpty())
        Dialogs::message(QStringLiteral("Ein gespeicherter Eintrag ist länger als erlaubt. Er wird nicht gekürzt und "
                                        "bleibt so gespeichert, wie er ist."),
                         gespeichertZuLang.join(QLatin1Char('\n')));
    return true;
}
} // namespace ui::Textfeld
