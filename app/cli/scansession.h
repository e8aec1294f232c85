// TScanSession: the window's lists and pipeline without a window. It runs the
// same workers and the same pipeline as the window does, with a headless host
// whose event queue is served by the calling thread, so a command can search,
// verify against a loaded list and detect duplicates from the command line.
// The host hands each report to the pipeline, which takes the chain's next
// step as it does behind the window; the session only waits for rest.
#pragma once

#include "interruption.h"
#include "progressline.h"

#include "workers/passes/headlesshost.h"
#include "workers/passes/pipeline.h"

#include "model/checklist.h"
#include "model/fileentry.h"

#include <memory>
#include <string>
#include <vector>

class TScanSession final {
public:
    TScanSession();
    ~TScanSession();
    TScanSession(const TScanSession&) = delete;
    TScanSession& operator=(const TScanSession&) = delete;

    // The option fields a window would take from its menu check marks; set
    // them before Search.
    TPipelineSettings& Settings() { return m_host.Settings; }

    // From now on the user follows and steers the runs: Ctrl-C (interruption,
    // held by the caller while the session lives) ends the search chain as the
    // window's stop does, and the examination's bytes are drawn on standard
    // error when it is a terminal.
    void FollowUser(const TInterruption& interruption);
    // Ctrl-C came during a run: the lists hold what was done until then (files
    // not reached have no Header), and later runs should be left out.
    bool Stopped() const { return m_stopped; }

    // Whether the examinations of the searches from now on decode each file
    // (the deep check), so that damaged files count as bad.
    void SetDecodeImages(bool on) { m_pipeline->SetDecodeImages(on); }
    // The strong hashes the examinations of the searches from now on take.
    void SetHashKinds(THashKinds kinds) { m_pipeline->SetHashKinds(kinds); }

    // A file search over dirs with pattern, followed through the whole chain
    // (sort, verification, examination, final verification) until all is at rest.
    void Search(const std::vector<std::string>& dirs, const std::string& pattern);
    // A verification pass with the options of the examination state, to rest.
    void Verify();
    // A duplicate-detection pass in mode, to rest.
    void DetectDuplicates(TDuplicateMode mode);

    TFileList& Files() { return m_files; }
    TCheckList& Checks() { return m_checks; }
    int DuplicateCount() const { return m_host.DuplicateCount; }
    // The directories the search could not list whole.
    const std::vector<TReaderThread::TUnreadableDirectory>& UnreadableDirectories() const
    {
        return m_pipeline->UnreadableDirectories();
    }

private:
    void RunToRest();

    THeadlessHost m_host;
    TFileList m_files;
    TCheckList m_checks;
    std::unique_ptr<TPipeline> m_pipeline;
    const TInterruption* m_interruption = nullptr;
    std::unique_ptr<TProgressLine> m_progress;
    bool m_stopped = false;
};

// Keeps Files until the process exits, which returns all of their memory at
// once: freeing a million entries one by one would hold up the end of a
// command for a noticeable time.
void LeaveToExit(TFileList&& Files);
