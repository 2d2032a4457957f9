// The tools' dialogs are made where they are shown, so their drop-down lists open at their
// boxes: the live log's level list and the sync dialog's lists.
#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "toolstest.h"
#include "vxdevicelogdisplaydlg.h"
#include "vxscreenaudit.h"
#include "vxsyncdlg.h"
#include "vxtestregistry.h"

namespace {
// Every place the dialog's window is told it is at, from its making on.
struct Places : QObject
{
    QList<QPoint> seen;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Move)
            seen << static_cast<QWidget *>(o)->pos();
        return false;
    }
};
} // namespace

class TstToolPopups : public QObject
{
    Q_OBJECT

    // Opens the box's list; it must touch the box (Qt lays the current row over the box or the
    // list under it) and start at its left edge. The dialog with its open list is written as
    // one picture, the list alone audited.
    static void opensAtTheBox(QWidget *dlg, QComboBox *box, const QString &shot)
    {
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        QWidget *list = box->view()->window();
        const QRect at(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QRect popup = list->geometry();
        QVERIFY2(popup.intersects(at.adjusted(0, -4, 0, 4)) && qAbs(popup.left() - at.left()) <= 4,
                 qPrintable(QString("box at %1,%2, its list at %3,%4").arg(at.x()).arg(at.y()).arg(popup.x()).arg(popup.y())));
        QImage picture = dlg->grab().toImage();
        QPainter p(&picture);
        p.drawImage(popup.topLeft() - dlg->mapToGlobal(QPoint(0, 0)), list->grab().toImage());
        p.end();
        QVERIFY(picture.save(vxtest::screenshotDir() + "/" + shot + ".png"));
        QVERIFY(vxtest::auditScreen(list));
        box->hidePopup();
        QTRY_VERIFY(!list->isVisible());
    }

private slots:
    void listsOpenAtTheirBoxes()
    {
        Places live;
        auto *dlg = new VXDeviceLogDisplayDlg("none"); // not registered: nothing is received
        QPointer<VXDeviceLogDisplayDlg> guard(dlg);
        dlg->setLevelOptions({ "0", "1", "2", "3" });
        dlg->installEventFilter(&live);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        // Made where it stays: never anywhere else, 0,0 included, on its way there.
        QVERIFY(!live.seen.isEmpty());
        for (const QPoint &p : qAsConst(live.seen))
            QCOMPARE(p, dlg->pos());
        opensAtTheBox(dlg, dlg->levelBox(), "livelog_levels_open");
        dlg->close();
        QTRY_VERIFY(guard.isNull());

        Places sync;
        VXSyncDlg syncDlg;
        syncDlg.installEventFilter(&sync);
        syncDlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&syncDlg));
        QVERIFY(!sync.seen.isEmpty() && syncDlg.pos().x() > 0);
        for (const QPoint &p : qAsConst(sync.seen))
            QCOMPARE(p, syncDlg.pos());
        opensAtTheBox(&syncDlg, toolstest::child<QComboBox>(&syncDlg, "comboBox_fileType"), "sync_filetype_open");
    }
};

TOOLS_TEST_MAIN(TstToolPopups)
#include "tst_toolpopups.moc"
