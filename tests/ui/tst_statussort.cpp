// The status order in the real window: a click on the status heading, or its
// sorting option, puts the problems first (a damaged photo, then a check
// figure and a size that differ from the list, then the unlisted and the
// verified files), with the menu's radio mark kept in step. The statuses
// come only from the verification at the end of a search, so a search made
// in the status order ends sorted by them too.
#include "photofolderwindow.h"

#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"
#include "workers/algorithms/sortorder.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>

namespace {

const char* const Sources[][2] = {
    {"Pillow/Tests/images/app13.jpg", "a.jpg"},
    {"Pillow/Tests/images/broken_exif_dpi.jpg", "b.jpg"},
    {"Pillow/Tests/images/empty_gps_ifd.jpg", "c.jpg"},
    {"libjpeg-turbo/testimages/testorig.jpg", "d.jpg"},
    {"libjpeg-turbo/testimages/testimgint.jpg", "e.jpg"},
};

// Bytes of d.jpg kept: about half its picture data.
constexpr qint64 CutLength = 3000;
constexpr uint32_t WrongCRC = 0x12345678;

// d.jpg damaged, b.jpg with another check figure, e.jpg with another size,
// c.jpg unlisted, a.jpg verified.
const QStringList StatusOrder{"d.jpg", "b.jpg", "e.jpg", "c.jpg", "a.jpg"};

} // namespace

class TstStatusSort : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_photos.Close(); }

    void statusHeadingSortsProblemsFirst();
    void searchInStatusOrderEndsSortedByStatus();

private:
    // The file names as the grid shows them, top to bottom.
    QStringList GridNames() const;
    void ClickHeading(int column);

    TPhotoFolderWindow m_photos;
};

void TstStatusSort::init()
{
    m_photos.Open(Sources);
    QVERIFY(!QTest::currentTestFailed());
    QFile cut(m_photos.Dir->filePath(QStringLiteral("d.jpg")));
    QVERIFY(cut.resize(CutLength));
    TFrmRecurDir& w = *m_photos.Window;
    w.MiDecodeImageData->trigger();
    w.MiShowNameOnly->trigger();
    w.MiPerformFileSearch->trigger();
    m_photos.WaitIdle();
    QCOMPARE(w.FFileList.size(), size_t(5));

    const struct {
        const char* Name;
        int64_t SizeOffset;
        bool RightCRC;
    } lines[] = {{"a.jpg", 0, true}, {"b.jpg", 0, false}, {"e.jpg", 1, true}};
    for (const auto& line : lines) {
        const TFileEntry& entry = *w.FFileList[size_t(m_photos.IndexOf(line.Name))];
        auto check = std::make_unique<TCheckEntry>();
        check->Size = entry.Size + line.SizeOffset;
        check->CheckFigure = line.RightCRC ? entry.Header->FCRC32 : WrongCRC;
        w.FCheckList.Append(line.Name, std::move(check));
    }
    m_photos.VerifyAgainstCRCList();
    const std::pair<const char*, uint8_t> statuses[] = {
        {"a.jpg", fsVerified}, {"b.jpg", fsCheckDiffers}, {"c.jpg", fsUnlisted},
        {"d.jpg", fsDamaged},  {"e.jpg", fsSizeDiffers}};
    for (const auto& [name, status] : statuses)
        QCOMPARE(w.FFileList[size_t(m_photos.IndexOf(name))]->Status, status);
    QCOMPARE(GridNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
}

QStringList TstStatusSort::GridNames() const
{
    const TFrmRecurDir& w = *m_photos.Window;
    QStringList names;
    for (int row = 0; row < w.SgFilesModel->rowCount(); ++row)
        names << w.SgFilesModel->index(row, TFileGridModel::gcFileName).data().toString();
    return names;
}

void TstStatusSort::ClickHeading(int column)
{
    QHeaderView* headings = m_photos.Window->SgFiles->horizontalHeader();
    const QPoint at(headings->sectionViewportPosition(column) + 5, headings->height() / 2);
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {}, at);
}

void TstStatusSort::statusHeadingSortsProblemsFirst()
{
    TFrmRecurDir& w = *m_photos.Window;
    QCOMPARE(w.MiSortStatus->text(), QStringLiteral("Sort on &status (problems first)"));
    ClickHeading(TFileGridModel::gcError);
    QCOMPARE(w.FSortOrder, soStatus);
    QVERIFY(w.MiSortStatus->isChecked());
    m_photos.WaitIdle();
    QCOMPARE(GridNames(), StatusOrder);

    // A second click keeps the one status order; the name heading leaves it.
    ClickHeading(TFileGridModel::gcError);
    QCOMPARE(w.FSortOrder, soStatus);
    m_photos.WaitIdle();
    QCOMPARE(GridNames(), StatusOrder);
    ClickHeading(TFileGridModel::gcFileName);
    QCOMPARE(w.FSortOrder, soFullPath);
    QVERIFY(w.MiSortPath->isChecked() && !w.MiSortStatus->isChecked());
    m_photos.WaitIdle();
    QCOMPARE(GridNames(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
}

void TstStatusSort::searchInStatusOrderEndsSortedByStatus()
{
    TFrmRecurDir& w = *m_photos.Window;
    w.MiSortStatus->trigger();
    m_photos.WaitIdle();
    QCOMPARE(GridNames(), StatusOrder);
    w.MiPerformFileSearch->trigger();
    m_photos.WaitIdle();
    QCOMPARE(GridNames(), StatusOrder);
    QVERIFY(w.MiPerformFileSearch->isEnabled());
}

QTEST_MAIN(TstStatusSort)
#include "tst_statussort.moc"
