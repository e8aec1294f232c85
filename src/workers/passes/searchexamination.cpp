#include "workers/passes/searchexamination.h"

#include "workers/io/readahead.h"

#include "analysis/readbuffer.h"
#include "analysis/streamhashes.h"
#include "platform/readhint.h"
#include "platform/storagekind.h"
#include "platform/threadname.h"

#include <algorithm>

TSearchExamination::TSearchExamination(const TSearchRequest& Request, TFileList& Files,
                                       std::vector<TUnreadableDirectory>& Unreadable, const TReadPlan& Plan,
                                       TSettings Settings, TWhileWaiting WhileWaiting)
    : m_whileWaiting(std::move(WhileWaiting))
{
    m_bytes.Begin(0);
    const unsigned examiners = std::max(1u, Settings.Examiners);
    m_examinersLeft = examiners;
    try {
        // The list's length is not known yet: the read-ahead runs on until
        // it is destroyed, and a hint past the end of the list does nothing.
        m_ahead = std::make_unique<TReadAhead>(SIZE_MAX, Plan.Depth,
                                               [this](size_t position, bool probe) { return Hint(position, probe); });
        m_examiners.reserve(examiners);
        for (unsigned i = 0; i < examiners; ++i)
            m_examiners.emplace_back(&TSearchExamination::Examine, this, i + 1, Settings);
        m_search = std::thread([this, Request, &Files, &Unreadable, trust = Plan.ReadsEndOnlyAtTheEnd] {
            Search(Request, Files, Unreadable, trust);
        });
    } catch (...) {
        JoinAll();
        throw;
    }
}

TSearchExamination::~TSearchExamination()
{
    JoinAll();
}

void TSearchExamination::JoinAll()
{
    Stop();
    if (m_search.joinable())
        m_search.join();
    for (std::thread& examiner : m_examiners)
        if (examiner.joinable())
            examiner.join();
    // Last: its thread may wait in Hint for the list until the stop.
    m_ahead.reset();
}

void TSearchExamination::Stop()
{
    m_stopped = true;
    const std::lock_guard lock(m_mutex);
    m_listedMore.notify_all();
    m_examined.notify_all();
}

void TSearchExamination::Search(const TSearchRequest& Request, TFileList& Files,
                                std::vector<TUnreadableDirectory>& Unreadable, bool TrustListing)
{
    ThreadName::Set("search");
    try {
        SearchDirectories(Request, [this] { return m_stopped.load(); }, Files, Unreadable, [&](size_t first) {
            // The files appended at once are those of one folder.
            const std::string& folder = Files[first]->Path;
            const bool trust = TrustListing && !IsOnNetworkFileSystem(folder.empty() ? "/" : folder);
            uint64_t bytes = 0;
            const std::lock_guard lock(m_mutex);
            for (size_t i = first; i < Files.size(); ++i) {
                m_slots.push_back({Files[i].get(), Files[i]->Size, trust, {}, false});
                bytes += uint64_t(std::max<int64_t>(Files[i]->Size, 0));
            }
            m_bytes.Extend(bytes);
            m_listedMore.notify_all();
        });
    } catch (...) {
        // No memory to list more: the files listed are still examined.
    }
    const std::lock_guard lock(m_mutex);
    m_searchOver = true;
    m_listedMore.notify_all();
}

TSearchExamination::TSlot* TSearchExamination::Listed(std::unique_lock<std::mutex>& Lock, const size_t& Index)
{
    m_listedMore.wait(Lock, [&] { return Index < m_slots.size() || m_searchOver || m_stopped; });
    if (Index >= m_slots.size() || m_stopped)
        return nullptr;
    return &m_slots[m_order.empty() ? Index : m_order[Index]];
}

void TSearchExamination::ExamineRestInOrder(const std::vector<size_t>& Positions)
{
    const std::lock_guard lock(m_mutex);
    // Taken so far in walk order: the positions below the next one.
    const size_t taken = m_nextToExamine;
    m_order.reserve(m_slots.size());
    for (size_t position = 0; position < taken; ++position)
        m_order.push_back(position);
    for (const size_t position : Positions)
        if (position >= taken)
            m_order.push_back(position);
}

void TSearchExamination::Examine(size_t Examiner, TSettings Settings)
{
    ThreadName::Set("examiner " + std::to_string(Examiner));
    try {
        TReadBuffer buffer;
        TStreamHashes hashes(Settings.Hashes);
        for (;;) {
            size_t index = 0;
            TSlot* slot = nullptr;
            {
                std::unique_lock lock(m_mutex);
                // The next file as it stands once listed: another examiner
                // may take the one there was while this one waited.
                slot = Listed(lock, m_nextToExamine);
                if (slot == nullptr)
                    break;
                index = m_nextToExamine++;
            }
            m_ahead->Taken(index);
            TExaminedFile result =
                ExamineFile(*slot->Entry, buffer, hashes, Settings.DecodeImages, slot->TrustListing);
            m_bytes.Add(uint64_t(std::max<int64_t>(slot->ListedSize, 0)));
            const std::lock_guard lock(m_mutex);
            slot->Result = std::move(result);
            slot->Done = true;
            ++m_examinedCount;
            if (m_awaited != nullptr && CallerMayGoOn())
                m_examined.notify_one();
        }
    } catch (...) {
        // Any other failure (no memory) ends the examination for every
        // examiner: the files not reached stay unexamined.
        Stop();
    }
    const std::lock_guard lock(m_mutex);
    if (--m_examinersLeft == 0)
        m_bytes.End();
    m_examined.notify_one();
}

bool TSearchExamination::Hint(size_t Index, bool Probe)
{
    std::string path;
    int64_t size = 0;
    {
        std::unique_lock lock(m_mutex);
        const TSlot* slot = Listed(lock, Index);
        if (slot == nullptr)
            return false;
        // The entry's path and name are the search's and stay as they are.
        path = slot->Entry->FullPath();
        size = slot->ListedSize;
    }
    return HintWillRead(path, Probe, size);
}

template <typename TReady>
void TSearchExamination::WaitUntil(std::unique_lock<std::mutex>& Lock, std::condition_variable& Changed,
                                   TReady&& Ready)
{
    while (!Ready()) {
        if (m_whileWaiting) {
            Lock.unlock();
            m_whileWaiting();
            Lock.lock();
        }
        Changed.wait_for(Lock, WaitingTick, Ready);
    }
}

void TSearchExamination::WaitForSearch()
{
    {
        std::unique_lock lock(m_mutex);
        WaitUntil(lock, m_listedMore, [this] { return m_searchOver; });
    }
    // It has only to return: joined, everything it wrote is the caller's.
    m_search.join();
}

bool TSearchExamination::CallerMayGoOn() const
{
    if (m_examinersLeft == 0)
        return true;
    // Every file listed examined: no batch is coming.
    return m_awaited->Done && (m_examinedCount >= m_wakeAtCount || m_examinedCount == m_slots.size());
}

bool TSearchExamination::Take(size_t Position)
{
    std::unique_lock lock(m_mutex);
    if (Position >= m_slots.size())
        return false;
    TSlot& slot = m_slots[Position];
    if (!slot.Done) {
        m_awaited = &slot;
        m_wakeAtCount = m_examinedCount + WakeBatch;
        // On slow files a batch takes long: after a tick the file alone will do.
        const auto tickOver = std::chrono::steady_clock::now() + WaitingTick;
        WaitUntil(lock, m_examined, [&] {
            return CallerMayGoOn() || (slot.Done && std::chrono::steady_clock::now() >= tickOver);
        });
        m_awaited = nullptr;
    }
    if (!slot.Done)
        return false;
    TExaminedFile result = std::move(slot.Result);
    lock.unlock();
    TakeExamination(*slot.Entry, std::move(result));
    return true;
}
