#include "ui/statuspanels.h"

#include "ui/panellayout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// A framed label with no indent of its own keeps half an "x" between its
// frame and a left-aligned text.
int TextIndent(const QLabel& label)
{
    return QFontMetrics(label.font()).horizontalAdvance(QLatin1Char('x')) / 2;
}

int WholeWidth(const QLabel& label, const QString& text)
{
    // Rounded up from the exact width: a fraction of a pixel short cuts the last digit.
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(label.font()).horizontalAdvance(text)));
    return textWidth + TextIndent(label) + 2 * label.frameWidth();
}

// A panel label that asks for its design width but, like a status panel,
// gives way when the window is narrower than all panels together, instead of
// forcing the window wider. It keeps its whole text and shows as much as fits.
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

    const QString& WholeText() const { return m_text; }
    void SetWholeText(const QString& text)
    {
        m_text = text;
        FitMinimum();
        ShowFitted();
    }
    void SetWidth(int width, TPanelGiving giving)
    {
        m_width = width;
        m_giving = giving;
        FitMinimum();
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        ShowFitted();
    }

private:
    void FitMinimum()
    {
        const int least = m_giving == pgNever    ? m_width
                          : m_giving == pgToText ? std::min(m_width, WholeWidth(*this, m_text))
                                                 : 1;
        if (least != minimumWidth())
            setMinimumWidth(least);
    }
    // The text elided to the width the layout gave, whole in the hint when cut.
    void ShowFitted()
    {
        const int room = contentsRect().width() - TextIndent(*this);
        const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, std::max(room, 0));
        setText(shown);
        setToolTip(shown == m_text ? QString() : m_text);
    }

    int m_width;
    TPanelGiving m_giving = pgFreely;
    QString m_text;
};

} // namespace

TStatusPanels::TStatusPanels(const std::vector<int>& widths, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    // The panels share one strip, so that their own layout, not the status
    // bar's, decides which gives way when the room is short.
    auto* strip = new QWidget(this);
    strip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_layout = new TPanelLayout(strip);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The status bar's own spacing between widgets.
    m_layout->setSpacing(6);
    m_panels.reserve(widths.size());
    for (int width : widths) {
        auto* label = new TPanelLabel(width, strip);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        m_layout->addWidget(label);
        m_panels.push_back(label);
    }
    addWidget(strip);
}

QString TStatusPanels::Text(int panel) const
{
    if (panel < 0 || panel >= Count())
        return {};
    return static_cast<const TPanelLabel*>(m_panels[size_t(panel)])->WholeText();
}

void TStatusPanels::SetText(int panel, const QString& text)
{
    if (panel < 0 || panel >= Count())
        return;
    static_cast<TPanelLabel*>(m_panels[size_t(panel)])->SetWholeText(text);
}

const QLabel* TStatusPanels::Label(int panel) const
{
    if (panel < 0 || panel >= Count())
        return nullptr;
    return m_panels[size_t(panel)];
}

int TStatusPanels::PanelWidth(int panel) const
{
    if (panel < 0 || panel >= Count())
        return 0;
    return m_panels[size_t(panel)]->sizeHint().width();
}

void TStatusPanels::SetPanelWidth(int panel, int width, TPanelGiving giving)
{
    if (panel < 0 || panel >= Count())
        return;
    static_cast<TPanelLabel*>(m_panels[size_t(panel)])->SetWidth(width, giving);
    m_layout->SetGivesFirst(m_panels[size_t(panel)], giving == pgFreely);
}

int TStatusPanels::WidthFor(const QString& text) const
{
    if (m_panels.empty())
        return 0;
    return WholeWidth(*m_panels.front(), text);
}
