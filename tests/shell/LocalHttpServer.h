/*
 * Serves canned replies chosen by request path and notes each path asked for, so a test can fill
 * the table first and check the requests afterwards. Connections and bytes arrive as signals, and
 * nothing is answered until the owning thread runs an event loop.
 */
#pragma once
// A small HTTP server on 127.0.0.1 in the test's own thread: the update check's
// local event loop serves it while it waits for the answer.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

struct HttpFall {
    int status = 200;
    QByteArray body;
    int verzoegerungMs = 0;
};

class LocalHttpServer {
public:
    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port; adresse() reads the chosen one back.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection())
                bedienen(s);
        });
    }
    QString adresse() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QHash<QByteArray, HttpFall> antworten; // by path; others get a 404 page
    QList<QByteArray> angefragt;

private:
    void bedienen(QTcpSocket* s)
    {
        // A request may arrive in pieces; the lambda holds the buffer between them.
        auto puffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, puffer] {
            *puffer += s->readAll();
            // The blank line ends the request header; until then there is nothing to answer.
            if (!puffer->contains("\r\n\r\n"))
                return;
            // "GET /version HTTP/1.1" splits at the blanks, so piece 1 is "/version"; value()
            // gives an empty path where there is none.
            const QByteArray pfad = puffer->split(' ').value(1);
            puffer->clear();
            angefragt << pfad;
            const HttpFall f = antworten.value(pfad, HttpFall{404, "<html><body>Not Found</body></html>", 0});
            // The client may hang up during the delay and the socket be deleted; then nothing is
            // sent.
            QPointer<QTcpSocket> ps(s);
            auto senden = [ps, f] {
                if (!ps)
                    return;
                QByteArray r = "HTTP/1.1 " + QByteArray::number(f.status) + " X\r\nContent-Type: text/plain\r\n" +
                               "Content-Length: " + QByteArray::number(f.body.size()) +
                               "\r\nConnection: close\r\n\r\n" + f.body;
                ps->write(r);
                ps->disconnectFromHost();
            };
            if (f.verzoegerungMs > 0)
                QTimer::singleShot(f.verzoegerungMs, s, senden);
            else
                senden();
        });
    }
    QTcpServer server;
};
