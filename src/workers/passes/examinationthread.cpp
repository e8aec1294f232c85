#include "workers/passes/examinationthread.h"

#include "workers/threads/busyscope.h"
#include "workers/passes/examinationprogress.h"
#include "workers/passes/examinefile.h"
#include "workers/io/readahead.h"
#include "workers/io/usableprocessors.h"

#include "analysis/readbuffer.h"
#include "analysis/streamhashes.h"
#include "platform/readhint.h"
#include "platform/threadname.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

TExaminationThread::TExaminationThread(TWorkerHost& owner, TPassQueue& queue, unsigned examiners,
                                       TReadPlanner planner)
    : TQuillonThread(owner, queue, "examination"),
      m_examiners(std::max(1u, examiners)),
      m_planner(std::move(planner))
{
}

unsigned TExaminationThread::DefaultExaminers()
{
    return UsableProcessors();
}

TReadPlanner TExaminationThread::DefaultPlanner()
{
    return [](const TFileList& Files) { return PlanReading(Files); };
}

void TExaminationThread::Start(TFileList& Files)
{
    {
        // What a stopped pass finished belongs to a list that is gone.
        const std::lock_guard lock(m_examinedLock);
        m_examined.clear();
    }
    Request([this, files = &Files] {
        FFiles = files;
        Pass();
    });
}

void TExaminationThread::Pass()
{
    if (FFiles->empty())
        return;
    TBusyScope busy(FOwner);
    try {
        ExamineFiles();
    } catch (...) {
    }
}

void TExaminationThread::ExamineFiles()
{
    FGaugeVisible = false;
    FPercent = 0;
    uint64_t total = 0;
    for (const auto& entry : *FFiles)
        total += entry->Size;
    m_bytes.Begin(total);
    SetGaugeVisible(true);
    SetPercent(0);

    try {
        ExamineSideBySide();
    } catch (...) {
        // The gauge is hidden and the end reported whatever went wrong.
    }
    m_bytes.End();
    SetGaugeVisible(false);
}

void TExaminationThread::ExamineSideBySide()
{
    TFileList& files = *FFiles;
    const size_t count = files.size();
    const TReadPlan plan = m_planner(files);
    // The sizes as listed, in the order of the plan, for the read-ahead: the
    // examiners correct an entry's size while the read-ahead runs ahead of
    // them, so it reads the entries' paths and names only, which the
    // examiners leave alone.
    std::vector<int64_t> listedSizes;
    if (plan.Depth > 0) {
        listedSizes.reserve(count);
        for (const size_t index : plan.Order)
            listedSizes.push_back(files[index]->Size);
    }
    // Made before the examiners and so destroyed after them.
    TReadAhead ahead(count, plan.Depth, [&](size_t position, bool probe) {
        return HintWillRead(files[plan.Order[position]]->FullPath(), probe, listedSizes[position]);
    });
    TExaminationProgress progress(count);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    // One setting for the whole pass, however the option changes meanwhile.
    const bool decodeImages = m_decodeImages;
    const THashKinds hashKinds = m_hashKinds;
    const size_t examiners = std::min<size_t>(m_examiners, count);

    auto examine = [&](size_t examiner) {
        ThreadName::Set("examiner " + std::to_string(examiner));
        try {
            TReadBuffer buffer;
            TStreamHashes hashes(hashKinds);
            while (!PassCancelled() && !failed) {
                const size_t position = next.fetch_add(1);
                if (position >= count)
                    break;
                ahead.Taken(position);
                const size_t index = plan.Order[position];
                // The listed size, taken before the examination may correct it.
                const uint64_t listedSize = files[index]->Size;
                TakeExamination(*files[index], ExamineFile(*files[index], buffer, hashes, decodeImages, plan.ReadsEndOnlyAtTheEnd));
                m_bytes.Add(listedSize);
                {
                    const std::lock_guard lock(m_examinedLock);
                    m_examined.push_back(index);
                }
                progress.MarkDone(position);
            }
        } catch (...) {
            // Any other failure ends the pass at this file for every examiner.
            failed = true;
        }
        progress.MarkWorkerFinished();
    };
    // jthread: the examiners are joined on every way out of this function.
    std::vector<std::jthread> threads;
    threads.reserve(examiners);
    for (size_t i = 0; i < examiners; ++i)
        threads.emplace_back(examine, i + 1);

    size_t shown = 0;
    for (;;) {
        const size_t done = progress.WaitForProgress(shown, examiners);
        if (done == shown)
            break;  // every examiner has finished and nothing more is done
        TExaminationProgress::Percents(shown, done, count, [this](int percent) { SetPercent(percent); });
        shown = done;
    }
}

std::vector<size_t> TExaminationThread::TakeExamined()
{
    std::vector<size_t> taken;
    const std::lock_guard lock(m_examinedLock);
    taken.swap(m_examined);
    return taken;
}

void TExaminationThread::SetGaugeVisible(bool Value)
{
    if (Value == FGaugeVisible)
        return;
    FGaugeVisible = Value;
    UpdateGauge();
}

void TExaminationThread::SetPercent(int32_t Value)
{
    if (Value == FPercent)
        return;
    FPercent = Value;
    UpdateGauge();
}

void TExaminationThread::UpdateGauge()
{
    const bool visible = FGaugeVisible;
    const int percent = FPercent;
    Synchronize([this, visible, percent] { FOwner.UpdateGauge(visible, percent); });
}
