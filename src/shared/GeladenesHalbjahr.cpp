/*
 * Remembers which half-year a window's rows were loaded for and asks before a save or deletion
 * touches it while another one is chosen. geladen() takes the stage code from the global choice,
 * stufe() hands it to reads and saves, and the two checks compare it with the choice of the
 * moment. Only agreement to a save is remembered.
 */
#include "shared/GeladenesHalbjahr.h"

#include "shared/Dialogs.h"
#include "shared/globalsModule.h"

namespace {
// The question about input loaded for one half-year while the start window
// has another: its opening and "Abbrechen"; the caller adds what acting does.
Question halbjahrFrage(const QString& was, const QString& alt, const QString& neu)
{
    Question q;
    // arg() applies to the literal alone, before was is put in front, so a percent sign in was
    // stays as it is.
    q.message = was + QStringLiteral(" wurden für das Halbjahr %1 geladen; im Startfenster ist inzwischen das "
                                     "Halbjahr %2 gewählt.")
                          .arg(alt, neu);
    q.cancelCaption = QStringLiteral("Abbrechen");
    return q;
}
} // namespace

void GeladenesHalbjahr::geladen()
{
    m_stufe = globalsModule::stufe;
    // An agreement covers only the rows it was given for; new rows must be asked about again.
    m_bestaetigt.clear();
}

QString GeladenesHalbjahr::stufe() const
{
    return m_stufe.isEmpty() ? globalsModule::stufe : m_stufe;
}

bool GeladenesHalbjahr::sichernErlaubt(const QString& was)
{
    const QString& gewaehlt = globalsModule::stufe;
    // Only the latest agreement is kept. Rows from 7/1 agreed to beside 7/2 are saved without a
    // question until the start window moves on, say to 8/1; then the question comes again.
    if (m_stufe.isEmpty() || m_stufe == gewaehlt || m_bestaetigt == gewaehlt)
        return true;
    if (!frage(was, m_stufe, gewaehlt))
        return false;
    // Reached only after agreement, so "Abbrechen" leaves the next save asking again.
    m_bestaetigt = gewaehlt;
    return true;
}

bool GeladenesHalbjahr::loeschenErlaubt(const QString& was) const
{
    const QString& gewaehlt = globalsModule::stufe;
    // An earlier agreement to save is not looked at here: it does not cover deleting.
    if (m_stufe.isEmpty() || m_stufe == gewaehlt)
        return true;
    const QString alt = globalsModule::StufeHj(m_stufe);
    const QString neu = globalsModule::StufeHj(gewaehlt);
    Question q = halbjahrFrage(was, alt, neu);
    q.explanation = QStringLiteral("\"In %1 löschen\" löscht sie dort, wo sie geladen wurden; das Halbjahr %2 "
                                   "bleibt unverändert.\n\"Abbrechen\" löscht nichts.")
                        .arg(alt, neu);
    q.actionCaption = QStringLiteral("In %1 löschen").arg(alt);
    q.defaultCaption = q.cancelCaption; // Enter deletes nothing
    return Dialogs::ask(q);
}

bool GeladenesHalbjahr::frage(const QString& was, const QString& geladen, const QString& gewaehlt)
{
    const QString alt = globalsModule::StufeHj(geladen);
    const QString neu = globalsModule::StufeHj(gewaehlt);
    Question q = halbjahrFrage(was, alt, neu);
    q.explanation = QStringLiteral("\"In %1 sichern\" speichert die Eingaben dort, wo sie geladen wurden; das "
                                   "Halbjahr %2 bleibt unverändert.\n\"Abbrechen\" speichert nichts; die Eingaben "
                                   "bleiben hier stehen. Was danach neu geladen wird, kommt aus dem Halbjahr %2.")
                        .arg(alt, neu);
    q.actionCaption = QStringLiteral("In %1 sichern").arg(alt);
    return Dialogs::ask(q);
}
