// Renamed photos in the real window over real JPEG files: after the search the
// list is made from the files' own figures, two of them under old names, and
// verification finds those two "renamed". The grid popup and the Extra menu
// then rename them back or update the list, after a question naming how many
// files change; answered no, nothing changes.
#include "photofolderwindow.h"

#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"
#include "ui/statuspanels.h"

#include <QAction>
#include <QDir>
#include <QtTest>

#include <memory>

namespace {

const char* const Sources[][2] = {
    {"Pillow/Tests/images/app13.jpg", "a.jpg"},
    {"Pillow/Tests/images/broken_exif_dpi.jpg", "b.jpg"},
    {"Pillow/Tests/images/empty_gps_ifd.jpg", "c.jpg"},
};

} // namespace

class TstReconcile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void renamedFilesShowTheirLine();
    void popupRenamesTheFileUnderTheMouse();
    void extraMenuUpdatesTheListForAllPairs();
    void answeredNoNothingChanges();
    void extraMenuNeedsAListAndRest();

private:
    // The list: a.jpg and b.jpg under old names, c.jpg under its own, all
    // with the files' own sizes and CRC-32s; then a verification pass.
    void LoadListAndVerify();
    QStringList NamesOnDisk() const;

    TPhotoFolderWindow m_photos;
};

void TstReconcile::init()
{
    m_photos.Open(Sources);
    QVERIFY(!QTest::currentTestFailed());
    m_photos.Window->MiPerformFileSearch->trigger();
    m_photos.WaitIdle();
    QCOMPARE(m_photos.Window->FFileList.size(), size_t(3));
    LoadListAndVerify();
}

void TstReconcile::cleanup()
{
    m_photos.Close();
}

void TstReconcile::LoadListAndVerify()
{
    TFrmRecurDir& w = *m_photos.Window;
    const std::pair<const char*, const char*> names[] = {
        {"a.jpg", "OLD_A.JPG"}, {"b.jpg", "OLD_B.JPG"}, {"c.jpg", "c.jpg"}};
    for (const auto& [file, listed] : names) {
        const TFileEntry& entry = *w.FFileList[size_t(m_photos.IndexOf(file))];
        auto line = std::make_unique<TCheckEntry>();
        line->Size = entry.Size;
        line->CheckFigure = entry.Header->FCRC32;
        w.FCheckList.Append(listed, std::move(line));
    }
    w.FCheckList.Sort();
    w.FListCheckKind = lkCRC32;
    w.FListHasCheckFigure = true;
    // The list commands as a read list enables them.
    w.MiMarkBadFiles->setEnabled(true);
    w.EnableListEditCommands(true);
    w.FMarkBadFilesWasEnabled = w.FRenameToListWasEnabled = true;
    w.MiMarkBadFiles->trigger();
    m_photos.WaitIdle();
}

QStringList TstReconcile::NamesOnDisk() const
{
    return QDir(m_photos.Dir->path()).entryList(QDir::Files, QDir::Name);
}

void TstReconcile::renamedFilesShowTheirLine()
{
    TFrmRecurDir& w = *m_photos.Window;
    const TFileEntry& a = *w.FFileList[size_t(m_photos.IndexOf("a.jpg"))];
    QCOMPARE(a.Status, uint8_t(fsRenamed));
    QCOMPARE(w.FCheckList.Name(a.ListIndex), std::string("OLD_A.JPG"));
    QCOMPARE(w.FFileList[size_t(m_photos.IndexOf("c.jpg"))]->Status, uint8_t(fsVerified));
    QCOMPARE(w.SbStatus->toolTip(), QStringLiteral("renamed: 2"));
    // No line is missing: both old names were found.
    QCOMPARE(w.SbStatus->Text(4), QStringLiteral("miss: 0"));

    w.SgFilesMouseMove(0, a.Row);
    QVERIFY2(w.SgFilesHint.contains(QStringLiteral("\r\nlisted as OLD_A.JPG")), qPrintable(w.SgFilesHint));
    QVERIFY(w.MiRenameFileToListName->isEnabled());
    QVERIFY(w.MiUpdateListForFile->isEnabled());
    QVERIFY(!w.MiAddToList->isEnabled());
    w.SgFilesMouseMove(0, w.FFileList[size_t(m_photos.IndexOf("c.jpg"))]->Row);
    QVERIFY(!w.MiRenameFileToListName->isEnabled());
    QVERIFY(!w.MiUpdateListForFile->isEnabled());

    // The checklist view shows each line's partner.
    w.MiShowCheckList->trigger();
    m_photos.WaitIdle();
    QStringList rows;
    for (int row = 0; row < w.SgFilesModel->rowCount(); ++row)
        rows << w.SgFilesModel->index(row, TFileGridModel::gcFileName).data().toString();
    QCOMPARE(rows, (QStringList{"c.jpg", "OLD_A.JPG -> a.jpg", "OLD_B.JPG -> b.jpg"}));
}

void TstReconcile::popupRenamesTheFileUnderTheMouse()
{
    TFrmRecurDir& w = *m_photos.Window;
    w.SgFilesMouseMove(0, w.FFileList[size_t(m_photos.IndexOf("a.jpg"))]->Row);
    w.MiRenameFileToListName->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(m_photos.Asked[0].Kind, TMessageDialogs::mdConfirmation);
    QCOMPARE(m_photos.Asked[0].Text, QStringLiteral("Rename 1 file to the names of their verification list lines?"));
    m_photos.WaitIdle();
    QCOMPARE(NamesOnDisk(), (QStringList{"OLD_A.JPG", "b.jpg", "c.jpg"}));
    // Verified again: the new name matches its line.
    const TFileEntry& a = *w.FFileList[size_t(m_photos.IndexOf("OLD_A.JPG"))];
    QCOMPARE(a.Status, uint8_t(fsVerified));
    QCOMPARE(w.FFileList[size_t(m_photos.IndexOf("b.jpg"))]->Status, uint8_t(fsRenamed));
    QCOMPARE(w.SbStatus->toolTip(), QStringLiteral("renamed: 1"));

    // The Extra menu takes the rest.
    w.MiRenameToListNames->trigger();
    QCOMPARE(m_photos.Asked.size(), 2);
    QCOMPARE(m_photos.Asked[1].Text, QStringLiteral("Rename 1 file to the names of their verification list lines?"));
    m_photos.WaitIdle();
    QCOMPARE(NamesOnDisk(), (QStringList{"OLD_A.JPG", "OLD_B.JPG", "c.jpg"}));
    QCOMPARE(w.SbStatus->toolTip(), QString());
    w.MiRenameToListNames->trigger();
    QCOMPARE(m_photos.Asked.size(), 3);
    QCOMPARE(m_photos.Asked[2].Kind, TMessageDialogs::mdInformation);
}

void TstReconcile::extraMenuUpdatesTheListForAllPairs()
{
    TFrmRecurDir& w = *m_photos.Window;
    w.MiUpdateList->trigger();
    QCOMPARE(m_photos.Asked.size(), 1);
    QCOMPARE(m_photos.Asked[0].Text, QStringLiteral("Update the verification list to the names and figures of 2 files?"));
    m_photos.WaitIdle();
    QCOMPARE(NamesOnDisk(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    QCOMPARE(w.FCheckList.Count(), 3);
    QVERIFY(w.FCheckList.Find("OLD_A.JPG") < 0);
    for (const auto& entry : w.FFileList)
        QCOMPARE(entry->Status, uint8_t(fsVerified));
}

void TstReconcile::answeredNoNothingChanges()
{
    TFrmRecurDir& w = *m_photos.Window;
    m_photos.Answer = false;
    w.MiRenameToListNames->trigger();
    w.SgFilesMouseMove(0, w.FFileList[size_t(m_photos.IndexOf("b.jpg"))]->Row);
    w.MiUpdateListForFile->trigger();
    m_photos.WaitIdle();
    QCOMPARE(m_photos.Asked.size(), 2);
    QCOMPARE(m_photos.Asked[0].Text, QStringLiteral("Rename 2 files to the names of their verification list lines?"));
    QCOMPARE(m_photos.Asked[1].Text, QStringLiteral("Update the verification list to the names and figures of 1 file?"));
    QCOMPARE(NamesOnDisk(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    QVERIFY(w.FCheckList.Find("OLD_B.JPG") >= 0);
    QCOMPARE(w.FFileList[size_t(m_photos.IndexOf("b.jpg"))]->Status, uint8_t(fsRenamed));
}

// The Extra menu's list commands follow the rule of the other list commands:
// off with no list loaded, while a pass works on the lists, and once the list
// is cleared.
void TstReconcile::extraMenuNeedsAListAndRest()
{
    const QList<QAction*> items{m_photos.Window->MiRenameToList, m_photos.Window->MiRenameToListNames,
                                m_photos.Window->MiUpdateList};
    const auto enabled = [&items] {
        QList<bool> states;
        for (const QAction* item : items)
            states << item->isEnabled();
        return states;
    };
    const QList<bool> on{true, true, true};
    const QList<bool> off{false, false, false};
    {
        TFrmRecurDir fresh;
        QCOMPARE(QList<bool>({fresh.MiRenameToList->isEnabled(), fresh.MiRenameToListNames->isEnabled(),
                              fresh.MiUpdateList->isEnabled()}),
                 off);
    }
    TFrmRecurDir& w = *m_photos.Window;
    QCOMPARE(enabled(), on);
    w.MiPerformFileSearch->trigger();
    QCOMPARE(enabled(), off);
    m_photos.WaitIdle();
    QCOMPARE(enabled(), on);
    w.MiClearVerificationList->trigger();
    QCOMPARE(enabled(), off);
}

QTEST_MAIN(TstReconcile)
#include "tst_reconcile.moc"
