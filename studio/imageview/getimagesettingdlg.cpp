#include "getimagesettingdlg.h"

#include "comboboxex.h"
#include "imageviewlogging.h"
#include "spinboxex.h"
#include "vxdevicecommand.h"
#include "vxdeviceimages.h"
#include "vxi18nutil.h"
#include "vxlogineddevicesmanage.h"
#include "vxsettings.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QDebug>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
using VXText::tr_;
const QString kGroup = QStringLiteral("IMGGET");
constexpr int kBaseHeight = 320;
constexpr int kRowHeight = 40;
} // namespace

GetImageSettingDlg::GetImageSettingDlg(QPointer<VXDeviceCommand> command, QWidget *parent)
    : WDialogEx(parent), m_command(command)
{
    setObjectName(QStringLiteral("GetImageSettingDlg"));
}

GetImageSettingDlg::~GetImageSettingDlg()
{
    qCDebug(lcImageView) << "GetImageSettingDlg::~GetImageSettingDlg()...";
}

void GetImageSettingDlg::init()
{
    initLayout();
    setFixedSize(400, kBaseHeight);
    setTitle(tr_("#IDS_ImageParamSettings"));
    setFooterButtons(true, true);
    setStyleSheet(QStringLiteral(
        "QWidget{font-size:14px; color:#000000;}QLineEdit,QComboBox,SpinBoxEx{max-width:180px; width:180px; height:30px;}"));
    auto *v = new QVBoxLayout(contentWidget());
    v->setSpacing(15);
    v->setContentsMargins(25, 10, 5, 5);
    v->setAlignment(Qt::AlignTop);
    const auto row = [&](const char *key, QWidget *field) {
        QWidget *r = VXUIHelper::createLabeledRow(tr_(key), field, 140);
        v->addWidget(r);
        return r;
    };
    m_resolution = new QLineEdit;
    m_resolution->setObjectName(QStringLiteral("lineEdit_Resolution"));
    m_resolution->setEnabled(false);
    row("#IDS_Resolution", m_resolution);
    m_interval = new SpinBoxEx;
    m_interval->setObjectName(QStringLiteral("spinBox_Interval"));
    m_interval->m_clampToMaximum = true;
    m_interval->setRange(50, 60000);
    m_interval->setStyleSheet(QStringLiteral("QSpinBox{border:1px solid #a0a0a0; border-radius:2px; padding-left:4px; "
                                             "background:#ffffff;}QSpinBox::up-button, QSpinBox::down-button {width:0px;}"));
    row("#IDS_Interval_ms", m_interval);
    const auto combo = [](const char *name) {
        auto *c = new ComboBoxEx;
        c->setObjectName(QLatin1String(name));
        return c;
    };
    m_type = combo("comboBox_Type");
    row("#IDS_Type", m_type);
    m_ratio = combo("comboBox_Ratio");
    row("#IDS_ImageRatio", m_ratio);
    m_format = combo("comboBox_Format");
    row("#IDS_ImageFormat", m_format);
    m_quality = combo("comboBox_Quality");
    m_qualityRow = row("#IDS_ImageQuality", m_quality);
    m_qualityRow->hide();
    m_prepro = combo("comboBox_Prepro");
    m_preproRow = row("#IDS_ImagePrepro", m_prepro);
    m_preproRow->hide();
    m_position = combo("comboBox_Position");
    m_positionRow = row("#ID_FRDTEXT_Position", m_position);
    m_positionRow->hide();

    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &GetImageSettingDlg::onTypeChanged);
    connect(m_format, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &GetImageSettingDlg::onFormatChanged);
    fill();
    connect(m_position, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &GetImageSettingDlg::onPositionChanged);
    fitHeight();
}

void GetImageSettingDlg::fillCombo(ComboBoxEx *combo, const QString &key, const QStringList &values,
                                   const QString &current)
{
    const bool blocked = combo->blockSignals(true);
    combo->clear();
    for (const QString &value : values) {
        bool found = false;
        const QString text = VXI18nUtil::translate(key, value, &found);
        if (!found || text.isEmpty())
            continue;
        combo->addItem(text, value);
        if (value == current)
            combo->setCurrentIndex(combo->count() - 1);
    }
    combo->blockSignals(blocked);
    VXUIHelper::adjustComboPopupWidth(combo);
}

void GetImageSettingDlg::fill()
{
    if (!m_command)
        return;
    const ImageRequestParams p = m_command->images().imageParams();
    m_resolution->setText(QStringLiteral("%1x%2").arg(p.nWidth).arg(p.nHeight));
    m_interval->setValue(p.nInterval);
    m_positionRow->setVisible(p.bGliSupported);
    fillCombo(m_position, QStringLiteral("#ID_STLIST_128ENA"), {QStringLiteral("0"), QStringLiteral("1")},
              p.bAi ? QStringLiteral("1") : QStringLiteral("0"));
    fillCombo(m_prepro, QStringLiteral("#IDS_CMD_IMGGET_I"), p.lstI, p.strI);
    fillCombo(m_quality, QStringLiteral("#IDS_CMD_IMGGET_Q"), p.lstQ, p.strQ);
    fillCombo(m_format, QStringLiteral("#IDS_CMD_IMGGET_F"), p.lstF, p.strF);
    // The type combo's own signal runs the type handler (rows, the "255" lists).
    if (p.bGliSupported && p.bAi)
        fillCombo(m_type, QStringLiteral("#IDS_CMD_IMGGET_T"), p.lstGli, p.strGliT);
    else
        fillCombo(m_type, QStringLiteral("#IDS_CMD_IMGGET_T"), p.lstT, p.strT);
    fillCombo(m_ratio, QStringLiteral("#IDS_CMD_IMGGET_R"), p.lstR, p.strR);
    onTypeChanged(m_type->currentIndex());
    onFormatChanged(m_format->currentIndex());
}

void GetImageSettingDlg::onTypeChanged(int index)
{
    if (!m_command)
        return;
    const QString value = m_type->itemData(index).toString();
    const ImageRequestParams p = m_command->images().imageParams();
    const QString big = QStringLiteral("255");
    if (value == big && m_lastType != big) {
        fillCombo(m_quality, QStringLiteral("#IDS_CMD_IMGGET_Q"), p.lstBgtQ, p.strQ);
        fillCombo(m_format, QStringLiteral("#IDS_CMD_IMGGET_F"), p.lstBgtF, p.strF);
        m_ratio->setCurrentIndex(m_ratio->count() > 0 ? 0 : -1);
        m_ratio->setEnabled(false);
        ++m_refills;
        onFormatChanged(m_format->currentIndex());
    } else if (value != big && m_lastType == big) {
        fillCombo(m_quality, QStringLiteral("#IDS_CMD_IMGGET_Q"), p.lstQ, p.strQ);
        fillCombo(m_format, QStringLiteral("#IDS_CMD_IMGGET_F"), p.lstF, p.strF);
        m_ratio->setEnabled(true);
        ++m_refills;
        onFormatChanged(m_format->currentIndex());
    }
    m_lastType = value;
    m_preproRow->setVisible(value == QLatin1String("3"));
    fitHeight();
}

void GetImageSettingDlg::onFormatChanged(int index)
{
    const bool two = m_format->itemData(index).toString().toInt() == 2;
    m_qualityRow->setVisible(two && m_quality->count() > 0);
    fitHeight();
}

void GetImageSettingDlg::onPositionChanged(int index)
{
    if (!m_command)
        return;
    const ImageRequestParams p = m_command->images().imageParams();
    if (m_position->itemData(index).toString() == QLatin1String("1"))
        fillCombo(m_type, QStringLiteral("#IDS_CMD_IMGGET_T"), p.lstGli, p.strGliT);
    else
        fillCombo(m_type, QStringLiteral("#IDS_CMD_IMGGET_T"), p.lstT, p.strT);
    onTypeChanged(m_type->currentIndex());
}

void GetImageSettingDlg::fitHeight()
{
    int h = kBaseHeight;
    for (QWidget *r : {m_qualityRow, m_preproRow, m_positionRow})
        if (r && !r->isHidden())
            h += kRowHeight;
    setFixedSize(400, h);
}

bool GetImageSettingDlg::onOk()
{
    const QString type = m_type->currentData().toString(), ratio = m_ratio->currentData().toString(),
                  format = m_format->currentData().toString(), quality = m_quality->currentData().toString(),
                  prepro = m_prepro->currentData().toString(), position = m_position->currentData().toString();
    if (type.isEmpty() || ratio.isEmpty() || format.isEmpty())
        return false;
    VXSettings *s = VXSettings::instance();
    s->setValue(QStringLiteral("cmd"), QStringLiteral("%1,%2,%3,%4,%5").arg(type, ratio, format, quality, prepro), kGroup);
    s->setValue(QStringLiteral("interval"), QString::number(m_interval->value()), kGroup);
    s->setValue(QStringLiteral("ai"), position, kGroup);
    s->setValue(QStringLiteral("GLI"), type, kGroup);
    VXLoginedDevicesManage::instance()->refreshImageParams();
    return true;
}
