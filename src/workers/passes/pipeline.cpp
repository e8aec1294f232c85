#include "workers/passes/pipeline.h"

#include "workers/passes/readerthread.h"
#include "model/commonpath.h"
#include "model/lists.h"

namespace {

constexpr const char* SearchingText = "searching directories";
constexpr const char* SortingText = "sorting files";

} // namespace

TPipeline::TPipeline(TPipelineHost& host, TFileList& files, TCheckList& checks, unsigned examiners)
    : m_host(host), m_files(files), m_checks(checks), m_queue(host),
      FDuplicatesWorker(std::make_unique<TDuplicatesThread>(host, m_queue)),
      FVerificationWorker(std::make_unique<TVerificationThread>(host, m_queue)),
      FSortWorker(std::make_unique<TSortThread>(host, m_queue)),
      FExaminationWorker(std::make_unique<TExaminationThread>(host, m_queue, examiners)),
      m_oneShots(host, m_queue)
{
}

void TPipeline::Shutdown()
{
    // Each stop is its own step: one that fails must not keep the others running.
    for (TQuillonThread* worker : {static_cast<TQuillonThread*>(FDuplicatesWorker.get()),
                                   static_cast<TQuillonThread*>(FVerificationWorker.get()),
                                   static_cast<TQuillonThread*>(FSortWorker.get()),
                                   static_cast<TQuillonThread*>(FExaminationWorker.get())}) {
        try {
            worker->Stop();
        } catch (...) {
        }
    }
    m_oneShots.StopAll();
}

void TPipeline::MiPerformFileSearchClick(const std::vector<std::string>& dirs,
                                         const std::string& pattern)
{
    // The count is reset with the entries, so a duplicates pass queued before
    // the search cannot show its count over the new list.
    RunExclusive([this] {
        ClearFileList(m_files, m_checks);
        m_unreadableDirectories.clear();
        m_host.StoreDuplicateCount(0);
    });
    m_host.SetPanelText(SearchingText);
    m_commonFolder = dirs.empty() ? std::string() : CommonPath::Of(dirs);
    m_searchPattern = pattern;
    m_busy = true;
    m_examState = esNotStarted;
    m_stopped = false;
    m_sortingByStatus = false;
    m_queue.NewGeneration();
    AllowStop(true);
    LaunchOneShot(std::make_unique<TReaderThread>(dirs, m_files, m_unreadableDirectories, pattern,
                                                  m_host.PipelineSettings().FRecurse),
                  &TPipeline::SortFiles);
    DisableCommands();
}

void TPipeline::SortFiles()
{
    m_host.SetPanelText(SortingText);
    ++m_reportsDue;
    FSortWorker->Start(m_files, m_host.PipelineSettings().FSortOrder);
}

void TPipeline::WMWorkerDone(int kind, TPassGeneration generation)
{
    --m_reportsDue;
    // A pass started before the last search speaks of a list that search has
    // replaced: it must neither start nor end the new chain.
    if (generation != m_queue.Generation())
        return;
    switch (kind) {
    case wkVerification:
        if (m_examState == esNotStarted) {
            ++m_reportsDue;
            // A hash list needs its hash and no other.
            FExaminationWorker->SetHashKinds(m_hashKinds | HashKindsOf(m_host.PipelineSettings().FListCheckKind));
            FExaminationWorker->Start(m_files);
            m_examState = esRunning;
        } else if (m_examState == esDone) {
            SortByNewStatuses();
        }
        return;
    case wkSort:
        AfterPass();
        return;
    case wkExamination:
        m_examState = esDone;
        AfterPass();
        return;
    default:
        // wkDuplicates: the duplicates worker has refreshed the grid itself.
        return;
    }
}

void TPipeline::AfterPass()
{
    RefreshGrid();
    if (m_examState == esDone) {
        AllowStop(false);
        EnableCommands();
        m_busy = false;
        m_host.ShowFixedCaption();
    }
    StartVerification();
}

void TPipeline::SortByNewStatuses()
{
    // Every sort is verified again; that verification finds the statuses it
    // was sorted by and must not sort once more.
    if (m_sortingByStatus) {
        m_sortingByStatus = false;
        return;
    }
    if (m_host.PipelineSettings().FSortOrder != soStatus)
        return;
    // Read in a turn of its own: a pass queued behind the verification may
    // already be at work on the statuses.
    RunExclusive([this, generation = m_queue.Generation()] {
        if (generation != m_queue.Generation() || m_host.PipelineSettings().FSortOrder != soStatus ||
            InStatusOrder(m_files))
            return;
        m_sortingByStatus = true;
        DisableCommands();
        SortFiles();
    });
}

void TPipeline::StartVerification()
{
    const TPipelineSettings settings = m_host.PipelineSettings();
    const bool examined = m_examState == esDone;
    ++m_reportsDue;
    FVerificationWorker->Start(m_files, m_checks, settings.FCheckSizes,
                               examined ? settings.FListCheckKind : lkNone,
                               examined && settings.FListHasCheckFigure, m_commonFolder);
}

void TPipeline::StartDuplicates(TDuplicateMode mode)
{
    ++m_reportsDue;
    FDuplicatesWorker->Start(m_files, mode);
}

void TPipeline::GeneratorDone()
{
    EnableCommands();
}

bool TPipeline::Stop()
{
    if (!m_stopAllowed)
        return false;
    AllowStop(false);
    m_stopped = true;
    // The examination runs only on a sorted list; before it the search may
    // have been cut, or its sort may not have run yet.
    const bool sorted = m_examState == esRunning;
    m_queue.NewGeneration();
    m_oneShots.CancelAll();
    FExaminationWorker->CancelPassesBefore(m_queue.Generation());
    // The examination is over: what it reached is examined, the rest never
    // will be, and a verification compares the figures there are.
    m_examState = esDone;
    if (sorted)
        AfterPass();
    else
        SortFiles();
    return true;
}

void TPipeline::SortOrderChosen(TSortOrder oldOrder, TSortOrder newOrder)
{
    if (oldOrder == newOrder)
        return;
    DisableCommands();
    SortFiles();
}

void TPipeline::DuplicateModeChosen(TDuplicateMode mode)
{
    StartDuplicates(mode);
    RefreshGrid();
}

void TPipeline::StartMarkingRun(std::unique_ptr<TOneShotThread> marker)
{
    m_busy = true;
    DisableCommands();
    LaunchOneShot(std::move(marker), &TPipeline::SortFiles);
}

void TPipeline::StartGeneratorRun(std::unique_ptr<TOneShotThread> generator)
{
    DisableCommands();
    LaunchOneShot(std::move(generator), &TPipeline::GeneratorDone);
}

void TPipeline::LaunchOneShot(std::unique_ptr<TOneShotThread> thread, void (TPipeline::*onDone)())
{
    ++m_reportsDue;
    const TPassGeneration generation = m_queue.Generation();
    m_oneShots.Launch(std::move(thread), [this, onDone, generation] {
        --m_reportsDue;
        // A search stopped since: its chain has been carried on by the stop.
        if (generation == m_queue.Generation())
            (this->*onDone)();
    });
}

void TPipeline::DisableCommands()
{
    // A second disabling would store "disabled" as the remembered states.
    if (m_commandsDisabled)
        return;
    m_host.EnableCommands(false);
    m_commandsDisabled = true;
}

void TPipeline::EnableCommands()
{
    if (!m_commandsDisabled)
        return;
    m_host.EnableCommands(true);
    m_commandsDisabled = false;
}

void TPipeline::AllowStop(bool value)
{
    m_stopAllowed = value;
    m_host.EnableStop(value);
}

void TPipeline::RefreshGrid()
{
    RunExclusive([this] { m_host.RefreshGrid(); });
}
