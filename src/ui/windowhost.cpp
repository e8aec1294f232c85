#include "ui/windowhost.h"

#include "ui/frmrecurdir.h"
#include "ui/statuspanels.h"
#include "ui/trkgauge.h"

#include <QGuiApplication>
#include <QMetaObject>

TWindowHost::~TWindowHost()
{
    for (; m_busyCount > 0; --m_busyCount)
        QGuiApplication::restoreOverrideCursor();
}

void TWindowHost::Post(std::function<void()> call)
{
    // The call waits in a queue of our own, handed over under our own lock;
    // Qt carries only the wake-up, by name. Qt's queue would order the call
    // as well, but its locks are invisible to the thread sanitizer, which
    // would then see a thread's call read on the GUI thread unordered.
    // The window is the context: wake-ups still queued when it goes are dropped.
    {
        const std::lock_guard lock(m_postedLock);
        m_posted.push_back(std::move(call));
    }
    QMetaObject::invokeMethod(&m_window, "RunPostedCall", Qt::QueuedConnection);
}

void TWindowHost::RunPostedCall()
{
    std::function<void()> call;
    {
        const std::lock_guard lock(m_postedLock);
        if (m_posted.empty())
            return;
        call = std::move(m_posted.front());
        m_posted.pop_front();
    }
    call();
}

void TWindowHost::BeginBusy()
{
    // Cursors belong to the GUI thread. A pass's EndBusy is posted after its
    // BeginBusy, so the count never goes below zero.
    Post([this] { ChangeBusyCount(+1); });
}

void TWindowHost::EndBusy()
{
    Post([this] { ChangeBusyCount(-1); });
}

void TWindowHost::ChangeBusyCount(int change)
{
    m_busyCount += change;
    if (change > 0 && m_busyCount == 1)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else if (change < 0 && m_busyCount == 0)
        QGuiApplication::restoreOverrideCursor();
}

void TWindowHost::WMWorkerDone(int kind, TPassGeneration generation)
{
    m_window.WMWorkerDone(kind, generation);
}

void TWindowHost::RefreshGrid()
{
    m_window.RefreshGrid();
}

void TWindowHost::StoreDuplicateCount(int count)
{
    m_window.FDuplicateCount = count;
}

void TWindowHost::UpdateGauge(bool visible, int percent)
{
    m_window.GgCRC->setVisible(visible);
    m_window.GgCRC->SetProgress(percent);
    m_window.FollowExaminationBytes(visible);
}

void TWindowHost::EnableCommands(bool value)
{
    m_window.EnableCommands(value);
}

void TWindowHost::EnableStop(bool value)
{
    // A check of the archive beside the search keeps Stop for itself.
    m_window.MiStop->setEnabled(value || m_window.FArchiveCheck);
}

void TWindowHost::SetPanelText(std::string_view text)
{
    m_window.SbStatus->SetText(0, QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void TWindowHost::ShowFixedCaption()
{
    m_window.ShowRestCaption();
}

TPipelineSettings TWindowHost::PipelineSettings() const
{
    TPipelineSettings settings;
    settings.FRecurse = m_window.FRecurse;
    settings.FCheckSizes = m_window.FCheckSizes;
    settings.FSortOrder = m_window.FSortOrder;
    settings.FListCheckKind = m_window.FListCheckKind;
    settings.FListHasCheckFigure = m_window.FListHasCheckFigure;
    return settings;
}
