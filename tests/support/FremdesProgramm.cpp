/*
 * Talks to a helper process over its standard input and output, one line per statement and one
 * line back; starten must have succeeded before sql is used.
 */
#include "support/FremdesProgramm.h"

#include <QElapsedTimer>

FremdesProgramm::~FremdesProgramm()
{
    if (m_prozess.state() == QProcess::NotRunning)
        return;
    // Asks the helper to end and closes its input; it is killed only after ten seconds without an
    // exit.
    m_prozess.write("ende\n");
    m_prozess.closeWriteChannel();
    if (!m_prozess.waitForFinished(10000)) {
        m_prozess.kill();
        m_prozess.waitForFinished();
    }
}

bool FremdesProgramm::starten(const QString& db, const QByteArray& key)
{
    m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_prozess.start(QStringLiteral(KALV_FREMDSCHREIBER), key.isEmpty() ? QStringList{db} : QStringList{db, key});
    return m_prozess.waitForStarted(10000) && antwort() == QLatin1String("bereit");
}

QString FremdesProgramm::sql(const QString& statement)
{
    m_prozess.write(statement.toUtf8() + '\n');
    return antwort();
}

QString FremdesProgramm::antwort()
{
    QElapsedTimer uhr;
    uhr.start();
    while (!m_prozess.canReadLine()) {
        // A helper that died or stays silent for 30 seconds yields this text instead of hanging
        // the test.
        if (m_prozess.state() == QProcess::NotRunning || uhr.hasExpired(30000))
            return QStringLiteral("keine Antwort");
        m_prozess.waitForReadyRead(1000);
    }
    return QString::fromUtf8(m_prozess.readLine()).trimmed();
}
