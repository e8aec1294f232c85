// The integrity index through the real window: "Check archive (index)…" runs
// the check on its worker thread with the budget chosen in its dialog, shows
// its summary and draws the photos it finds rotten as bad; once the searched
// folders (or a folder above them) have an index, the grid's hint and the
// details pane tell when each photo was last verified and its last change.
#include "photofolderwindow.h"

#include "index/indexplace.h"
#include "index/indexsnapshot.h"
#include "ui/archivecheckdialog.h"
#include "ui/detailspane.h"
#include "ui/models/filegridmodel.h"
#include "ui/statuspanels.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const Sources[][2] = {
    {"libjpeg-turbo/testimages/testorig.jpg", "good.jpg"},
    {"libjpeg-turbo/testimages/testorig.jpg", "rot.jpg"},
};

// Changes one byte in the middle of the file and gives it back its
// modification time to the nanosecond: what silent damage on a disk looks like.
bool Rot(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size() / 2))
        return false;
    char byte = 0;
    if (!file.getChar(&byte) || !file.seek(file.size() / 2) || !file.putChar(char(byte ^ 0x10)))
        return false;
    file.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

}  // namespace

class TstArchiveIndex : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkChoosesItsBudgetAndDrawsRotAsBad();
    void historyShowsInHintAndDetails();
    void indexAboveTheSearchedFolderIsFound();
    void stopEndsTheCheck();

private:
    // Chooses in the check's dialog as Choose says, accepts it, and waits for
    // the summary; returns its text.
    QString RunCheck(const std::function<void(TArchiveCheckDialog&)>& Choose);
    QString PathOf(const char* name) const { return m_photos.Dir->filePath(QLatin1String(name)); }
    void WaitForIndex() const { QTRY_VERIFY_WITH_TIMEOUT(m_photos.Window->FIndex != nullptr, 20000); }
    QString HintOf(const std::string& name)
    {
        TFrmRecurDir& w = *m_photos.Window;
        w.SgFilesMouseMove(TFileGridModel::gcFileName, w.FFileList[size_t(m_photos.IndexOf(name))]->Row);
        return w.SgFilesHint;
    }

    TPhotoFolderWindow m_photos;
};

void TstArchiveIndex::init()
{
    m_photos.Open(Sources);
    QVERIFY(!QTest::currentTestFailed());
    m_photos.Window->MiPerformFileSearch->trigger();
    m_photos.WaitIdle();
    QCOMPARE(m_photos.Window->FFileList.size(), size_t(2));
}

void TstArchiveIndex::cleanup()
{
    m_photos.Close();
}

QString TstArchiveIndex::RunCheck(const std::function<void(TArchiveCheckDialog&)>& Choose)
{
    TFrmRecurDir& w = *m_photos.Window;
    m_photos.Asked.clear();
    w.MiCheckArchive->trigger();
    auto* dialog = w.findChild<TArchiveCheckDialog*>();
    if (!dialog)
        return QStringLiteral("no dialog");
    Choose(*dialog);
    dialog->accept();
    // The window goes on while the check runs on its thread.
    if (!QTest::qWaitFor([this] { return !m_photos.Asked.isEmpty(); }, 20000))
        return QStringLiteral("no summary");
    m_photos.WaitIdle();
    return m_photos.Asked.front().Text;
}

void TstArchiveIndex::checkChoosesItsBudgetAndDrawsRotAsBad()
{
    TFrmRecurDir& w = *m_photos.Window;
    // The first check creates the index in the searched folder.
    QCOMPARE(RunCheck([](TArchiveCheckDialog&) {}), QStringLiteral("2 files indexed, 2 read.\nnew: 2"));
    QVERIFY(QFile::exists(PathOf(DefaultIndexName)));
    QCOMPARE(m_photos.Asked.front().Kind, TMessageDialogs::mdInformation);

    // Nothing unchanged is read at 0 %; the photos stay as they were drawn.
    QCOMPARE(RunCheck([](TArchiveCheckDialog& dialog) {
                 dialog.RbPercent->setChecked(true);
                 dialog.SePercent->setValue(0);
             }),
             QStringLiteral("2 files indexed, 0 read."));
    QVERIFY(Rot(PathOf("rot.jpg")));
    // A whole re-read within a budget finds the rot, and the grid draws it bad.
    QCOMPARE(RunCheck([](TArchiveCheckDialog& dialog) { dialog.RbBudget->setChecked(true); }),
             QStringLiteral("2 files indexed, 2 read.\nrot: 1"));
    QCOMPARE(w.FFileList[size_t(m_photos.IndexOf("rot.jpg"))]->Status, uint8_t(fsDamaged));
    QVERIFY(w.FFileList[size_t(m_photos.IndexOf("good.jpg"))]->Status != fsDamaged);
    QVERIFY(w.MiCheckArchive->isEnabled());
}

// Stop (Esc) ends a check of the archive as it ends a search: no file is
// begun after it, the summary says so, and the next check goes on from there.
void TstArchiveIndex::stopEndsTheCheck()
{
    TFrmRecurDir& w = *m_photos.Window;
    QVERIFY(!w.MiStop->isEnabled());
    m_photos.Asked.clear();
    w.MiCheckArchive->trigger();
    auto* dialog = w.findChild<TArchiveCheckDialog*>();
    QVERIFY(dialog);
    dialog->accept();
    QVERIFY(w.MiStop->isEnabled());
    w.MiStop->trigger();
    QVERIFY(QTest::qWaitFor([this] { return !m_photos.Asked.isEmpty(); }, 20000));
    m_photos.WaitIdle();
    QVERIFY2(m_photos.Asked.front().Text.endsWith(QStringLiteral("\nStopped: the next check goes on from here.")),
             qPrintable(m_photos.Asked.front().Text));
    QVERIFY(!w.MiStop->isEnabled());
    QCOMPARE(w.SbStatus->Text(0), QLatin1String(TFrmRecurDir::FixedStatusCaption));
}

void TstArchiveIndex::historyShowsInHintAndDetails()
{
    TFrmRecurDir& w = *m_photos.Window;
    // No index: the hint and the pane say nothing of one.
    QVERIFY(!HintOf("good.jpg").contains(QLatin1String("verified")));
    RunCheck([](TArchiveCheckDialog&) {});
    WaitForIndex();
    const QString hint = HintOf("good.jpg");
    QVERIFY2(hint.contains(QRegularExpression(
                 QStringLiteral("\r\nlast verified \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d, last change: new \\d{4}-"))),
             qPrintable(hint));

    w.show();
    w.MiShowDetails->trigger();
    w.SgFiles->setCurrentIndex(w.SgFilesModel->index(w.FFileList[size_t(m_photos.IndexOf("rot.jpg"))]->Row - 1,
                                                     TFileGridModel::gcFileName));
    QVERIFY2(w.PnDetails->LbIndexHistory->text().startsWith(QLatin1String("last verified ")),
             qPrintable(w.PnDetails->LbIndexHistory->text()));

    // Rot found: the record keeps the time it was last found good, and names the rot.
    QVERIFY(Rot(PathOf("rot.jpg")));
    RunCheck([](TArchiveCheckDialog&) {});
    WaitForIndex();
    QVERIFY2(HintOf("rot.jpg").contains(QLatin1String(", last change: rot ")), qPrintable(HintOf("rot.jpg")));
}

void TstArchiveIndex::indexAboveTheSearchedFolderIsFound()
{
    TFrmRecurDir& w = *m_photos.Window;
    RunCheck([](TArchiveCheckDialog&) {});
    // A search of a folder below the index's reads the index of the whole.
    QVERIFY(QDir(m_photos.Dir->path()).mkdir(QStringLiteral("2026")));
    QVERIFY(QFile::rename(PathOf("good.jpg"), PathOf("2026/good.jpg")));
    RunCheck([](TArchiveCheckDialog&) {});
    const std::string sub = QFile::encodeName(PathOf("2026")).toStdString();
    QCOMPARE(TIndexSnapshot::IndexFor({sub}), QFile::encodeName(PathOf(DefaultIndexName)).toStdString());
    w.MiClearDirectories->trigger();
    m_photos.WaitIdle();
    w.WMDropFiles({sub + "/good.jpg"});
    w.MiPerformFileSearch->trigger();
    m_photos.WaitIdle();
    QCOMPARE(w.FFileList.size(), size_t(1));
    WaitForIndex();
    QVERIFY2(HintOf("good.jpg").contains(QLatin1String("last change: moved")), qPrintable(HintOf("good.jpg")));
    // No index anywhere above: nothing is read.
    QVERIFY(TIndexSnapshot::IndexFor({"/proc/self"}).empty());
}

QTEST_MAIN(TstArchiveIndex)
#include "tst_archiveindex.moc"
