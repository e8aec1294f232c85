// The grid's columns and rows, the status panels and the window's size fitted
// to the window's font, and the window's outer size.
//
// The design's pixel figures were chosen for a smaller font than today's
// desktops use (see TFontScale): every fixed size grows with the font, and
// where a width is still too narrow for the widest figure a column or counter
// must show, it grows to that figure (GridFit, StatusCounters). The design's window size counts the frame, which the window
// system adds only once the window is shown, with a reparenting window manager
// some moments later; so the client area is fitted, and the window placed whole
// on its screen (WindowPlacement), whenever the frame turns out to differ from
// the one it was fitted to.
#include "ui/frmrecurdir.h"

#include "lists/localeformat.h"
#include "ui/models/fontscale.h"
#include "ui/gridfit.h"
#include "ui/models/statuscounters.h"
#include "ui/statuspanels.h"
#include "ui/models/filegridmodel.h"
#include "ui/models/windowplacement.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// Design sizes: the window with its frame, status panel 0 and the counters.
constexpr QSize DesignOuterSize(651, 450);
constexpr int DesignCaptionPanelWidth = 155;
constexpr int DesignCounterPanelWidth = 80;

} // namespace

void TFrmRecurDir::FitToFont()
{
    const TFontScale scale(font());
    const TLocaleFormat locale = TLocaleFormat::Current();
    SgFiles->verticalHeader()->setDefaultSectionSize(scale.Height(TFileGridModel::RowHeight));
    for (int column = 0; column < TFileGridModel::gcColumnCount; ++column)
        SgFiles->setColumnWidth(column, GridFit::ColumnWidth(column, scale, SgFiles->font(),
                                                             *SgFiles->horizontalHeader(), locale));

    const QFontMetrics metrics(SbStatus->font());
    FitCaptionPanel();
    for (int panel = StatusCounters::FirstPanel; panel <= StatusCounters::LastPanel; ++panel) {
        int width = scale.Width(DesignCounterPanelWidth);
        for (const QString& text : StatusCounters::WidestTexts(panel, metrics))
            width = std::max(width, SbStatus->WidthFor(text));
        // A counter without its number says nothing: panel 0 gives way first.
        SbStatus->SetPanelWidth(panel, width, pgToText);
    }
    // The unreadable counter keeps its place while hidden, so the panels do
    // not move when it comes, and the window is made wide enough for it.
    const QString widestUnreadable = StatusCounters::WidestUnreadableText(QFontMetrics(LbUnreadable->font()));
    LbUnreadable->setMinimumWidth(
        static_cast<int>(std::ceil(QFontMetricsF(LbUnreadable->font()).horizontalAdvance(widestUnreadable))));
    QSizePolicy policy = LbUnreadable->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    LbUnreadable->setSizePolicy(policy);

    FOuterSize = scale.Size(DesignOuterSize);
    FFittedFrame = QSize(-1, -1);
    FFittedStatusWidth = -1;
    FitOuterSize();
}

void TFrmRecurDir::WidenCaptionPanel(const QString& Text)
{
    // Held whole even when no wider: the panel may have been at its design
    // width, which gives way.
    SbStatus->SetPanelWidth(0, std::max(SbStatus->PanelWidth(0), SbStatus->WidthFor(Text)), pgNever);
}

void TFrmRecurDir::FitCaptionPanel()
{
    SbStatus->SetPanelWidth(0, TFontScale(font()).Width(DesignCaptionPanelWidth));
}

void TFrmRecurDir::FitOuterSize()
{
    // Qt has kept restored geometry on the screen already.
    if (FGeometryRestored)
        return;
    const QSize frame = frameGeometry().size() - size();
    // The status line shows every counter whole, which may take more than the
    // scaled design width. Its size hint takes in new panel widths, and the
    // size grip that joins it once shown, only when its layout (nested
    // layouts included) is done again. Panel 0 counts at its design width:
    // widened for the examination's progress it takes room from the counters,
    // never from the screen.
    SbStatus->layout()->activate();
    const int statusWidth = SbStatus->sizeHint().width() - SbStatus->PanelWidth(0) +
                            TFontScale(font()).Width(DesignCaptionPanelWidth);
    if (frame == FFittedFrame && statusWidth == FFittedStatusWidth)
        return;
    FFittedFrame = frame;
    FFittedStatusWidth = statusWidth;
    const QSize wanted = (FOuterSize - frame).expandedTo(QSize(statusWidth, 0)) + frame;
    const QScreen* where = screen();
    if (!where) {
        resize(wanted - frame);
        return;
    }
    // The frame's sides, which the window manager may draw unevenly.
    const QMargins sides(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    layout()->activate();
    const QRect outer = WindowPlacement::Place(wanted, minimumSize() + frame, where->availableGeometry());
    setGeometry(outer.marginsRemoved(sides));
}

void TFrmRecurDir::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FitOuterSize();
}

void TFrmRecurDir::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    FitOuterSize();
}
