// The details pane through the real window: the facts of a bad row beside
// its list line with the differences marked, the file commands (their
// addresses seen through the window's opener), the preview of a photo cut
// short with the line where it breaks, and a fast walk over the rows that
// must never leave a superseded row's preview on screen. The facts
// themselves are checked case by case on records built in the test.
#include "photofolderwindow.h"

#include "lists/localeformat.h"
#include "ui/models/detailfacts.h"
#include "ui/detailspane.h"
#include "ui/models/filegridmodel.h"
#include "ui/models/previewpicture.h"
#include "ui/previewview.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>

namespace {

const char* const Sources[][2] = {
    {"libjpeg-turbo/testimages/testorig.jpg", "good.jpg"},
    {"libjpeg-turbo/testimages/testorig.jpg", "cut.jpg"},
    {"Pillow/Tests/images/app13-multiple.jpg", "other.jpg"},
};

// Bytes of cut.jpg kept: about half its picture data.
constexpr qint64 CutLength = 3000;
constexpr uint32_t WrongCRC = 0x12345678;

} // namespace

class TstDetails : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void factsOfOneRow_data();
    void factsOfOneRow();
    void paneShowsWhyARowIsBad();
    void fileCommandsOpenTheRightAddresses();
    void previewMarksWhereThePhotoBreaks();
    void fastSwitchingShowsOnlyTheNewestPreview();

private:
    // Makes the row of the entry named name the grid's current row.
    void SelectFile(const std::string& name);
    QString PathOf(const char* name) const { return m_photos.Dir->filePath(QLatin1String(name)); }
    // The path of the file in the grid's current row, from the file list itself.
    static std::string CurrentPath(const TFrmRecurDir& w)
    {
        const int32_t reference = w.CurrentRowReference();
        return reference > 0 ? w.FFileList[size_t(reference - 1)]->FullPath() : std::string();
    }

    TPhotoFolderWindow m_photos;
};

void TstDetails::init()
{
    m_photos.Open(Sources);
    QVERIFY(!QTest::currentTestFailed());
    QFile cut(PathOf("cut.jpg"));
    QVERIFY(cut.resize(CutLength));
    TFrmRecurDir& w = *m_photos.Window;
    w.MiDecodeImageData->trigger();
    w.MiPerformFileSearch->trigger();
    m_photos.WaitIdle();
    QCOMPARE(w.FFileList.size(), size_t(3));

    // good.jpg listed as it is; cut.jpg with the size and dimensions of the
    // whole photo and a CRC-32 of another file.
    const TFileEntry& good = *w.FFileList[size_t(m_photos.IndexOf("good.jpg"))];
    auto goodLine = std::make_unique<TCheckEntry>();
    goodLine->Size = good.Size;
    goodLine->CheckFigure = good.Header->FCRC32;
    goodLine->Width = 227;
    goodLine->Height = 149;
    w.FCheckList.Append("good.jpg", std::move(goodLine));
    auto cutLine = std::make_unique<TCheckEntry>();
    cutLine->Size = good.Size;
    cutLine->CheckFigure = WrongCRC;
    cutLine->Width = 227;
    cutLine->Height = 149;
    w.FCheckList.Append("cut.jpg", std::move(cutLine));
    m_photos.VerifyAgainstCRCList();
    QCOMPARE(w.FFileList[size_t(m_photos.IndexOf("cut.jpg"))]->Status, uint8_t(fsSizeDiffers));

    w.show();
    QVERIFY(!w.PnDetails->isVisible());  // the design's window until asked for
    w.MiShowDetails->trigger();
    QVERIFY(w.PnDetails->isVisible());
}

void TstDetails::cleanup()
{
    m_photos.Close();
}

void TstDetails::SelectFile(const std::string& name)
{
    TFrmRecurDir& w = *m_photos.Window;
    const int row = w.FFileList[size_t(m_photos.IndexOf(name))]->Row;
    w.SgFiles->setCurrentIndex(w.SgFilesModel->index(row - 1, TFileGridModel::gcFileName));
}

void TstDetails::factsOfOneRow_data()
{
    QTest::addColumn<int32_t>("reference");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QStringList>("listed");  // name, size, dimensions, check figure, image CRC
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("differs");     // one letter per field: x differs, . does not
    QTest::addColumn<QString>("decode");
    QTest::addColumn<QString>("path");

    const QStringList none{"", "", "", "", ""};
    QTest::addRow("file bad against its line, damaged")
        << 1 << true << QStringList{"sub/a.jpg", "100", "10 x 20", "0000000A", "0000000C"}
        << QStringList{"a.jpg", "90", "10 x 20", "0000000B", "0000000C"} << ".x.x."
        << "damaged from row 5 of 20, 25% intact: Premature end of JPEG file" << "/photos/a.jpg";
    QTest::addRow("unlisted file, not decoded") << 2 << true << none
        << QStringList{"b.jpg", "50", "1 x 1", "00000001", ""} << "....." << DetailFacts::NotDecoded
        << "/photos/b.jpg";
    QTest::addRow("file that could not be read") << 3 << true << none << QStringList{"c.jpg", "", "", "", ""}
        << "....." << "" << "/photos/c.jpg";
    QTest::addRow("line no file matched") << -2 << true
        << QStringList{"missing.jpg", "7", "", "00000007", ""} << none << "....." << "" << "";
    QTest::addRow("records not to be read during a pass") << 1 << false << none << none << "....." << "" << "";
    QTest::addRow("no row") << 0 << true << none << none << "....." << "" << "";
}

void TstDetails::factsOfOneRow()
{
    QFETCH(int32_t, reference);
    QFETCH(bool, readable);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, found);
    QFETCH(QString, differs);
    QFETCH(QString, decode);
    QFETCH(QString, path);

    TFileList files;
    TCheckList lines;
    auto line = std::make_unique<TCheckEntry>();
    *line = {100, 0xA, {}, true, 0xC, icImageData, 10, 20, 0, {}};
    lines.Append("sub/a.jpg", std::move(line));
    line = std::make_unique<TCheckEntry>();
    *line = {7, 0x7, {}, false, 0, icImageData, 0, 0, -1, {}};
    lines.Append("missing.jpg", std::move(line));

    auto header = [](int32_t width, int32_t height, uint32_t crc) {
        auto made = std::make_unique<TJFIFHeader>();
        made->FStatus = jsHeaderOK;
        made->FWidth = width;
        made->FHeight = height;
        made->FCRC32 = crc;
        return made;
    };
    auto entry = [](const char* name) {
        auto made = std::make_unique<TFileEntry>();
        made->Path = "/photos";
        made->Name = name;
        return made;
    };
    auto a = entry("a.jpg");
    a->Size = 90;
    a->Status = fsSizeDiffers;
    a->ListIndex = 0;
    auto aHeader = header(10, 20, 0xB);
    aHeader->FHasImageCRC = true;
    aHeader->FImageCRC32 = 0xC;
    aHeader->FDecoded = true;
    aHeader->FDecode = {dvDamaged, "Premature end of JPEG file", 5, 20};
    a->Header = std::move(aHeader);
    files.push_back(std::move(a));
    auto b = entry("b.jpg");
    b->Size = 50;
    b->Status = fsUnlisted;
    b->Header = header(1, 1, 1);
    files.push_back(std::move(b));
    auto c = entry("c.jpg");
    auto unreadable = std::make_unique<TJFIFHeader>();
    unreadable->FUnreadable = true;
    unreadable->FReadError = "File c.jpg could not be opened: Permission denied";
    c->Header = std::move(unreadable);
    c->Status = fsUnreadable;
    files.push_back(std::move(c));

    const TDetailFacts facts = DetailFacts::For(reference, files, readable, lines, readable, lkCRC32);
    QStringList listedShown, foundShown;
    QString differsShown;
    for (const TDetailField& field : facts.Fields) {
        listedShown << field.Listed;
        foundShown << field.Found;
        differsShown += field.Differs ? QLatin1Char('x') : QLatin1Char('.');
    }
    QCOMPARE(listedShown, listed);
    QCOMPARE(foundShown, found);
    QCOMPARE(differsShown, differs);
    QCOMPARE(facts.Decode, decode);
    QCOMPARE(facts.FullPath, path);
    QCOMPARE(facts.Damaged, decode.startsWith(QLatin1String("damaged")));
}

void TstDetails::paneShowsWhyARowIsBad()
{
    TFrmRecurDir& w = *m_photos.Window;
    SelectFile("cut.jpg");
    const TDetailsPane& pane = *w.PnDetails;
    const QTableWidget& table = *pane.FieldTable;
    auto marked = [&table](int field) {
        const QTableWidgetItem* listed = table.item(field, 0);
        const QTableWidgetItem* found = table.item(field, 1);
        return listed->font().bold() && found->font().bold() && found->foreground().color() == QColor(255, 0, 0);
    };
    QCOMPARE(table.item(TDetailFacts::dfName, 1)->text(), QStringLiteral("cut.jpg"));
    QCOMPARE(table.item(TDetailFacts::dfSize, 1)->text(),
             QString::fromStdString(FormatThousands(CutLength, TLocaleFormat::Current())));
    QCOMPARE(table.item(TDetailFacts::dfCheckFigure, 0)->text(), QStringLiteral("12345678"));
    QCOMPARE(table.verticalHeaderItem(TDetailFacts::dfCheckFigure)->text(), QStringLiteral("CRC-32"));
    QVERIFY(marked(TDetailFacts::dfSize));
    QVERIFY(marked(TDetailFacts::dfCheckFigure));
    QVERIFY(!marked(TDetailFacts::dfName));
    QVERIFY(!marked(TDetailFacts::dfDimensions));
    QCOMPARE(pane.LbHeader->text(), QStringLiteral("File header OK"));
    QVERIFY2(pane.LbDecode->text().startsWith(QLatin1String("damaged from row ")), qPrintable(pane.LbDecode->text()));
    QVERIFY(pane.LbDecode->text().contains(QLatin1String("Premature end of JPEG file")));
    QCOMPARE(pane.LbPath->text(), PathOf("cut.jpg"));

    // A good row has nothing marked.
    SelectFile("good.jpg");
    for (int field = 0; field < TDetailFacts::dfFieldCount; ++field)
        QVERIFY2(!marked(field), qPrintable(table.verticalHeaderItem(field)->text()));
    QCOMPARE(pane.LbPath->text(), PathOf("good.jpg"));
}

void TstDetails::fileCommandsOpenTheRightAddresses()
{
    TFrmRecurDir& w = *m_photos.Window;
    QList<QUrl> opened;
    w.FileActions.Open = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    SelectFile("cut.jpg");
    // The grid's popup offers them for the current row.
    emit w.PmGrid->aboutToShow();
    QVERIFY(w.MiOpenContainingFolder->isEnabled());
    w.MiOpenContainingFolder->trigger();
    w.MiOpenWithViewer->trigger();
    w.MiCopyPath->trigger();
    // The pane's popup offers the same.
    w.PnDetails->MiOpenWithViewer->trigger();
    QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(m_photos.Dir->path()), QUrl::fromLocalFile(PathOf("cut.jpg")),
                                  QUrl::fromLocalFile(PathOf("cut.jpg"))}));
    QCOMPARE(QGuiApplication::clipboard()->text(), PathOf("cut.jpg"));

    // A line without a file has nothing to open.
    w.MiShowCheckList->trigger();
    m_photos.WaitIdle();
    w.FCheckList.Append("gone.jpg", std::make_unique<TCheckEntry>());
    w.FCheckList.Sort();
    w.RefreshGrid();
    for (int row = 0; row < w.SgFilesModel->rowCount(); ++row)
        if (w.SgFilesModel->index(row, 0).data().toString() == QLatin1String("gone.jpg"))
            w.SgFiles->setCurrentIndex(w.SgFilesModel->index(row, 0));
    emit w.PmGrid->aboutToShow();
    QVERIFY(!w.MiOpenContainingFolder->isEnabled());
    QVERIFY(!w.PnDetails->MiOpenWithViewer->isEnabled());
    QCOMPARE(w.PnDetails->FieldTable->item(TDetailFacts::dfName, 0)->text(), QStringLiteral("gone.jpg"));
}

void TstDetails::previewMarksWhereThePhotoBreaks()
{
    TFrmRecurDir& w = *m_photos.Window;
    QSignalSpy shown(w.PnDetails, &TDetailsPane::PreviewShown);
    SelectFile("cut.jpg");
    QVERIFY(shown.wait(10000));
    const TDecodeResult& decode = w.FFileList[size_t(m_photos.IndexOf("cut.jpg"))]->Header->FDecode;
    QVERIFY(decode.IntactRows > 0 && decode.IntactRows < decode.ImageRows);
    const QImage picture = w.PnDetails->Preview->Picture();
    QCOMPARE(picture.size(), QSize(227, 149));  // a small photo is shown whole
    const int line = PreviewPicture::DamageRow(decode.IntactRows, decode.ImageRows, picture.height());
    QCOMPARE(line, decode.IntactRows);
    const int x = picture.width() / 2;
    QCOMPARE(picture.pixelColor(x, line), PreviewPicture::DamageLineColor);
    QVERIFY(picture.pixelColor(x, line - 1) != PreviewPicture::DamageLineColor);
    // Below the line, the rows the file lacks are the grey left for them, shaded.
    const int shade = JPEGPreview::MissingGrey * PreviewPicture::ShadePercent / 100;
    QCOMPARE(picture.pixelColor(x, picture.height() - 1), QColor(shade, shade, shade));

    // The whole photo shows without a line.
    SelectFile("good.jpg");
    QVERIFY(w.PnDetails->Preview->Picture().isNull());  // never the last row's picture meanwhile
    QVERIFY(shown.wait(10000));
    const QImage whole = w.PnDetails->Preview->Picture();
    for (int y = 0; y < whole.height(); ++y)
        QVERIFY(whole.pixelColor(x, y) != PreviewPicture::DamageLineColor);
}

void TstDetails::fastSwitchingShowsOnlyTheNewestPreview()
{
    TFrmRecurDir& w = *m_photos.Window;
    // Every preview drawn must be of the row current at that moment, and so
    // must the picture left on screen when the row changes.
    QStringList stale;
    int drawn = 0;
    connect(w.PnDetails, &TDetailsPane::PreviewShown, this, [&](const QString& path) {
        ++drawn;
        const std::string current = QFile::encodeName(path).toStdString();
        if (current != w.PnDetails->Facts().FilePath || CurrentPath(w) != current)
            stale << path;
    });
    const std::string names[] = {"cut.jpg", "other.jpg", "good.jpg"};
    for (int step = 0; step < 60; ++step) {
        SelectFile(names[step % 3]);
        const std::string shown = w.PnDetails->ShownPath();
        if (!shown.empty() && shown != CurrentPath(w))
            stale << QFile::decodeName(QByteArray::fromStdString(shown));
        // Now and then let a result arrive, as a user's pauses would.
        if (step % 4 == 0)
            QCoreApplication::processEvents();
    }
    SelectFile("other.jpg");
    QTRY_VERIFY_WITH_TIMEOUT(!w.PnDetails->Preview->Picture().isNull(), 10000);
    QTest::qWait(200);  // time for any superseded result to arrive, were it delivered
    QVERIFY(drawn > 0);
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QLatin1Char(','))));
    QCOMPARE(w.PnDetails->Preview->Picture().size(), QSize(256, 160));
    QCOMPARE(w.PnDetails->Facts().FilePath, QFile::encodeName(PathOf("other.jpg")).toStdString());
}

QTEST_MAIN(TstDetails)
#include "tst_details.moc"
