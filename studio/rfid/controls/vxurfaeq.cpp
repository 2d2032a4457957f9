/*
 * Sends the item's own id as a query command to the reader and shows the port states from its
 * answer in a modal form. An empty answer gives a failure toast and no form.
 */
#include "vxurfaeq.h"

#include "rfidformdialog.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxnotifier.h"
#include "vxtr.h"
#include "vxurfaeqwidget.h"

void VXURFAEQ::onBtnQuery()
{
    const QString text = QLatin1Char('@') + itemId();
    // The control can be destroyed while the command runs; the guarded pointer then makes the
    // callback do nothing.
    const QPointer<VXURFAEQ> self(this);
    run(
        this,
        [text](VXDeviceCommandPtr command) {
            return VXJobResult{{QStringLiteral("result"), send(command, text, QByteArray(), 90000)}};
        },
        [self](const VXJobResult &result) {
            if (self)
                self->showAnswer(result.value(QStringLiteral("result")));
        });
}

void VXURFAEQ::showAnswer(const QByteArray &answer)
{
    if (answer.isEmpty()) {
        VXNotifier::toast(VXText::tr_("#IDS_RfidCommand_Failed"), 3000, 12, -1, -1);
        return;
    }
    VXRfidFormDialog dlg(VXDeviceContext::of(this), QStringLiteral("#ID_FRDTEXT_URFAEQ_DLG"), QSize(500, 400),
                         new VXURFAEQWidget(QString::fromUtf8(answer)));
    dlg.exec();
}
