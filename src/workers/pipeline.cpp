/*
 * Drives the file list through its passes on the owner thread. A search runs as a one-shot thread
 * whose completion sorts the list. The end of each sort or examination refreshes the grid and
 * starts a verification, and the first verification after a search starts the examination. Worker
 * ends are handled in WMWorkerDone, which uses m_stale to drop the reports of passes that were
 * already running when the latest search began. Changes to the lists go through RunExclusive.
 */
#include "workers/pipeline.h"

#include "workers/readerthread.h"
#include "model/commonpath.h"
#include "model/lists.h"

namespace {

constexpr const char* SearchingText = "searching directories";
constexpr const char* SortingText = "sorting files";

} // namespace

TPipeline::TPipeline(TPipelineHost& host, TFileList& files, TCheckList& checks, uint8_t& examState,
                     bool& busy, unsigned examiners)
    : FExamState(examState), FBusy(busy), m_host(host), m_files(files), m_checks(checks), m_queue(host),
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
    // The one-shot threads are stopped last, and StopAll keeps their completion handlers, such as
    // a search's SortFiles, from running.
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
    // The common folder is computed only for a non-empty list, and every later verification of
    // this search is given it.
    m_commonFolder = dirs.empty() ? std::string() : CommonPath::Of(dirs);
    FBusy = true;
    // With the state back at not started, the next verification to end starts the examination
    // again.
    FExamState = esNotStarted;
    for (int kind : {wkVerification, wkSort, wkExamination})
        m_stale[kind] = m_running[kind];
    // When the search completes, the found files are sorted, and that sort starts the chain of
    // passes.
    m_oneShots.Launch(std::make_unique<TReaderThread>(dirs, m_files, m_unreadableDirectories, pattern,
                                                      m_host.PipelineSettings().FRecurse),
                      [this] { SortFiles(); });
    DisableCommands();
}

void TPipeline::SortFiles()
{
    m_host.SetPanelText(SortingText);
    // Counted so that WMWorkerDone knows how many sort ends are still due when a search marks them
    // stale.
    ++m_running[wkSort];
    FSortWorker->Start(m_files, m_host.PipelineSettings().FSortOrder);
}

void TPipeline::WMWorkerDone(int kind)
{
    if (kind == wkVerification || kind == wkSort || kind == wkExamination) {
        --m_running[kind];
        // This report is owed by a pass that was running when the latest search began, so only its
        // counts are settled.
        if (m_stale[kind] > 0) {
            --m_stale[kind];
            return;
        }
    }
    switch (kind) {
    case wkVerification:
        // Only the first verification after a search starts the examination; later verifications
        // change nothing here.
        if (FExamState == esNotStarted) {
            ++m_running[wkExamination];
            FExaminationWorker->Start(m_files);
            FExamState = esRunning;
        }
        return;
    case wkSort:
        AfterPass();
        return;
    case wkExamination:
        FExamState = esDone;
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
    // Commands come back only once the examination has ended; a sort that ends before then leaves
    // them disabled.
    if (FExamState == esDone) {
        EnableCommands();
        FBusy = false;
        m_host.ShowFixedCaption();
    }
    StartVerification();
}

void TPipeline::StartVerification()
{
    const TPipelineSettings settings = m_host.PipelineSettings();
    // Until the examination is done, the list check kind is 0 and the check figure is off.
    const bool examined = FExamState == esDone;
    ++m_running[wkVerification];
    FVerificationWorker->Start(m_files, m_checks, settings.FCheckSizes,
                               examined ? settings.FListCheckKind : uint8_t(0),
                               examined && settings.FListHasCheckFigure, m_commonFolder);
}

void TPipeline::StartDuplicates(uint8_t mode)
{
    FDuplicatesWorker->Start(m_files, mode);
}

void TPipeline::GeneratorDone()
{
    EnableCommands();
}

void TPipeline::SortOrderChosen(uint8_t oldOrder, uint8_t newOrder)
{
    if (oldOrder == newOrder)
        return;
    DisableCommands();
    SortFiles();
}

void TPipeline::DuplicateModeChosen(uint8_t mode)
{
    StartDuplicates(mode);
    RefreshGrid();
}

void TPipeline::StartMarkingRun(std::unique_ptr<TOneShotThread> marker)
{
    FBusy = true;
    DisableCommands();
    // A marking run ends in a sort, so its changes go through the same refresh and verification
    // chain.
    m_oneShots.Launch(std::move(marker), [this] { SortFiles(); });
}

void TPipeline::StartGeneratorRun(std::unique_ptr<TOneShotThread> generator)
{
    DisableCommands();
    m_oneShots.Launch(std::move(generator), [this] { GeneratorDone(); });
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

void TPipeline::RefreshGrid()
{
    RunExclusive([this] { m_host.RefreshGrid(); });
}
