// Pictures of the reader fields topic for review (build/screenshots/), as the studio shows
// it on the offline FR100: each tab and the multi-code table, which opens and closes.
#include "fieldsframe.h"
#include "vxscreenaudit.h"

#include "vxallsrl.h"
#include "vxcmdedit.h"
#include "vxinccqp.h"
#include "vxlistpickers.h"

#include <QDir>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

class TstFieldScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        fieldstest::registerControls();
        QDir().mkpath(dir());
    }

    void topicOnTheOfflineReader()
    {
        MainFrame main;
        main.resize(1500, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        BCodeEditFrame *frame = fieldstest::openOffline(main, "VXS-FR100");
        QVERIFY(frame);
        CommandPropertyWidget *page = fieldstest::openTopic(frame, "Page Reader Fields.xml");
        QVERIFY(page);
        // Every item of the topic was built from the offline reader's answers.
        for (const char *id : {"IOCSET", "QRCURD", "QRCBWL", "SYMORD", "TDSFNS", "OUTSRT", "ALLSRL", "VERQLT"})
            QVERIFY2(page->findControl(id), id);
        auto *fields = qobject_cast<VXCmdEdit *>(page->findControl("IOCSET"));
        QCOMPARE(fields->editor()->pages().size(), 2);
        auto *codes = qobject_cast<VXQRCBWCControlBase *>(page->findControl("QRCBWL"));
        QCOMPARE(codes->form()->candidates()->count(), 5);
        QCOMPARE(codes->form()->chosen()->count(), 2);
        QCOMPARE(qobject_cast<VXInccqpControlBase *>(page->findControl("VERQLT"))->rowCount(), 3);

        const char *names[] = {"fields-signals.png", "fields-lists.png", "fields-multicode.png"};
        for (int i = 0; i < 3; ++i) {
            page->tabWidget()->setCurrentIndex(i);
            QTest::qWait(80);
            QVERIFY(vxtest::shootScreen(&main, names[i]));
        }
        // The orders further down the lists tab.
        page->tabWidget()->setCurrentIndex(1);
        QScrollArea *lists = page->pageScrollArea("FieldLists");
        QVERIFY(lists);
        lists->verticalScrollBar()->setValue(lists->verticalScrollBar()->maximum());
        QTest::qWait(80);
        QVERIFY(vxtest::shootScreen(&main, "fields-lists-orders"));
        page->tabWidget()->setCurrentIndex(2);

        // The multi-code table from its button, with the reader's two rows.
        auto *multi = qobject_cast<VXALLSRLControl *>(page->findControl("ALLSRL"));
        QVERIFY(multi);
        bool shot = false;
        int rows = -1;
        QTimer::singleShot(150, [&] {
            ALLSRL *d = VXALLSRLControl::runningDialog();
            if (!d)
                return;
            rows = d->table()->rowCount();
            shot = d->isVisible() && vxtest::shootScreen(d, "multicode-dialog");
            d->cancelButton()->click();
        });
        multi->button()->click();
        QVERIFY(shot);
        QCOMPARE(rows, 2);
        QVERIFY(!VXALLSRLControl::runningDialog());
        frame->toolBarButton("Id_Btn_MainPage")->click();
        QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);
    }

private:
    static QString dir() { return QStringLiteral(VX_BINARY_DIR "/screenshots"); }
};

VX_BARCODE_TEST_MAIN(TstFieldScreens)
#include "tst_fieldscreens.moc"
