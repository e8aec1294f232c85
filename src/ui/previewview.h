// TPreviewView: shows one picture scaled to fit, keeping its proportions,
// centred on the window's background; a text instead while there is none
// ("decoding…", or why there is no preview).
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class TPreviewView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPreviewView)

public:
    explicit TPreviewView(QWidget* parent = nullptr);

    // Shows Picture; Text where Picture is null.
    void Show(const QImage& Picture, const QString& Text);
    const QImage& Picture() const { return m_picture; }
    const QString& Text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QString m_text;
};
