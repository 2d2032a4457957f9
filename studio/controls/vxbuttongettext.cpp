#include "vxbuttongettext.h"

#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicequeue.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool VXButtonGetText::init(QWidget *parent)
{
    if (m_label)
        m_label->hide();
    m_container = new QWidget(parent);
    auto *column = new QVBoxLayout(m_container);
    column->setContentsMargins(0, 0, 0, 0);
    const VXDeviceContext *context = VXDeviceContext::of(this);
    m_connector = context ? context->connector() : QPointer<VXDeviceConnector>();
    m_text = new QPlainTextEdit(m_container);
    m_text->setReadOnly(true);
    m_text->setFixedSize(context && context->editor() == VXDeviceContext::Editor::Vision ? QSize(590, 120) : QSize(645, 120));
    m_text->setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    m_button = new QPushButton(m_item ? m_item->displayName : QString(), m_container);
    // The shared style has no padding: without it the caption touches the button's edges.
    m_button->setStyleSheet(qssPrimaryButton + QStringLiteral(" QPushButton{padding:0px 12px;}"));
    m_button->setMinimumHeight(28);
    row->addWidget(m_button);
    column->addLayout(row);
    column->addWidget(m_text);
    connect(m_button, &QPushButton::clicked, this, &VXButtonGetText::onGetTextClicked);
    return VXControlBase::init(parent);
}

void VXButtonGetText::onGetTextClicked()
{
    if (!m_connector || !m_connector->command() || !m_item)
        return;
    const QPointer<VXButtonGetText> self(this);
    QByteArray answer;
    // The wait turns the event loop: the page may close meanwhile.
    const EDataResult result = m_connector->command()->queue().sendCommand(
        DataProtocolShort, m_item->id, answer, QByteArray(), nullptr, 60000);
    if (!self || !m_text)
        return;
    if (result == DataResultAck) {
        const int zero = answer.indexOf('\0');
        m_text->setPlainText(QString::fromUtf8(zero < 0 ? answer : answer.left(zero)));
    } else {
        m_text->clear();
    }
}
