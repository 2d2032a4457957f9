// The group editor and its dialogs as the user sees them, with demo-like readers: pictures
// in build/screenshots, the screen audit, no untranslated key, no empty list.
#include "netgroupstest.h"

#include "comboboxex.h"
#include "groupadddevicedlg.h"
#include "groupeditattrdlg.h"
#include "groupeditwidget.h"
#include "groupnamemodifydlg.h"
#include "grouprowwidgets.h"
#include "newnetworkgroupdlg.h"
#include "spinboxex.h"
#include "vxscreenaudit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItem>
#include <QTreeView>

using namespace ngtest;

// Shows the editor page and four dialogs filled from demo() and hands them to checkScreen(). The
// steps are alike: pass in the records, build the tree if there is one, make some choices, show
// the window, wait until it is exposed, then check it. The wait matters because the checks skip
// widgets that are not visible.
class TstNetGroupScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void editorPage();
    void dialogs();

private:
    static QVector<NetGroupAttr> demo();
    static void checkScreen(QWidget *top, const QString &name);
};

// Builds new records on every call, so a dialog can change its copy without affecting the next.
// The set has a group of three, a group with only a master, and two ungrouped readers, which gives
// the trees and lists something to show.
QVector<NetGroupAttr> TstNetGroupScreenshots::demo()
{
    // Given to the masters only, in the form value<min-max>: a sync minimum of 1 may range from 1
    // to 48.
    const Map ranges { { "Gr mode", "0<0-1>" }, { "Gr sync mode", "0<0-1>" },
        { "Gr sync min", "1<1-48>" }, { "Gr sync max", "1<1-48>" }, { "Gr Max", "4" } };
    QVector<NetGroupAttr> list = records({
        master("DEMO-FR1", "127.0.0.41", "Line A",
            { entry("DEMO-FR4", "127.0.0.46"), entry("DEMO-FR5", "127.0.0.47") }, ranges),
        slave("DEMO-FR4", "127.0.0.46", "Line A", "2", "DEMO-FR1", "127.0.0.41"),
        slave("DEMO-FR5", "127.0.0.47", "Line A", "256", "DEMO-FR1", "127.0.0.41", false),
        master("DEMO-FR6", "127.0.0.48", QString::fromUtf8("包装线 B"), {}, ranges),
        ungrouped("DEMO-FR2", "127.0.0.42"),
        ungrouped("DEMO-FR3", "127.0.0.43"),
    });
    return list;
}

// Looks at the live widgets first and at the picture last. Failed checks return from this method,
// not from the slot that called it. "#ID" in a visible text marks a key with no translation.
void TstNetGroupScreenshots::checkScreen(QWidget *top, const QString &name)
{
    for (QLabel *l : top->findChildren<QLabel *>())
        QVERIFY2(!(l->isVisible() && l->text().contains("#ID")),
            qPrintable(l->objectName() + ": " + l->text()));
    for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
        QVERIFY2(!(b->isVisible() && b->text().contains("#ID")),
            qPrintable(b->objectName() + ": " + b->text()));
    for (QTreeView *t : top->findChildren<QTreeView *>())
        if (t->isVisible())
            QVERIFY2(t->model() && t->model()->rowCount() > 0, qPrintable(t->objectName()));
    for (QComboBox *c : top->findChildren<QComboBox *>())
        if (c->isVisible())
            QVERIFY2(c->count() > 0, qPrintable(c->objectName()));
    QVERIFY(vxtest::shootScreen(top, name));
    // Reads the saved file back, so what is tested is the picture on disk and not the widget.
    const QImage shot(vxtest::screenshotDir() + "/" + name + ".png");
    QVERIFY(!shot.isNull());
    // The reference is the pixel at the centre. Every seventh pixel in both directions is compared
    // with it, and the first difference ends both loops; a blank window would match throughout.
    const QRgb corner = shot.pixel(shot.width() / 2, shot.height() / 2);
    bool varied = false;
    for (int y = 0; y < shot.height() && !varied; y += 7)
        for (int x = 0; x < shot.width() && !varied; x += 7)
            varied = shot.pixel(x, y) != corner;
    QVERIFY2(varied, qPrintable(name + " is one colour"));
}

void TstNetGroupScreenshots::editorPage()
{
    groupEditWidget page;
    page.resize(1000, 620);
    // The records must be in place before the tree is refreshed from them.
    page.setDeviceList(demo());
    page.refreshGroupTree();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QModelIndex lineA = page.treeModel()->index(0, 0);
    // Emitting the signal tells the page about the choice, and setCurrentIndex() moves the view's
    // own current row. Row 1 under Line A is its second member.
    emit page.treeView()->selectItem(page.treeModel()->index(1, 0, lineA));
    page.treeView()->setCurrentIndex(page.treeModel()->index(1, 0, lineA));
    QVERIFY(page.selectedRowWidget());
    QTest::qWait(50);
    checkScreen(&page, "netgroups");
}

// Each dialog has its own block, so it is destroyed before the next one is shown.
void TstNetGroupScreenshots::dialogs()
{
    {
        NewNetworkGroupDlg dlg;
        dlg.widget()->setDeviceList(demo());
        dlg.widget()->initDeviceTree();
        // The readers are children of the first top-level item; two are ticked so that the new
        // group has a master and a slave to show.
        QStandardItem *all = dlg.widget()->treeModel()->item(0);
        all->child(0)->setCheckState(Qt::Checked);
        all->child(1)->setCheckState(Qt::Checked);
        dlg.widget()->findChild<ComboBoxEx *>("masterDeviceComboBox")->setCurrentIndex(1);
        dlg.widget()->findChild<QLineEdit *>("groupNameLineEdit")->setText("Line C");
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        checkScreen(&dlg, "newgroup");
    }
    {
        // Three choices are offered while the demo range is 0 to 1, so "2:Latest" has to be
        // dropped from the box. The text table is shared by the whole program, which is why the
        // block restores this entry at its end.
        VXI18nUtil::instance()->mergeTexts(
            { { "ID_TEXT_EGPSMD_SETTINGS", "0:Master first|1:Fastest first|2:Latest" } });
        GroupEditAttrDlg dlg;
        NetGroupAttr m = demo().first();
        dlg.widget()->setGroupAttr(m);
        // The record holds 1, so 6 is a change, and the label must then begin with "*".
        dlg.widget()->findChild<SpinBoxEx *>("grSyncModeMaxSpinBox")->setValue(6);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(
            dlg.widget()->findChild<ComboBoxEx *>("grSyncModeComboBox")->count(), 2); // cut to 0-1
        QVERIFY(dlg.widget()->findChild<QLabel *>("grSyncModeMaxLabel")->text().startsWith("*"));
        checkScreen(&dlg, "groupattr");
        QHash<QString, QString> texts;
        // Loaded into a separate table so that just the replaced entry is merged back.
        VXI18nUtil::loadTable(
            QStringLiteral(VX_SOURCE_DIR "/data/models/resources/i18n/en.xml"), &texts);
        VXI18nUtil::instance()->mergeTexts(
            { { "ID_TEXT_EGPSMD_SETTINGS", texts.value("ID_TEXT_EGPSMD_SETTINGS") } });
    }
    {
        QVector<NetGroupAttr> list = demo();
        // The Line A records get the same key that is passed to the dialog below, so that name and
        // key both agree.
        for (NetGroupAttr &r : list)
            if (r.getGrName() == "Line A")
                r.setGroupKey("Line A0");
        GroupAddDeviceDlg dlg;
        dlg.widget()->setDeviceList(list);
        dlg.widget()->setGroupName("Line A");
        dlg.widget()->setGroupKey("Line A0");
        dlg.widget()->initDeviceTree();
        dlg.widget()->treeModel()->item(0)->child(1)->setCheckState(Qt::Checked);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        checkScreen(&dlg, "groupadddevice");
    }
    {
        GroupNameModifyDlg dlg;
        dlg.widget()->setGroupName(QString::fromUtf8("包装线 B"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        checkScreen(&dlg, "grouprename");
    }
}

MW_TEST_MAIN(TstNetGroupScreenshots)
#include "tst_netgroupscreenshots.moc"
