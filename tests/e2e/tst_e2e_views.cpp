// The views a user meets after a run, and the window on a small screen: the
// details pane beside a photo cut short, its preview marked where the photo
// breaks; the status line after a stop; the whole window on a screen smaller
// than its design size at a scale of 2 (the scenario runs there in a ctest
// entry of its own). Each scenario takes the picture the README shows.
#include "photocollection.h"
#include "windowdriver.h"

#include "ui/detailspane.h"
#include "ui/models/filegridmodel.h"
#include "ui/previewview.h"
#include "ui/trkgauge.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class TstE2EViews : public QObject {
    Q_OBJECT

private slots:
    void detailsOfADamagedPhoto()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        // A photo of 480 x 360 cut short two thirds in, as a card pulled out
        // too early leaves it.
        const QString cut = photos.AlbumA() + QStringLiteral("/CUT.JPG");
        QVERIFY(QFile::copy(QStringLiteral(QUILLON_TESTDATA_DIR "/Pillow/Tests/images/flower.jpg"), cut));
        QVERIFY(QFile::setPermissions(cut, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::resize(cut, 22000));

        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        QVERIFY(user.Pick(w.MiDecodeImageData));
        QVERIFY(user.Pick(w.MiShowDetails));
        QVERIFY(user.Search(photos.OneFileOfEachAlbum()));
        const int row = user.RowEndingWith(QStringLiteral("AlbumA/CUT.JPG"));
        QVERIFY(row >= 0);
        QCOMPARE(user.Cell(row, TFileGridModel::gcError), QStringLiteral("damaged"));

        QSignalSpy shown(w.PnDetails, &TDetailsPane::PreviewShown);
        w.SgFiles->setCurrentIndex(w.SgFilesModel->index(row, TFileGridModel::gcFileName));
        // The row current before may still be drawn first.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() && shown.last().at(0).toString().endsWith(QStringLiteral("/CUT.JPG")),
                                 10000);
        QVERIFY(w.PnDetails->isVisible());
        QVERIFY(!w.PnDetails->Preview->Picture().isNull());
        TWindowDriver::Screenshot(&w, QStringLiteral("details-damaged"));
    }

    void statusAfterAStop()
    {
        // Large files first, so the stop lands in the middle of the examination.
        const QStringList large{"A00a.JPG", "A00b.JPG", "A00c.JPG", "A00d.JPG"};
        TPhotoCollection photos(large, int64_t(512) << 20);
        QVERIFY(photos.Valid());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        QVERIFY(user.DropFiles(photos.OneFileOfEachAlbum()));
        QVERIFY(user.Pick(w.MiPerformFileSearch));
        QTRY_VERIFY_WITH_TIMEOUT(w.GgCRC->isVisible(), 60000);
        QVERIFY(user.Pick(w.MiStop));
        QTRY_VERIFY_WITH_TIMEOUT(w.AtRest(), 60000);
        QTRY_VERIFY(user.Panel(0).startsWith(QStringLiteral("stopped: ")));
        QVERIFY2(w.LbUnreadable->text().startsWith(QStringLiteral("not examined: ")),
                 qPrintable(w.LbUnreadable->text()));
        QVERIFY(w.MiPerformFileSearch->isEnabled());
        TWindowDriver::Screenshot(&w, QStringLiteral("stopped"));
    }

    void wholeOnItsScreen()
    {
        TPhotoCollection photos;
        QVERIFY(photos.Valid());
        TWindowDriver user;
        TFrmRecurDir& w = user.Window();
        QVERIFY(user.Search(photos.OneFileOfEachAlbum()));
        const QRect available = w.screen()->availableGeometry();
        QVERIFY2(available.contains(w.geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
        QVERIFY2(user.CutTexts().isEmpty(), qPrintable(user.CutTexts().join(QStringLiteral("; "))));
        if (w.devicePixelRatio() >= 2)
            TWindowDriver::Screenshot(&w, QStringLiteral("main-window-scale2"));
    }
};

QTEST_MAIN(TstE2EViews)
#include "tst_e2e_views.moc"
