// The sentences that sum up a run: counts of zero are left out, a marking
// action names what it did and why it left files alone.
#include "ui/models/runsummary.h"

#include <QtTest>

#include <vector>

// Data-driven Qt tests of the sentences that sum up a run. Each _data function adds rows of input
// with the text expected, and the matching test function fetches one row and compares it with
// RunSummary::CountsText or RunSummary::MarkingText. The two metatype declarations let TCounts and
// vectors of TMarkOutcome travel as test columns. Outcome builds one marking result for those
// rows.
Q_DECLARE_METATYPE(RunSummary::TCounts)
Q_DECLARE_METATYPE(std::vector<TMarkOutcome>)

namespace {

// Sets only Result, Reason and SystemError, with the reason defaulting to mkNone, so a plain
// changed outcome needs just its result.
TMarkOutcome Outcome(TMarkResult result, TMarkReason reason = mkNone, const char* systemError = "")
{
    TMarkOutcome outcome;
    outcome.Result = result;
    outcome.Reason = reason;
    outcome.SystemError = systemError;
    return outcome;
}

} // namespace

class TstRunSummary : public QObject {
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void marking_data();
    void marking();
};

void TstRunSummary::counts_data()
{
    QTest::addColumn<RunSummary::TCounts>("counts");
    QTest::addColumn<QString>("text");

    RunSummary::TCounts usual;
    usual.Verified = 312;
    usual.Bad = 4;
    usual.Missing = 1;
    usual.Renamed = 2;
    QTest::addRow("usual") << usual << "312 verified, 4 bad, 1 missing, 2 renamed";
    QTest::addRow("nothing") << RunSummary::TCounts{} << "no files";
    RunSummary::TCounts noList;
    noList.Bad = 1;
    noList.Unchecked = 318;
    // The Unchecked count is worded "examined", as the expected text shows.
    QTest::addRow("no list") << noList << "1 bad, 318 examined";
    // Aggregate initialisation fills the nine counts in declaration order, and the expected
    // sentence shows which phrase each position feeds, from 1 verified through 9 examined.
    RunSummary::TCounts every{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::addRow("every count") << every
                                 << "1 verified, 2 bad, 3 missing, 4 renamed, 5 with changed metadata, "
                                    "6 unreadable, 7 ambiguous, 8 not in the list, 9 examined";
}

void TstRunSummary::counts()
{
    QFETCH(RunSummary::TCounts, counts);
    QFETCH(QString, text);
    QCOMPARE(RunSummary::CountsText(counts), text);
}

void TstRunSummary::marking_data()
{
    // The action travels as an int and is cast back to TMarkAction in marking().
    QTest::addColumn<int>("action");
    QTest::addColumn<std::vector<TMarkOutcome>>("outcomes");
    QTest::addColumn<QString>("text");

    const std::vector<TMarkOutcome> trashed{Outcome(mrChanged), Outcome(mrChanged), Outcome(mrChanged),
                                            Outcome(mrChanged), Outcome(mrSkipped, mkChangedSinceExamined)};
    QTest::addRow("trash, one skipped") << int(maTrash) << trashed
                                        << "4 files moved to the Trash, 1 skipped (changed since examined)";
    QTest::addRow("one deleted") << int(maDelete) << std::vector{Outcome(mrChanged)} << "1 file deleted";
    QTest::addRow("renamed") << int(maRenameToBad) << std::vector{Outcome(mrChanged), Outcome(mrChanged)}
                             << "2 files renamed to *.BAD";
    // A name that already says it is bad was left as it was: skipped, with why.
    QTest::addRow("already marked")
        << int(maAddBad) << std::vector{Outcome(mrChanged), Outcome(mrUnchanged, mkAlreadyMarked)}
        << "1 file given .BAD, 1 skipped (name already ends in .BAD)";
    // Equal reasons are merged into one count (two write-protected skips give "2
    // write-protected"), and an mkSystemError outcome is worded by its own error text.
    QTest::addRow("reasons counted")
        << int(maDelete)
        << std::vector{Outcome(mrSkipped, mkWriteProtected), Outcome(mrSkipped, mkRemoved),
                       Outcome(mrSkipped, mkWriteProtected), Outcome(mrSkipped, mkSystemError, "No space left")}
        << "4 skipped (1 No space left, 1 renamed away or removed, 2 write-protected)";
    // An empty outcome list yields "no file changed", not a sentence with zero counts.
    QTest::addRow("nothing marked") << int(maTrash) << std::vector<TMarkOutcome>{} << "no file changed";
}

void TstRunSummary::marking()
{
    QFETCH(int, action);
    QFETCH(std::vector<TMarkOutcome>, outcomes);
    QFETCH(QString, text);
    QCOMPARE(RunSummary::MarkingText(TMarkAction(action), outcomes), text);
}

QTEST_GUILESS_MAIN(TstRunSummary)
#include "tst_runsummary.moc"
