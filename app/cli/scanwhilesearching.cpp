#include "scanwhilesearching.h"

#include "clicommand.h"
#include "directoryfaults.h"
#include "jsonwriter.h"
#include "progressline.h"

#include "workers/passes/examinationthread.h"
#include "workers/passes/searchexamination.h"

#include <chrono>
#include <cstdio>

namespace {

// The lines made so far, written to standard output a block at a time, and
// when the scan has to wait and the last write is a while ago, so that a
// reader sees them come while the files are read. The progress line on
// standard error is taken away before each write and drawn only while the
// scan waits.
class TLineOutput final {
public:
    static constexpr size_t BlockBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds WaitingWrite{100};

    std::string Text;

    void WriteIfFull()
    {
        if (Text.size() >= BlockBytes)
            Write();
    }
    void WriteIfDue()
    {
        if (TClock::now() - m_lastWrite >= WaitingWrite)
            Write();
    }
    void Write()
    {
        if (Text.empty())
            return;
        m_progress.Clear();
        m_written = m_written && std::fwrite(Text.data(), 1, Text.size(), stdout) == Text.size();
        m_written = std::fflush(stdout) == 0 && m_written;
        Text.clear();
        m_lastWrite = TClock::now();
    }
    void ShowProgress(const TByteSnapshot& Bytes) { m_progress.Show(Bytes); }
    bool Written() const { return m_written; }

private:
    using TClock = std::chrono::steady_clock;

    TProgressLine m_progress;
    bool m_written = true;
    TClock::time_point m_lastWrite = TClock::now();
};

} // namespace

bool ScanNeedsAttention(const TFileEntry& Entry)
{
    return Entry.Status == fsUnreadable || Entry.Status == fsDamaged || Entry.Header->DecodeNeedsAttention();
}

int ScanWhileSearching(const TScanWhileSearching& Scan, const TReadPlan& Plan, const TInterruption& Interruption,
                       const TAppendEntryLine& AppendLine, TFileList& Files)
{
    std::vector<TUnreadableDirectory> unreadable;
    TLineOutput out;
    bool stopped = false;
    TSearchExamination* running = nullptr;
    // Looked at while waiting and between lines: the lines may lag far
    // behind the examiners, which a Ctrl-C must stop at once.
    const auto lookAtUser = [&] {
        if (!stopped && Interruption.Requested()) {
            stopped = true;
            running->Stop();
        }
    };
    TSearchExamination examination(Scan.Search, Files, unreadable, Plan,
                                   {Scan.Decode, Scan.Hashes, TExaminationThread::DefaultExaminers()}, [&] {
                                       lookAtUser();
                                       out.WriteIfDue();
                                       out.ShowProgress(running->Bytes().Snapshot());
                                   });
    running = &examination;
    examination.WaitForSearch();

    int exitCode = AppendUnreadableDirectories(unreadable, out.Text) > 0 ? ceAttention : ceOk;
    int64_t notExamined = 0;
    const std::vector<size_t> order = SortedPositions(Files, Scan.Order);
    examination.ExamineRestInOrder(order);
    for (const size_t position : order) {
        lookAtUser();
        if (!examination.Take(position)) {
            ++notExamined;
            continue;
        }
        const TFileEntry& entry = *Files[position];
        if (ScanNeedsAttention(entry))
            exitCode = ceAttention;
        AppendLine(entry, out.Text);
        out.WriteIfFull();
        // Output that cannot be written fails the command: reading on is in vain.
        if (!out.Written())
            return ceFailed;
    }

    TJsonWriter summary;
    summary.AddNumber("duplicates", 0);
    if (stopped)
        summary.AddBool("stopped", true);
    if (stopped || notExamined > 0)
        summary.AddNumber("not_examined", notExamined);
    out.Text += summary.Line();
    out.Write();
    if (!out.Written())
        return ceFailed;
    if (stopped)
        return ceInterrupted;
    // Files left unexamined with no stop: an examiner failed.
    return notExamined > 0 ? ceFailed : exitCode;
}
