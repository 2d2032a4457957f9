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

namespace {
// What a reader engineer sees as broken on a page: a button narrower than its caption, a
// widget that sticks out of the widget it sits in. Only widgets shown on screen count.
QStringList layoutFaults(QWidget *root)
{
    QStringList faults;
    const auto name = [](const QWidget *w) {
        return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    };
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || w->isWindow() || !w->parentWidget())
            continue;
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            const int text = b->fontMetrics().horizontalAdvance(b->text());
            if (!b->text().isEmpty() && b->width() < text + 12)
                faults << QStringLiteral("%1 %2 px for its text of %3 px").arg(name(b)).arg(b->width()).arg(text);
        }
        QWidget *parent = w->parentWidget();
        // A scroll area's content moves inside its viewport; that is what scrolling is.
        if (qobject_cast<QAbstractScrollArea *>(parent->parentWidget()) && parent->objectName().contains("viewport"))
            continue;
        if (parent->objectName() == QLatin1String("qt_scrollarea_viewport"))
            continue;
        if (!parent->rect().adjusted(-2, -2, 2, 2).contains(w->geometry()))
            faults << QStringLiteral("%1 at %2,%3 %4x%5 outside %6 of %7x%8")
                          .arg(name(w)).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                          .arg(name(parent)).arg(parent->width()).arg(parent->height());
    }
    return faults;
}
} // namespace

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

    // The reader controls topic at the two window sizes users have: every tab laid out without
    // clipped buttons or children outside their parent, and the wide panels using the width.
    void readerControlsAtWindowSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    void readerControlsAtWindowSizes()
    {
        QFETCH(QSize, size);
        MainFrame main;
        main.resize(size);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        BCodeEditFrame *frame = fieldstest::openOffline(main, "VXS-FR100");
        QVERIFY(frame);
        CommandPropertyWidget *page = fieldstest::openTopic(frame, "Page Reader Controls.xml");
        QVERIFY(page);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QStringList wide{"ReaderSymbologies", "ReaderGrading", "ReaderScripts"};
        QStringList faults;
        for (int i = 0; i < page->tabWidget()->count(); ++i) {
            page->tabWidget()->setCurrentIndex(i);
            auto *area = qobject_cast<QScrollArea *>(page->tabWidget()->currentWidget());
            QVERIFY(area && area->widget());
            const QString id = area->widget()->objectName();
            QTest::qWait(80);
            QVERIFY(vxtest::shootScreen(
                &main, QStringLiteral("reader-controls-%1-%2").arg(id.mid(6).toLower(), tag)));
            for (const QString &f : layoutFaults(area->widget()))
                faults << id + ": " + f;
            // The wide panels take most of what the tab offers, not a narrow column of it.
            if (wide.contains(id) && area->widget()->width() < area->viewport()->width() * 8 / 10)
                faults << QStringLiteral("%1: %2 of %3 px wide").arg(id).arg(area->widget()->width())
                              .arg(area->viewport()->width());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
        frame->toolBarButton("Id_Btn_MainPage")->click();
    }

private:
    static QString dir() { return QStringLiteral(VX_BINARY_DIR "/screenshots"); }
};

VX_BARCODE_TEST_MAIN(TstFieldScreens)
#include "tst_fieldscreens.moc"
