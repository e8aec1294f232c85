// The option radio items and the window fields they set. Each handler reads
// its item's Tag through the option's converter: the field takes exactly the
// Tag, and a Tag outside the option's table (a menu built wrong) changes
// nothing instead of choosing some other option.
#include "ui/frmrecurdir.h"

#include <QAction>
#include <QtTest>

#include <functional>

using TFieldOf = std::function<int(const TFrmRecurDir&)>;
Q_DECLARE_METATYPE(TFieldOf)

class TstOptionMenus final : public QObject {
    Q_OBJECT

private slots:
    void itemsSetTheirField_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<TFieldOf>("field");
        QTest::addRow("list format") << QStringList{"MiListIsTableHTML", "MiListIsCSV", "MiListIsTabDelimited",
                                                    "MiListIsText"}
                                     << TFieldOf([](const TFrmRecurDir& w) { return int(w.FListFormat); });
        QTest::addRow("mark action") << QStringList{"MiAddBADToName", "MiDeleteBadFiles", "MiMoveToTrash",
                                                    "MiRenameToBAD"}
                                     << TFieldOf([](const TFrmRecurDir& w) { return int(w.FMarkAction); });
        QTest::addRow("path display") << QStringList{"MiShowFullPathnames", "MiShowNameOnly", "MiHideCommonPathParts"}
                                      << TFieldOf([](const TFrmRecurDir& w) { return int(w.FPathDisplay); });
        QTest::addRow("shown figure") << QStringList{"MiShowChecksum", "MiShow32KChecksum", "MiShowCRC"}
                                      << TFieldOf([](const TFrmRecurDir& w) { return int(w.FShownCheckKind); });
        QTest::addRow("sort order") << QStringList{"MiSortName", "MiSortSizeAsc", "MiSortSizeDesc", "MiSortStatus",
                                                   "MiSortPath"}
                                    << TFieldOf([](const TFrmRecurDir& w) { return int(w.FSortOrder); });
    }

    void itemsSetTheirField()
    {
        QFETCH(QStringList, items);
        QFETCH(TFieldOf, field);
        TFrmRecurDir window;
        for (const QString& name : items) {
            QAction* item = window.findChild<QAction*>(name);
            QVERIFY2(item, qPrintable(name));
            item->trigger();
            QCOMPARE(field(window), item->data().toInt());
            // A new sort order disables the commands until its pass is done.
            QTRY_VERIFY(window.AtRest());
        }
        // The last item is the one checked at start; a stray Tag must not move the field.
        QAction* first = window.findChild<QAction*>(items.constFirst());
        const int before = field(window);
        for (const int stray : {-1, 99, 256 + first->data().toInt()}) {
            first->setData(stray);
            first->trigger();
            QCOMPARE(field(window), before);
            QTRY_VERIFY(window.AtRest());
        }
    }
};

QTEST_MAIN(TstOptionMenus)
#include "tst_optionmenus.moc"
