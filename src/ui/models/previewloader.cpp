/*
 * Runs preview decodes on one worker thread fed through a single slot. Under m_mutex, Request and
 * Cancel overwrite that slot and raise the atomic m_newest. Run takes the newest number, decodes
 * without the lock, and posts the result to the GUI thread. The decode's stop callback and the
 * check on the GUI side both compare against m_newest, so any newer request stops a running decode
 * and discards a stale result.
 */
#include "ui/models/previewloader.h"

#include "platform/threadname.h"

#include <memory>

TPreviewLoader::TPreviewLoader(int32_t Side, QObject* parent)
    : QObject(parent)
    , m_side(Side)
    , m_thread([this] { Run(); })
{
}

TPreviewLoader::~TPreviewLoader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // A decode under way stops at its next row.
    m_newest.fetch_add(1);
    m_wake.notify_one();
    m_thread.join();
}

uint64_t TPreviewLoader::Request(const std::string& Path)
{
    uint64_t number;
    {
        std::lock_guard lock(m_mutex);
        m_path = Path;
        number = m_newest.fetch_add(1) + 1;
    }
    m_wake.notify_one();
    return number;
}

void TPreviewLoader::Cancel()
{
    std::lock_guard lock(m_mutex);
    // Taken as done: the thread sees nothing new to decode.
    m_taken = m_newest.fetch_add(1) + 1;
}

void TPreviewLoader::Run()
{
    ThreadName::Set("preview");
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The thread wakes only for a number it has not taken yet; Cancel marks the newest number
        // as taken, so the thread stays asleep.
        m_wake.wait(lock, [this] { return m_stopping || m_newest.load() != m_taken; });
        if (m_stopping)
            return;
        const uint64_t number = m_newest.load();
        m_taken = number;
        const std::string path = m_path;
        // The lock is released for the decode, so Request and Cancel can run during it.
        lock.unlock();
        auto image = std::make_shared<TPreviewImage>(
            JPEGPreview::Decode(path, m_side, [this, number] { return m_newest.load() != number; }));
        if (!image->Cancelled) {
            // Queued to the GUI thread; dropped with this object should it go first.
            QMetaObject::invokeMethod(
                this,
                [this, number, image] {
                    if (number == m_newest.load())
                        emit Ready(number, *image);
                },
                Qt::QueuedConnection);
        }
        lock.lock();
    }
}
