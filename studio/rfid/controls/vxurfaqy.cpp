#include "vxurfaqy.h"

#include "rfidanswers.h"
#include "vxdevicecommand.h"
#include "vxnotifier.h"
#include "vxtr.h"
#include "wmessagebox.h"

using VXText::tr_;

void VXURFAQY::onBtnQuery()
{
    const QString text = QLatin1Char('@') + itemId();
    const QPointer<VXURFAQY> self(this);
    run(
        this,
        [text](VXDeviceCommandPtr command) {
            return VXJobResult{{QStringLiteral("result"), send(command, text, QByteArray())}};
        },
        [self](const VXJobResult &result) {
            if (self)
                self->showAnswer(result.value(QStringLiteral("result")));
        });
}

void VXURFAQY::showAnswer(const QByteArray &answer)
{
    const QString lines = RfidAnswers::antennaLines(QString::fromUtf8(answer), tr_("#ID_TAG_ANT"),
                                                    tr_("#ID_TAG_ANT_URFAQY_CONNECTED"),
                                                    tr_("#ID_TAG_ANT_URFAQY_UNCONNECTED"));
    if (lines.isEmpty()) {
        // A refusal or an answer naming no antenna used to show nothing at all.
        VXNotifier::toast(tr_("#IDS_RfidCommand_Failed"), 3000, 12, -1, -1);
        return;
    }
    // One line per antenna: the answer's CR LF would show as two breaks.
    WMessageBox::showPlainMessage(tr_("#IDS_Tips"), lines.trimmed().replace(QLatin1String("\r\n"), QLatin1String("\n")),
                                  tr_("#IDS_MessageBox_OK"), 350);
}
