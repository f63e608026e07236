/*
 * Starts the running test program once more with the database path in an environment variable. The
 * child tries for the lock, prints one line with the result and waits on its input; the parent
 * reads that line and later closes the input, which makes the child release the lock and end.
 */
#include "support/ZweiterLauf.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstring>
#include <iostream>
#include <string>

namespace {
const char* const kUmgebung = "KALV_ZWEITER_LAUF";
const char* const kAntwort = "sperre=";
} // namespace

ZweiterLauf::ZweiterLauf(const QString& db) : m_prozess(std::make_unique<QProcess>())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kUmgebung), db);
    m_prozess->setProcessEnvironment(env);
    m_prozess->start(QCoreApplication::applicationFilePath(), {});
    if (!m_prozess->waitForStarted(30000))
        return;
    QByteArray zeile;
    // The line may come in pieces; each wait for more has 30 seconds of its own.
    while (!zeile.contains('\n') && m_prozess->waitForReadyRead(30000))
        zeile += m_prozess->readAllStandardOutput();
    const qsizetype i = zeile.indexOf(kAntwort);
    if (i >= 0)
        m_art = KlassenSperre::Art(zeile.mid(i + qsizetype(std::strlen(kAntwort)), 1).toInt());
}

ZweiterLauf::~ZweiterLauf()
{
    if (m_prozess->state() == QProcess::NotRunning)
        return;
    // Its end releases what it holds.
    m_prozess->closeWriteChannel();
    if (!m_prozess->waitForFinished(30000)) {
        m_prozess->kill();
        m_prozess->waitForFinished();
    }
}

int zweiterLaufAusfuehren()
{
    const QByteArray db = qgetenv(kUmgebung);
    if (db.isEmpty())
        return -1;
    const KlassenSperre::Versuch v = KlassenSperre::sperren(QString::fromUtf8(db));
    // std::endl flushes: the parent waits for this line while the child runs on.
    std::cout << kAntwort << int(v.art) << std::endl;
    // Held until the test closes our input.
    std::string rest;
    while (std::getline(std::cin, rest)) {
    }
    KlassenSperre::freigeben();
    return 0;
}
