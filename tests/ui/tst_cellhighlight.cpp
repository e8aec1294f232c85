// The drawing decisions of the file grid as one table: for every kind of row
// (each file status, a missing list line, an empty row, a duplicate, a
// selected cell) under the popup options, the text colour, the background
// colour and whether the text is bold.
#include "model/fileentry.h"
#include "ui/models/cellhighlight.h"

#include <QtTest>

namespace {

// "" stands for the grid's own colour.
QColor Named(const QString& name)
{
    static const QHash<QString, QColor> colours{
        {"purple", CellHighlight::clPurple}, {"fuchsia", CellHighlight::clFuchsia},
        {"green", CellHighlight::clGreen},   {"lime", CellHighlight::clLime},
        {"red", CellHighlight::clRed},       {"yellow", CellHighlight::clYellow},
        {"teal", CellHighlight::clTeal},     {"aqua", CellHighlight::clAqua},
        {"blue", CellHighlight::clBlue},     {"skyblue", CellHighlight::clSkyBlue},
    };
    return name.isEmpty() ? QColor() : colours.value(name);
}

// Options written as three letters: C colours, B bold, G background; "-" off.
THighlightOptions Options(const QString& letters)
{
    return {letters[0] == 'C', letters[1] == 'B', letters[2] == 'G'};
}

}  // namespace

class TestCellHighlight : public QObject {
    Q_OBJECT

private slots:
    void cellLook_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("duplicateFlags");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("bold");

        // Start options: coloured bold text, plain background.
        QTest::addRow("unchecked, start") << false << 1 << int(fsUnchecked) << 0 << "CB-" << "" << "" << false;
        QTest::addRow("unlisted, start") << false << 1 << int(fsUnlisted) << 0 << "CB-" << "green" << "" << true;
        QTest::addRow("size differs, start") << false << 1 << int(fsSizeDiffers) << 0 << "CB-" << "red" << "" << true;
        QTest::addRow("dimension differs, start") << false << 1 << int(fsDimensionDiffers) << 0 << "CB-" << "red" << ""
                                                  << true;
        QTest::addRow("check differs, start") << false << 1 << int(fsCheckDiffers) << 0 << "CB-" << "red" << "" << true;
        // Needs a look though it is never acted on: drawn as a problem.
        QTest::addRow("ambiguous, start") << false << 1 << int(fsAmbiguous) << 0 << "CB-" << "red" << "" << true;
        QTest::addRow("verified, start") << false << 1 << int(fsVerified) << 0 << "CB-" << "" << "" << false;
        QTest::addRow("missing line, start") << false << -1 << 0xFE << 0 << "CB-" << "purple" << "" << true;
        // Found under another name or with other metadata: coloured, never as bad.
        QTest::addRow("renamed, start") << false << 1 << int(fsRenamed) << 0 << "CB-" << "teal" << "" << true;
        QTest::addRow("metadata changed, start") << false << 1 << int(fsMetadataChanged) << 0 << "CB-" << "blue" << ""
                                                 << true;
        QTest::addRow("renamed, background") << false << 1 << int(fsRenamed) << 0 << "CBG" << "" << "aqua" << true;
        QTest::addRow("metadata changed, background")
            << false << 1 << int(fsMetadataChanged) << 0 << "CBG" << "" << "skyblue" << true;
        QTest::addRow("renamed duplicate") << false << 1 << int(fsRenamed) << int(dfCrc) << "CB-" << "teal"
                                           << "yellow" << true;
        QTest::addRow("empty row, start") << false << 0 << 0xFF << 0 << "CB-" << "" << "" << false;

        // Background colours: the text keeps the grid's colour.
        QTest::addRow("unlisted, background") << false << 1 << int(fsUnlisted) << 0 << "CBG" << "" << "lime" << true;
        QTest::addRow("check differs, background") << false << 1 << int(fsCheckDiffers) << 0 << "CBG" << "" << "red"
                                                   << true;
        QTest::addRow("missing line, background") << false << -7 << 0xFE << 0 << "CBG" << "" << "fuchsia" << true;
        QTest::addRow("verified, background") << false << 1 << int(fsVerified) << 0 << "CBG" << "" << "" << false;

        // Without bold fonts.
        QTest::addRow("unlisted, no bold") << false << 1 << int(fsUnlisted) << 0 << "C--" << "green" << "" << false;
        QTest::addRow("size differs, background, no bold") << false << 1 << int(fsSizeDiffers) << 0 << "C-G" << ""
                                                           << "red" << false;

        // Colour highlighting off: the other two options do nothing.
        QTest::addRow("unlisted, colours off") << false << 1 << int(fsUnlisted) << 0 << "-BG" << "" << "" << false;
        QTest::addRow("missing line, colours off") << false << -1 << 0xFE << 0 << "-B-" << "" << "" << false;
        QTest::addRow("bad, colours off") << false << 1 << int(fsCheckDiffers) << 0 << "---" << "" << "" << false;

        // Duplicates are yellow behind whatever else applies.
        QTest::addRow("duplicate, colours off") << false << 1 << int(fsVerified) << int(dfSize) << "---" << ""
                                                << "yellow" << false;
        QTest::addRow("bad duplicate, background") << false << 1 << int(fsSizeDiffers) << int(dfName | dfCrc) << "CBG"
                                                   << "" << "yellow" << true;
        QTest::addRow("bad duplicate, start") << false << 1 << int(fsCheckDiffers) << int(dfDensity) << "CB-" << "red"
                                              << "yellow" << true;
        QTest::addRow("unlisted duplicate, start") << false << 1 << int(fsUnlisted) << int(dfName) << "CB-" << "green"
                                                   << "yellow" << true;
        QTest::addRow("unchecked duplicate") << false << 1 << int(fsUnchecked) << int(dfDimensions) << "CB-" << ""
                                             << "yellow" << false;

        // A selected cell keeps the selection colours whatever its row.
        QTest::addRow("selected bad duplicate") << true << 1 << int(fsCheckDiffers) << int(dfSize) << "CBG" << "" << ""
                                                << false;
        QTest::addRow("selected missing line") << true << -1 << 0xFE << 0 << "CB-" << "" << "" << false;
        QTest::addRow("selected unlisted") << true << 3 << int(fsUnlisted) << 0 << "CB-" << "" << "" << false;
    }
    void cellLook()
    {
        QFETCH(bool, selected);
        QFETCH(int, reference);
        QFETCH(int, status);
        QFETCH(int, duplicateFlags);
        QFETCH(QString, options);
        QFETCH(QString, text);
        QFETCH(QString, background);
        QFETCH(bool, bold);
        const TRowFacts row{reference, uint8_t(status), duplicateFlags};
        const TCellLook look = CellHighlight::CellLook(selected, row, Options(options));
        QCOMPARE(look.Text, Named(text));
        QCOMPARE(look.Background, Named(background));
        QCOMPARE(look.Bold, bold);
    }
};

QTEST_MAIN(TestCellHighlight)
#include "tst_cellhighlight.moc"
