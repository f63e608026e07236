/*
 * Turns a list of pupils with endangered values into one dialog question; erlaubt is the gate a
 * caller passes before writing, and frage only composes the text and buttons for it.
 */
#include "shared/Ersetzfrage.h"

namespace Ersetzfrage {
Question frage(const Frage& f, const QList<Ersetzt>& ersetzt)
{
    QStringList zeilen;
    // A pupil with an empty was gets the bare name, without a dangling colon.
    for (const Ersetzt& e : ersetzt)
        zeilen << (e.was.isEmpty() ? e.schueler : e.schueler + QStringLiteral(": ") + e.was.join(QStringLiteral("; ")));
    Question q;
    q.title = f.titel;
    // One arg call fills all three places in a single pass, so a "%1" inside werte or durch stays
    // literal text.
    q.message = QStringLiteral("Sollen %1 %2 durch %3 ersetzt werden?")
                    .arg(f.werte,
                         ersetzt.size() == 1 ? QStringLiteral("dieses Schülers")
                                             : QStringLiteral("dieser %1 Schüler").arg(ersetzt.size()),
                         f.durch);
    q.explanation = zeilen.join(QLatin1Char('\n'));
    if (!f.hinweis.isEmpty())
        q.explanation += QStringLiteral("\n\n") + f.hinweis;
    q.actionCaption = QStringLiteral("Ersetzen");
    q.cancelCaption = f.behalten;
    // What is replaced cannot be brought back.
    q.defaultCaption = q.cancelCaption;
    return q;
}

bool erlaubt(const Frage& f, const QList<Ersetzt>& ersetzt)
{
    // The empty list short-circuits, so no dialog ever speaks of "dieser 0 Schüler".
    return ersetzt.isEmpty() || Dialogs::ask(frage(f, ersetzt));
}

QString vorherNachher(const QString& vorher, const QString& nachher)
{
    return vorher + QStringLiteral(" → ") + nachher;
}
} // namespace Ersetzfrage
