/*
 * Asks the reader for its level when the button is pressed and shows it as high or low in the
 * control's title label. The command runs as a job, and its result comes back to showAnswer, which
 * alone writes the level.
 */
#include "vxurfgi.h"

#include "rfidanswers.h"
#include "vxdevicecommand.h"
#include "vxnotifier.h"
#include "vxtr.h"

#include <QLabel>

using VXText::tr_;

bool VXURFGI::init(QWidget *parent)
{
    const bool ok = VXRfidCommandControl::init(parent);
    // The title label stays: it shows the level.
    if (QLabel *title = label()) {
        title->setText(QString());
        title->setTextFormat(Qt::PlainText);
        title->show();
    }
    return ok;
}

void VXURFGI::onBtnQuery()
{
    // Built here and captured by value, so the job on the command thread never touches the
    // control.
    const QString text = QLatin1Char('@') + itemId();
    const QPointer<VXURFGI> self(this);
    run(
        this,
        [text](VXDeviceCommandPtr command) {
            bool ack = false;
            const QByteArray answer = send(command, text, QByteArray(), 0, &ack);
            return VXJobResult{{QStringLiteral("result"), answer}, {QStringLiteral("ack"), ack ? "1" : "0"}};
        },
        [self](const VXJobResult &result) {
            if (self)
                self->showAnswer(result.value(QStringLiteral("ack")) == "1", result.value(QStringLiteral("result")));
        });
}

void VXURFGI::showAnswer(bool ack, const QByteArray &answer)
{
    QLabel *title = label();
    // A failed query also clears the label, so that an earlier level does not pass for the current
    // one.
    if (!ack || answer.isEmpty()) {
        if (title)
            title->setText(QString());
        VXNotifier::toast(tr_("#IDS_RfidCommand_Failed"), 3000, 12, -1, -1);
        return;
    }
    if (!title)
        return;
    const QString text = QString::fromUtf8(answer).trimmed();
    bool numeric = false;
    // Only the flag matters here; the level is read from the text below.
    text.toInt(&numeric);
    // A garbled level is no level: it used to read as "low".
    if (!numeric) {
        title->setText(QString());
        VXNotifier::toast(tr_("#IDS_RfidCommand_Failed"), 3000, 12, -1, -1);
        return;
    }
    title->setText(tr_(RfidAnswers::level(text) == 1 ? "#ID_LEVEL_HIGH" : "#ID_LEVEL_LOW"));
}
