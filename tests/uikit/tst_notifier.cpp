// The notifier the pages below the main window use: toasts and waits go to whichever host
// window is registered, a host that goes away takes nothing else's place with it, and the
// test record keeps only the latest toasts.
#include "toastlabel.h"
#include "vxhostwindow.h"
#include "vxnotifier.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {
struct Wait
{
    QString message;
    QString cancel;
    bool supportClose;
};

class FakeHost : public VXHostWindow
{
public:
    QWidget window;
    QList<Wait> waits;
    int closed = 0;
    int homes = 0;
    QWidget *hostWidget() override { return &window; }
    void showWaitOverlay(const QString &message, const QString &cancelText,
        const FunCancelClicked &, QObject *, bool supportClose) override
    {
        waits.append({ message, cancelText, supportClose });
    }
    void closeWaitOverlay() override { ++closed; }
};

QStringList toastTexts(QWidget *w)
{
    QStringList texts;
    for (ToastLabel *t : w->findChildren<ToastLabel *>())
        texts << t->text();
    return texts;
}
} // namespace

class TstNotifier : public QObject
{
    Q_OBJECT
private slots:
    void toastsAndWaitsReachTheHost()
    {
        VXNotifier::clearToastCalls();
        VXNotifier::toast("no host");
        VXNotifier::showWaitting("ignored", "Cancel");
        VXNotifier::closeWaitting();
        {
            FakeHost host;
            VXHostWindow::setCurrent(&host);
            QCOMPARE(VXHostWindow::currentWidget(), &host.window);
            host.window.resize(400, 300);
            host.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host.window));
            VXNotifier::toast("saved", 1000);
            QCOMPARE(toastTexts(&host.window), QStringList { "saved" });
            VXNotifier::showWaitting("Reading", "Cancel");
            VXNotifier::showWaittingSupportClose("Upgrading", "Stop");
            VXNotifier::closeWaitting();
            QCOMPARE(host.waits.size(), 2);
            QCOMPARE(host.waits.at(0).message, QString("Reading"));
            QVERIFY(!host.waits.at(0).supportClose);
            QCOMPARE(host.waits.at(1).cancel, QString("Stop"));
            QVERIFY(host.waits.at(1).supportClose);
            QCOMPARE(host.closed, 1);
            // The way home is the application's, set beside the window.
            VXAppVerbs::setVerbs(&host.window, {[&host] { ++host.homes; }, {}, {}});
            VXAppVerbs::verbs().showHomePage();
            VXAppVerbs::verbs().openFtpSettings();
            QCOMPARE(host.homes, 1);
        }
        // Its verbs went with the window: asked again, they do nothing.
        VXAppVerbs::verbs().showHomePage();
        // The host's end clears it: nothing is left pointing at the dead window.
        QVERIFY(!VXHostWindow::current());
        VXNotifier::toast("after");
        const auto calls = VXNotifier::toastCalls();
        QCOMPARE(calls.size(), 3);
        QVERIFY(!calls.at(0).hadWindow);
        QCOMPARE(calls.at(1).text, QString("saved"));
        QCOMPARE(calls.at(1).durationMs, 1000);
        QVERIFY(calls.at(1).hadWindow);
        QVERIFY(!calls.at(2).hadWindow);
    }

    // A host released after another took over leaves the new one in place.
    void releaseKeepsANewerHost()
    {
        FakeHost first, second;
        VXHostWindow::setCurrent(&first);
        VXHostWindow::setCurrent(&second);
        VXHostWindow::release(&first);
        QCOMPARE(VXHostWindow::current(), &second);
        VXHostWindow::release(&second);
        QVERIFY(!VXHostWindow::current());
    }

    // A studio that runs for days toasts thousands of times: the record keeps the latest only.
    void recordIsBounded()
    {
        VXNotifier::clearToastCalls();
        const int total = VXNotifier::RecordLimit + 40;
        for (int i = 0; i < total; ++i)
            VXNotifier::toast(QStringLiteral("toast %1").arg(i));
        const auto calls = VXNotifier::toastCalls();
        QCOMPARE(calls.size(), VXNotifier::RecordLimit);
        QCOMPARE(
            calls.first().text, QStringLiteral("toast %1").arg(total - VXNotifier::RecordLimit));
        QCOMPARE(calls.last().text, QStringLiteral("toast %1").arg(total - 1));
        VXNotifier::clearToastCalls();
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TstNotifier)
#include "tst_notifier.moc"
