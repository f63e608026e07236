/*
 * Takes the lock for real to get a file in the form QLockFile writes, then writes that text back
 * with the id of an ended process in its first line.
 */
#include "support/VerwaisteSperre.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>

bool verwaisteSperreLegen(const QString& sperre)
{
    QByteArray inhalt;
    {
        QLockFile vorlage(sperre);
        if (!vorlage.tryLock(0))
            return false;
        QFile f(sperre);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // Read while vorlage still holds the lock: its end removes the file.
        inhalt = f.readAll();
    }
    // A process id that was in use a moment ago and is free now.
    QProcess beendet;
    beendet.start(QStringLiteral("true"));
    if (!beendet.waitForStarted())
        return false;
    const qint64 tot = beendet.processId();
    if (!beendet.waitForFinished())
        return false;
    QFile f(sperre);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray::number(tot) + inhalt.mid(inhalt.indexOf('\n'))) > 0;
}
