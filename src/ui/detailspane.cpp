/*
 * Fills the pane from a TDetailFacts value and keeps its preview in step with it. Show stores the
 * facts, ShowFields writes the table, labels and action states, and RequestPreview decides whether
 * the picture must be decoded, reused or dropped. Decoding runs in the TPreviewLoader, whose Ready
 * signal reaches PreviewReady; only the result whose number matches the newest request is kept.
 * DrawPreview combines the kept image with the current facts' damage figures, so new facts for the
 * same file redraw it without decoding again.
 */
#include "ui/detailspane.h"

#include "ui/fileactions.h"
#include "ui/models/previewloader.h"
#include "ui/models/previewpicture.h"
#include "ui/previewview.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Word wrap lets a long text such as a path wrap inside the pane, and mouse selection lets the
// user copy any label's text.
QLabel* AddLabel(QVBoxLayout* layout, QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    return label;
}

// The items of a field that differs stand out as bad cells of the grid do.
void MarkDiffering(QTableWidgetItem* item, bool differs)
{
    QFont font = item->font();
    font.setBold(differs);
    item->setFont(font);
    // A plain item keeps the tooltip its caller set, while a differing one has it replaced by
    // "differs".
    if (differs) {
        item->setForeground(QColor(255, 0, 0));
        item->setToolTip(QStringLiteral("differs"));
    }
}

}  // namespace

TDetailsPane::TDetailsPane(const TFileActions& Actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(Actions)
    , m_loader(new TPreviewLoader(PreviewSide, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);

    // One row per field and two columns. With the vertical scroll bar off and the size adjusted to
    // its contents, the table grows to show every row instead of scrolling.
    FieldTable = new QTableWidget(TDetailFacts::dfFieldCount, 2, this);
    FieldTable->setObjectName(QStringLiteral("FieldTable"));
    FieldTable->setHorizontalHeaderLabels({QStringLiteral("list"), QStringLiteral("file")});
    FieldTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FieldTable->setSelectionMode(QAbstractItemView::NoSelection);
    FieldTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FieldTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FieldTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FieldTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    layout->addWidget(FieldTable);
    LbHeader = AddLabel(layout, this, "LbHeader");
    LbDensity = AddLabel(layout, this, "LbDensity");
    LbDecode = AddLabel(layout, this, "LbDecode");
    LbIndexHistory = AddLabel(layout, this, "LbIndexHistory");
    LbPath = AddLabel(layout, this, "LbPath");
    Preview = new TPreviewView(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    layout->addWidget(Preview, 1);

    MiOpenContainingFolder = new QAction(QString::fromLatin1(TFileActions::OpenFolderCaption), this);
    MiOpenContainingFolder->setObjectName(QStringLiteral("PaneOpenContainingFolder"));
    MiOpenWithViewer = new QAction(QString::fromLatin1(TFileActions::OpenViewerCaption), this);
    MiOpenWithViewer->setObjectName(QStringLiteral("PaneOpenWithViewer"));
    MiCopyPath = new QAction(QString::fromLatin1(TFileActions::CopyPathCaption), this);
    MiCopyPath->setObjectName(QStringLiteral("PaneCopyPath"));
    addActions({MiOpenContainingFolder, MiOpenWithViewer, MiCopyPath});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The slots read m_facts.FilePath when they are triggered, so they act on the row shown at
    // that moment. m_actions is a reference, so the TFileActions must outlive the pane.
    connect(MiOpenContainingFolder, &QAction::triggered, this,
            [this] { m_actions.OpenContainingFolder(m_facts.FilePath); });
    connect(MiOpenWithViewer, &QAction::triggered, this, [this] { m_actions.OpenWithViewer(m_facts.FilePath); });
    connect(MiCopyPath, &QAction::triggered, this, [this] { TFileActions::CopyPath(m_facts.FilePath); });
    connect(m_loader, &TPreviewLoader::Ready, this, &TDetailsPane::PreviewReady);
    // Starts from empty facts: blank fields, disabled actions and no preview request.
    Clear();
}

TDetailsPane::~TDetailsPane() = default;

void TDetailsPane::Show(const TDetailFacts& Facts)
{
    // Stored first because ShowFields, RequestPreview and DrawPreview all read m_facts.
    m_facts = Facts;
    ShowFields();
    RequestPreview();
}

void TDetailsPane::Clear()
{
    Show(TDetailFacts{});
}

std::string TDetailsPane::ShownPath() const
{
    return Preview->Picture().isNull() ? std::string() : m_imagePath;
}

void TDetailsPane::ShowFields()
{
    for (int field = 0; field < TDetailFacts::dfFieldCount; ++field) {
        const TDetailField& facts = m_facts.Fields[size_t(field)];
        FieldTable->setVerticalHeaderItem(field, new QTableWidgetItem(facts.Label));
        int column = 0;
        for (const QString& text : {facts.Listed, facts.Found}) {
            auto* item = new QTableWidgetItem(text);
            item->setToolTip(text);
            MarkDiffering(item, facts.Differs);
            FieldTable->setItem(field, column++, item);
        }
    }
    LbHeader->setText(m_facts.HeaderMessage);
    LbDensity->setText(m_facts.Density);
    LbDecode->setText(m_facts.Decode);
    LbIndexHistory->setText(m_facts.IndexHistory);
    LbPath->setText(m_facts.FullPath);
    const bool file = !m_facts.FilePath.empty();
    for (QAction* action : {MiOpenContainingFolder, MiOpenWithViewer, MiCopyPath})
        action->setEnabled(file);
}

void TDetailsPane::RequestPreview()
{
    // With no file, any decode under way is dropped. The preview shows "no file" for a known row
    // and nothing for an empty one.
    if (m_facts.FilePath.empty()) {
        m_loader->Cancel();
        m_requestedPath.clear();
        m_imagePath.clear();
        m_image = {};
        Preview->Show({}, m_facts.Known ? QStringLiteral("no file") : QString());
        return;
    }
    // The same file again: its facts (the deep check's findings) may have
    // changed, its picture has not.
    if (m_facts.FilePath == m_imagePath) {
        // A request still under way is for a row left since.
        m_loader->Cancel();
        m_requestedPath.clear();
        DrawPreview();
        return;
    }
    // That file is still being decoded, and asking again would only restart it.
    if (m_facts.FilePath == m_requestedPath)
        return;
    // The old picture is dropped before the request, so nothing of the previous file can be drawn
    // while the new one decodes.
    m_imagePath.clear();
    m_image = {};
    m_requestedPath = m_facts.FilePath;
    m_requested = m_loader->Request(m_requestedPath);
    Preview->Show({}, QStringLiteral("decoding\u2026"));
}

void TDetailsPane::PreviewReady(quint64 Number, const TPreviewImage& Image)
{
    // Only the newest request counts. If file A got number 1 and file B then got number 2, a late
    // Ready(1) is ignored and only Ready(2) is drawn.
    if (Number != m_requested)
        return;
    m_image = Image;
    m_imagePath = m_requestedPath;
    m_requestedPath.clear();
    DrawPreview();
    // Emitted for every accepted result, including one that carries an error. QFile::decodeName
    // turns the file system bytes of the path into text.
    emit PreviewShown(QFile::decodeName(QByteArray::fromStdString(m_imagePath)));
}

void TDetailsPane::DrawPreview()
{
    // The damage figures come from the current facts, not from the time the decode was requested,
    // so a redraw after the deep check shows its findings.
    const QImage picture =
        PreviewPicture::Compose(m_image, m_facts.Damaged, m_facts.IntactRows, m_facts.ImageRows);
    Preview->Show(picture, QStringLiteral("no preview: %1").arg(QString::fromLocal8Bit(m_image.Error.c_str())));
}
