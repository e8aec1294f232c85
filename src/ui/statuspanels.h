// TStatusPanels: a status bar split into panels of fixed width, each holding
// one text, like the panels of the window's status line. Qt's status bar has
// no panels of its own, so each panel is a label of the given width; a text
// longer than its panel is elided with "…" rather than widening it, and the
// whole text becomes the panel's hint. When the window is narrower than all
// panels together they give way, each as far as it is allowed to, the ones
// that give way freely before the others (TPanelLayout).
#pragma once

#include <QStatusBar>

#include <cstdint>
#include <vector>

class QLabel;
class TPanelLayout;

// How far a panel gives way when the window is narrower than all panels together.
enum TPanelGiving : uint8_t {
    pgFreely,  // down to almost nothing, its text elided
    pgToText,  // down to the width its whole text needs, so a counter keeps its number
    pgNever,   // keeps its width; the others give way
};

class TStatusPanels final : public QStatusBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TStatusPanels)

public:
    // One panel per width, in order from the left.
    TStatusPanels(const std::vector<int>& widths, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(m_panels.size()); }
    // The whole text of a panel, however it is shown; an index outside the
    // panels reads as empty and is not written.
    QString Text(int panel) const;
    void SetText(int panel, const QString& text);
    // The label that shows a panel (its text elided to fit, its hint), or
    // nullptr for an index outside the panels.
    const QLabel* Label(int panel) const;
    // The width a panel takes when the window leaves room for all of them.
    int PanelWidth(int panel) const;
    void SetPanelWidth(int panel, int width, TPanelGiving giving = pgFreely);
    // The panel width that shows text whole: the text in the panels' font,
    // the sunken frame, and the indent a framed label keeps from its frame.
    int WidthFor(const QString& text) const;

private:
    TPanelLayout* m_layout = nullptr;
    std::vector<QLabel*> m_panels;
};
