#include "ui/statuspanels.h"

#include <QLabel>

TStatusPanels::TStatusPanels(const std::vector<int>& widths, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    m_panels.reserve(widths.size());
    for (int width : widths) {
        auto* label = new QLabel(this);
        label->setFixedWidth(width);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // Long progress words must not widen the panel and push the others away.
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        addWidget(label);
        m_panels.push_back(label);
    }
}

QString TStatusPanels::Text(int panel) const
{
    if (panel < 0 || panel >= Count())
        return {};
    return m_panels[size_t(panel)]->text();
}

void TStatusPanels::SetText(int panel, const QString& text)
{
    if (panel < 0 || panel >= Count())
        return;
    m_panels[size_t(panel)]->setText(text);
}

int TStatusPanels::PanelWidth(int panel) const
{
    if (panel < 0 || panel >= Count())
        return 0;
    return m_panels[size_t(panel)]->width();
}
