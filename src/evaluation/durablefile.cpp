/*
 * Moves descriptors between DurableFile objects and runs DiskSync's flushing thread. request
 * duplicates the writer's descriptor into m_next and replaces any descriptor not yet taken. The
 * thread takes it, fsyncs and closes it outside the lock, then flushes the folder when any merged
 * request asked for that. Errors wait in m_error until takeFailure, and finish blocks until m_next
 * is empty and no flush runs.
 */
#include "evaluation/durablefile.h"

#include <utility>

// The source is left at -1, so its destructor closes nothing.
DurableFile::DurableFile(DurableFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

DurableFile& DurableFile::operator=(DurableFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

DiskSync::DiskSync(QString file) : m_file(std::move(file)), m_thread([this] { run(); }) {}

DiskSync::~DiskSync()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DiskSync::request(const DurableFile& file, bool folderToo)
{
    DurableFile own;
    const int error = file.duplicate(own);
    {
        const std::lock_guard lock(m_mutex);
        if (error != 0) {
            m_error = error;
            return;
        }
        // A descriptor not yet taken is closed by this move; folderToo is or-ed in, so a rename
        // still waiting for its folder flush is not dropped.
        m_next = std::move(own);
        m_folderToo = m_folderToo || folderToo;
    }
    m_wake.notify_all();
}

void DiskSync::finish()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_next.isOpen() && !m_busy; });
}

int DiskSync::takeFailure()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_error, 0);
}

void DiskSync::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_next.isOpen() || m_stop; });
        // A pending request is served before stopping: the loop returns only once stop is set and
        // nothing waits.
        if (!m_next.isOpen())
            return;
        DurableFile file = std::move(m_next);
        const bool folderToo = std::exchange(m_folderToo, false);
        m_busy = true;
        lock.unlock();
        int error = file.flush();
        file.close();
        if (folderToo && error == 0)
            error = SyncFolderOf(m_file);
        lock.lock();
        if (error != 0)
            m_error = error;
        m_busy = false;
        m_wake.notify_all();
    }
}
