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

// ---- The chain of one search, step by step ----------------------------------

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
    m_queue.NewGeneration();
    AllowStop(true);
    LaunchOneShot(std::make_unique<TReaderThread>(dirs, m_files, m_unreadableDirectories, pattern,
                                                  m_host.PipelineSettings().FRecurse),
                  &TPipeline::SortListed);
    DisableCommands();
}

void TPipeline::SortListed()
{
    Sort(&TPipeline::VerifyNamesAndSizes);
}

void TPipeline::VerifyNamesAndSizes()
{
    RefreshGrid();
    // Not examined yet: the statuses by names and sizes show while the
    // examination runs.
    Verify(&TPipeline::Examine);
}

void TPipeline::Examine()
{
    // A hash list needs its hash and no other.
    FExaminationWorker->SetHashKinds(m_hashKinds | HashKindsOf(m_host.PipelineSettings().FListCheckKind));
    Keep(wkExamination, &TPipeline::Examined);
    FExaminationWorker->Start(m_files);
    m_examState = esRunning;
}

void TPipeline::Examined()
{
    m_examState = esDone;
    AfterPass();
}

void TPipeline::AfterPass()
{
    EndChain();
    Verify(&TPipeline::SortByNewStatuses);
}

void TPipeline::SortByNewStatuses()
{
    // Statuses are final only once the list is examined; a chain still under
    // way sorts and verifies on its own.
    if (m_examState != esDone || m_host.PipelineSettings().FSortOrder != soStatus)
        return;
    // Read in a turn of its own: a pass queued behind the verification may
    // already be at work on the statuses.
    RunExclusive([this, generation = m_queue.Generation()] {
        if (generation != m_queue.Generation() || m_host.PipelineSettings().FSortOrder != soStatus ||
            InStatusOrder(m_files))
            return;
        DisableCommands();
        Sort(&TPipeline::AfterStatusSort);
    });
}

void TPipeline::AfterStatusSort()
{
    // The verification after this sort finds the statuses it was sorted by;
    // it must not sort once more.
    EndChain();
    Verify(nullptr);
}

// ---- The other entry points, which join the chain's end ----------------------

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
        Resort();
    return true;
}

void TPipeline::SortOrderChosen(TSortOrder oldOrder, TSortOrder newOrder)
{
    if (oldOrder == newOrder)
        return;
    DisableCommands();
    Resort();
}

void TPipeline::Resort()
{
    Sort(&TPipeline::AfterPass);
}

void TPipeline::StartMarkingRun(std::unique_ptr<TOneShotThread> marker)
{
    m_busy = true;
    DisableCommands();
    // Renamed files have new names: the list is sorted again.
    LaunchOneShot(std::move(marker), &TPipeline::Resort);
}

void TPipeline::StartGeneratorRun(std::unique_ptr<TOneShotThread> generator)
{
    DisableCommands();
    LaunchOneShot(std::move(generator), &TPipeline::GeneratorDone);
}

void TPipeline::GeneratorDone()
{
    EnableCommands();
}

void TPipeline::StartDuplicates(TDuplicateMode mode)
{
    // The duplicates worker refreshes the grid itself; nothing follows.
    Keep(wkDuplicates, nullptr);
    FDuplicatesWorker->Start(m_files, mode);
}

void TPipeline::DuplicateModeChosen(TDuplicateMode mode)
{
    StartDuplicates(mode);
    RefreshGrid();
}

// ---- Passes and their reports -------------------------------------------------

void TPipeline::WMWorkerDone(int kind, TPassGeneration generation)
{
    const TPassSteps::TStep step = m_steps.Take(kind);
    // A pass started before the last search speaks of a list that search has
    // replaced: it must neither start nor end the new chain.
    if (step && generation == m_queue.Generation())
        step();
}

void TPipeline::Sort(TStep then)
{
    m_host.SetPanelText(SortingText);
    Keep(wkSort, then);
    FSortWorker->Start(m_files, m_host.PipelineSettings().FSortOrder);
}

void TPipeline::Verify(TStep then)
{
    const TPipelineSettings settings = m_host.PipelineSettings();
    const bool examined = m_examState == esDone;
    Keep(wkVerification, then);
    FVerificationWorker->Start(m_files, m_checks, settings.FCheckSizes,
                               examined ? settings.FListCheckKind : lkNone,
                               examined && settings.FListHasCheckFigure, m_commonFolder);
}

void TPipeline::Keep(int kind, TStep then)
{
    m_steps.Keep(kind, then ? TPassSteps::TStep([this, then] { (this->*then)(); }) : TPassSteps::TStep());
}

void TPipeline::LaunchOneShot(std::unique_ptr<TOneShotThread> thread, TStep onDone)
{
    const TPassGeneration generation = m_queue.Generation();
    m_oneShots.Launch(std::move(thread), [this, onDone, generation] {
        // A search stopped since: its chain has been carried on by the stop.
        if (generation == m_queue.Generation())
            (this->*onDone)();
    });
}

void TPipeline::EndChain()
{
    RefreshGrid();
    AllowStop(false);
    EnableCommands();
    m_busy = false;
    m_host.ShowFixedCaption();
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
