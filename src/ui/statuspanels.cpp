#include "ui/statuspanels.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace {

// A panel label that asks for its design width but, like a status panel,
// gives way when the window is narrower than all panels together, instead of
// forcing the window wider.
class TPanelLabel final : public QLabel {
public:
    TPanelLabel(int width, QWidget* parent)
        : QLabel(parent)
        , m_width(width)
    {
        setMinimumWidth(1);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {m_width, QLabel::sizeHint().height()}; }
    // A label asks for room for its whole text at least, and a layout takes
    // that over the size hint: the panel's text would widen the status line.
    QSize minimumSizeHint() const override { return {minimumWidth(), QLabel::minimumSizeHint().height()}; }
    void SetWidth(int width, bool whole)
    {
        m_width = width;
        setMinimumWidth(whole ? width : 1);
        updateGeometry();
    }

private:
    int m_width;
};

} // namespace

TStatusPanels::TStatusPanels(const std::vector<int>& widths, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    m_panels.reserve(widths.size());
    for (int width : widths) {
        auto* label = new TPanelLabel(width, this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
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
    return m_panels[size_t(panel)]->sizeHint().width();
}

void TStatusPanels::SetPanelWidth(int panel, int width, bool whole)
{
    if (panel < 0 || panel >= Count())
        return;
    static_cast<TPanelLabel*>(m_panels[size_t(panel)])->SetWidth(width, whole);
}

int TStatusPanels::WidthFor(const QString& text) const
{
    if (m_panels.empty())
        return 0;
    const QLabel& label = *m_panels.front();
    const QFontMetrics metrics(label.font());
    // A framed label with no indent of its own keeps half an "x" between its
    // frame and a left-aligned text.
    const int indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    // Rounded up from the exact width: a fraction of a pixel short cuts the last digit.
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(label.font()).horizontalAdvance(text)));
    return textWidth + indent + 2 * label.frameWidth();
}
