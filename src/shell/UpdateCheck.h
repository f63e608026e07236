#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

class QWidget;

// The program's version date; the About window shows it and the update check
// compares the server's newest version with it.
namespace Programmversion {
inline constexpr const char* kDatum = "07.12.2016";
QDate datum();
} // namespace Programmversion

// Where the update index and the change log are fetched from. The address is
// kept here only; tests point it at a server on 127.0.0.1.
namespace UpdateServer {
inline constexpr const char* kAdresse = "http://kalvestra.example";
inline constexpr const char* kIndexPfad = "/autoupdate/index.txt";
inline constexpr const char* kAenderungenPfad = "/updates/AenderungenKalvestraen.rtf";
inline constexpr int kZeitlimitMs = 5000;

QString adresse();
void setAdresse(const QString& adresse); // "" = kAdresse
QUrl url(const char* pfad);
} // namespace UpdateServer

// One synchronous HTTP GET: a local event loop waits for the answer, at most
// timeoutMs in all. User input is held back meanwhile.
struct HttpAntwort {
    int status = 0; // 0: no answer (unreachable, time-out)
    QByteArray body;
    // Only a 2xx answer with a body counts; error pages are no content.
    bool brauchbar() const { return status >= 200 && status < 300 && !body.isEmpty(); }
};
HttpAntwort httpGet(const QUrl& url, int timeoutMs = UpdateServer::kZeitlimitMs);

// The update check: the newest published version against ours, and the change log.
class cAutoUpdate {
public:
    QString UpdateVersion;
    QString UpdateURL;
    QString UpdateName;
    QString UpdateDescription;

    enum class Ergebnis { KeinZugriff, Aktuell, Neu };
    // What an index text says: a version41 that is no date means no information;
    // the dates are compared as dates (an older server version is no update).
    static Ergebnis bewerte(const QString& indexText);

    // Fetches the index, reports or offers, and closes the About window at the
    // end (its close shows the start window). Clears globalsModule::start.
    void CheckVersion();
    // Text strictly between the first "<key>" and the first "</key>" (case
    // ignored); "" when a tag is missing or they stand in the wrong order.
    static QString ParseKey(const QString& key, const QString& text);
    // Fetches the change log and shows it in the change-log viewer.
    void CheckVersion1(QWidget* w);
};

namespace DateiverwaltungUa {
// The update check of the start-up.
void SucheUpdate();
} // namespace DateiverwaltungUa
