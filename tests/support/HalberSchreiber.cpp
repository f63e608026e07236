/*
 * Starts a writing helper process, waits for its "bereit" line and later kills it, in toeten or at
 * the latest in the destructor.
 */
#include "support/HalberSchreiber.h"

#include <QElapsedTimer>

HalberSchreiber::HalberSchreiber(const QString& pfad, quint64 zufall)
{
    m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList argumente{pfad};
    // Passed in hexadecimal: 255 becomes "ff".
    if (zufall != 0)
        argumente << QString::number(zufall, 16);
    m_prozess.start(QStringLiteral(KALV_SCHREIBKIND), argumente);
    if (!m_prozess.waitForStarted(10000))
        return;
    QElapsedTimer uhr;
    uhr.start();
    // Ends on a line, an exit or 30 seconds; without a line m_bereit stays false.
    while (!m_prozess.canReadLine() && m_prozess.state() != QProcess::NotRunning && !uhr.hasExpired(30000))
        m_prozess.waitForReadyRead(1000);
    m_bereit = m_prozess.canReadLine() && m_prozess.readLine().trimmed() == "bereit";
}

HalberSchreiber::~HalberSchreiber()
{
    toeten();
}

void HalberSchreiber::toeten()
{
    if (m_prozess.state() == QProcess::NotRunning)
        return;
    m_prozess.kill();
    m_prozess.waitForFinished(30000);
}
