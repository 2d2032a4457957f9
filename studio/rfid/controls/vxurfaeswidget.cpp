/*
 * Shows 32 port checkboxes, sends the ticked set to the reader and mirrors the reader's answer
 * back into the boxes. The item's limit text decides which ports are usable; it is read once in
 * the constructor, and the later steps that tick boxes respect it. Helper buttons tick a range,
 * tick the usable ports or clear the form. OK runs the command as a job whose callback calls
 * applyAnswer, which stores a non-empty answer in the control and the device's values before it
 * emits onSignalsOK.
 */
#include "vxurfaeswidget.h"

#include "comboboxex.h"
#include "rfidanswers.h"
#include "rfidcommandcontrol.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicevalues.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

VXURFAESWidget::VXURFAESWidget(VXControlBase *control, QWidget *parent) : QWidget(parent), m_control(control)
{
    // The form works on the device of its control's page, wherever it is shown.
    VXPageDeviceLink::handTo(this, VXDeviceContext::of(control));
    setObjectName(QStringLiteral("VXURFAESWidget"));
    resize(534, 344);
    auto *v = new QVBoxLayout(this);
    v->setObjectName(QStringLiteral("verticalLayout"));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(10);
    const QString limit = control && control->item() ? control->item()->limit : QString();
    // Entry 0 stands for port 1. The loops in this class read entries 0 to 31 with at(), so the
    // list must hold at least 32.
    m_usable = RfidAnswers::usablePorts(limit);
    v->addLayout(grid);
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setMinimumSize(0, 50);
    auto *gv = new QVBoxLayout(group);
    gv->setObjectName(QStringLiteral("verticalLayout_2"));
    gv->setContentsMargins(2, 6, 2, 6);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_from = new ComboBoxEx(group);
    m_from->setObjectName(QStringLiteral("comboBox_1"));
    m_to = new ComboBoxEx(group);
    m_to->setObjectName(QStringLiteral("comboBox_2"));
    auto button = [this](QWidget *parent, const char *name, const char *key) {
        auto *b = new QPushButton(tr_(key), parent);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(80, 28);
        b->setStyleSheet(qssPrimaryButton);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    m_from->setMinimumSize(80, 0);
    m_to->setMinimumSize(80, 0);
    QPushButton *select = button(group, "pushButtonSelect", "#ID_FRDTEXT_URFAES_SELECT");
    QPushButton *all = button(group, "pushButtonSelectAll", "#IDS_SelectAll");
    QPushButton *clear = button(group, "pushButtonClear", "#IDS_Clear");
    row->addWidget(m_from);
    row->addWidget(m_to);
    row->addStretch(1);
    row->addWidget(select);
    row->addWidget(all);
    row->addWidget(clear);
    gv->addLayout(row);
    v->addWidget(group);
    v->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottom->addStretch(1);
    QPushButton *ok = button(this, "pushButtonOK", "#IDS_OK");
    bottom->addWidget(ok);
    v->addLayout(bottom);

    // The item's stored value: the reader's last answer.
    const QVector<bool> on = RfidAnswers::checkedPorts(
        control && control->item() ? control->item()->value.toString() : QString());
    // The dialog sets every text black: a port the reader does not offer must look unusable.
    setStyleSheet(QStringLiteral("QCheckBox:disabled{color:#9a9a9a;}"));
    // Box i is port i + 1, four to a row: i = 5 is port 6 at row 1, column 1. Appending in this
    // order keeps m_boxes and m_usable on the same index.
    for (int i = 0; i < 32; ++i) {
        auto *b = new QCheckBox(QString::number(i + 1), this);
        b->setObjectName(QStringLiteral("checkBox_%1").arg(i + 1));
        grid->addWidget(b, i / 4, i % 4);
        m_boxes.append(b);
        if (m_usable.at(i)) {
            // The zero-based index travels as item data because unusable ports are left out: with
            // only ports 1 and 3 usable, the second entry shows 3 and carries 2, while its
            // position is 1.
            m_from->addItem(QString::number(i + 1), i);
            m_to->addItem(QString::number(i + 1), i);
            b->setChecked(on.at(i));
        } else {
            // An unusable port stays unticked even if the stored value names it.
            b->setChecked(false);
            b->setEnabled(false);
        }
    }
    // The range starts at its widest, from the first usable port to the last. With no usable port
    // both boxes stay empty.
    if (m_from->count() > 0) {
        m_from->setCurrentIndex(0);
        m_to->setCurrentIndex(m_to->count() - 1);
    }
    connect(select, &QPushButton::clicked, this, &VXURFAESWidget::onBtnSelect);
    connect(all, &QPushButton::clicked, this, &VXURFAESWidget::onBtnSelectAll);
    connect(clear, &QPushButton::clicked, this, &VXURFAESWidget::onBtnClear);
    connect(ok, &QPushButton::clicked, this, &VXURFAESWidget::onBtnOK);
}

void VXURFAESWidget::onBtnSelectAll()
{
    // Unusable boxes are skipped, since the user could not untick a disabled box by hand.
    for (int i = 0; i < 32; ++i)
        if (m_usable.at(i))
            m_boxes.at(i)->setChecked(true);
}

void VXURFAESWidget::onBtnClear()
{
    for (QCheckBox *b : qAsConst(m_boxes))
        b->setChecked(false);
}

void VXURFAESWidget::onBtnSelect()
{
    // The ends may be picked in either order: ports 7 and 3 give indexes 6 and 2, so lo is 2 and
    // hi is 6. Empty boxes give 0 for both.
    const int a = m_from->count() ? m_from->currentData().toInt() : 0;
    const int b = m_to->count() ? m_to->currentData().toInt() : 0;
    const int lo = qMin(a, b);
    const int hi = qMax(a, b);
    // This replaces the selection and does not add to it: a port ticked earlier loses its tick
    // when it lies outside the range.
    for (int i = 0; i < 32; ++i)
        m_boxes.at(i)->setChecked(m_usable.at(i) && i >= lo && i <= hi);
}

QString VXURFAESWidget::selection() const
{
    QVector<bool> checked(32, false);
    for (int i = 0; i < 32; ++i)
        checked[i] = m_boxes.at(i)->isChecked();
    return RfidAnswers::portSelection(m_usable, checked);
}

void VXURFAESWidget::onBtnOK()
{
    if (!m_control)
        return;
    // The parameter and command text are copied into the job, so it reads no widget, and ticks
    // changed after the click do not alter what is sent.
    const QByteArray param = selection().toUtf8();
    const QString text = QLatin1Char('@') + m_control->id();
    const QPointer<VXURFAESWidget> self(this);
    VXRfidCommandControl::runFrom(
        this,
        [text, param](VXDeviceCommandPtr command) {
            return VXJobResult{{QStringLiteral("result"), VXRfidCommandControl::send(command, text, param, 10000)}};
        },
        [self](const VXJobResult &result) {
            if (self)
                self->applyAnswer(result.value(QStringLiteral("result")));
        });
}

void VXURFAESWidget::applyAnswer(const QByteArray &answer)
{
    if (answer.isEmpty()) {
        WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_Save_Failed"), tr_("#IDS_MessageBox_OK"), 350);
        return;
    }
    // The boxes follow the reader's answer and not the user's ticks, so a port the reader left out
    // is unticked here.
    const QVector<bool> on = RfidAnswers::checkedPorts(QString::fromUtf8(answer));
    for (int i = 0; i < 32; ++i)
        m_boxes.at(i)->setChecked(m_usable.at(i) && on.at(i));
    if (m_control) {
        // The control stores the bare answer, while the device's value below carries one more
        // byte, the status, at its end.
        m_control->setStoredValue(QVariant(answer));
        // The reader keeps what it answered: the model's value follows, so the next re-read
        // finds nothing new to report for this control.
        if (const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this))
            command->values().updateTagValue(m_control->id(), answer + char(DataResultAck));
    }
    WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_Save_Success"), tr_("#IDS_MessageBox_OK"), 350);
    // Emitted on success only: after an empty answer the form stays open with its ticks unchanged,
    // ready for another try.
    emit onSignalsOK();
}
