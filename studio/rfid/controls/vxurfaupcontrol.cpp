/*
 * Offers a power box, a result label and a button that runs an adaptive procedure on the reader
 * with the chosen power. The button handler copies its inputs and runs runProcedure as a job. That
 * method starts the procedure, polls the reader until it ends, fetches the records and returns
 * everything in a result map. showResult reads the same map, so the keys must match on both sides;
 * it updates the label and the command value and opens a report.
 */
#include "vxurfaupcontrol.h"

#include "rfidanswers.h"
#include "rfidformdialog.h"
#include "spinboxex.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxeditsender.h"
#include "vxpropertyinfo.h"
#include "vxsettings.h"
#include "vxsplit.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxurfaupwidget.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>

using VXText::tr_;

bool VXURFAUPControl::init(QWidget *parent)
{
    if (label())
        label()->hide();
    m_widget = new QWidget(parent);
    auto *grid = new QGridLayout(m_widget);
    grid->setContentsMargins(0, 0, 0, 0);
    auto title = [this](const char *key) {
        auto *l = new QLabel(tr_(key) + QLatin1Char(':'), m_widget);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return l;
    };
    m_powerTitle = title("#ID_FRDTEXT_URFAUP");
    m_power = new SpinBoxEx(m_widget);
    m_power->setObjectName(QStringLiteral("powerSpinBox"));
    m_power->m_clampToMaximum = true;
    m_power->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_power->setMinimumWidth(75);
    m_power->setMaximumHeight(28);
    m_resultTitle = title("#ID_URFAUP_ADAPTIVERESULT");
    // Before a run there is no result: a bare placeholder sign read as one.
    m_result = new QLabel(tr_("#ID_ADAPTIVE_NOT_RUN"), m_widget);
    m_result->setObjectName(QStringLiteral("resultLabel"));
    m_result->setStyleSheet(QStringLiteral("color:#595959;"));
    m_result->setTextFormat(Qt::PlainText);
    m_result->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_result->setMinimumWidth(60);
    m_button = new QPushButton(tr_("#IDS_Setting"), m_widget);
    m_button->setObjectName(QStringLiteral("startButton"));
    m_button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_button->setMinimumHeight(28);
    m_button->setStyleSheet(qssPrimaryButton + QStringLiteral(" QPushButton{padding:0px 12px;}"));
    m_button->setCursor(Qt::PointingHandCursor);
    grid->addWidget(m_powerTitle, 0, 0);
    grid->addWidget(m_power, 0, 1);
    grid->addWidget(m_resultTitle, 1, 0);
    grid->addWidget(m_result, 1, 1);
    grid->addWidget(m_button, 2, 1);
    connect(m_button, &QPushButton::clicked, this, &VXURFAUPControl::onBtnQuery);
    int lo = 0;
    int hi = 0;
    // The top of the range is preselected. If the limit text yields no range, the box keeps the
    // range and value it already has.
    if (RfidAnswers::powerRange(limitText(), lo, hi)) {
        m_power->setRange(lo, hi);
        m_power->setValue(hi);
    }
    return true;
}

void VXURFAUPControl::onBtnQuery()
{
    if (!hasReader(this) || !m_power)
        return;
    // Power, id and time limit are copied here so that the job works without the control or its
    // widgets.
    const QByteArray power = m_power->text().toUtf8();
    const QString id = itemId();
    const int timeout = VXSettings::instance()
                            ->value(QStringLiteral("adaptiveTimeoutMs"), QStringLiteral("rfid"), 120000)
                            .toInt();
    const QPointer<VXURFAUPControl> self(this);
    // The 500 is the pause between two polls in milliseconds.
    run(
        this, [id, power, timeout](VXDeviceCommandPtr command) { return runProcedure(command, id, power, 500, timeout); },
        [self](const VXJobResult &result) {
            if (self)
                self->showResult(result);
        });
}

VXJobResult VXURFAUPControl::runProcedure(VXDeviceCommandPtr command, const QString &itemId, const QByteArray &power,
                                          int pollMs, int timeoutMs)
{
    // The map starts as a failure and changes to "1" only after the records have arrived, so the
    // early returns below all reach showResult as a failed run.
    VXJobResult map{{QStringLiteral("result"), QByteArray("0")}};
    if (!command)
        return map;
    bool ack = false;
    // Only the acknowledgement matters here; the outcome is read by the polling below.
    send(command, QLatin1Char('@') + itemId, power, 0, &ack);
    if (!ack)
        return map;
    QElapsedTimer clock;
    clock.start();
    while (true) {
        // The device can go away between two polls, so this is tested in each round before
        // anything more is sent.
        if (!command || command->capabilities().isDeviceRemoved())
            return map;
        // A reader that never leaves its running state no longer holds the thread for ever.
        if (clock.elapsed() > timeoutMs)
            return map;
        // The time limit is tested before the pause, so a run may overshoot it: with a limit of
        // 120000, a test at 119900 still sleeps 500 and polls once more.
        QThread::msleep(ulong(pollMs));
        const QByteArray answer = send(command, QStringLiteral("@URFQAP"), QByteArray(), 0, &ack);
        if (!ack)
            return map;
        const VXSplit split(QString::fromUtf8(answer));
        bool numeric = false;
        const int state = split.value(QStringLiteral("A")).toInt(&numeric);
        // An answer whose A is absent or not a number does not end the run; the next round asks
        // again, within the time limit.
        if (!numeric)
            continue;
        // State 2 ends the run as failed and state 0 as finished; other numbers keep the loop
        // polling.
        if (state == 2)
            return map;
        if (state != 0)
            continue;
        const QString b = split.value(QStringLiteral("B"));
        // A finished run without a B value has no result to show and counts as failed.
        if (b.isEmpty())
            return map;
        map.insert(QStringLiteral("B"), b.toUtf8());
        break;
    }
    const QByteArray records = send(command, QStringLiteral("@URFQPR"), QByteArray(), 0, &ack);
    // Without the records the whole run fails: result is still "0", and showResult then ignores
    // the B already in the map.
    if (!ack)
        return map;
    map.insert(QStringLiteral("URFQPR"), records);
    map.insert(QStringLiteral("result"), QByteArray("1"));
    // This read comes after the run is marked successful, so a refusal here merely leaves URFAPW
    // out of the map.
    const QByteArray stored = send(command, QStringLiteral("@URFAPW"), QByteArray("*"), 0, &ack);
    if (ack)
        map.insert(QStringLiteral("URFAPW"), stored); // the command model adds the status byte
    return map;
}

void VXURFAUPControl::showResult(const VXJobResult &result)
{
    if (!m_result)
        return;
    // Empty or non-numeric text converts to 0 and is treated as a failed run too.
    if (result.value(QStringLiteral("result")).toInt() != 1) {
        m_result->setStyleSheet(QString());
        m_result->setText(tr_("#ID_URFAUP_NG1"));
        return;
    }
    if (result.contains(QStringLiteral("B"))) {
        // Clearing the style sheet removes the grey that init gave the not-run text.
        m_result->setStyleSheet(QString());
        m_result->setText(QString::fromUtf8(result.value(QStringLiteral("B"))));
    }
    // A missing key means the value was not read back, and the command value is then left as it
    // was.
    if (result.contains(QStringLiteral("URFAPW")))
        if (const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this))
            command->edits().updateCmdValue(QStringLiteral("URFAPW"),
                QString::fromUtf8(result.value(QStringLiteral("URFAPW"))));
    auto *report = new VXURFAUPWidget;
    report->setResultText(QString::fromUtf8(result.value(QStringLiteral("B"))));
    report->setData(QString::fromUtf8(result.value(QStringLiteral("URFQPR"))));
    VXRfidFormDialog dlg(VXDeviceContext::of(this), QStringLiteral("#ID_URFAUP_ADAPTIVERESULT"), QSize(600, 500),
                         report);
    // With a primary screen, the form takes that screen's full size from position 0, 0 in place of
    // the 600 by 500 passed above.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        dlg.setGeometry(QRect(QPoint(0, 0), screen->geometry().size()));
    dlg.exec();
}
