// TrkGauge: a small control that shows a percentage as bare text, a
// horizontal or vertical bar, a pie or a needle dial, inside an outer and an
// inner bevel, with the percentage written over the drawing.
//
// What makes it tricky is keeping the text readable whatever lies beneath it
// and keeping painting cheap. Both come from two off-screen pictures of the
// whole control: FBitmap holds the finished picture that every paint copies,
// FBltBitmap is a scratch picture that is black except for what is drawn on it
// and is composed onto FBitmap by exclusive-or. Black is the identity of
// exclusive-or, so the progress drawing lands inside the (black) inner area and
// the bevels stay as they are; white glyphs invert whatever they cover, so the
// text shows in the complement of bar and background alike. The pictures are
// re-rendered only on a property change, a size change, a colour or font
// change, or a new whole percentage: a worker that reports every file costs at
// most 101 renders per pass.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

enum class TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
enum class TBevelShape { bvNone, bvRaised, bvLowered, bvBorder, bvFrame };

class QPainter;

class TrkGauge final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrkGauge)

public:
    explicit TrkGauge(QWidget* parent = nullptr);

    // The current whole percentage, 0 to 100 (-1 before the first render).
    int PercentDone() const { return FPercentDone; }

    // Setters store a changed value and re-render; an unchanged value costs nothing.
    TGaugeKind Kind() const { return FKind; }
    void SetKind(TGaugeKind Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    TBevelShape Bevel() const { return FBevel; }
    void SetBevel(TBevelShape Value);
    int BevelMargin() const { return FBevelMargin; }
    void SetBevelMargin(int Value);
    TBevelShape ProgressBevel() const { return FProgressBevel; }
    void SetProgressBevel(TBevelShape Value);
    QColor ForeColor() const { return FForeColor; }
    void SetForeColor(const QColor& Value);
    QColor BackColor() const { return FBackColor; }
    void SetBackColor(const QColor& Value);

    // The colour around the progress drawing and the bevels: the palette's
    // window colour, taken from the parent until set here.
    QColor Color() const;
    void SetColor(const QColor& Value);

    // A changed range recomputes the percentage (and re-renders only if it moved).
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    // A value outside MinValue..MaxValue is ignored: Progress keeps its value.
    int Progress() const { return FProgress; }
    void SetProgress(int Value);

    // The finished picture that paints copy (null if it could not be made),
    // in device pixels at the screen's pixel ratio, which it carries.
    const QImage& Picture() const { return FBitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename T>
    void StoreAndRedraw(T& Field, const T& Value);
    int ComputePercent() const;
    void UpdatePercent();
    void Redraw();
    void Render();
    QRect DrawFrame(QPainter& Canvas, QRect R) const;
    void DrawBevel(QPainter& Canvas, TBevelShape Shape, QRect& R) const;
    void DrawTextKind(QPainter& Canvas, const QRect& R) const;
    void DrawBar(QPainter& Canvas, const QRect& R) const;
    void DrawPie(QPainter& Canvas, const QRect& R) const;
    void DrawNeedle(QPainter& Canvas, const QRect& R) const;
    void DrawPercentText(QImage& Target);
    void MatchSize();
    bool PictureMatches() const;

    int FMinValue = 0;
    int FMaxValue = 100;
    int FProgress = 0;
    int FPercentDone = -1;
    TGaugeKind FKind = TGaugeKind::gkHorizontalBar;
    bool FShowText = true;
    QColor FForeColor = Qt::black;
    QColor FBackColor = Qt::white;
    QImage FBitmap;
    QImage FBltBitmap;
    bool FBitmapValid = false;
    TBevelShape FBevel = TBevelShape::bvNone;
    int FBevelMargin = 0;
    TBevelShape FProgressBevel = TBevelShape::bvNone;
};
