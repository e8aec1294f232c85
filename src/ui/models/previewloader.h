// TPreviewLoader: decodes photo previews (analysis/jpegpreview.h) on a thread
// of its own, so the grid never waits for a photo, however large.
//
// Only the newest request matters: the user moving through the grid asks
// for one photo after another faster than they decode. Every request gets a
// number; the thread takes only the newest waiting one, a decode under way
// stops as soon as a newer number is asked for, and a result that arrives
// for an older number than the newest is dropped on the GUI thread, so a
// preview of a row left behind is never delivered.
#pragma once

#include "analysis/jpegpreview.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class TPreviewLoader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPreviewLoader)

public:
    // Previews are decoded with their longer side at least Side pixels
    // (JPEGPreview::ScaleNum).
    explicit TPreviewLoader(int32_t Side, QObject* parent = nullptr);
    ~TPreviewLoader() override;

    // Asks for the preview of the file at Path (file system bytes); every
    // earlier request is superseded. Returns the request's number.
    uint64_t Request(const std::string& Path);
    // Supersedes every request without asking for another.
    void Cancel();

signals:
    // The preview of request Number, the newest, on the GUI thread.
    void Ready(quint64 Number, const TPreviewImage& Image);

private:
    void Run();

    const int32_t m_side;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_path;          // of the newest request; under m_mutex
    uint64_t m_taken = 0;        // the newest request the thread took; under m_mutex
    bool m_stopping = false;     // under m_mutex
    std::atomic<uint64_t> m_newest{0};
    std::thread m_thread;
};
