// TExaminationThread: the persistent worker that examines every listed file
// (a TJFIFParser per entry, hung on the entry as its Header) while the
// progress gauge shows the share of files done; it reports wkExamination.
//
// The files are examined side by side by several threads, each with its own
// read buffer, taking the next file index from a shared counter; this thread
// only talks to the gauge. The gauge still follows the one-thread rules
// (examinationprogress.h): shown at 0, every whole percentage from the files
// done in list order, at most 101 changes, hidden at the end. Beside the gauge
// the bytes done are counted for displays that poll them (byteprogress.h).
// A stop request, or a cancel of the pass, is looked at before each file is
// taken: the files under way are finished, the files not reached keep no
// Header, so an entry has either all its figures or none.
//
// The files are taken in the order of the pass's read plan (readplan.h): list
// order, or on a spinning disk the order on the disk, while a read-ahead
// (readahead.h) keeps the device busy ahead of the examiners. The gauge
// counts the files done in that order.
#pragma once

#include "workers/passes/byteprogress.h"
#include "workers/threads/quillonthread.h"
#include "workers/io/readplan.h"

#include "model/fileentry.h"
#include "model/filehashes.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class TExaminationThread final : public TQuillonThread {
public:
    // examiners: how many files are examined side by side (at least 1).
    // planner: the order and read-ahead of each pass (by default from the
    // storage the files live on).
    TExaminationThread(TWorkerHost& owner, TPassQueue& queue, unsigned examiners = DefaultExaminers(),
                       TReadPlanner planner = DefaultPlanner());
    ~TExaminationThread() override { Stop(); }

    // Owner thread: queues one pass over Files. A pass over an empty list
    // reports too, so the pipeline always gets to its end.
    void Start(TFileList& Files);

    // Any thread: whether the passes started from now on also decode each
    // file's image data (the deep check).
    void SetDecodeImages(bool Value) { m_decodeImages = Value; }
    // Any thread: the strong hashes the passes started from now on take.
    void SetHashKinds(THashKinds Value) { m_hashKinds = Value; }

    // One examiner per processor this process may use.
    static unsigned DefaultExaminers();
    // PlanReading on the system's own sysfs.
    static TReadPlanner DefaultPlanner();

    // Any thread: the bytes done of the pass under way.
    const TByteProgress& Bytes() const { return m_bytes; }
    // Owner thread, while a pass runs: the indices of the entries examined
    // since the last call. Those entries are whole and no examiner touches
    // them again in this pass, so the owner may read them at once.
    std::vector<size_t> TakeExamined();

protected:
    void PassFinished() override { PostDone(wkExamination); }

private:
    void Pass();
    void ExamineFiles();
    void ExamineSideBySide();
    void SetGaugeVisible(bool Value);
    void SetPercent(int32_t Value);
    void UpdateGauge();

    TFileList* FFiles = nullptr;
    int32_t FPercent = 0;
    bool FGaugeVisible = false;
    unsigned m_examiners;
    TReadPlanner m_planner;
    TByteProgress m_bytes;
    std::atomic<bool> m_decodeImages{false};
    std::atomic<THashKinds> m_hashKinds{0};
    // Appended to by each examiner as it finishes a file: one short lock per
    // file, nothing posted, so the examiners never wait on the owner.
    std::mutex m_examinedLock;
    std::vector<size_t> m_examined;
};
