#include "evaluation/acquisitionjournal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

const QString JournalName = QStringLiteral("AvaliacaoEmCurso");
const QString JournalSuffix = QStringLiteral(".diario");
// Where the whole journal is written before it replaces the file.
const QString ScratchSuffix = QStringLiteral(".novo");

// Writes all of `bytes`; 0, or the errno of the failure.
int WriteAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(fd, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        bytes = bytes.sliced(written);
    }
    return 0;
}

// Makes the file's directory entry durable too: a new or renamed file's name survives a power cut.
int SyncFolderOf(const QString& file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// A write failure as the evaluator reads it.
QString WriteProblem(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("o disco está cheio");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho permitido");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("a pasta não permite gravar");
    default:
        return QStringLiteral("erro %1 do sistema ao gravar").arg(error);
    }
}

} // namespace

// Flushes the journal's file to the disk (fsync) on a thread of its own. Each request hands over a
// descriptor of its own (dup), so the journal may close or replace its file meanwhile. Requests
// made while a flush runs are taken together by the next one.
class DiskSync
{
public:
    explicit DiskSync(QString file) : m_file(std::move(file)), m_thread([this] { run(); }) {}
    ~DiskSync()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // folderToo: the file was renamed into place, so its folder is flushed as well.
    void request(int fd, bool folderToo)
    {
        const int own = ::dup(fd);
        {
            const std::lock_guard lock(m_mutex);
            if (own < 0) {
                m_error = errno;
                return;
            }
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = own;
            m_folderToo = m_folderToo || folderToo;
        }
        m_wake.notify_all();
    }
    // Waits until no flush is asked for or running.
    void finish()
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_fd < 0 && !m_busy; });
    }
    // The errno of a flush that failed since the last call, 0 for none.
    int takeFailure()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_error, 0);
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_fd >= 0 || m_stop; });
            if (m_fd < 0)
                return;
            const int fd = std::exchange(m_fd, -1);
            const bool folderToo = std::exchange(m_folderToo, false);
            m_busy = true;
            lock.unlock();
            int error = ::fsync(fd) == 0 ? 0 : errno;
            ::close(fd);
            if (folderToo && error == 0)
                error = SyncFolderOf(m_file);
            lock.lock();
            if (error != 0)
                m_error = error;
            m_busy = false;
            m_wake.notify_all();
        }
    }

    const QString m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_fd = -1; // the descriptor to flush next
    bool m_folderToo = false;
    bool m_busy = false;
    bool m_stop = false;
    int m_error = 0;
    std::thread m_thread; // last: it starts once the state above is set
};

QString JournalFile(const QString& configFolder)
{
    return configFolder + JournalName + JournalSuffix;
}

bool SettleJournal(const QString& file, TestFate fate)
{
    switch (fate) {
    case TestFate::Stored:
        QFile::remove(file);
        break;
    case TestFate::Discarded:
        return !MoveJournalAside(file, QStringLiteral("descartado")).isEmpty();
    case TestFate::Kept:
        break;
    }
    return true;
}

AcquisitionJournal::AcquisitionJournal(QString file)
    : m_file(std::move(file)), m_sync(std::make_unique<DiskSync>(m_file))
{}

AcquisitionJournal::~AcquisitionJournal()
{
    close();
}

void AcquisitionJournal::close()
{
    m_sync->finish();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool AcquisitionJournal::start(const TDados& dados, const TProtocolo& protocolo, const EvaluationSetup& setup,
                               const QStringList& heartRateLog)
{
    close();
    m_samples = dados.NumAmostras;
    m_logLines = heartRateLog.size();
    m_samplesOnDisk = 0;
    m_behind = false;
    m_problem.clear();
    // A journal the evaluator chose to keep at start-up is set aside, never overwritten.
    m_owned = !QFile::exists(m_file) || !MoveJournalAside(m_file, QStringLiteral("anterior")).isEmpty();
    if (!m_owned) {
        m_problem = QStringLiteral("o diário anterior não pôde ser renomeado");
        return false;
    }
    m_content = JournalStartRecords(dados, protocolo, setup);
    for (const QString& line : heartRateLog)
        m_content += JournalLogRecord(line);
    // The start is on the disk before the test's clock runs.
    if (!rewrite())
        return false;
    waitForDisk();
    return !m_behind;
}

bool AcquisitionJournal::append(const TDados& dados, const QStringList& heartRateLog)
{
    if (!m_owned)
        return false;
    // What a failed flush held may never reach the disk: the file is written whole again.
    if (const int error = m_sync->takeFailure())
        fail(error);
    if (dados.NumAmostras <= m_samples && heartRateLog.size() <= m_logLines)
        return !m_behind;
    QByteArray records;
    for (int k = m_samples + 1; k <= dados.NumAmostras; ++k)
        records += JournalSampleRecord(dados, k);
    for (qsizetype i = m_logLines; i < heartRateLog.size(); ++i)
        records += JournalLogRecord(heartRateLog[i]);
    m_content += records;
    m_samples = std::max(m_samples, dados.NumAmostras);
    m_logLines = std::max(m_logLines, heartRateLog.size());
    if (m_behind)
        return rewrite();
    if (const int error = WriteAll(m_fd, records)) {
        fail(error);
        return false;
    }
    m_samplesOnDisk = m_samples;
    m_sync->request(m_fd, false);
    return true;
}

bool AcquisitionJournal::rewrite()
{
    const QString scratch = m_file + ScratchSuffix;
    const QByteArray scratchName = QFile::encodeName(scratch);
    const int fd = ::open(scratchName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    int error = WriteAll(fd, m_content);
    if (error == 0 && ::rename(scratchName.constData(), QFile::encodeName(m_file).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        ::unlink(scratchName.constData());
        fail(error);
        return false;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_behind = false;
    m_problem.clear();
    m_samplesOnDisk = m_samples;
    m_sync->request(m_fd, true);
    return true;
}

void AcquisitionJournal::fail(int error)
{
    m_behind = true;
    m_problem = WriteProblem(error);
}

void AcquisitionJournal::waitForDisk()
{
    m_sync->finish();
    if (const int error = m_sync->takeFailure())
        fail(error);
}

void AcquisitionJournal::settle(TestFate fate)
{
    close();
    if (m_owned)
        SettleJournal(m_file, fate);
    m_owned = false;
}

JournalState ReadJournal(const QString& file, TDados& dados, TProtocolo& protocolo, JournalExtras& extras)
{
    QFile in(file);
    if (!in.exists())
        return JournalState::Missing;
    return ParseJournal(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray(), dados, protocolo, extras);
}

QString MoveJournalAside(const QString& file, const QString& reason)
{
    // Named after the journal whatever name it had, so that a kept journal set aside again is
    // known by its last reason alone.
    const QString stem = QFileInfo(file).absolutePath() + u'/' + JournalName + u'-' + reason + u'-' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem + JournalSuffix;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + u'-' + QString::number(n) + JournalSuffix;
    return QFile::rename(file, aside) ? aside : QString();
}

QStringList KeptJournals(const QString& configFolder)
{
    QStringList files;
    if (QFileInfo::exists(JournalFile(configFolder)))
        files << JournalFile(configFolder);
    const QDir folder(configFolder);
    for (const QString& name : folder.entryList({JournalName + QStringLiteral("-anterior-*") + JournalSuffix},
                                                QDir::Files, QDir::Name))
        files << folder.filePath(name);

    QList<std::pair<QDateTime, QString>> dated;
    auto dados = std::make_unique<TDados>();
    for (const QString& file : files) {
        TProtocolo protocolo;
        JournalExtras extras;
        const bool read = ReadJournal(file, *dados, protocolo, extras) == JournalState::Read;
        dated.append({read ? dados->Data : QDateTime(), file});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        // An invalid date (unreadable) sorts first.
        return a.first.isValid() != b.first.isValid() ? !a.first.isValid() : a.first < b.first;
    });
    QStringList oldestFirst;
    for (const auto& [date, file] : dated)
        oldestFirst << file;
    return oldestFirst;
}
