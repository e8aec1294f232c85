// Rendering of the progress gauge. The geometry follows the classic GDI
// conventions the control was designed with: a rectangle (L, T, Rt, Bm)
// covers columns L to Rt - 1 and rows T to Bm - 1, and a pie runs
// counter-clockwise from the radial through one point to the radial through
// another. Every kind painter is clipped to the inner rectangle, so nothing it
// draws can reach the bevels through the exclusive-or composition.
#include "ui/trkgauge.h"

#include "ui/models/gaugemath.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr QImage::Format PictureFormat = QImage::Format_RGB32;

int RightOf(const QRect& R) { return R.left() + R.width(); }
int BottomOf(const QRect& R) { return R.top() + R.height(); }

// Nearest integer, halves to even (the default rounding mode).
int Nearest(double x) { return static_cast<int>(std::lrint(x)); }

// Outline of the rectangle (x1, y1)-(x2, y2), covering x1..x2-1 and y1..y2-1.
void OutlineRect(QPainter& Canvas, int x1, int y1, int x2, int y2, const QColor& Pen)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    Canvas.fillRect(QRect(x1, y1, x2 - x1, 1), Pen);
    Canvas.fillRect(QRect(x1, y2 - 1, x2 - x1, 1), Pen);
    Canvas.fillRect(QRect(x1, y1, 1, y2 - y1), Pen);
    Canvas.fillRect(QRect(x2 - 1, y1, 1, y2 - y1), Pen);
}

// The two lines of a 3-D bevel's lit edges: from (L, Bm - 1) up to (L, T) and
// on to (Rt - 1, T), each without its end point.
void LitEdges(QPainter& Canvas, const QRect& R, const QColor& Pen)
{
    Canvas.fillRect(QRect(R.left(), R.top() + 1, 1, R.height() - 1), Pen);
    Canvas.fillRect(QRect(R.left(), R.top(), R.width() - 1, 1), Pen);
}

// The pie of the ellipse bounded by E (exclusive right and bottom) from the
// radial through From counter-clockwise to the radial through To. Radials are
// measured from the ellipse's centre in the ellipse's own proportions, so the
// edges pass through the given points whatever the aspect; radials that
// coincide give the whole ellipse.
void PieByRadials(QPainter& Canvas, const QRect& E, QPointF From, QPointF To)
{
    const QRectF Box(E.left(), E.top(), E.width() - 1, E.height() - 1);
    const QPointF C = Box.center();
    const double rx = std::max(Box.width() / 2, 0.5);
    const double ry = std::max(Box.height() / 2, 0.5);
    auto angleOf = [&](QPointF P) {
        return std::atan2(-(P.y() - C.y()) / ry, (P.x() - C.x()) / rx) * 180 / std::numbers::pi;
    };
    const double start = angleOf(From);
    double span = std::fmod(angleOf(To) - start + 720.0, 360.0);
    if (span < 1.0 / 16)
        span = 360;
    Canvas.drawPie(Box, Nearest(start * 16), Nearest(span * 16));
}

// The reduced width and height a pie and a needle centre on: an even width
// loses 2, and then a height of twice half that width loses 2 as well.
QSize PieExtent(const QRect& R)
{
    int W = R.width();
    int H = R.height();
    if (W % 2 == 0)
        W -= 2;
    if (W == 2 * (H / 2))
        H -= 2;
    return {W, H};
}

}  // namespace

TrkGauge::TrkGauge(QWidget* parent) : QWidget(parent)
{
    // The control paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(50, 50);
    MatchSize();
}

// Gives both pictures the control's size in device pixels, so that on a
// screen of several device pixels per logical one the gauge is drawn at the
// screen's resolution rather than enlarged; drawing stays in logical pixels.
// If either picture cannot be made, both are dropped and the control paints
// nothing until a later size succeeds.
void TrkGauge::MatchSize()
{
    const qreal ratio = devicePixelRatioF();
    FBitmap = QImage(size() * ratio, PictureFormat);
    FBltBitmap = QImage(size() * ratio, PictureFormat);
    if (FBitmap.isNull() || FBltBitmap.isNull()) {
        FBitmap = QImage();
        FBltBitmap = QImage();
    }
    FBitmap.setDevicePixelRatio(ratio);
    FBltBitmap.setDevicePixelRatio(ratio);
    FBitmapValid = false;
}

bool TrkGauge::PictureMatches() const
{
    const qreal ratio = devicePixelRatioF();
    return FBitmap.size() == size() * ratio && FBitmap.devicePixelRatio() == ratio;
}

template <typename T>
void TrkGauge::StoreAndRedraw(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Redraw();
}

void TrkGauge::SetKind(TGaugeKind Value) { StoreAndRedraw(FKind, Value); }
void TrkGauge::SetShowText(bool Value) { StoreAndRedraw(FShowText, Value); }
void TrkGauge::SetBevel(TBevelShape Value) { StoreAndRedraw(FBevel, Value); }
void TrkGauge::SetBevelMargin(int Value) { StoreAndRedraw(FBevelMargin, Value); }
void TrkGauge::SetProgressBevel(TBevelShape Value) { StoreAndRedraw(FProgressBevel, Value); }
void TrkGauge::SetForeColor(const QColor& Value) { StoreAndRedraw(FForeColor, Value); }
void TrkGauge::SetBackColor(const QColor& Value) { StoreAndRedraw(FBackColor, Value); }

QColor TrkGauge::Color() const { return palette().color(QPalette::Window); }

void TrkGauge::SetColor(const QColor& Value)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, Value);
    setPalette(p);  // the palette change re-renders
}

void TrkGauge::SetMinValue(int Value)
{
    if (Value == FMinValue)
        return;
    FMinValue = Value;
    UpdatePercent();
}

void TrkGauge::SetMaxValue(int Value)
{
    if (Value == FMaxValue)
        return;
    FMaxValue = Value;
    UpdatePercent();
}

void TrkGauge::SetProgress(int Value)
{
    if (Value == FProgress || Value < FMinValue || Value > FMaxValue)
        return;
    FProgress = Value;
    UpdatePercent();
}

int TrkGauge::ComputePercent() const
{
    const long long percent = GaugeMath::PercentOf(static_cast<long long>(FProgress) - FMinValue,
                                                   static_cast<long long>(FMaxValue) - FMinValue);
    return static_cast<int>(std::clamp(percent, 0LL, 100LL));
}

// Recomputes PercentDone; re-renders only when the whole percentage moved.
void TrkGauge::UpdatePercent()
{
    const int old = FPercentDone;
    FPercentDone = ComputePercent();
    if (FPercentDone != old)
        Redraw();
}

// Renders now and asks for the new picture to be shown. Until the first paint
// (or after a size change) the pictures do not match the control, and the
// paint that follows renders anyway, so nothing is rendered twice.
void TrkGauge::Redraw()
{
    if (FBitmapValid)
        Render();
    update();
}

void TrkGauge::paintEvent(QPaintEvent*)
{
    // A new size, or a screen of another pixel ratio.
    if (!PictureMatches())
        MatchSize();
    if (FBitmap.isNull())
        return;
    if (!FBitmapValid) {
        FPercentDone = ComputePercent();
        Render();
        FBitmapValid = true;
    }
    QPainter(this).drawImage(0, 0, FBitmap);
}

void TrkGauge::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        Redraw();
}

// Builds the whole picture in FBitmap: frame and bevels, the progress drawing
// composed into the black inner rectangle, then the percentage text.
void TrkGauge::Render()
{
    if (FBitmap.isNull())
        return;
    QRect R;
    {
        QPainter canvas(&FBitmap);
        R = DrawFrame(canvas, rect());
    }
    FBltBitmap.fill(Qt::black);
    if (R.isValid()) {
        QPainter canvas(&FBltBitmap);
        canvas.setClipRect(R);
        switch (FKind) {
        case TGaugeKind::gkText:
            DrawTextKind(canvas, R);
            break;
        case TGaugeKind::gkHorizontalBar:
        case TGaugeKind::gkVerticalBar:
            DrawBar(canvas, R);
            break;
        case TGaugeKind::gkPie:
            DrawPie(canvas, R);
            break;
        case TGaugeKind::gkNeedle:
            DrawNeedle(canvas, R);
            break;
        }
    }
    {
        QPainter canvas(&FBitmap);
        canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        canvas.drawImage(0, 0, FBltBitmap);
    }
    if (FShowText)
        DrawPercentText(FBitmap);
}

// Fills R with Color, draws the outer bevel, steps in by BevelMargin, draws the
// inner bevel and blackens what is left. Returns that inner rectangle.
QRect TrkGauge::DrawFrame(QPainter& Canvas, QRect R) const
{
    Canvas.fillRect(R, Color());
    DrawBevel(Canvas, FBevel, R);
    R.adjust(FBevelMargin, FBevelMargin, -FBevelMargin, -FBevelMargin);
    DrawBevel(Canvas, FProgressBevel, R);
    if (R.isValid())
        Canvas.fillRect(R, Qt::black);
    return R;
}

// Draws one bevel on the edge of R and moves R inside it: 1 pixel on every
// side, 2 for a frame, none for bvNone.
void TrkGauge::DrawBevel(QPainter& Canvas, TBevelShape Shape, QRect& R) const
{
    if (!R.isValid())
        return;
    Canvas.fillRect(R, Color());
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const int L = R.left(), T = R.top(), Rt = RightOf(R), Bm = BottomOf(R);
    switch (Shape) {
    case TBevelShape::bvNone:
        return;
    case TBevelShape::bvRaised:
        OutlineRect(Canvas, L, T, Rt, Bm, shadow);
        LitEdges(Canvas, R, highlight);
        break;
    case TBevelShape::bvLowered:
        OutlineRect(Canvas, L, T, Rt, Bm, highlight);
        LitEdges(Canvas, R, shadow);
        break;
    case TBevelShape::bvBorder:
        OutlineRect(Canvas, L, T, Rt, Bm, Qt::black);
        break;
    case TBevelShape::bvFrame:
        OutlineRect(Canvas, L + 1, T + 1, Rt, Bm, highlight);
        OutlineRect(Canvas, L, T, Rt - 1, Bm - 1, shadow);
        R.adjust(1, 1, -1, -1);
        break;
    }
    R.adjust(1, 1, -1, -1);
}

void TrkGauge::DrawTextKind(QPainter& Canvas, const QRect& R) const
{
    Canvas.fillRect(R, FBackColor);
}

// A horizontal bar grows from the left edge, a vertical one up from the bottom.
void TrkGauge::DrawBar(QPainter& Canvas, const QRect& R) const
{
    Canvas.fillRect(R, FBackColor);
    if (FKind == TGaugeKind::gkHorizontalBar) {
        const int w = GaugeMath::ShareOf(FPercentDone, R.width());
        Canvas.fillRect(QRect(R.left(), R.top(), w, R.height()), FForeColor);
    } else {
        const int h = GaugeMath::ShareOf(FPercentDone, R.height());
        Canvas.fillRect(QRect(R.left(), BottomOf(R) - h, R.width(), h), FForeColor);
    }
}

// A disc in BackColor with a ForeColor wedge that starts at twelve o'clock and
// grows clockwise: at 25 it reaches three o'clock, at 50 six o'clock.
void TrkGauge::DrawPie(QPainter& Canvas, const QRect& R) const
{
    const QSize extent = PieExtent(R);
    const int L = R.left(), T = R.top(), Bm = BottomOf(R);
    Canvas.fillRect(R, Color());
    Canvas.setPen(QPen(FForeColor, 1));
    Canvas.setBrush(FBackColor);
    Canvas.drawEllipse(QRect(L, T, R.width() - 1, R.height() - 1));
    if (FPercentDone <= 0)
        return;
    Canvas.setBrush(FForeColor);
    const int MX = extent.width() / 2 + L;
    const int MY = Bm - extent.height() / 2;
    const double A = (FPercentDone * 0.02 + 0.5) * std::numbers::pi;
    PieByRadials(Canvas, R, QPointF(Nearest((1 - std::cos(A)) * MX), Nearest((1 - std::sin(A)) * MY)),
                 QPointF(MX, T));
}

// A half-disc dial standing on the bottom row, with a needle pivoting at the
// middle of that row: pointing left just above 0, up at 50, right at 100.
void TrkGauge::DrawNeedle(QPainter& Canvas, const QRect& R) const
{
    const QSize extent = PieExtent(R);
    const int W = extent.width(), H = extent.height();
    const int L = R.left(), T = R.top(), Rt = RightOf(R), Bm = BottomOf(R);
    Canvas.fillRect(R, Color());
    Canvas.setPen(QPen(FForeColor, 1));
    Canvas.setBrush(FBackColor);
    PieByRadials(Canvas, QRect(L, T, R.width(), 2 * H), QPointF(Rt, Bm - 1), QPointF(L, Bm - 1));
    if (FPercentDone <= 0)
        return;
    const double A = FPercentDone * 0.01 * std::numbers::pi;
    Canvas.drawLine(L + W / 2, Bm - 1, L + Nearest((1 - std::cos(A)) * (W / 2)),
                    Nearest((1 - std::sin(A)) * H + (T - 1)));
}

// Writes the percentage centred on the whole control in white on the black
// scratch picture and composes it onto Target by exclusive-or. Smoothing is
// off: a grey glyph edge would invert to a colour of neither side.
void TrkGauge::DrawPercentText(QImage& Target)
{
    FBltBitmap.fill(Qt::black);
    const QString S = QStringLiteral("%1%").arg(FPercentDone);
    QFont textFont = font();
    textFont.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(textFont);
    const QRect r = rect();
    const int x = (r.width() + 1 - metrics.horizontalAdvance(S)) / 2;
    const int y = (r.height() + 1 - metrics.height()) / 2;
    {
        QPainter canvas(&FBltBitmap);
        canvas.setClipRect(r);
        canvas.setFont(textFont);
        canvas.setPen(Qt::white);
        canvas.drawText(x, y + metrics.ascent(), S);
    }
    QPainter canvas(&Target);
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.drawImage(0, 0, FBltBitmap);
}
