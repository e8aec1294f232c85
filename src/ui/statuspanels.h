// TStatusPanels: a status bar split into panels of fixed width, each holding
// one text, like the panels of the window's status line. Qt's status bar has
// no panels of its own, so each panel is a label of the given width; a long
// text is cut at the panel's edge rather than widening it, and when the window
// is narrower than all panels together they give way, unless a panel is held
// whole.
#pragma once

#include <QStatusBar>

#include <vector>

class QLabel;

class TStatusPanels final : public QStatusBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TStatusPanels)

public:
    // One panel per width, in order from the left.
    TStatusPanels(const std::vector<int>& widths, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(m_panels.size()); }
    // Text of a panel; an index outside the panels reads as empty and is not written.
    QString Text(int panel) const;
    void SetText(int panel, const QString& text);
    // The width a panel takes when the window leaves room for all of them.
    int PanelWidth(int panel) const;
    // A whole panel keeps its width however narrow the window, and the other
    // panels give way; else it gives way itself.
    void SetPanelWidth(int panel, int width, bool whole = false);
    // The panel width that shows text whole: the text in the panels' font,
    // the sunken frame, and the indent a framed label keeps from its frame.
    int WidthFor(const QString& text) const;

private:
    std::vector<QLabel*> m_panels;
};
