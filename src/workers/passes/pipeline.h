// TPipeline: the chain of background passes that one file search sets off,
// and the entry points through which other commands join it. It owns the
// examination state and the busy flag (the owner only reads them), the four
// persistent workers, the pass queue and the one-shot threads, and reaches the
// window (or a headless owner) only through TPipelineHost. Everything here
// runs on the owner thread.
//
// Every pass is started with the step its report leads to (TPassSteps; a
// one-shot run with its completion), so the chain is a list of steps, each
// starting one pass and naming the next; pipeline.cpp has them top to bottom:
//
//   MiPerformFileSearchClick  the lists cleared, a new generation, the search
//   SortListed                "sorting files": a sort in the owner's order
//   VerifyNamesAndSizes       the grid; a verification by names and sizes
//   Examine                   the examination of every listed file
//   Examined                  the examination state is done; AfterPass
//   AfterPass                 the grid, Stop off, the commands back, not busy,
//                             the caption; a verification with the figures
//   SortByNewStatuses         in the status order, a list out of that order
//                             is sorted again, then AfterStatusSort: AfterPass
//                             once more, whose verification leads nowhere.
//
// The other entry points join the chain's end: a sort order chosen and a
// marking run sort, then AfterPass (Resort); a verification a command starts
// leads to SortByNewStatuses; a generator run gives the commands back; a
// duplicates pass leads nowhere. The owner hands every report to
// WMWorkerDone, which only runs the step kept for it.
//
// What the plain chain leaves open, and how it is closed here:
// - Passes started by commands that stay enabled (duplicate modes, "&Check
//   filesizes", a list load) overlap the chain. The pass queue runs one pass
//   at a time in start order, and the owner's own reads and clears of the
//   lists go through RunExclusive, so nothing sees a list change under it.
//   Their reports lead to steps of their own, never to one of the chain.
// - A pass started before a search (a verification from "&Check filesizes", or
//   the passes of a chain still running) reports after the search has reset
//   the examination state, and would carry an old chain on over the new list.
//   Every search begins a new pass generation; each pass carries the
//   generation it was started in, and the steps of an older one are dropped.
// - Whether everything has come to rest is one question (AtRest), asked alike
//   by the window's hints and guards, the command line and the tests: no pass
//   runs or waits, no report is still on its way, and no chain is under way.
// - A chain over an empty file list would wait for an examination report that
//   never comes: the examination reports also an empty pass, so the chain
//   always comes back to idle.
// - Commands are enabled again only if the pipeline disabled them, so the two
//   remembered enable states are never restored when nothing stored them.
// - The user may stop a search chain (Stop). It ends as the chain's own end
//   does, on what was done so far: a new generation drops the steps of the
//   stopped passes, the search and the examination are cancelled (an entry is
//   examined whole or not at all), and the chain goes on in the new
//   generation from its end: a sort when the search was cut (its files are
//   not in order yet), then AfterPass.
#pragma once

#include "workers/passes/duplicatesthread.h"
#include "workers/passes/examstate.h"
#include "workers/passes/examinationthread.h"
#include "workers/passes/passsteps.h"
#include "workers/threads/oneshotthreads.h"
#include "workers/threads/passqueue.h"
#include "workers/passes/readerthread.h"
#include "workers/passes/pipelinehost.h"
#include "workers/passes/sortthread.h"
#include "workers/passes/verificationthread.h"

#include "model/checklist.h"
#include "model/fileentry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPipeline final {
public:
    // Creates the four workers in the order duplicates, verification, sort,
    // examination; each waits for its first pass. Nothing is examined yet.
    TPipeline(TPipelineHost& host, TFileList& files, TCheckList& checks,
              unsigned examiners = TExaminationThread::DefaultExaminers());
    ~TPipeline() { Shutdown(); }
    TPipeline(const TPipeline&) = delete;
    TPipeline& operator=(const TPipeline&) = delete;

    // Stops the workers (duplicates, verification, sort, examination), then
    // every one-shot thread, waiting for each: afterwards no thread touches
    // the lists and the owner may free them. Safe to call more than once.
    void Shutdown();

    // "&Perform filesearch" over dirs with pattern: the first step of the chain.
    void MiPerformFileSearchClick(const std::vector<std::string>& dirs, const std::string& pattern);
    // The handler of WM_WORKERDONE: the report of a pass of the worker of
    // kind, started in generation. Runs the step that pass was started with,
    // unless a search has begun since.
    void WMWorkerDone(int kind, TPassGeneration generation);
    // A verification pass with the options that fit the examination state;
    // once the list is examined, its statuses may sort it again.
    void StartVerification() { Verify(&TPipeline::SortByNewStatuses); }
    // A duplicate-detection pass in mode (dmNone, dmByName, dmBySize).
    void StartDuplicates(TDuplicateMode mode);
    // Ends the search chain under way, keeping what was done; false when no
    // chain is under way (see StopAllowed).
    bool Stop();

    // "Decode image data" toggled: the examinations started from now on decode.
    void SetDecodeImages(bool on) { FExaminationWorker->SetDecodeImages(on); }
    // The strong hashes every examination from now on takes, besides the one
    // a loaded hash list holds.
    void SetHashKinds(THashKinds kinds) { m_hashKinds = kinds; }
    // "&Check filesizes" toggled (the owner has stored the new mark).
    void CheckFilesizesChanged() { StartVerification(); }
    // A sort order item chosen (the owner has stored it); a change re-sorts.
    void SortOrderChosen(TSortOrder oldOrder, TSortOrder newOrder);
    // A duplicate-detection mode chosen: a pass, and the grid at once.
    void DuplicateModeChosen(TDuplicateMode mode);

    // The one-shot threads of other commands. A marking run sets the busy
    // state and continues the chain in SortFiles; a generator run gives the
    // commands back in GeneratorDone.
    void StartMarkingRun(std::unique_ptr<TOneShotThread> marker);
    void StartGeneratorRun(std::unique_ptr<TOneShotThread> generator);

    // Runs job on the owner thread when no pass works on the lists: at once
    // when no pass runs or waits, else in turn behind the passes started so far.
    void RunExclusive(std::function<void()> job) { m_queue.RunExclusive(std::move(job)); }

    // Everything has come to rest: no pass (or exclusive job) runs or waits,
    // every pass started has had its report or completion handled, and no
    // search or marking run is under way. The lists are then the owner's to
    // read, and nothing changes them until the owner starts something.
    bool AtRest() const { return !m_busy && m_steps.Empty() && m_oneShots.Empty() && m_queue.Idle(); }
    // FExamState: how far the examination of the file list has got.
    TExamState ExamState() const { return m_examState; }
    // FBusy: a search or a marking run, with the passes that follow it, is
    // under way; the commands that clear or reorder the lists are off.
    bool Busy() const { return m_busy; }
    // A search chain (search, sort, first verification, examination) is under
    // way, which Stop can end.
    bool StopAllowed() const { return m_stopAllowed; }
    // The last search chain was stopped: some of its files may never have
    // been examined. True from the stop until the next search.
    bool Stopped() const { return m_stopped; }
    // Any thread: the bytes done of the examination pass under way.
    TByteSnapshot ExaminationBytes() const { return FExaminationWorker->Bytes().Snapshot(); }
    // The entries the running examination has finished since the last call
    // (TExaminationThread::TakeExamined); read them only while it runs.
    std::vector<size_t> TakeExamined() { return FExaminationWorker->TakeExamined(); }

    // The folder the directories of the last search share (CommonPath::Of):
    // lists name a file by its path below it when its name alone is taken.
    const std::string& CommonFolder() const { return m_commonFolder; }
    // The file pattern of the last search: a name it does not fit is not found.
    const std::string& SearchPattern() const { return m_searchPattern; }
    // The directories the last search could not list whole. Read it only at
    // rest, like the file list.
    const std::vector<TReaderThread::TUnreadableDirectory>& UnreadableDirectories() const
    {
        return m_unreadableDirectories;
    }

private:
    // A step of the chain: run on the owner thread when the pass it was
    // started with has reported; null for none.
    using TStep = void (TPipeline::*)();

    // The steps of one search, in the order they run.
    void SortListed();
    void VerifyNamesAndSizes();
    void Examine();
    void Examined();
    void AfterPass();
    // After a verification of examined files: in the status order, a list no
    // longer in that order is sorted again (and verified again after).
    void SortByNewStatuses();
    void AfterStatusSort();
    // Outside a search: sorts, then AfterPass (a sort order chosen, a marking
    // run, a stop before the list was sorted).
    void Resort();
    // The end of a generator run: the commands come back.
    void GeneratorDone();

    // The passes, each started with the step its report leads to.
    // Shows "sorting files" and sorts in the owner's sort order.
    void Sort(TStep then);
    // Verifies with the options that fit the examination state.
    void Verify(TStep then);
    // Keeps then for the pass just started on the worker of kind.
    void Keep(int kind, TStep then);
    // Launches a one-shot thread whose completion is a step the pipeline waits for.
    void LaunchOneShot(std::unique_ptr<TOneShotThread> thread, TStep onDone);
    // The end of a chain: the grid, Stop off, the commands back, not busy,
    // the caption.
    void EndChain();
    void DisableCommands();
    void EnableCommands();
    void RefreshGrid();
    void AllowStop(bool value);

    TPipelineHost& m_host;
    TFileList& m_files;
    TCheckList& m_checks;
    TPassQueue m_queue;
    std::unique_ptr<TDuplicatesThread> FDuplicatesWorker;
    std::unique_ptr<TVerificationThread> FVerificationWorker;
    std::unique_ptr<TSortThread> FSortWorker;
    std::unique_ptr<TExaminationThread> FExaminationWorker;
    TOneShotThreads m_oneShots;
    bool m_commandsDisabled = false;
    std::string m_commonFolder;
    std::string m_searchPattern;
    std::vector<TReaderThread::TUnreadableDirectory> m_unreadableDirectories;
    TExamState m_examState = esNotStarted;
    bool m_busy = false;
    bool m_stopAllowed = false;
    bool m_stopped = false;
    THashKinds m_hashKinds = 0;
    // The steps of the persistent workers' passes whose reports are still
    // due, of any generation (those of one-shot runs: m_oneShots).
    TPassSteps m_steps;
};
