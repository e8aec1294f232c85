// TDetailsPane: beside the grid, everything known of the grid's current row
// (ui/detailfacts.h) and a preview of its photo, decoded in the background
// (ui/previewloader.h). For a damaged photo the preview shows where it breaks
// (ui/previewpicture.h). The pane only draws what it is given: the window
// assembles the facts whenever the current row or its records change.
//
// What it must never do is show one row's preview under another row's facts:
// a new file clears the picture at once, and only the newest request's result
// is ever drawn.
#pragma once

#include "analysis/jpegpreview.h"
#include "ui/models/detailfacts.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <string>

class QAction;
class QLabel;
class QTableWidget;
struct TFileActions;
class TPreviewLoader;
class TPreviewView;

class TDetailsPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDetailsPane)

public:
    // The longer side the preview is decoded to at least.
    static constexpr int32_t PreviewSide = 480;

    TDetailsPane(const TFileActions& Actions, QWidget* parent = nullptr);
    ~TDetailsPane() override;

    // Draws Facts; asks for the preview of its file when that is not the one
    // shown or asked for already.
    void Show(const TDetailFacts& Facts);
    // Shows nothing and asks for no preview (the pane is hidden).
    void Clear();
    const TDetailFacts& Facts() const { return m_facts; }
    // The file whose picture the preview shows; empty while it shows none.
    std::string ShownPath() const;

    // The list line and the file side by side, a row per field.
    QTableWidget* FieldTable = nullptr;
    QLabel* LbHeader = nullptr;
    QLabel* LbDensity = nullptr;
    QLabel* LbDecode = nullptr;
    QLabel* LbIndexHistory = nullptr;  // what the integrity index says of the file
    QLabel* LbPath = nullptr;
    TPreviewView* Preview = nullptr;
    // The pane's popup, also offered by the grid's.
    QAction* MiOpenContainingFolder = nullptr;
    QAction* MiOpenWithViewer = nullptr;
    QAction* MiCopyPath = nullptr;

signals:
    // A preview was drawn, of the file at Path (file system bytes).
    void PreviewShown(const QString& Path);

private:
    void ShowFields();
    void RequestPreview();
    void PreviewReady(quint64 Number, const TPreviewImage& Image);
    void DrawPreview();

    const TFileActions& m_actions;
    TPreviewLoader* m_loader = nullptr;
    TDetailFacts m_facts;
    std::string m_requestedPath;  // of the newest request
    quint64 m_requested = 0;      // its number
    std::string m_imagePath;      // the file m_image was decoded from
    TPreviewImage m_image;
};
