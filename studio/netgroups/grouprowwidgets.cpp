/*
 * Draws the bars for device and group rows and decides which buttons a row offers. setDevice()
 * turns a record into a text and a row type; setSelected() uses that type to show buttons and pick
 * the text colour, so on a selected row it has to follow setDevice(). Both classes create their
 * buttons hidden in buttons(), at the first selection or accessor call, and states set earlier
 * wait in members until then.
 */
#include "grouprowwidgets.h"

#include "vxstyle.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using VXText::tr_;

namespace {

QPushButton *rowButton(QWidget *parent, const char *name, const char *key)
{
    auto *b = new QPushButton(tr_(key), parent);
    b->setObjectName(QLatin1String(name));
    b->setStyleSheet(VXStyle::qssButton);
    b->setMinimumWidth(80);
    b->setFixedHeight(30);
    // An explicit hide keeps the layout from showing the button when it is added to a row already
    // on screen; setSelected() decides when it appears.
    b->hide();
    return b;
}

// Greys dark enough on the white row and light enough on the blue selection to be read.
const QString kGray = QStringLiteral("color:#666666;");
const QString kGraySelected = QStringLiteral("color:#c8c8c8;");
const QString kBlack = QStringLiteral("color:black;");
const QString kWhite = QStringLiteral("color:white;");

// A style sheet, as the studio's own sheet would win over a palette; set only on a change,
// since each one is parsed and applied anew.
void setTextColor(QLabel *label, const QString &sheet)
{
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

} // namespace

GroupDeviceBtnsWidget::GroupDeviceBtnsWidget(QWidget *parent)
    : QWidget(parent)
{
    // The buttons' style comes from the group tree the bar sits in.
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 2, 4, 2);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(40, 40);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setScaledContents(true);
    // Device values: never read as markup.
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("deviceRowText"));
    m_textLabel->setTextFormat(Qt::PlainText);
    lay->addWidget(m_iconLabel);
    lay->addWidget(m_textLabel);
    lay->addStretch(1);
    setSelected(false);
}

bool GroupDeviceBtnsWidget::buttons()
{
    // One pointer stands for all five buttons, since they are made together; repeated calls create
    // nothing.
    if (m_removeButton)
        return true;
    m_removeButton = rowButton(this, "removeButton", "#IDS_Remove");
    m_setMasterButton = rowButton(this, "setMasterButton", "#IDS_SetMasterDevice");
    m_editPropertyButton = rowButton(this, "editPropertyButton", "#IDS_EditProperty");
    m_moveUpButton = rowButton(this, "moveUpButton", "#IDS_MoveUp");
    m_moveDownButton = rowButton(this, "moveDownButton", "#IDS_MoveDown");
    for (QPushButton *b : { m_setMasterButton, m_removeButton, m_editPropertyButton, m_moveUpButton,
             m_moveDownButton })
        layout()->addWidget(b);
    // setDevice() may have run before the button existed, so its rule is applied here again.
    m_setMasterButton->setEnabled(m_rowType != RowOffline);
    return true;
}

void GroupDeviceBtnsWidget::setDevice(int index, const NetGroupAttr &record)
{
    m_record = record;
    m_index = index;
    QString text;
    const QString role = record.getGrRole();
    m_rowType = RowNone;
    // A reader of role 1 at index 2 reads "2.<product>_IP:<address>" with its alias or serial
    // number on the second line. Any other role stays RowNone and gets that second part alone.
    if (role == QLatin1String("1") || role == QLatin1String("2")) {
        m_rowType = role == QLatin1String("1") ? RowMaster : RowSlave;
        text = QString::number(index) + QLatin1Char('.') + record.getProductName()
            + QStringLiteral("_IP:") + record.getIpAddress() + QLatin1Char('\n');
    }
    text += record.getAlias().isEmpty() ? QStringLiteral("SN:") + record.getSerialNumber()
                                        : record.getAlias();
    // Being offline outranks the role: the text built above is thrown away, alias included, and an
    // offline master becomes RowOffline as well.
    if (!record.isOnline()) {
        m_rowType = RowOffline;
        text = QString::number(index) + QStringLiteral(".IP:") + record.getIpAddress()
            + QStringLiteral("\nSN:") + record.getSerialNumber();
    }
    m_textLabel->setText(text);
    // A row once given an off-line record is black again for an on-line one.
    setTextColor(m_textLabel, m_rowType == RowOffline ? kGray : kBlack);
    if (m_setMasterButton)
        m_setMasterButton->setEnabled(m_rowType != RowOffline);
}

void GroupDeviceBtnsWidget::setSelected(bool selected)
{
    // A row never selected has no buttons; deselecting it must not create them, or building a
    // large tree would pay for every row.
    if (!selected) {
        if (m_removeButton) {
            for (QPushButton *b : { m_removeButton, m_setMasterButton, m_editPropertyButton,
                     m_moveUpButton, m_moveDownButton })
                b->hide();
        }
        setTextColor(m_textLabel, m_rowType == RowOffline ? kGray : kBlack);
        return;
    }
    buttons();
    switch (m_rowType) {
    case RowMaster:
        m_removeButton->show();
        m_setMasterButton->hide();
        m_editPropertyButton->show();
        break;
    case RowSlave:
        m_removeButton->show();
        m_setMasterButton->show();
        m_editPropertyButton->hide();
        // Needs setFirst() and setLast() beforehand, as those setters redraw nothing. A sole slave
        // is both first and last and gets neither button; the middle one of three gets both.
        if (m_movable) {
            m_moveUpButton->setVisible(!m_first);
            m_moveDownButton->setVisible(!m_last);
        }
        break;
    // Removal is the one action offered for an offline reader, whatever its role.
    case RowOffline:
        m_removeButton->show();
        m_setMasterButton->hide();
        m_editPropertyButton->hide();
        break;
    // RowNone shows no button, though its text still turns white.
    default:
        break;
    }
    setTextColor(m_textLabel, m_rowType == RowOffline ? kGraySelected : kWhite);
}

GroupNameBtnsWidget::GroupNameBtnsWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 2, 4, 2);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("groupRowTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    lay->addWidget(m_titleLabel);
    lay->addStretch(1);
    setTextColor(m_titleLabel, kBlack);
}

bool GroupNameBtnsWidget::buttons()
{
    if (m_removeButton)
        return true;
    m_removeButton = rowButton(this, "removeButton", "#IDS_Remove");
    m_renameButton = rowButton(this, "renameButton", "#IDS_Rename");
    m_addDeviceButton = rowButton(this, "addDeviceButton", "#IDS_AddDevice");
    layout()->addWidget(m_removeButton);
    layout()->addWidget(m_renameButton);
    layout()->addWidget(m_addDeviceButton);
    // Applies what setAddDeviceEnabled() was told before the button existed.
    m_addDeviceButton->setEnabled(m_addDeviceEnabled);
    return true;
}

void GroupNameBtnsWidget::setAddDeviceEnabled(bool enabled)
{
    m_addDeviceEnabled = enabled;
    if (m_addDeviceButton)
        m_addDeviceButton->setEnabled(enabled);
}

// The name argument is ignored: setGroupName() must come first, and a later rename shows only
// after another call. "Dock" with a count of 3 gives "Dock(3)" between two line breaks.
void GroupNameBtnsWidget::setTitle(const QString &, int count)
{
    m_titleLabel->setText(QLatin1Char('\n') + m_groupName + QLatin1Char('(')
        + QString::number(count) + QStringLiteral(")\n"));
}

void GroupNameBtnsWidget::setSelected(bool selected)
{
    if (selected)
        buttons();
    // Still null when a row that was never selected is deselected.
    if (m_removeButton) {
        m_removeButton->setVisible(selected);
        m_renameButton->setVisible(selected);
        m_addDeviceButton->setVisible(selected);
    }
    setTextColor(m_titleLabel, selected ? kWhite : kBlack);
}
