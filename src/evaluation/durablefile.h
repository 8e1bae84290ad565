#pragma once

#include <QByteArrayView>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

// A file whose writes survive a crash, a killed process or a power cut: each write is handed to
// the system at once, and DiskSync flushes it to the disk on a thread of its own. Failures are the
// system's error numbers (errno), 0 for none; WriteProblem words them for the evaluator. The
// system calls sit in the platform's file (durablefile_posix.cpp).

// A file open for writing; closed when it goes.
class DurableFile
{
public:
    DurableFile() = default;
    DurableFile(DurableFile&& other) noexcept;
    DurableFile& operator=(DurableFile&& other) noexcept;
    ~DurableFile() { close(); }

    bool isOpen() const { return m_fd >= 0; }
    // Writes `content` under `scratch`, renames that over `file` and keeps it open for appending;
    // 0, or the error, with `file` and this one as they were and the scratch file gone.
    int replace(const QString& file, const QString& scratch, QByteArrayView content);
    // Writes all of `bytes` at the end; 0, or the error.
    int append(QByteArrayView bytes);
    // The same open file once more, so that one may be flushed while the other is written or
    // closed; 0, or the error.
    int duplicate(DurableFile& copy) const;
    // Returns once what was written is on the disk (fsync); 0, or the error.
    int flush() const;
    void close();

private:
    int m_fd = -1; // the system's descriptor
};

// Makes the file's entry in its folder durable too: a new or renamed file's name survives a power
// cut. 0, or the error.
int SyncFolderOf(const QString& file);

// A write failure as the evaluator reads it ("o disco está cheio").
QString WriteProblem(int error);

// Flushes a file to the disk on a thread of its own, so the writer never waits for the disk. Each
// request hands over a descriptor of its own (duplicate), so the writer may close or replace its
// file meanwhile. Requests made while a flush runs are taken together by the next one.
class DiskSync
{
public:
    // `file`: the path, whose folder is flushed when asked.
    explicit DiskSync(QString file);
    ~DiskSync();

    // folderToo: the file was renamed into place, so its folder is flushed as well.
    void request(const DurableFile& file, bool folderToo);
    // Waits until no flush is asked for or running.
    void finish();
    // The error of a flush that failed since the last call, 0 for none.
    int takeFailure();

private:
    void run();

    const QString m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    DurableFile m_next; // the descriptor to flush next
    bool m_folderToo = false;
    bool m_busy = false;
    bool m_stop = false;
    int m_error = 0;
    std::thread m_thread; // last: it starts once the state above is set
};
