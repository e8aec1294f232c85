/*
 * Keeps one picture and one text, and paints either the text wrapped and centred in the
 * placeholder colour, or the picture scaled to fit and centred.
 */
#include "ui/previewview.h"

#include <QPainter>

TPreviewView::TPreviewView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TPreviewView::Show(const QImage& Picture, const QString& Text)
{
    m_picture = Picture;
    // The text is kept only while there is no picture, so Text() reads empty once a picture is
    // shown.
    m_text = Picture.isNull() ? Text : QString();
    update();
}

QSize TPreviewView::sizeHint() const
{
    return {240, 180};
}

void TPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        return;
    }
    QSize shown = m_picture.size();
    shown.scale(size(), Qt::KeepAspectRatio);
    // A 400x200 picture in a 240x180 view scales to 240x120 and is drawn 30 pixels down.
    const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}
