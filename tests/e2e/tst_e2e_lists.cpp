// Verification lists as a user handles them over the two albums: a list read
// in each of the four layouts the window reads, with the statuses, colours,
// hints and counters it gives, and the checklist view; lists generated in each
// layout the window writes, checked on disk and read back; the three
// clipboard reports; the real open and save dialogs and the overwrite question
// answered one after another; and the picture of the main window.
//
// The lists read are written by hand (listfiles.h) from the photos' own
// figures, with a line of each kind: right, wrong size, wrong check figure,
// another letter case, and a name no file has. Every text the scenarios expect
// is worked out from those figures, never with the program's own formatting.
#include "listfiles.h"
#include "photocollection.h"
#include "seentexts.h"
#include "windowdriver.h"

#include "ui/models/filegridmodel.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QFile>
#include <QGuiApplication>
#include <QTableView>
#include <QtTest>

using namespace SeenTexts;

namespace {

// The three kinds of check figure, in the order of the read and generate commands.
enum TKind { ckCrc32, ckChecksum, ckChecksum32K, ckCount };

const char* const DiffersText[ckCount] = {"CRC", "checksum", "32K checksum"};
const char* const FigureHeading[ckCount] = {"CRC-32", "checksum", "32K checksum"};
const char* const CaptionKind[ckCount] = {"CRC list", "Checksum list", "Checksum-32K list"};

const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);
const QColor Lime(0, 255, 0);
const QColor Purple(128, 0, 128);
const QColor Fuchsia(255, 0, 255);
const QColor Yellow(255, 255, 0);

uint32_t Figure(const TPhoto& photo, int kind)
{
    const uint32_t figures[ckCount] = {photo.Crc32, photo.Checksum, photo.Checksum32K};
    return figures[kind];
}

// The line a list holds for a photo: its true figures, the name in upper case.
TListLine LineOf(const TPhoto& photo, int kind, const QString& description = {})
{
    return {photo.Name.toUpper(), photo.Size, photo.Width, photo.Height, Figure(photo, kind), description};
}

// A01 right, with a description; A02 listed one byte longer; A03 with another
// check figure; b02.jpg spelt B02.JPG; SAME.JPG right (it is in both albums);
// and GONE.JPG, which no album holds. A04, B01 and the file whose header scan
// fails are not listed.
std::vector<TListLine> MixedList(const TPhotoCollection& photos, int kind)
{
    const QString a = photos.AlbumA();
    TListLine longer = LineOf(photos.Photo(a, QStringLiteral("A02.JPG")), kind);
    longer.Size += 1;
    TListLine otherFigure = LineOf(photos.Photo(a, QStringLiteral("A03.JPG")), kind);
    otherFigure.Figure ^= 0x00010000;
    return {
        LineOf(photos.Photo(a, QStringLiteral("A01.JPG")), kind, QStringLiteral("Harbour at dawn")),
        longer,
        otherFigure,
        LineOf(photos.Photo(photos.AlbumB(), QLatin1String(TPhotoCollection::LowerCaseName)), kind),
        LineOf(photos.Photo(a, QLatin1String(TPhotoCollection::DuplicateName)), kind),
        {QStringLiteral("GONE.JPG"), 12345, 640, 480, 0x0A1B2C3D, QStringLiteral("lost in 1997")},
    };
}

// What the error column shows for each photo once the mixed list is verified.
QString MixedStatus(const TPhoto& photo, int kind)
{
    if (photo.Name == QLatin1String("A02.JPG"))
        return QStringLiteral("size");
    if (photo.Name == QLatin1String("A03.JPG"))
        return QLatin1String(DiffersText[kind]);
    if (photo.Name == QLatin1String("A04.JPG") || photo.Name == QLatin1String("B01.JPG") || !photo.HeaderOk)
        return QStringLiteral("unlisted");
    return QString();
}

// A line of a plain-text list or report: name, size, width x height, check
// figure and description, in the columns a list with all of them has.
QString TextLine(const QString& name, int nameWidth, int64_t size, int width, int height, bool withDimension,
                 uint32_t figure, const QString& description)
{
    QString line = QStringLiteral("%1  %2").arg(name, -nameWidth).arg(Thousands(size), 10);
    if (withDimension)
        line += QStringLiteral("  %1 x %2").arg(width, 4).arg(height, 4);
    return line + QStringLiteral("  %1  %2").arg(Hex8(figure), description);
}

// The name a generated list gives a photo: its bare name, or, for the name
// both albums hold, its path below the folder the albums share.
QString WrittenName(const TPhotoCollection& photos, const TPhoto& photo)
{
    if (photo.Name != QLatin1String(TPhotoCollection::DuplicateName))
        return photo.Name;
    return QDir(photos.Root()).relativeFilePath(photo.Album) + QLatin1Char('/') + photo.Name;
}

// The row an HTML table list holds for a file (no description).
QString TableRow(const QString& name, const TPhoto& photo, bool withDimension, uint32_t figure)
{
    QString row = QStringLiteral("<TR><TD ALIGN=\"LEFT\">%1</TD><TD>  %2</TD>")
                      .arg(name)
                      .arg(Thousands(photo.Size), 10);
    if (withDimension)
        row += QStringLiteral("<TD>  %1 x %2</TD>").arg(photo.Width, 4).arg(photo.Height, 4);
    return row + QStringLiteral("<TD>  %1</TD><TD ALIGN=\"LEFT\"></TD></TR>").arg(Hex8(figure));
}

} // namespace

class TstE2ELists : public QObject {
    Q_OBJECT

    static QString Status(const TWindowDriver& user, const TPhotoCollection& photos, const TPhoto& photo)
    {
        const int row = user.RowEndingWith(ShownName(photos, photo));
        return row < 0 ? QStringLiteral("<no row>") : user.Cell(row, TFileGridModel::gcError);
    }

    static QAction* ReadCommand(TFrmRecurDir& w, int kind)
    {
        QAction* const reads[ckCount] = {w.MiReadCRClist, w.MiReadCheckSumlist, w.MiRead32KChecksumList};
        return reads[kind];
    }

    // Searches both albums and reads the mixed list in the text layout;
    // false when a step fails.
    static bool SearchWithMixedList(TWindowDriver& user, const TPhotoCollection& photos, const QString& listPath)
    {
        return user.Search(photos.OneFileOfEachAlbum()) &&
               ListFiles::Save(listPath, ListFiles::lfText, MixedList(photos, ckCrc32)) &&
               user.ReadList(user.Window().MiReadCRClist, listPath);
    }

private slots:
    void readEachLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addRow("Quillon or free text, CRC-32") << int(ListFiles::lfText) << int(ckCrc32) << "photos.crc";
        QTest::addRow("table based HTML, checksum") << int(ListFiles::lfHtmlTable) << int(ckChecksum) << "photos.htm";
        QTest::addRow("comma separated, 32K checksum") << int(ListFiles::lfCsv) << int(ckChecksum32K) << "photos.csv";
        QTest::addRow("tab delimited, CRC-32") << int(ListFiles::lfTabDelimited) << int(ckCrc32) << "photos.tab";
    }

    void readEachLayout()
    {
        QFETCH(int, layout);
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        QVERIFY(user.Search(photos.OneFileOfEachAlbum()));
        const QString listPath = photos.Root() + QLatin1Char('/') + fileName;
        QVERIFY(ListFiles::Save(listPath, ListFiles::TLayout(layout), MixedList(photos, kind)));
        const QByteArray before = ListFiles::Load(listPath);

        QAction* const layouts[] = {w.MiListIsText, w.MiListIsTableHTML, w.MiListIsCSV, w.MiListIsTabDelimited};
        QVERIFY(user.Pick(layouts[layout]));
        QVERIFY(user.ReadList(ReadCommand(w, kind), listPath));

        QCOMPARE(w.windowTitle(), QStringLiteral("The JPEG Quillon [%1: %2]").arg(QLatin1String(CaptionKind[kind]), fileName));
        QVERIFY(ReadCommand(w, kind)->isChecked());
        QVERIFY(w.MiMarkBadFiles->isEnabled());
        QVERIFY(w.MiRenameToList->isEnabled());
        // The grid shows the kind of figure the list holds.
        QCOMPARE(w.SgFiles->model()->headerData(TFileGridModel::gcCheckFigure, Qt::Horizontal).toString(),
                 QLatin1String(FigureHeading[kind]));
        for (const TPhoto& photo : photos.Photos()) {
            const int row = user.RowEndingWith(ShownName(photos, photo));
            QVERIFY2(row >= 0, qPrintable(photo.Name));
            QCOMPARE(user.Cell(row, TFileGridModel::gcError), MixedStatus(photo, kind));
            QCOMPARE(user.Cell(row, TFileGridModel::gcCheckFigure), Hex8(Figure(photo, kind)));
        }
        const TPhoto& a01 = photos.Photo(photos.AlbumA(), QStringLiteral("A01.JPG"));
        const TPhoto& a03 = photos.Photo(photos.AlbumA(), QStringLiteral("A03.JPG"));
        // The list's description shows beside its file.
        QCOMPARE(user.Cell(user.RowEndingWith(ShownName(photos, a01)), TFileGridModel::gcComment),
                 QStringLiteral("Harbour at dawn"));

        // 6 lines over 9 files: 2 bad, 4 verified (SAME.JPG twice), 3
        // unlisted; "miss" is the lines less the verified files.
        const QStringList counters{"list: 6", "count: 9", "bad: 2", "miss: 2", "other: 3", "dupes: 0"};
        for (int panel = 1; panel <= 6; ++panel)
            QCOMPARE(user.Panel(panel), counters[panel - 1]);

        // As painted with the start options: red text for bad files, green
        // for unlisted ones, plain for verified ones.
        for (const TPhoto& photo : photos.Photos()) {
            const int row = user.RowEndingWith(ShownName(photos, photo));
            const QString status = MixedStatus(photo, kind);
            const bool unlisted = status == QLatin1String("unlisted");
            const bool bad = !status.isEmpty() && !unlisted;
            QVERIFY2(user.CellHasInk(row, TFileGridModel::gcFileName, Red) == bad, qPrintable(photo.Name));
            QVERIFY2(user.CellHasInk(row, TFileGridModel::gcFileName, Green) == unlisted, qPrintable(photo.Name));
        }
        // The hints: a file names itself with its header scan and density; the
        // comment column only says the columns can be resized.
        const int a03Row = user.RowEndingWith(ShownName(photos, a03));
        QCOMPARE(user.HintOver(a03Row, TFileGridModel::gcFileName), FileHint(a03));
        QCOMPARE(user.HintOver(a03Row, TFileGridModel::gcComment), QStringLiteral("all columns are resizeable"));

        // "use background for colors": the same rows on red and lime.
        const int b01Row = user.RowEndingWith(QStringLiteral("AlbumB/B01.JPG"));
        const int a01Row = user.RowEndingWith(ShownName(photos, a01));
        QVERIFY(user.Pick(w.MiUseBackground));
        QCOMPARE(user.CellBackground(a03Row, TFileGridModel::gcSize), Red);
        QCOMPARE(user.CellBackground(b01Row, TFileGridModel::gcSize), Lime);
        QVERIFY(user.CellBackground(a01Row, TFileGridModel::gcSize) != Red);
        QVERIFY(user.CellBackground(a01Row, TFileGridModel::gcSize) != Lime);

        // The checklist view: the list's lines by name, the one without a
        // file "missing" on fuchsia (purple text without backgrounds).
        QVERIFY(user.Pick(w.MiShowCheckList));
        QCOMPARE(user.Column(TFileGridModel::gcFileName),
                 (QStringList{"A01.JPG", "A02.JPG", "A03.JPG", "B02.JPG", "GONE.JPG", "SAME.JPG"}));
        QCOMPARE(user.Column(TFileGridModel::gcError),
                 (QStringList{"", "size", DiffersText[kind], "", "missing", ""}));
        const int gone = user.RowEndingWith(QStringLiteral("GONE.JPG"));
        QCOMPARE(user.Cell(gone, TFileGridModel::gcCheckFigure), QStringLiteral("0A1B2C3D"));
        QCOMPARE(user.Cell(gone, TFileGridModel::gcDimension), QStringLiteral("640 x 480"));
        QCOMPARE(user.Cell(gone, TFileGridModel::gcComment), QStringLiteral("lost in 1997"));
        QCOMPARE(user.CellBackground(gone, TFileGridModel::gcSize), Fuchsia);
        QVERIFY(user.Pick(w.MiUseBackground));
        QVERIFY(user.CellHasInk(gone, TFileGridModel::gcFileName, Purple));
        QCOMPARE(user.HintOver(gone, TFileGridModel::gcFileName), QStringLiteral("from verification list"));
        QVERIFY(user.Pick(w.MiShowOnlyWantedFiles));
        QCOMPARE(user.Column(TFileGridModel::gcFileName), (QStringList{"A02.JPG", "A03.JPG", "GONE.JPG"}));

        // Reading never writes the list.
        QCOMPARE(ListFiles::Load(listPath), before);
    }

    void generateEachLayoutAndReadBack_data()
    {
        QTest::addColumn<bool>("html");
        QTest::addColumn<bool>("tables");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dimension");
        QTest::addRow("text, CRC-32, dimensions") << false << false << int(ckCrc32) << true;
        QTest::addRow("text, checksum") << false << false << int(ckChecksum) << false;
        QTest::addRow("pre-formatted HTML, 32K checksum, dimensions") << true << false << int(ckChecksum32K) << true;
        QTest::addRow("HTML table, CRC-32") << true << true << int(ckCrc32) << false;
        QTest::addRow("HTML table, checksum, dimensions") << true << true << int(ckChecksum) << true;
    }

    void generateEachLayoutAndReadBack()
    {
        QFETCH(bool, html);
        QFETCH(bool, tables);
        QFETCH(int, kind);
        QFETCH(bool, dimension);
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        user.AnswerEveryBox(true);
        QVERIFY(user.Search(photos.OneFileOfEachAlbum()));

        if (!dimension)
            QVERIFY(user.Pick(w.MiIncludeDimension));
        if (html)
            QVERIFY(user.Pick(w.MiGenerateHTML));
        if (tables)
            QVERIFY(user.Pick(w.MiHTMLTables));
        QAction* const generate[ckCount] = {w.MiCRCchecklist, w.MiChecksumList, w.MiChecksum32KList};
        const QString target = photos.Root() + QStringLiteral("/album.CRC");
        user.ChooseFileInDialogs(target);
        QVERIFY(user.Pick(generate[kind]));
        QVERIFY(user.WaitUntilIdle());
        QVERIFY(user.Asked().isEmpty());

        // On disk: the head, a line for every file with its figures, the count.
        const QStringList lines = QString::fromUtf8(ListFiles::Load(target)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.front(), html ? QStringLiteral("<HTML>")
                                     : QStringLiteral("Generated by: The JPEG Quillon (beta release 24 September 1997 19:29)"));
        if (html)
            QCOMPARE(lines.value(lines.size() - 2), QStringLiteral("</HTML>"));
        QCOMPARE(lines.back(), QString());
        const int files = int(photos.Photos().size());
        int64_t sum = 0;
        for (const TPhoto& photo : photos.Photos())
            sum += photo.Size;
        const QStringList totals =
            tables ? QStringList{QStringLiteral("Count of files: <B>%1</B><BR>").arg(files),
                                 QStringLiteral("Total of sizes: <B>%1</B><BR>").arg(Thousands(sum))}
                   : QStringList{QStringLiteral("Count of files: %1").arg(files, -4),
                                 QStringLiteral("Total of sizes: %1").arg(Thousands(sum), -10)};
        for (const QString& total : totals)
            QVERIFY2(lines.contains(total), qPrintable(total));
        // SAME.JPG is in both albums, so each is written as its path below
        // the folder they share; that is also the widest name.
        int nameWidth = 0;
        for (const TPhoto& photo : photos.Photos())
            nameWidth = std::max(nameWidth, int(WrittenName(photos, photo).size()));
        for (const TPhoto& photo : photos.Photos()) {
            const QString name = WrittenName(photos, photo);
            const QString line = tables ? TableRow(name, photo, dimension, Figure(photo, kind))
                                        : TextLine(name, nameWidth, photo.Size, photo.Width, photo.Height, dimension,
                                                   Figure(photo, kind), QString());
            QVERIFY2(lines.contains(line), qPrintable(line));
        }

        // Read back in the layout and with the columns it was written with:
        // every file is verified, the one whose header scan failed (written
        // 0 x 0, which reads as "no dimensions") included.
        QVERIFY(user.Pick(tables ? w.MiListIsTableHTML : w.MiListIsText));
        if (!dimension)
            QVERIFY(user.Pick(w.MiListHasDimensions));
        QVERIFY(user.ReadList(ReadCommand(w, kind), target));
        QCOMPARE(user.Panel(1), QStringLiteral("list: %1").arg(files));
        QCOMPARE(user.Panel(3), QStringLiteral("bad: 0"));
        QCOMPARE(user.Panel(4), QStringLiteral("miss: 0"));
        QCOMPARE(user.Panel(5), QStringLiteral("other: 0"));
        for (const TPhoto& photo : photos.Photos())
            QCOMPARE(Status(user, photos, photo), QString());
        QVERIFY(user.Asked().isEmpty());
    }

    void clipboardReports()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        QVERIFY(SearchWithMixedList(user, photos, photos.Root() + QStringLiteral("/photos.crc")));
        const std::vector<TListLine> list = MixedList(photos, ckCrc32);
        const auto listed = [&](const QString& name) {
            return *std::find_if(list.begin(), list.end(), [&](const TListLine& l) { return l.Name == name; });
        };

        const struct {
            QAction* Item;
            const char* Kind;
            QStringList Names;
        } reports[] = {
            {w.MiBadList, "bad files list", {"A02.JPG", "A03.JPG"}},
            {w.MiMissingList, "missing files list", {"GONE.JPG"}},
            {w.MiWantedList, "wanted files list", {"A02.JPG", "A03.JPG", "GONE.JPG"}},
        };
        for (const auto& report : reports) {
            QGuiApplication::clipboard()->clear();
            QVERIFY(user.Pick(report.Item));
            QVERIFY(QTest::qWaitFor([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 5000));
            const QStringList text = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));

            // The head, then the entries between two rule lines, then the totals.
            QCOMPARE(text.value(0), QStringLiteral("Generated by: The JPEG Quillon (beta release 24 September 1997 19:29)"));
            QVERIFY2(text.value(1).startsWith(QStringLiteral("Generated at: ")), qPrintable(text.value(1)));
            QCOMPARE(text.value(2), QStringLiteral("Generated as: ") + QLatin1String(report.Kind));
            QCOMPARE(text.value(3), QStringLiteral("Verification: photos.crc"));
            QVERIFY2(text.value(4).startsWith(QStringLiteral("Find it at: ")), qPrintable(text.value(4)));
            QCOMPARE(text.value(5), QString());
            QVERIFY2(text.value(6).startsWith(QStringLiteral("Filename ")), qPrintable(text.value(6)));
            // Every listed name fits the narrowest name column; the
            // description column is as wide as the widest description listed.
            qsizetype descriptionWidth = 11;
            for (const QString& name : report.Names)
                descriptionWidth = std::max(descriptionWidth, listed(name).Description.size());
            const QString rule = QStringLiteral("--------  ----------  -----------  --------  ") +
                                 QString(descriptionWidth, QLatin1Char('-'));
            QCOMPARE(text.value(7), rule);
            int64_t sum = 0;
            int at = 8;
            // In the list's letter case, with the list's figures (A02's size
            // is the listed one, not the file's).
            for (const QString& name : report.Names) {
                const TListLine line = listed(name);
                QCOMPARE(text.value(at++), TextLine(line.Name, 8, line.Size, line.Width, line.Height, true,
                                                    line.Figure, line.Description));
                sum += line.Size;
            }
            QCOMPARE(text.value(at++), rule);
            QCOMPARE(text.value(at++), QString());
            QCOMPARE(text.value(at++), QStringLiteral("Count of files: %1").arg(report.Names.size(), -4));
            QCOMPARE(text.value(at++), QStringLiteral("Total of sizes: %1").arg(Thousands(sum), -10));
            QCOMPARE(text.value(at++), QString());
            QCOMPARE(text.size(), at);
        }
        // Copying a report changes nothing in the window.
        QCOMPARE(user.Panel(3), QStringLiteral("bad: 2"));
    }

    // The real dialogs, several in one window: a save dialog and the question
    // whether to overwrite (Cancel, then OK), a name typed without extension,
    // an open dialog, and one the user cancels.
    void fileDialogsOneAfterAnother()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        QVERIFY(user.Search(photos.OneFileOfEachAlbum()));
        const QString target = photos.Root() + QStringLiteral("/album.CRC");
        QVERIFY(ListFiles::Save(target, ListFiles::lfText, {}));
        const QByteArray old = ListFiles::Load(target);

        QString title;
        QString question;
        user.AnswerFileDialog(target, &title);
        user.AnswerMessageBox(false, &question);
        QVERIFY(user.Pick(w.MiCRCchecklist));
        QVERIFY(user.Handled());
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(title, QStringLiteral("Generating a CRC-32 checkfile"));
        QCOMPARE(question, target + QStringLiteral(" already exists. Overwrite file?"));
        QCOMPARE(ListFiles::Load(target), old);

        user.AnswerFileDialog(target);
        user.AnswerMessageBox(true);
        QVERIFY(user.Pick(w.MiCRCchecklist));
        QVERIFY(user.Handled());
        QVERIFY(user.WaitUntilIdle());
        QVERIFY(ListFiles::Load(target).startsWith("Generated by: The JPEG Quillon"));

        // A name typed without extension gets ".CRC".
        user.AnswerFileDialog(photos.Root() + QStringLiteral("/second"));
        QVERIFY(user.Pick(w.MiCRCchecklist));
        QVERIFY(user.Handled());
        QVERIFY(user.WaitUntilIdle());
        QVERIFY(ListFiles::Load(photos.Root() + QStringLiteral("/second.CRC")).startsWith("Generated by: "));

        user.AnswerFileDialog(target, &title);
        QVERIFY(user.Pick(w.MiReadCRClist));
        QVERIFY(user.Handled());
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(title, QStringLiteral("Select a CRC-32 Quillon list"));
        QCOMPARE(w.windowTitle(), QStringLiteral("The JPEG Quillon [CRC list: album.CRC]"));
        for (const TPhoto& photo : photos.Photos())
            QCOMPARE(Status(user, photos, photo), QString());

        // Cancelled: the list loaded stays, and so does the radio mark.
        user.WhenModalShown([](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                dialog->reject();
        });
        QVERIFY(user.Pick(w.MiReadCheckSumlist));
        QVERIFY(user.Handled());
        QCOMPARE(w.windowTitle(), QStringLiteral("The JPEG Quillon [CRC list: album.CRC]"));
        QVERIFY(w.MiReadCRClist->isChecked());
        QCOMPARE(user.Panel(1), QStringLiteral("list: %1").arg(photos.Photos().size()));
    }

    // Every kind of row together, as the README shows the window: bad files
    // in red, unlisted ones in green, duplicates on yellow, verified ones
    // plain, among camera photos of millions of bytes (one listed with
    // another size). Then each display option in turn, with every size,
    // heading, dimension and counter whole in each, and pictures of the
    // window for the README.
    void mainWindowWithEveryKindOfRow()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        std::vector<TListLine> list = MixedList(photos, ckCrc32);
        const QStringList albums = photos.OneFileOfEachAlbum();
        const struct {
            const char* Name;
            int64_t Size;
            int64_t ListedSize;
        } cameraPhotos[] = {{"P1000123.JPG", 1382651, 1382651},
                            {"P1000124.JPG", 12845921, 12845922},
                            {"P1000125.JPG", 29873112, 29873112}};
        for (const auto& camera : cameraPhotos) {
            const TPhoto photo = photos.AddLargePhoto(QLatin1String(camera.Name), camera.Size);
            QVERIFY(!photo.Name.isEmpty());
            list.push_back(LineOf(photo, ckCrc32));
            list.back().Size = camera.ListedSize;
        }
        // The font of a Debian desktop, whatever this machine's default is.
        const QFont desktopFont(QStringLiteral("DejaVu Sans"), 9);
        QVERIFY2(QFontInfo(desktopFont).family() == desktopFont.family(), "install fonts-dejavu-core");
        QApplication::setFont(desktopFont);
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        const QString listPath = photos.Root() + QStringLiteral("/photos.crc");
        QVERIFY(user.Search(albums));
        QVERIFY(ListFiles::Save(listPath, ListFiles::lfText, list));
        QVERIFY(user.ReadList(w.MiReadCRClist, listPath));
        QVERIFY(user.Pick(w.MiDuplicateByName));
        QVERIFY(user.WaitUntilIdle());
        QCOMPARE(user.Panel(6), QStringLiteral("dupes: 1"));

        const int bad = user.RowEndingWith(QStringLiteral("AlbumA/A02.JPG"));
        const int unlisted = user.RowEndingWith(QStringLiteral("AlbumB/B01.JPG"));
        const int verified = user.RowEndingWith(QStringLiteral("AlbumA/A01.JPG"));
        QVERIFY(user.CellHasInk(bad, TFileGridModel::gcFileName, Red));
        QVERIFY(user.CellHasInk(unlisted, TFileGridModel::gcFileName, Green));
        for (const char* album : {"AlbumA/", "AlbumB/"})
            QCOMPARE(user.CellBackground(user.RowEndingWith(QLatin1String(album) + QLatin1String(TPhotoCollection::DuplicateName)),
                                         TFileGridModel::gcSize),
                     Yellow);
        const QColor plain = user.CellBackground(verified, TFileGridModel::gcSize);
        QVERIFY(plain != Yellow && plain != Red && plain != Lime);
        QVERIFY(!user.CellHasInk(verified, TFileGridModel::gcFileName, Red));
        QVERIFY(!user.CellHasInk(verified, TFileGridModel::gcFileName, Green));
        const auto rowOf = [&](const char* name) { return user.RowEndingWith(QStringLiteral("AlbumA/") + QLatin1String(name)); };
        QCOMPARE(user.Cell(rowOf("P1000125.JPG"), TFileGridModel::gcSize), QStringLiteral("29,873,112"));
        QCOMPARE(user.Cell(rowOf("P1000125.JPG"), TFileGridModel::gcError), QString());
        QCOMPARE(user.Cell(rowOf("P1000124.JPG"), TFileGridModel::gcError), QStringLiteral("size"));
        QVERIFY2(user.CutTexts().isEmpty(), qPrintable(user.CutTexts().join(QStringLiteral("; "))));
        TWindowDriver::Screenshot(&w, QStringLiteral("main-window"));

        // Each option on, then off again where it is a switch; a picture of
        // the views that change what the columns hold.
        const struct {
            QAction* Item;
            const char* Picture;
        } tour[] = {
            {w.MiShowResolution, "main-window-resolution"},
            {w.MiShowResolution, nullptr},
            {w.MiShowChecksum, nullptr},
            {w.MiShow32KChecksum, "main-window-32k-checksum"},
            {w.MiShowFullPathnames, nullptr},
            {w.MiShowNameOnly, nullptr},
            {w.MiShowOnlyBadFiles, nullptr},
            {w.MiShowOnlyBadFiles, nullptr},
            {w.MiShowUnlistedFiles, nullptr},
            {w.MiShowUnlistedFiles, nullptr},
            {w.MiShowCheckList, "main-window-checklist"},
            {w.MiShowOnlyWantedFiles, nullptr},
            {w.MiShowOnlyWantedFiles, nullptr},
            {w.MiShowCheckList, nullptr},
            {w.MiHideCommonPathParts, nullptr},
            {w.MiShowCRC, nullptr},
        };
        for (const auto& step : tour) {
            QVERIFY(user.Pick(step.Item));
            QVERIFY(user.WaitUntilIdle());
            const QStringList cut = user.CutTexts();
            QVERIFY2(cut.isEmpty(), qPrintable(step.Item->text() + QStringLiteral(": ") + cut.join(QStringLiteral("; "))));
            if (step.Picture)
                TWindowDriver::Screenshot(&w, QLatin1String(step.Picture));
        }
    }
};

QTEST_MAIN(TstE2ELists)
#include "tst_e2e_lists.moc"
