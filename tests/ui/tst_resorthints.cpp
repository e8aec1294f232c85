// The grid's hints while a large file list is re-sorted. A sort-order change
// re-sorts with the busy flag off, and the sort moves the entries' pointers
// (a slot is empty for a moment) while the grid still shows the old order. A
// hint taken from the entries then names another file than its row, or reads
// an empty slot and crashes. So the mouse keeps moving over the grid, over the
// rows in view and over rows anywhere in the list, for the whole re-sort: a
// hint prepared while a pass runs must be the resizeable one with both list
// commands off, and one prepared at rest must name the file its row shows.
// Under ThreadSanitizer the same run shows whether anything the hints read
// was written by the sort without the pass having ended.
#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"
#include "ui/models/gridhints.h"
#include "ui/statuspanels.h"

#include <QAction>
#include <QTableView>
#include <QtTest>

#include <random>

namespace {

// Enough entries that the sort takes long against a mouse move.
constexpr int FileCount = 200000;
constexpr int RestTimeout = 120000;
const QString Resizeable = QStringLiteral("all columns are resizeable");

// Entries in full-path order (the order at start), with sizes in no order at
// all, so sorting them by size moves nearly every one. Each is examined, with
// its own density, and unlisted, bad or verified in turn.
void FillFiles(TFileList& files)
{
    std::mt19937 random(7);
    const TFileStatus statuses[] = {fsVerified, fsUnlisted, fsCheckDiffers};
    files.reserve(FileCount);
    for (int i = 0; i < FileCount; ++i) {
        auto entry = std::make_unique<TFileEntry>();
        entry->Path = "/pics/d" + std::to_string(i / 1000 + 100);
        entry->Name = "IMG_" + std::to_string(100000 + i) + ".JPG";
        entry->Size = int64_t(random() % 5000000);
        entry->Status = statuses[i % 3];
        auto header = std::make_unique<TJFIFHeader>();
        header->FStatus = jsHeaderOK;
        header->FDensityUnits = 1;
        header->FXDensity = i % 600;
        header->FYDensity = i % 700;
        entry->Header = std::move(header);
        files.push_back(std::move(entry));
    }
}

} // namespace

class TstResortHints final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TFrmRecurDir> m_window;
    std::mt19937 m_random{11};
    int m_movesWhileBusy = 0;

    // Moves the mouse over column 0 of grid row `row`: through the viewport
    // for a row in view, else through the grid's mouse-move handler, as the
    // view reports it.
    void MoveOver(int row)
    {
        QTableView* grid = m_window->SgFiles;
        const QRect cell = grid->visualRect(m_window->SgFilesModel->index(row - 1, 0));
        if (grid->viewport()->rect().contains(cell.center())) {
            QMouseEvent move(QEvent::MouseMove, cell.center(), grid->viewport()->mapToGlobal(cell.center()),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &move);
        } else {
            m_window->SgFilesMouseMove(0, row);
        }
    }

    // Moves over `row` and checks the hint against what may be read: the
    // entries only at rest, and only what the grid copied otherwise.
    void MoveAndCheck(int row)
    {
        const bool restBefore = m_window->AtRest();
        MoveOver(row);
        // Only this thread starts passes, so no pass can have begun since;
        // one may have ended, though, just before the hint was prepared.
        const bool restAfter = m_window->AtRest();
        const QString& hint = m_window->SgFilesHint;
        if (!restAfter) {
            ++m_movesWhileBusy;
            QCOMPARE(hint, Resizeable);
            QVERIFY(!m_window->MiAddToList->isEnabled());
            QVERIFY(!m_window->MiForceToList->isEnabled());
            return;
        }
        if (!restBefore && hint == Resizeable)
            return;
        const QModelIndex cell = m_window->SgFilesModel->index(row - 1, 0);
        const int reference = cell.data(TFileGridModel::RowReferenceRole).toInt();
        QVERIFY(reference > 0 && size_t(reference) <= m_window->FFileList.size());
        const TFileEntry& entry = *m_window->FFileList[size_t(reference - 1)];
        QCOMPARE(cell.data().toString(), QString::fromStdString(entry.Name));
        QCOMPARE(hint, GridHints::FileHint(entry));
        QCOMPARE(m_window->MiAddToList->isEnabled(), entry.Status == fsUnlisted);
        QCOMPARE(m_window->MiForceToList->isEnabled(), IsBadStatus(entry.Status));
        QCOMPARE(m_window->PmGridTag, reference - 1);
    }

    // The rows in view, then rows anywhere in the list.
    void Sweep()
    {
        std::uniform_int_distribution<int> anywhere(1, FileCount);
        for (int i = 0; i < 212 && !QTest::currentTestFailed(); ++i)
            MoveAndCheck(i < 12 ? i + 1 : anywhere(m_random));
    }

private slots:
    void init()
    {
        m_window = std::make_unique<TFrmRecurDir>();
        m_window->resize(900, 450);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // As after a search whose pipeline has ended: examined, not busy. A
        // search over no directory brings the pipeline there.
        m_window->MiPerformFileSearchClick();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->AtRest(), RestTimeout);
        QCOMPARE(m_window->ExamState(), esDone);
        FillFiles(m_window->FFileList);
        m_window->MiShowNameOnly->trigger();  // column 0 is the bare name
        QCOMPARE(m_window->SgFilesModel->rowCount(), FileCount);
    }
    void cleanup() { m_window.reset(); }

    // Away from the order at start and back to it: both re-sorts move
    // nearly every entry.
    void hintsDuringResort()
    {
        Sweep();  // at rest: every hint names its row's file
        QCOMPARE(m_movesWhileBusy, 0);
        for (QAction* order : {m_window->MiSortSizeDesc, m_window->MiSortPath}) {
            m_movesWhileBusy = 0;
            order->trigger();
            QVERIFY(!m_window->Busy());  // the re-sort keeps it off
            QDeadlineTimer deadline(RestTimeout);
            do {
                Sweep();
                if (QTest::currentTestFailed())
                    return;
                QCoreApplication::processEvents();
            } while (!m_window->AtRest() && !deadline.hasExpired());
            QVERIFY(m_window->AtRest());
            QVERIFY(m_window->MiPerformFileSearch->isEnabled());
            QCOMPARE(m_window->SbStatus->Text(0), QLatin1String(TFrmRecurDir::FixedStatusCaption));
            QVERIFY(m_movesWhileBusy > 0);

            // The new order shows, and the hints follow it.
            const TFileEntry& first = *m_window->FFileList[0];
            QCOMPARE(m_window->SgFilesModel->index(0, 0).data().toString(), QString::fromStdString(first.Name));
            m_movesWhileBusy = 0;
            Sweep();
            QCOMPARE(m_movesWhileBusy, 0);
        }
    }
};

QTEST_MAIN(TstResortHints)
#include "tst_resorthints.moc"
