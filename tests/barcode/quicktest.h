#pragma once

// Shared by the quick-settings tests: a logged-in fake reader behind a barcode edit frame
// showing its quick page, short run timings, and helpers to wait on runs and read results.

#include "../common/barcodepagetest.h"
#include "vxtr.h"
#include "quickreadtests.h"
#include "../common/barcodetest.h"
#include "bcodeeditframe.h"
#include "bcodeimageview.h"
#include "bcodeimagewidget.h"
#include "resultoutputnetwidget.h"
#include "resultoutputtestwidget.h"
#include "resultoutputwidget.h"
#include "perfanalysiswidget.h"
#include "quicksettingswidget.h"
#include "toastlabel.h"
#include "toolbuttoniconandarrow.h"
#include "vxi18nutil.h"
#include "vxsettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>

namespace qstest {

using VXText::tr_;

inline QuickRunTimings shortTimings()
{
    QuickRunTimings t;
    t.focusLimitMs = 600;
    t.learningStartWaitMs = 100;
    t.tailMs = 100;
    t.commandTimeoutMs = 3000;
    t.stateQueryMs = 50;
    t.monitorPollMs = 100;
    return t;
}

inline void setting(const char *group, const char *key, const QVariant &value)
{
    VXSettings::instance()->setValue(QLatin1String(key), value, QLatin1String(group));
}

// A frame on the fake reader, page 0 shown.
struct QuickFixture
{
    DeviceFixture device;
    std::unique_ptr<BCodeEditFrame> frame;
    QuickSettingsWidget *quick = nullptr;

    bool start(DeviceFixture::Backend backend = DeviceFixture::Tcp)
    {
        QuickSettingsWidget::setRunTimings(shortTimings());
        if (!device.start(backend))
            return false;
        device.fake().control("runs read-ms 20");
        // As the studio connects a network reader: its result stream goes through the consumer.
        device.connector()->connectCommandChannel(QStringLiteral("Usb 1"));
        frame = std::make_unique<BCodeEditFrame>();
        frame->resize(1400, 900);
        if (!frame->init(device.deviceId(), QVariant()))
            return false;
        quick = frame->quickPage();
        return quick != nullptr;
    }
    ~QuickFixture() { frame.reset(); }

    ToolButtonIconAndArrow *tool(const char *name) const { return quick->toolButton(QLatin1String(name)); }
    QStringList sent() { return sentCommands(device); }
    int sentCount(const QString &command) { return sent().count(command); }
    bool waitTestIdle(int ms = 8000)
    {
        return DeviceFixture::waitFor([this] { return quick->isTestIdle() && !quick->isBusy(); }, ms);
    }
    // The values the fake saw for one run command (TESLIB, TESSRN, FOCPOT, ATLSTP).
    QStringList seen(const char *cmd)
    {
        const QString text = device.fake().query("runs-state", QStringLiteral("RUNS"));
        const QJsonObject o = QJsonDocument::fromJson(text.mid(text.indexOf('{')).toUtf8()).object();
        QStringList out;
        for (const QJsonValue &v : o.value(QLatin1String(cmd)).toArray())
            out << v.toString();
        return out;
    }
    QString perfCell(int row) const { return quick->perfPane()->table()->item(row, 0)->text(); }
    QStringList toasts() const
    {
        QStringList out;
        for (ToastLabel *t : quick->findChildren<ToastLabel *>())
            out << t->text();
        return out;
    }
};

// The reads and good reads the page's end-of-run toast tells, {-1, -1} without one. Results
// that travel behind the run's end may still reach the pane after it, so a test compares the
// toast with what it knows of the run rather than with the pane's counters afterwards.
inline QPair<int, int> runSummaryToast(QWidget *page)
{
    for (ToastLabel *t : page->findChildren<ToastLabel *>()) {
        for (int reads = 0; reads < 200; ++reads)
            for (int good = 0; good <= reads; ++good)
                if (t->text() == QuickReadTests::runSummary(reads, good))
                    return {reads, good};
    }
    return {-1, -1};
}

} // namespace qstest
