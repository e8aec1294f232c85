// The progress gauge rendered off-screen and checked pixel by pixel: bar
// lengths, the pie wedge, the needle, the bevel geometry and the exclusive-or
// text, plus the promise that makes it cheap: the picture is re-rendered only
// when something visible changed.
#include "ui/models/gaugemath.h"
#include "ui/trkgauge.h"

#include <QtTest>

#include <memory>

namespace {

const QColor Navy(0, 0, 128);
const QColor Yellow(255, 255, 0);

// A gauge as the main window sets up its own: framed, margin 3, yellow on navy.
std::unique_ptr<TrkGauge> MakeGauge(TGaugeKind kind, QSize size, int progress, bool showText)
{
    auto gauge = std::make_unique<TrkGauge>();
    gauge->resize(size);
    gauge->SetKind(kind);
    gauge->SetBevel(TBevelShape::bvFrame);
    gauge->SetBevelMargin(3);
    gauge->SetForeColor(Yellow);
    gauge->SetBackColor(Navy);
    gauge->SetShowText(showText);
    gauge->SetProgress(progress);
    return gauge;
}

QImage Rendered(TrkGauge& gauge) { return gauge.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// The smallest rectangle holding every pixel of the given colour.
QRect BoundsOf(const QImage& image, const QColor& colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace

class TestGauge : public QObject {
    Q_OBJECT

private slots:
    void percentOf_data()
    {
        QTest::addColumn<qlonglong>("part");
        QTest::addColumn<qlonglong>("whole");
        QTest::addColumn<qlonglong>("percent");
        QTest::addRow("empty range") << 5LL << 0LL << 0LL;
        QTest::addRow("truncated, not rounded") << 2LL << 3LL << 66LL;
        QTest::addRow("one third") << 1LL << 3LL << 33LL;
        QTest::addRow("whole") << 7LL << 7LL << 100LL;
        QTest::addRow("negative truncates toward zero") << -1LL << 3LL << -33LL;
        QTest::addRow("beyond 32-bit product") << 30000000LL << 60000000LL << 50LL;
        QTest::addRow("full 32-bit span") << 4294967295LL << 4294967295LL << 100LL;
    }
    void percentOf()
    {
        QFETCH(qlonglong, part);
        QFETCH(qlonglong, whole);
        QFETCH(qlonglong, percent);
        QCOMPARE(GaugeMath::PercentOf(part, whole), percent);
    }

    void shareOf_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("share");
        QTest::addRow("main window bar at 50") << 50 << 117 << 58;
        QTest::addRow("main window bar full") << 100 << 117 << 117;
        QTest::addRow("nothing done") << 0 << 117 << 0;
        QTest::addRow("truncated") << 99 << 117 << 115;
        QTest::addRow("short bar") << 33 << 16 << 5;
        QTest::addRow("factor 0.01 taken as stored, a hair short") << 30 << 80 << 23;
    }
    void shareOf()
    {
        QFETCH(int, percent);
        QFETCH(int, length);
        QFETCH(int, share);
        QCOMPARE(GaugeMath::ShareOf(percent, length), share);
    }

    // Each row: a range, a first Progress, then a new range and a second
    // Progress attempt; PercentDone and Progress after all of it.
    void percentDone_data()
    {
        QTest::addColumn<int>("minValue");
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<int>("firstProgress");
        QTest::addColumn<int>("newMin");
        QTest::addColumn<int>("newMax");
        QTest::addColumn<int>("secondProgress");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("percentDone");
        QTest::addRow("plain") << 0 << 100 << 40 << 0 << 100 << 40 << 40 << 40;
        QTest::addRow("max equals min") << 0 << 100 << 40 << 40 << 40 << 40 << 40 << 0;
        QTest::addRow("above range ignored, not clamped") << 0 << 100 << 40 << 0 << 100 << 150 << 40 << 40;
        QTest::addRow("below range ignored") << 10 << 100 << 55 << 10 << 100 << 5 << 55 << 50;
        QTest::addRow("min raised above progress") << 0 << 100 << 40 << 60 << 100 << 40 << 40 << 0;
        QTest::addRow("max lowered below progress") << 0 << 100 << 40 << 0 << 20 << 40 << 40 << 100;
        QTest::addRow("large range") << 0 << 1000 << 333 << 0 << 1000 << 333 << 333 << 33;
        QTest::addRow("range beyond 21 million steps")
            << 0 << 100000000 << 50000000 << 0 << 100000000 << 50000000 << 50000000 << 50;
        QTest::addRow("negative range") << -200 << -100 << -150 << -200 << -100 << -150 << -150 << 50;
    }
    void percentDone()
    {
        QFETCH(int, minValue);
        QFETCH(int, maxValue);
        QFETCH(int, firstProgress);
        QFETCH(int, newMin);
        QFETCH(int, newMax);
        QFETCH(int, secondProgress);
        TrkGauge gauge;
        gauge.SetMaxValue(maxValue);
        gauge.SetMinValue(minValue);
        gauge.SetProgress(firstProgress);
        gauge.SetMinValue(newMin);
        gauge.SetMaxValue(newMax);
        gauge.SetProgress(secondProgress);
        QTEST(gauge.Progress(), "progress");
        QTEST(gauge.PercentDone(), "percentDone");
    }

    // The main window's gauge is 127 x 26 with an inner area of (5, 5) to
    // (122, 21); a vertical bar grows upward from the bottom of its area.
    void barLength_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<QRect>("inner");
        const QRect mainInner(5, 5, 117, 16);
        const int horizontal = int(TGaugeKind::gkHorizontalBar);
        const int vertical = int(TGaugeKind::gkVerticalBar);
        QTest::addRow("0") << horizontal << QSize(127, 26) << 0 << QRect() << mainInner;
        QTest::addRow("1") << horizontal << QSize(127, 26) << 1 << QRect(5, 5, 1, 16) << mainInner;
        QTest::addRow("50") << horizontal << QSize(127, 26) << 50 << QRect(5, 5, 58, 16) << mainInner;
        QTest::addRow("99") << horizontal << QSize(127, 26) << 99 << QRect(5, 5, 115, 16) << mainInner;
        QTest::addRow("100") << horizontal << QSize(127, 26) << 100 << mainInner << mainInner;
        QTest::addRow("vertical 25") << vertical << QSize(40, 90) << 25 << QRect(5, 65, 30, 20)
                                     << QRect(5, 5, 30, 80);
    }
    void barLength()
    {
        QFETCH(int, kind);
        QFETCH(QSize, size);
        QFETCH(int, progress);
        QFETCH(QRect, bar);
        QFETCH(QRect, inner);
        auto gauge = MakeGauge(TGaugeKind(kind), size, progress, false);
        const QImage image = Rendered(*gauge);
        QCOMPARE(BoundsOf(image, Yellow), bar);
        QCOMPARE(BoundsOf(image, Yellow) | BoundsOf(image, Navy), inner);
        QCOMPARE(At(image, inner.left() - 1, inner.top() - 1), QColor(gauge->Color().rgb()));
    }

    // Outer bevel, margin and inner bevel decide where the drawing starts;
    // the edge pixels show which way each bevel is lit.
    void bevels_data()
    {
        QTest::addColumn<int>("bevel");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("progressBevel");
        QTest::addColumn<int>("inset");
        QTest::addColumn<int>("topLeft");      // QPalette role, or -1 for black
        QTest::addColumn<int>("bottomRight");  // QPalette role, or -1 for black
        const int none = int(TBevelShape::bvNone);
        const int window = QPalette::Window, light = QPalette::Light, dark = QPalette::Dark;
        QTest::addRow("none") << none << 0 << none << 0 << -2 << -2;
        QTest::addRow("none with margin") << none << 2 << none << 2 << window << window;
        QTest::addRow("raised") << int(TBevelShape::bvRaised) << 0 << none << 1 << light << dark;
        QTest::addRow("lowered") << int(TBevelShape::bvLowered) << 0 << none << 1 << dark << light;
        QTest::addRow("border") << int(TBevelShape::bvBorder) << 0 << none << 1 << -1 << -1;
        QTest::addRow("frame") << int(TBevelShape::bvFrame) << 0 << none << 2 << dark << light;
        QTest::addRow("frame, margin, lowered") << int(TBevelShape::bvFrame) << 3
                                                << int(TBevelShape::bvLowered) << 6 << dark << light;
        QTest::addRow("border, margin, border") << int(TBevelShape::bvBorder) << 2
                                                << int(TBevelShape::bvBorder) << 4 << -1 << -1;
    }
    void bevels()
    {
        QFETCH(int, bevel);
        QFETCH(int, margin);
        QFETCH(int, progressBevel);
        QFETCH(int, inset);
        QFETCH(int, topLeft);
        QFETCH(int, bottomRight);
        TrkGauge gauge;
        gauge.resize(40, 30);
        gauge.SetBackColor(Navy);
        gauge.SetShowText(false);
        gauge.SetBevel(TBevelShape(bevel));
        gauge.SetBevelMargin(margin);
        gauge.SetProgressBevel(TBevelShape(progressBevel));
        const QImage image = Rendered(gauge);
        QCOMPARE(BoundsOf(image, Navy), QRect(0, 0, 40, 30).adjusted(inset, inset, -inset, -inset));
        auto expected = [&](int role) {
            return role == -1 ? QColor(Qt::black)
                   : role == -2 ? Navy : QColor(gauge.palette().color(QPalette::ColorRole(role)).rgb());
        };
        QCOMPARE(At(image, 0, 0), expected(topLeft));
        QCOMPARE(At(image, 39, 29), expected(bottomRight));
    }

    // Probes halfway out along the four diagonals of a 61 x 61 disc: the wedge
    // starts at twelve o'clock and grows clockwise, a quadrant per quarter.
    void pieWedge_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("filled");  // upper right, lower right, lower left, upper left
        QTest::addRow("0") << 0 << "----";
        QTest::addRow("25") << 25 << "X---";
        QTest::addRow("50") << 50 << "XX--";
        QTest::addRow("75") << 75 << "XXX-";
        QTest::addRow("100 fills the disc") << 100 << "XXXX";
    }
    void pieWedge()
    {
        QFETCH(int, progress);
        QFETCH(QString, filled);
        auto gauge = MakeGauge(TGaugeKind::gkPie, QSize(71, 71), progress, false);
        const QImage image = Rendered(*gauge);
        const QPoint centre(35, 35);
        const QPoint probes[] = {{12, -12}, {12, 12}, {-12, 12}, {-12, -12}};
        QString seen;
        for (const QPoint& probe : probes)
            seen += At(image, centre.x() + probe.x(), centre.y() + probe.y()) == Yellow ? 'X' : '-';
        QCOMPARE(seen, filled);
        // Just beside the twelve o'clock radial, on the side the wedge has not reached.
        QCOMPARE(At(image, centre.x() - 3, centre.y() - 20), progress == 100 ? Yellow : Navy);
        // The rim is drawn at every percentage.
        QCOMPARE(At(image, centre.x(), 5), Yellow);
    }

    // An 81 x 51 gauge: the inner area runs from (5, 5) to (76, 46); the dial
    // is a half-disc standing on its bottom row (45), pivoting at column 40.
    // At 0 no needle is drawn; at 100 it lies along the dial's flat bottom edge.
    void needle_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("needle");  // leaning left, straight up, leaning right
        QTest::addRow("0") << 0 << "---";
        QTest::addRow("25") << 25 << "X--";
        QTest::addRow("50") << 50 << "-X-";
        QTest::addRow("75") << 75 << "--X";
        QTest::addRow("100") << 100 << "---";
    }
    void needle()
    {
        QFETCH(int, progress);
        QFETCH(QString, needle);
        auto gauge = MakeGauge(TGaugeKind::gkNeedle, QSize(81, 51), progress, false);
        const QImage image = Rendered(*gauge);
        const int pivotX = 40, bottom = 45;
        // Where the needle crosses the row 12 above the pivot, if it does.
        auto crossesAt = [&](int from, int to) {
            for (int x = from; x <= to; ++x)
                if (At(image, x, bottom - 12) == Yellow)
                    return true;
            return false;
        };
        QString seen;
        seen += crossesAt(10, pivotX - 3) ? 'X' : '-';
        seen += crossesAt(pivotX - 1, pivotX + 1) ? 'X' : '-';
        seen += crossesAt(pivotX + 3, 70) ? 'X' : '-';
        QCOMPARE(seen, needle);
        for (int x = pivotX + 1; x < pivotX + 30; ++x) {
            QCOMPARE(At(image, x, bottom), Yellow);  // the flat edge (and the needle at 100)
            QCOMPARE(At(image, x, bottom - 1), Navy);
        }
        QCOMPARE(At(image, pivotX, 5), Yellow);  // the top of the dial
    }

    // The text is composed by exclusive-or: every pixel either keeps the value
    // it has without text or becomes its exact complement, so the text reads
    // blue over the yellow bar and pale yellow over the navy background.
    void xorText_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("overBar");
        QTest::addColumn<bool>("overBackground");
        QTest::addRow("0") << 0 << false << true;
        QTest::addRow("50") << 50 << true << true;
        QTest::addRow("100") << 100 << true << false;
    }
    void xorText()
    {
        QFETCH(int, progress);
        QFETCH(bool, overBar);
        QFETCH(bool, overBackground);
        auto gauge = MakeGauge(TGaugeKind::gkHorizontalBar, QSize(127, 26), progress, true);
        const QImage withText = Rendered(*gauge);
        gauge->SetShowText(false);
        const QImage withoutText = Rendered(*gauge);
        int inverted = 0;
        for (int y = 0; y < withText.height(); ++y)
            for (int x = 0; x < withText.width(); ++x) {
                const QRgb difference = (withText.pixel(x, y) ^ withoutText.pixel(x, y)) & 0xffffff;
                QVERIFY2(difference == 0 || difference == 0xffffff, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
                inverted += difference != 0;
            }
        QVERIFY(inverted > 20);
        QCOMPARE(!BoundsOf(withText, QColor(0, 0, 255)).isEmpty(), overBar);
        QCOMPARE(!BoundsOf(withText, QColor(255, 255, 127)).isEmpty(), overBackground);
        // The text is centred on the whole control.
        const QRect text = BoundsOf(withText, QColor(0, 0, 255)) | BoundsOf(withText, QColor(255, 255, 127));
        QVERIFY(qAbs(text.center().x() - 63) <= 2);
        QVERIFY(qAbs(text.center().y() - 13) <= 2);
    }

    void textKindWithoutText()
    {
        auto gauge = MakeGauge(TGaugeKind::gkText, QSize(127, 26), 60, false);
        const QImage image = Rendered(*gauge);
        QCOMPARE(BoundsOf(image, Navy), QRect(5, 5, 117, 16));
        QCOMPARE(BoundsOf(image, Yellow), QRect());
    }

    // Picture().cacheKey() changes whenever the picture is drawn on.
    void rendersOnlyOnChange()
    {
        QWidget parent;
        auto* gauge = new TrkGauge(&parent);
        gauge->resize(127, 26);
        gauge->SetBevelMargin(2);
        gauge->SetMaxValue(1000);
        Rendered(*gauge);
        qint64 key = gauge->Picture().cacheKey();
        auto rendered = [&] {
            const qint64 now = gauge->Picture().cacheKey();
            const bool changed = now != key;
            key = now;
            return changed;
        };

        gauge->SetProgress(101);
        QVERIFY(rendered());  // 0% -> 10%
        for (int step = 102; step <= 109; ++step)
            gauge->SetProgress(step);
        QVERIFY(!rendered());  // still 10%
        gauge->SetProgress(110);
        QVERIFY(rendered());  // 11%
        Rendered(*gauge);
        QVERIFY(!rendered());  // a paint only copies

        gauge->SetKind(TGaugeKind::gkHorizontalBar);
        gauge->SetForeColor(Qt::black);
        gauge->SetShowText(true);
        QVERIFY(!rendered());  // unchanged values
        gauge->SetForeColor(Qt::red);
        QVERIFY(rendered());
        gauge->SetMaxValue(990);
        QVERIFY(!rendered());  // 110 of 990 is still 11%

        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, Qt::green);
        parent.setPalette(palette);  // reaches the gauge through its parent
        QVERIFY(rendered());
        QCOMPARE(At(gauge->Picture(), 0, 0), QColor(Qt::green));
        QFont bigger = gauge->font();
        bigger.setPointSize(bigger.pointSize() + 4);
        gauge->setFont(bigger);
        QVERIFY(rendered());

        gauge->resize(140, 30);
        QVERIFY(!rendered());  // the next paint sizes and renders
        const QImage image = Rendered(*gauge);
        QVERIFY(rendered());
        QCOMPARE(gauge->Picture().size(), QSize(140, 30));
        QCOMPARE(image.size(), QSize(140, 30));
    }
};

QTEST_MAIN(TestGauge)
#include "tst_gauge.moc"
