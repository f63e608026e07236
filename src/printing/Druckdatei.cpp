#include "printing/Druckdatei.h"

#include "shared/Dateianlage.h"
#include "shared/Dialogs.h"
#include "shared/Systemgrund.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cerrno>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

Druckdatei::Druckdatei(QPrinter& printer) : m_printer(printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return;
    m_ziel = printer.outputFileName();
    const QString name = QStringLiteral("Die Datei \"") + QFileInfo(m_ziel).fileName() +
                         QStringLiteral("\" konnte nicht geschrieben werden: ");
    // Said before anything is drawn: the class file, its companions and
    // backups are never printed over, nor is a link at the name written through.
    if (const Ergebnis r = Dateianlage::ausgabeziel(m_ziel); r.fehlgeschlagen()) {
        m_fehler = r.grund();
        return;
    }
    const QString ordner = QFileInfo(m_ziel).absolutePath();
    if (!QFileInfo(ordner).isDir()) {
        m_fehler = name + QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(ordner) +
                   QStringLiteral("\" ist nicht vorhanden.");
        return;
    }
    // Made new in the private temporary folder and given no name there: the
    // printer reaches it through its descriptor alone, and nothing of it is
    // left behind after a crash.
    QByteArray pfad;
    errno = 0;
    m_fd = Dateianlage::neueDatei(QFile::encodeName(QDir::tempPath()), QByteArrayLiteral(".kalv-druck-"),
                                  QByteArrayLiteral(".pdf"), 0600, pfad);
    if (m_fd < 0) {
        m_fehler = name + Systemgrund::text(errno);
        return;
    }
    const QString offen = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    if (::access(QFile::encodeName(offen).constData(), W_OK) == 0) {
        ::unlink(pfad.constData());
        printer.setOutputFileName(offen);
    } else {
        // No process file system: the file by its name, removed afterwards.
        printer.setOutputFileName(QFile::decodeName(pfad));
        m_temp = pfad;
    }
}

Druckdatei::~Druckdatei()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
    if (!m_ziel.isEmpty())
        m_printer.setOutputFileName(m_ziel);
}

bool Druckdatei::bereit() const
{
    if (m_fehler.isEmpty())
        return true;
    Dialogs::message(m_fehler);
    return false;
}

bool Druckdatei::abschliessen()
{
    if (m_fd < 0)
        return m_ziel.isEmpty();
    const QString name = QStringLiteral("Die Datei \"") + QFileInfo(m_ziel).fileName() +
                         QStringLiteral("\" konnte nicht geschrieben werden: ");
    // The printer wrote through a descriptor of its own; this one reads what it wrote.
    const int lesen = ::open(QFile::encodeName(m_printer.outputFileName()).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (lesen < 0 || ::fstat(lesen, &st) != 0) {
        const int fehler = errno;
        if (lesen >= 0)
            ::close(lesen);
        Dialogs::message(name + Systemgrund::text(fehler));
        return false;
    }
    const Ergebnis r = Dateianlage::schreiben(m_ziel, qint64(st.st_size), [&](const Dateianlage::Schreiber& schreibe) {
        QByteArray puffer(1 << 16, Qt::Uninitialized);
        for (off_t ab = 0; ab < st.st_size;) {
            const ssize_t n = ::pread(lesen, puffer.data(), size_t(puffer.size()), ab);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return Ergebnis::fehler(name + Systemgrund::text(n < 0 ? errno : EIO));
            if (!schreibe(puffer.constData(), n))
                return Ergebnis(Ergebnis::Erledigt); // the writer names its own failure
            ab += n;
        }
        return Ergebnis(Ergebnis::Erledigt);
    });
    ::close(lesen);
    if (r.erledigt())
        return true;
    Dialogs::message(r.grund());
    return false;
}
