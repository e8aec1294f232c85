#include "scansession.h"

#include "model/lists.h"

TScanSession::TScanSession()
    : m_pipeline(std::make_unique<TPipeline>(m_host, m_files, m_checks))
{
    m_host.SetWorkerDoneHandler(
        [this](int kind, TPassGeneration generation) { m_pipeline->WMWorkerDone(kind, generation); });
}

namespace {

// The lists of the sessions that have ended, which the process's exit frees.
// Held from a static, so that a leak checker counts them as in use.
struct TListsLeftToExit {
    std::vector<TFileList> Files;
    std::vector<TCheckList> Checks;
};
TListsLeftToExit& ListsLeftToExit()
{
    static auto* lists = new TListsLeftToExit;
    return *lists;
}

} // namespace

TScanSession::~TScanSession()
{
    m_pipeline->Shutdown();
    m_host.Shutdown();
    // A session lasts as long as its command, which the process's exit follows.
    LeaveToExit(std::move(m_files));
    ListsLeftToExit().Checks.push_back(std::move(m_checks));
}

void LeaveToExit(TFileList&& Files)
{
    ListsLeftToExit().Files.push_back(std::move(Files));
}

void TScanSession::Search(const std::vector<std::string>& dirs, const std::string& pattern)
{
    m_pipeline->MiPerformFileSearchClick(dirs, pattern);
    RunToRest();
}

void TScanSession::Verify()
{
    m_pipeline->StartVerification();
    RunToRest();
}

void TScanSession::DetectDuplicates(TDuplicateMode mode)
{
    m_pipeline->StartDuplicates(mode);
    RunToRest();
}

void TScanSession::FollowUser(const TInterruption& interruption)
{
    m_interruption = &interruption;
    m_progress = std::make_unique<TProgressLine>();
}

void TScanSession::RunToRest()
{
    m_host.RunUntil([this] {
        if (m_interruption && !m_stopped && m_interruption->Requested()) {
            m_stopped = true;
            m_pipeline->Stop();
        }
        if (m_progress)
            m_progress->Show(m_pipeline->ExaminationBytes());
        return m_pipeline->AtRest();
    });
    if (m_progress)
        m_progress->Clear();
}
