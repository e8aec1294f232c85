// The main window at start-up and its command states: the whole menu tree as
// one printed table (captions, Tags, radio groups, check marks, enabled
// states), the layout figures, the window state, and EnableCommands both ways
// with the two remembered states.
#include "ui/models/filegridmodel.h"
#include "ui/models/fontscale.h"
#include "ui/frmrecurdir.h"
#include "ui/statuspanels.h"
#include "ui/trkgauge.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QtTest>

namespace {

// One line per item: depth, name, caption, Tag, radio group, check mark, enabled.
void PrintMenu(const QMenu* menu, int depth, QStringList& out)
{
    // Items are visited in the menu's own order, so the printed table is order-sensitive. Each
    // level of nesting indents by two spaces per depth, and separators print as "---" at that
    // indent so their positions are checked too.
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            out << QString(depth * 2, ' ') + QStringLiteral("---");
            continue;
        }
        // The caption is printed with its '&' markers, so a moved access key changes the line just
        // as a changed caption does.
        QString line = QString(depth * 2, ' ') + item->objectName() + " \"" + item->text() + "\"";
        // A Tag appears only when the action carries data. A stored 0 is still printed, so "tag=0"
        // (as on MiListIsText) is told apart from an item with no Tag at all.
        if (item->data().isValid())
            line += " tag=" + QString::number(item->data().toInt());
        // The radio group is named by the group's objectName. Items outside any QActionGroup get
        // no radio field, even when they are checkable.
        if (item->actionGroup())
            line += " radio=" + item->actionGroup()->objectName();
        // Brackets appear only for checkable items, so a plain command shows neither "[x]" nor "[
        // ]".
        if (item->isCheckable())
            line += item->isChecked() ? " [x]" : " [ ]";
        // Only the disabled state is printed; enabled is assumed when the word is absent.
        if (!item->isEnabled())
            line += " disabled";
        out << line;
        // Submenus are printed right below their own line, one level deeper. For example,
        // MiDuplicateDetection sits at depth 1 and its four entries at depth 2.
        if (item->menu())
            PrintMenu(item->menu(), depth + 1, out);
    }
}

// Menu-bar entries print at depth 0 with their contents at depth 1; every menu-bar action must
// carry a menu, since its menu() is passed on unchecked. The grid popup follows under a bare
// "PmGrid" heading; PmPaths is not part of this table.
QStringList PrintMenuTree(const TFrmRecurDir& window)
{
    QStringList out;
    for (QAction* top : window.menuBar()->actions()) {
        out << top->objectName() + " \"" + top->text() + "\"";
        PrintMenu(top->menu(), 1, out);
    }
    out << QStringLiteral("PmGrid");
    PrintMenu(window.PmGrid, 1, out);
    return out;
}

// The expected table uses the -( )- raw-string delimiter so the quoted captions need no escaping.
// It must match line for line, including separators and the doubled space in "&CRC  checklist".
const QStringList ExpectedMenuTree{
    R"-(MiOpen "&Open")-",
    R"-(  MiClearVerificationList "Clear &verification list")-",
    R"-(  MiClearDirectories "Clear &directory list")-",
    R"-(  ---)-",
    R"-(  MiPerformFileSearch "&Perform filesearch")-",
    R"-(  ---)-",
    R"-(  MiListHasDimensions "List has dime&nsions" [x])-",
    R"-(  MiListHasCheckFigure "List has check f&igure" [x])-",
    R"-(  MiAllowForSpacedNames "&Allow for spaces in filenames" [x])-",
    R"-(  ---)-",
    R"-(  MiListIsText "List is &Quillon or free format text" tag=0 radio=ListFormatGroup [x])-",
    R"-(  MiListIsTableHTML "List is table based &HTML" tag=1 radio=ListFormatGroup [ ])-",
    R"-(  MiListIsCSV "List is C&ommaSeparatedValue" tag=2 radio=ListFormatGroup [ ])-",
    R"-(  MiListIsTabDelimited "List is Ta&b delimited" tag=3 radio=ListFormatGroup [ ])-",
    R"-(  MiListIsSFV "List is S&FV" tag=4 radio=ListFormatGroup [ ])-",
    R"-(  MiListIsHashSum "List is &md5sum/sha*sum" tag=5 radio=ListFormatGroup [ ])-",
    R"-(  MiListIsBag "List is a Ba&gIt bag" tag=6 radio=ListFormatGroup [ ])-",
    R"-(  ---)-",
    R"-(  MiReadCRClist "Read &CRC list...." tag=1 radio=ReadKindGroup [ ])-",
    R"-(  MiReadCheckSumlist "Read check&sum list...." tag=2 radio=ReadKindGroup [ ])-",
    R"-(  MiRead32KChecksumList "Read 32&K checksum list...." tag=3 radio=ReadKindGroup [ ])-",
    R"-(  ---)-",
    R"-(  MiAddDirectory "Add di&rectory...")-",
    R"-(  ---)-",
    R"-(  MiStop "S&top" disabled)-",
    R"-(Generate1 "&Generate")-",
    R"-(  MiIncludeFilesize "Include file&size" [x])-",
    R"-(  MiIncludeDimension "Include dime&nsion" [x])-",
    R"-(  MiIncludeDescriptions "Include d&escriptions" [x])-",
    R"-(  MiIncludeImageCRC "Include &image CRC" [ ])-",
    R"-(  MiGenerateHTML "Generate &HTML" [ ])-",
    R"-(  MiHTMLTables "HTML &Tables" [ ] disabled)-",
    R"-(  ---)-",
    R"-(  MiCRCchecklist "&CRC  checklist.... [preferred]" tag=0)-",
    R"-(  MiChecksumList "Chec&ksum list.... [opt.]" tag=1)-",
    R"-(  MiChecksum32KList "&32K Checksum list.... [opt.]" tag=2)-",
    R"-(  MiGenerateSFV "Generate S&FV")-",
    R"-(  MiGenerateMD5Sum "Generate m&d5sum" tag=0)-",
    R"-(  MiGenerateSHA1Sum "Generate sha&1sum" tag=1)-",
    R"-(  MiGenerateSHA256Sum "Generate sha&256sum" tag=2)-",
    R"-(  MiGenerateSHA512Sum "Generate sha&512sum" tag=3)-",
    R"-(  MiResultsAsCSV "&Results as CSV...")-",
    R"-(  ---)-",
    R"-(  MiBadList "&Bad list (clipboard)")-",
    R"-(  MiMissingList "&Missing list (clipboard)")-",
    R"-(  MiWantedList "&Wanted list (clipboard)")-",
    R"-(Marking1 "&Marking")-",
    R"-(  MiDuplicateDetection "d&uplicate detection")-",
    R"-(    MiDuplicateNone "&none" radio=DuplicateModeGroup [x])-",
    R"-(    ---)-",
    R"-(    MiDuplicateByName "by n&ame" radio=DuplicateModeGroup [ ])-",
    R"-(    MiDuplicateBySize "by &size" radio=DuplicateModeGroup [ ])-",
    R"-(  MiMarkBadFiles "&Mark bad files" disabled)-",
    R"-(  ---)-",
    R"-(  MiRenameToBAD "&Rename marked to *.BAD*" tag=0 radio=MarkActionGroup [x])-",
    R"-(  MiAddBADToName "&Add '.BAD' to marked names" tag=1 radio=MarkActionGroup [ ])-",
    R"-(  MiDeleteBadFiles "&Delete marked bad files" tag=2 radio=MarkActionGroup [ ])-",
    R"-(  MiMoveToTrash "Move marked files to the &Trash" tag=3 radio=MarkActionGroup [ ])-",
    R"-(  ---)-",
    R"-(  MiExecuteMarkingOption "&Execute selected action on marked files")-",
    R"-(MiOptions "O&ptions")-",
    R"-(  Sortingoptions1 "&Sorting options")-",
    R"-(    MiSortName "Sort on &name then path" tag=1 radio=SortOrderGroup [ ])-",
    R"-(    MiSortPath "Sort on &full pathnames" tag=2 radio=SortOrderGroup [x])-",
    R"-(    MiSortSizeAsc "Sort on size (&ascending)" tag=3 radio=SortOrderGroup [ ])-",
    R"-(    MiSortSizeDesc "Sort on size (&descending)" tag=4 radio=SortOrderGroup [ ])-",
    R"-(    MiSortStatus "Sort on &status (problems first)" tag=5 radio=SortOrderGroup [ ])-",
    R"-(  ---)-",
    R"-(  MiRecurseSubdirectories "&Recurse subdirectories" [x])-",
    R"-(  MiCheckFilesizes "&Check filesizes" [x])-",
    R"-(  MiDecodeImageData "&Decode image data" [ ])-",
    R"-(  MiDisplayOptions "Display &options")-",
    R"-(    MiShowUnlistedFiles "Show &unlisted files" [x])-",
    R"-(    MiShowOnlyBadFiles "Show only &bad files" [ ])-",
    R"-(    MiShowResolution "Show scan &resolution" [ ])-",
    R"-(    ---)-",
    R"-(    MiShowCheckList "Show &checklist" [ ])-",
    R"-(    MiShowOnlyWantedFiles "Show only &wanted files" [ ] disabled)-",
    R"-(    ---)-",
    R"-(    MiShowFullPathnames "Show full &pathnames" tag=0 radio=PathDisplayGroup [ ])-",
    R"-(    MiShowNameOnly "Show &name part only" tag=1 radio=PathDisplayGroup [ ])-",
    R"-(    MiHideCommonPathParts "&Hide common path parts" tag=2 radio=PathDisplayGroup [x])-",
    R"-(    ---)-",
    R"-(    MiShowCRC "&Show CRC" tag=0 radio=ShownCheckKindGroup [x])-",
    R"-(    MiShowChecksum "Show Chec&ksum" tag=1 radio=ShownCheckKindGroup [ ])-",
    R"-(    MiShow32KChecksum "Show &32K Checksum" tag=2 radio=ShownCheckKindGroup [ ])-",
    R"-(  MiShowDetails "Show de&tails" [ ])-",
    R"-(Extra1 "&Extra")-",
    R"-(  MiRenameToList "&Rename to verificationlist" disabled)-",
    R"-(  MiRenameToListNames "Rename to &list names" disabled)-",
    R"-(  MiUpdateList "&Update list" disabled)-",
    R"-(  MiCheckArchive "Check archive (inde&x)…")-",
    R"-(Help1 "&Help")-",
    R"-(  MiAbout "&About The JPEG Quillon....")-",
    R"-(PmGrid)-",
    R"-(  MiAddToList "&add to verification list")-",
    R"-(  MiForceToList "&force to verification list")-",
    R"-(  MiRenameFileToListName "Rename to &list names")-",
    R"-(  MiUpdateListForFile "&Update list")-",
    R"-(  ---)-",
    R"-(  MiOpenContainingFolder "&Open containing folder")-",
    R"-(  MiOpenWithViewer "Open with the default &viewer")-",
    R"-(  MiCopyPath "Cop&y path")-",
    R"-(  ---)-",
    R"-(  MiUseColors "use &color highlighting" [x])-",
    R"-(  MiUseBoldFonts "use &bold fonts when colored" [x])-",
    R"-(  MiUseBackground "use back&ground for colors" [ ])-",
};

// The items EnableCommands switches with its argument (first and last group).
QStringList SwitchedItems()
{
    // Every name here must be a named, non-submenu action of the window. Otherwise expected[name]
    // in enableCommands adds a key that EnabledStates never produces, and the comparison fails.
    return {"MiClearDirectories", "MiRemoveDirectory", "MiPerformFileSearch", "MiReadCRClist", "MiReadCheckSumlist",
            "MiRead32KChecksumList", "MiCRCchecklist", "MiChecksumList", "MiChecksum32KList", "MiGenerateSFV",
            "MiGenerateMD5Sum", "MiGenerateSHA1Sum", "MiGenerateSHA256Sum", "MiGenerateSHA512Sum",
            "MiResultsAsCSV", "MiBadList",
            "MiMissingList", "MiExecuteMarkingOption", "MiSortName", "MiSortPath", "MiSortSizeAsc",
            "MiSortSizeDesc", "MiSortStatus", "MiShowCRC", "MiShowChecksum", "MiShow32KChecksum", "MiShowFullPathnames",
            "MiShowNameOnly", "MiHideCommonPathParts", "MiShowOnlyBadFiles"};
}

// Enabled state of every named item of the window, menus and popup.
QMap<QString, bool> EnabledStates(const TFrmRecurDir& window)
{
    // The map is keyed by objectName and sorted, so comparisons do not depend on creation order.
    // Two actions sharing a name would collapse into one entry, with the later one winning.
    QMap<QString, bool> states;
    // Unnamed actions and actions that only open a submenu are left out, so the map holds commands
    // only.
    for (QAction* item : window.findChildren<QAction*>())
        if (!item->objectName().isEmpty() && !item->menu())
            states.insert(item->objectName(), item->isEnabled());
    return states;
}

} // namespace

class TstMainWindow : public QObject {
    Q_OBJECT

private slots:
    void menuTreeAtStart()
    {
        // Construction alone must produce the start-up menu state; the window is never shown here.
        TFrmRecurDir window;
        const QStringList printed = PrintMenuTree(window);
        // The loop runs to the longer of the two lists, and value(i) yields an empty string past
        // the end. A missing or extra line therefore fails as a comparison against "", and the
        // report names the first differing line rather than dumping both lists.
        for (qsizetype i = 0; i < std::max(printed.size(), ExpectedMenuTree.size()); ++i)
            QCOMPARE(printed.value(i), ExpectedMenuTree.value(i));
    }

    // Every item of every menu, the menu bar and the two popups included, has
    // an access key, and no two items of one menu share one.
    void accessKeysAreUniqueWithinEachMenu()
    {
        TFrmRecurDir window;
        // QMenuBar is not a QMenu, so it is added by hand as a QWidget. findChildren then adds
        // every menu owned by the window, popups included.
        QList<QWidget*> menus{window.menuBar()};
        for (QMenu* menu : window.findChildren<QMenu*>())
            menus << menu;
        // These two checks make sure the popups are children of the window, so the loop below
        // really covers them.
        QVERIFY(menus.contains(window.PmGrid));
        QVERIFY(menus.contains(window.PmPaths));
        for (const QWidget* menu : menus) {
            // The taken keys are reset per menu, so the same key in different menus is allowed.
            QMap<QKeySequence, QString> taken;
            for (const QAction* item : menu->actions()) {
                if (item->isSeparator())
                    continue;
                // QKeySequence::mnemonic reads the letter after '&' as an Alt shortcut; "&Open"
                // gives Alt+O. A caption without one gives an empty sequence, which fails the next
                // check.
                const QKeySequence key = QKeySequence::mnemonic(item->text());
                QVERIFY2(!key.isEmpty(), qPrintable(item->text()));
                // On a clash the message names both captions that share the key.
                QVERIFY2(!taken.contains(key),
                         qPrintable(item->text() + QStringLiteral(" and ") + taken.value(key)));
                taken.insert(key, item->text());
            }
        }
    }

    void layoutAtStart()
    {
        TFrmRecurDir window;
        QCOMPARE(window.windowTitle(), QStringLiteral("The JPEG Quillon (beta release 24 September 1997 19:29)"));
        // Sizes are the design's grown with the font (TFontScale, checked
        // against the texts they must hold in tst_windowfit).
        const TFontScale scale(window.font());
        // Design sizes are passed through TFontScale, so these checks hold at any default font.
        // Panel2 is checked by height and Panel3 by width.
        QCOMPARE(window.Panel2->height(), scale.Height(130));
        QCOMPARE(window.Panel3->width(), scale.Width(147));
        QCOMPARE(window.Label1->text(), QStringLiteral("File pattern:"));
        QCOMPARE(window.EdName->text(), QStringLiteral("*.JPG*"));
        QCOMPARE(window.EdName->toolTip(), QStringLiteral("determines which files get listed"));
        QCOMPARE(window.LbPaths->toolTip(), QStringLiteral("drop a file from a directory you would like to list"));
        QCOMPARE(window.LbPaths->count(), 0);
        // Files dropped anywhere on the window reach its drop handler: no
        // control inside takes a drop for itself.
        QVERIFY(window.acceptDrops());
        // Any descendant accepting drops would fail with its class name in the message.
        for (QWidget* child : window.findChildren<QWidget*>())
            QVERIFY2(!child->acceptDrops(), qPrintable(child->metaObject()->className()));

        // The gauge: hidden, as wide as the right-hand panel within its
        // border of 10, at its bottom.
        window.show();
        // Geometry is only final once the window is exposed, so the height check waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // No control's minimum size makes the window taller than its outer
        // size (its width is checked with the status line in tst_windowfit).
        QCOMPARE(window.frameGeometry().height(), window.OuterSize().height());
        QVERIFY(window.GgCRC->isHidden());
        // The gauge starts hidden and is shown only so its laid-out size can be measured.
        window.GgCRC->show();
        // The gauge is 20 narrower than the scaled right-hand panel, a border of 10 on each side.
        // At a scale of one that gives 147 - 20 = 127 by 26.
        QCOMPARE(window.GgCRC->size(), QSize(scale.Width(147) - 20, scale.Height(26)));
        QCOMPARE(window.GgCRC->Bevel(), TBevelShape::bvFrame);
        QCOMPARE(window.GgCRC->BevelMargin(), 3);
        QCOMPARE(window.GgCRC->ForeColor(), QColor(Qt::yellow));
        QCOMPARE(window.GgCRC->BackColor(), QColor(0, 0, 128));
        QCOMPARE(window.GgCRC->Kind(), TGaugeKind::gkHorizontalBar);

        const QStringList panels{"ready", "list: 0", "count: 0", "bad: 0", "want: 0", "other: 0", "dupes: 0"};
        const int widths[] = {155, 80, 80, 80, 80, 80, 80};
        QCOMPARE(window.SbStatus->Count(), 7);
        for (int panel = 0; panel < 7; ++panel) {
            QCOMPARE(window.SbStatus->Text(panel), panels[panel]);
            // The widths are minimums, not exact values, so a panel may grow to fit its text.
            QVERIFY(window.SbStatus->PanelWidth(panel) >= scale.Width(widths[panel]));
        }

        // Headings and one empty data row without a row reference.
        const QStringList headings{"filename", "dimension", "size", "CRC-32", "error", "comment"};
        const int columnWidths[] = {177, 77, 65, 79, 64, 310};
        // The grid keeps one empty row even with no files loaded, so rowCount is 1, not 0.
        QCOMPARE(window.SgFilesModel->rowCount(), 1);
        QCOMPARE(window.SgFilesModel->columnCount(), 6);
        for (int column = 0; column < 6; ++column) {
            QCOMPARE(window.SgFilesModel->headerData(column, Qt::Horizontal).toString(), headings[column]);
            QVERIFY(window.SgFiles->columnWidth(column) >= scale.Width(columnWidths[column]));
            QCOMPARE(window.SgFilesModel->index(0, column).data().toString(), QString());
        }
        // The empty row's reference reads 0 in the model's own role.
        QCOMPARE(window.SgFilesModel->index(0, 0).data(TFileGridModel::RowReferenceRole).toInt(), 0);
        // Row height follows the same font scaling as the panels.
        QCOMPARE(window.SgFiles->verticalHeader()->defaultSectionSize(), scale.Height(19));
    }

    void windowStateAtStart()
    {
        TFrmRecurDir window;
        QCOMPARE(window.Busy(), false);
        QCOMPARE(window.FCheckListBusy, false);
        QVERIFY(window.FFileList.empty());
        QVERIFY(window.FCheckList.Empty());
        QVERIFY(window.FCheckListFile.empty());
        QCOMPARE(window.FListHasDimensions, true);
        QCOMPARE(window.FListHasCheckFigure, true);
        // These start values agree with the checked radio items in the menu table. FListFormat 0
        // matches MiListIsText tag=0, FSortOrder 2 matches MiSortPath tag=2, and FPathDisplay 2
        // matches MiHideCommonPathParts tag=2.
        QCOMPARE(window.FListFormat, 0);
        QCOMPARE(window.FListCheckKind, 0);
        QCOMPARE(window.FMarkAction, 0);
        QCOMPARE(window.FRecurse, true);
        QCOMPARE(window.FPathDisplay, 2);
        QCOMPARE(window.FCheckSizes, true);
        QCOMPARE(window.FShowUnlisted, true);
        QCOMPARE(window.FIncludeSize, true);
        QCOMPARE(window.FIncludeDimension, true);
        QCOMPARE(window.FIncludeDescriptions, true);
        QCOMPARE(window.FIncludeImageCRC, false);
        QCOMPARE(window.FShownCheckKind, 0);
        QCOMPARE(window.FSortOrder, 2);
        QVERIFY(window.FCommonPath.empty());
        QCOMPARE(window.FShowOnlyBad, false);
        QCOMPARE(window.FDuplicateCount, 0);
        QCOMPARE(window.ExamState(), esNotStarted);
        QCOMPARE(window.FAllowSpacedNames, true);
        // Both remembered states start false, in line with MiMarkBadFiles and the list-edit items
        // being disabled at start-up.
        QCOMPARE(window.FMarkBadFilesWasEnabled, false);
        QCOMPARE(window.FRenameToListWasEnabled, false);
    }

    void enableCommands_data()
    {
        QTest::addColumn<bool>("listLoaded");
        // Running with both starting states shows that re-enabling restores what was there, rather
        // than always turning the list commands on or always leaving them off.
        QTest::addRow("no list loaded") << false;
        QTest::addRow("list loaded") << true;
    }

    // Disabling touches exactly the two groups and the two list commands;
    // enabling gives the list commands the state they had before.
    void enableCommands()
    {
        QFETCH(bool, listLoaded);
        TFrmRecurDir window;
        // The starting state is set before the snapshot, so before records it: MiMarkBadFiles
        // directly, the list-edit commands through EnableListEditCommands.
        window.MiMarkBadFiles->setEnabled(listLoaded);
        window.EnableListEditCommands(listLoaded);
        const QMap<QString, bool> before = EnabledStates(window);

        window.EnableCommands(false);
        // Expected starts as a copy of before, so every item outside the switched groups must keep
        // its exact state through the disable.
        QMap<QString, bool> expected = before;
        for (const QString& name : SwitchedItems())
            expected[name] = false;
        // The mark and list-edit commands are expected off after disabling, whatever their start.
        expected["MiMarkBadFiles"] = false;
        expected["MiRenameToList"] = false;
        expected["MiRenameToListNames"] = false;
        expected["MiUpdateList"] = false;
        QCOMPARE(EnabledStates(window), expected);

        window.EnableCommands(true);
        // Enabling must return every item, switched groups and list commands alike, to its state
        // before the disable.
        QCOMPARE(EnabledStates(window), before);
    }

    void aboutOpensModallyWithTheCaption()
    {
        TFrmRecurDir window;
        window.show();
        QString shownTitle;
        bool modal = false;
        // trigger() blocks inside the dialog's own event loop. This zero-delay timer fires from
        // that loop, reads the active modal widget and closes it so trigger() can return. A
        // QVERIFY failure here only leaves the lambda, so shownTitle stays empty and the
        // comparison below fails.
        QTimer::singleShot(0, &window, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            shownTitle = dialog->windowTitle();
            modal = dialog->isModal();
            dialog->close();
        });
        window.MiAbout->trigger();
        // The About dialog must carry the main window's caption.
        QCOMPARE(shownTitle, window.windowTitle());
        QVERIFY(modal);
    }

    void recurseSubdirectoriesToggles()
    {
        TFrmRecurDir window;
        // The item starts checked. Each trigger toggles the check mark and its handler updates
        // FRecurse, so two triggers test both directions.
        window.MiRecurseSubdirectories->trigger();
        QCOMPARE(window.MiRecurseSubdirectories->isChecked(), false);
        QCOMPARE(window.FRecurse, false);
        window.MiRecurseSubdirectories->trigger();
        QCOMPARE(window.FRecurse, true);
    }
};

// QTEST_MAIN supplies the application object the widgets need. The moc include is required because
// Q_OBJECT sits in this .cpp file.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
