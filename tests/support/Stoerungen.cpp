/*
 * Brings about disk faults for tests: a tiny tmpfs, a limit on file size and a sync that fails.
 * kleinesTmpfs runs the current test a second time in a child process, and an environment variable
 * tells the two runs apart. The two guard classes change state that the whole process shares and
 * set it back in their destructors, so their effect reaches code that knows nothing of them.
 */
#include "support/Stoerungen.h"

#include "shared/Dateianlage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Set only for the child; its value is the mount point, which becomes the child's folder.
const char* const kUmgebung = "KALV_TMPFS";
// The script prints this once the mount stands, which tells a failed mount from a failed test.
const char* const kBereit = "KALV_TMPFS_BEREIT";
} // namespace

KleinesTmpfs kleinesTmpfs(int kilobyte, int inodes)
{
    KleinesTmpfs t;
    const QByteArray kind = qgetenv(kUmgebung);
    if (!kind.isEmpty()) {
        t.rolle = KleinesTmpfs::Kind;
        t.ordner = QFile::decodeName(kind);
        return t;
    }
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) {
        t.grund = QStringLiteral("the unshare tool is missing, so no tmpfs can be mounted");
        return t;
    }
    QTemporaryDir punkt; // the mount point; the mount ends with the child's namespace
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Names just this test, as "Suite.Name", so the child does not run the others.
    const QString filter =
        QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name());
    // For example, 256 and 1 give "size=256k,nr_inodes=1".
    const QString optionen = QStringLiteral("size=%1k").arg(kilobyte) +
                             (inodes > 0 ? QStringLiteral(",nr_inodes=%1").arg(inodes) : QString());
    // The path, program and filter come in as $1 to $3, so the shell does not split them at
    // spaces. The exec puts the test program in the shell's place, and its exit code is the one
    // checked below.
    const QString skript = QStringLiteral("mount -t tmpfs -o %1 kalvtmpfs \"$1\" || exit 1; echo %2 >&2; "
                                          "exec \"$2\" --gtest_filter=\"$3\"")
                               .arg(optionen, QLatin1String(kBereit));
    // As the superuser a mount namespace is enough; elsewhere a user namespace may allow it.
    const QList<QStringList> versuche = {
        {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private")},
        {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
         QStringLiteral("--propagation"), QStringLiteral("private")},
    };
    QString letzte;
    for (const QStringList& art : versuche) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kUmgebung), punkt.path());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(unshare, art + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), skript, QStringLiteral("sh"),
                                           punkt.path(), QCoreApplication::applicationFilePath(), filter});
        // 240000 ms are four minutes. The role is then Eltern, so the caller returns with the
        // failure recorded instead of skipping.
        if (!p.waitForFinished(240000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the test on the tmpfs did not end";
            t.rolle = KleinesTmpfs::Eltern;
            return t;
        }
        const QString ausgabe = QString::fromLocal8Bit(p.readAll());
        // The test never started, so the next way is tried; the output is kept as the reason.
        if (!ausgabe.contains(QLatin1String(kBereit))) {
            letzte = ausgabe.trimmed();
            continue;
        }
        t.rolle = KleinesTmpfs::Eltern;
        EXPECT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) << ausgabe.toStdString();
        return t;
    }
    t.grund = QStringLiteral("no tmpfs can be mounted here (") + letzte + QLatin1Char(')');
    return t;
}

void fuelle(const QString& ordner)
{
    const QByteArray pfad = QFile::encodeName(ordner + QStringLiteral("/Fueller"));
    const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    static const char block[4096] = {};
    // A block written in part still counts as progress; the loop ends when nothing more of one
    // goes in.
    while (::write(fd, block, sizeof block) > 0) {
    }
    // Whatever is left of the last page.
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
}

Schreibgrenze::Schreibgrenze(long bytes)
{
    rlimit alt{};
    getrlimit(RLIMIT_FSIZE, &alt);
    m_alt[0] = alt.rlim_cur;
    m_alt[1] = alt.rlim_max;
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error instead, so
    // this must come before the limit.
    m_altSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit neu = alt;
    // Only the soft limit drops. The hard one stays, so the destructor may raise the soft one
    // again without special rights.
    neu.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &neu);
}

Schreibgrenze::~Schreibgrenze()
{
    rlimit alt{};
    alt.rlim_cur = rlim_t(m_alt[0]);
    alt.rlim_max = rlim_t(m_alt[1]);
    // The limit goes back before the signal handler, so the default action is not in force under
    // the small limit.
    setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, m_altSignal);
}

namespace {
int syncFehlschlag(int)
{
    // The caller learns the cause from errno, as with a real fsync.
    errno = ENOSPC;
    return -1;
}
} // namespace

SyncFehler::SyncFehler()
{
    Dateianlage::setSync(syncFehlschlag);
}

SyncFehler::~SyncFehler()
{
    Dateianlage::setSync(nullptr);
}

QString pruefsumme(const QString& path)
{
    // exists() follows links, so a link whose target is gone counts as missing too.
    if (!QFileInfo::exists(path))
        return QStringLiteral("fehlt");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
}
