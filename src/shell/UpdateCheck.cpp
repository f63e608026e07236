#include "shell/UpdateCheck.h"

#include "richtext/PagedTextView.h"
#include "shared/Datum.h"
#include "shared/Dialogs.h"
#include "shared/globalsModule.h"
#include "shell/AboutWindow.h"
#include "shell/Dokumente.h"
#include "shell/Textwindow1.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Programmversion {
QDate datum()
{
    return Datum::parseDate(QString::fromLatin1(kDatum)).value_or(QDate());
}
} // namespace Programmversion

namespace UpdateServer {
namespace {
QString& gesetzt()
{
    static QString a;
    return a;
}
} // namespace

QString adresse()
{
    return gesetzt().isEmpty() ? QString::fromLatin1(kAdresse) : gesetzt();
}

void setAdresse(const QString& a)
{
    gesetzt() = a;
}

QUrl url(const char* pfad)
{
    return QUrl(adresse() + QString::fromLatin1(pfad));
}
} // namespace UpdateServer

HttpAntwort httpGet(const QUrl& url, int timeoutMs)
{
    HttpAntwort antwort;
    if (!url.isValid())
        return antwort;
    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = nam.get(request);
    QEventLoop loop;
    QTimer frist;
    frist.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the time-out is a promise to the teacher.
    frist.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frist, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    frist.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        antwort.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        antwort.body = reply->readAll();
    } else if (reply->isFinished()) {
        // An error page still has a status; it never counts as content.
        antwort.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    } else {
        reply->abort();
    }
    delete reply;
    return antwort;
}

QString cAutoUpdate::ParseKey(const QString& key, const QString& text)
{
    const QString auf = QLatin1Char('<') + key + QLatin1Char('>');
    const QString zu = QStringLiteral("</") + key + QLatin1Char('>');
    const qsizetype p = text.indexOf(auf, 0, Qt::CaseInsensitive);
    const qsizetype q = text.indexOf(zu, 0, Qt::CaseInsensitive);
    if (p < 0 || q < 0 || q < p + auf.size())
        return {};
    return text.mid(p + auf.size(), q - p - auf.size());
}

cAutoUpdate::Ergebnis cAutoUpdate::bewerte(const QString& indexText)
{
    const auto server = Datum::parseDate(ParseKey(QStringLiteral("version41"), indexText).trimmed());
    if (!server)
        return Ergebnis::KeinZugriff;
    return *server > Programmversion::datum() ? Ergebnis::Neu : Ergebnis::Aktuell;
}

namespace {
// Closing the About window shows the start window.
void aboutSchliessen()
{
    AboutWindow::get()->close();
}
} // namespace

void cAutoUpdate::CheckVersion()
{
    if (!Programmversion::datum().isValid())
        return;
    const bool beimStart = globalsModule::start;
    // A marker left set would swallow the message of a later check.
    globalsModule::start = false;
    const HttpAntwort antwort = httpGet(UpdateServer::url(UpdateServer::kIndexPfad));
    const QString text = antwort.brauchbar() ? QString::fromUtf8(antwort.body) : QString();
    UpdateVersion = ParseKey(QStringLiteral("version41"), text).trimmed();

    switch (bewerte(text)) {
    case Ergebnis::KeinZugriff:
        Dialogs::message(QStringLiteral("Kein Zugriff auf Information über Updates."));
        aboutSchliessen();
        return;
    case Ergebnis::Aktuell:
        if (!beimStart)
            Dialogs::message(QStringLiteral("Sie benutzen die aktuelle Version."));
        aboutSchliessen();
        return;
    case Ergebnis::Neu:
        break;
    }

    UpdateName = ParseKey(QStringLiteral("name41"), text).trimmed();
    UpdateDescription = ParseKey(QStringLiteral("description41"), text).trimmed();
    UpdateURL = ParseKey(QStringLiteral("url42"), text).trimmed();
    Question q;
    q.message = UpdateName + QLatin1Char('\n') + QStringLiteral("Neue Version vom ") + UpdateVersion +
                QStringLiteral(":\n\n") + UpdateDescription;
    q.actionCaption = QStringLiteral("Laden");
    q.cancelCaption = QStringLiteral("Abbruch");
    const QString gedrueckt = Dialogs::question(q);
    if (gedrueckt.compare(QLatin1String("Abbruch"), Qt::CaseInsensitive) != 0) {
        // "Laden" only opens the download page in the browser; nothing is
        // downloaded or run by the program itself.
        const QUrl ziel(UpdateURL, QUrl::StrictMode);
        if (ziel.isValid() && (ziel.scheme() == QLatin1String("http") || ziel.scheme() == QLatin1String("https")))
            Dokumente::oeffnen(ziel);
    }
    aboutSchliessen();
}

void cAutoUpdate::CheckVersion1(QWidget* w)
{
    Q_UNUSED(w);
    const HttpAntwort antwort = httpGet(UpdateServer::url(UpdateServer::kAenderungenPfad));
    // An error page or anything else that is no RTF is no change log.
    if (!antwort.brauchbar() || !antwort.body.trimmed().startsWith("{\\rtf")) {
        Dialogs::message(QStringLiteral("Kein Zugriff auf das Internet"));
        return;
    }
    Textwindow1* fenster = Textwindow1::get();
    QStringList abgelehnt;
    fenster->TestDisplay->setRTF(antwort.body, &abgelehnt);
    fenster->setWindowTitle(QStringLiteral("Letzte Änderungen"));
    fenster->show();
    fenster->seiteEinpassen();
    fenster->raise();
    fenster->activateWindow();
    // The message is the change log's: titled with it, and closing it leaves
    // the change log in front, not the window that was active before.
    const Dialogs::FragendesFenster fragend(fenster);
    richtext::reportRefusedDocumentPictures(abgelehnt);
}

namespace DateiverwaltungUa {
void SucheUpdate()
{
    cAutoUpdate u;
    u.CheckVersion();
}
} // namespace DateiverwaltungUa
