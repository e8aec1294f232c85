#include "scansession.h"

#include "model/lists.h"

TScanSession::TScanSession()
    : m_pipeline(std::make_unique<TPipeline>(m_host, m_files, m_checks))
{
    m_host.SetWorkerDoneHandler(
        [this](int kind, TPassGeneration generation) { m_pipeline->WMWorkerDone(kind, generation); });
}

TScanSession::~TScanSession()
{
    m_pipeline->Shutdown();
    m_host.Shutdown();
    ClearFileList(m_files, m_checks);
    ClearCheckList(m_files, m_checks);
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
