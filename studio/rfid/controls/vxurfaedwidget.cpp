/*
 * Builds a form that lets the user pick an antenna, asks the reader for its return loss and lists
 * the answer by frequency in a table. The constructor fills the antenna box and prepares the model
 * and its columns. The start button sends the command as a cancellable job, and the job's result
 * callback passes the answer to showAnswer, which refills the table. An answer that cannot be
 * parsed ends in a toast.
 */
#include "vxurfaedwidget.h"

#include "comboboxex.h"
#include "resultoutputtableviewmodel.h"
#include "rfidanswers.h"
#include "rfidcommandcontrol.h"
#include "rfidtablestyle.h"
#include "vxdevicecommand.h"
#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using VXText::tr_;

VXURFAEDWidget::VXURFAEDWidget(int antennas, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VXURFAEDWidget"));
    resize(400, 515);
    auto *v = new QVBoxLayout(this);
    v->setObjectName(QStringLiteral("verticalLayout"));
    auto *h = new QHBoxLayout;
    h->setObjectName(QStringLiteral("horizontalLayout"));
    auto *label = new QLabel(tr_("#ID_READ_TAG_N") + QLatin1Char(':'), this);
    label->setObjectName(QStringLiteral("label"));
    m_combo = new ComboBoxEx(this);
    m_combo->setObjectName(QStringLiteral("comboBox"));
    m_combo->setMinimumSize(100, 0);
    m_start = new QPushButton(tr_("#ID_FRDTEXT_URFAED_START"), this);
    m_start->setObjectName(QStringLiteral("btnStart"));
    // Padded as the other RFID buttons: the bare style leaves no room around the text.
    m_start->setStyleSheet(qssPrimaryButton + QStringLiteral(" QPushButton{padding:0px 12px;}"));
    m_start->setMinimumSize(80, 28);
    h->addWidget(label);
    h->addWidget(m_combo);
    h->addStretch(1);
    h->addWidget(m_start);
    v->addLayout(h);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableView"));
    v->addWidget(m_table, 1);

    // Entries count from 1, so 4 antennas give 1 to 4. A count of zero leaves the box empty, and
    // onBtnStart then returns without sending.
    for (int i = 1; i <= antennas; ++i)
        m_combo->addItem(QString::number(i));
    if (m_combo->count() > 0)
        m_combo->setCurrentIndex(0);
    m_model = new ResultOutputTableViewModel(this);
    m_model->setHeaders({QString(), tr_("#ID_FRDTEXT_URFAED1"), tr_("#ID_FRDTEXT_URFAED2"), tr_("#ID_FRDTEXT_URFAED3")});
    RfidTableStyle::apply(m_table, m_model, 40, false);
    // One width per header; the untitled first column holds the row index.
    const int widths[] = {40, 160, 160, 120};
    for (int c = 0; c < 4; ++c)
        m_table->setColumnWidth(c, widths[c]);
    connect(m_start, &QPushButton::clicked, this, &VXURFAEDWidget::onBtnStart);
}

bool VXURFAEDWidget::showAnswer(const QByteArray &answer)
{
    // Old rows go before parsing, so a failed answer leaves an empty table and not the values of
    // the antenna measured before.
    m_model->clear();
    QVector<RfidAnswers::ReturnLossRow> rows;
    if (!RfidAnswers::readReturnLoss(QString::fromUtf8(answer), rows))
        return false;
    // Repainting is held back while the rows are filled; a return added before the matching call
    // below would leave the table frozen.
    m_table->setUpdatesEnabled(false);
    m_model->insertRows(0, rows.size());
    for (int k = 0; k < rows.size(); ++k) {
        const RfidAnswers::ReturnLossRow &r = rows.at(k);
        m_model->setRowData(k, {r.index, r.frequency, r.returnLoss, r.vswr}, false);
    }
    m_table->setUpdatesEnabled(true);
    return true;
}

void VXURFAEDWidget::onBtnStart()
{
    const QString antenna = m_combo->currentText();
    if (antenna.isEmpty())
        return;
    // The parameter is the antenna number followed by the letter A: antenna 3 is sent as "3A".
    const QByteArray param = (antenna + QLatin1Char('A')).toUtf8();
    const QPointer<VXURFAEDWidget> self(this);
    // The reader measures every frequency before it answers: up to a minute, counted and
    // cancellable.
    VXRfidCommandControl::runFromCancellable(
        this, 60000,
        [param](VXDeviceCommandPtr command) {
            bool ack = false;
            const QByteArray answer = VXRfidCommandControl::send(command, QStringLiteral("@URFAED"), param, 60000, &ack);
            return VXJobResult{{QStringLiteral("result"), answer}, {QStringLiteral("ack"), ack ? "1" : "0"}};
        },
        [self](const VXJobResult &result) {
            // If the form was destroyed during the measurement, neither the table nor the toast is
            // touched.
            if (self && !self->showAnswer(result.value(QStringLiteral("result"))))
                VXNotifier::toast(tr_("#IDS_RfidCommand_Failed"), 3000, 12, -1, -1);
        });
}
