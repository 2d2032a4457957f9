#include "addroisettingdlg.h"

#include "imageviewgraphicslogging.h"
#include "toastlabel.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QAbstractButton>
#include <QDebug>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
QSpinBox *makeSpin(const char *name, int minimum, int value)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setMinimum(minimum);
    spin->setValue(value);
    return spin;
}
} // namespace

AddROISettingDlg::AddROISettingDlg(QWidget *parent) : WDialogEx(parent)
{
    setObjectName(QStringLiteral("AddROISettingDlg"));
    initLayout();
    setFixedSize(280, 500);
    setTitle(tr_("#IDS_Add_MultiArea"));

    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral(
        "QWidget{font-size:14px; color:#000000;}QSpinBox{min-width:100px; min-height:24px;}"));
    auto *lay = new QVBoxLayout(main);
    lay->setSpacing(10);
    lay->setContentsMargins(10, 15, 10, 10);

    m_resolutionLabel = new QLabel;
    m_resolutionLabel->setObjectName(QStringLiteral("labelResolution"));
    m_maxCountLabel = new QLabel;
    m_maxCountLabel->setObjectName(QStringLiteral("labelMaxCount"));
    m_xCountSpin = makeSpin("spinXCount", 1, 3);
    m_yCountSpin = makeSpin("spinYCount", 1, 3);
    m_xSpacingSpin = makeSpin("spinXSpacing", 0, 10);
    m_ySpacingSpin = makeSpin("spinYSpacing", 0, 10);
    m_topSpacingSpin = makeSpin("spinTopSpacing", 0, 10);
    m_bottomSpacingSpin = makeSpin("spinBottomSpacing", 0, 10);
    m_leftSpacingSpin = makeSpin("spinLeftSpacing", 0, 10);
    m_rightSpacingSpin = makeSpin("spinRightSpacing", 0, 10);

    const QList<QPair<const char *, QWidget *>> rows = {
        {"#IDS_ImageResolution", m_resolutionLabel}, {"#IDS_MaxAreaCount", m_maxCountLabel},
        {"#IDS_X_Count", m_xCountSpin},              {"#IDS_Y_Count", m_yCountSpin},
        {"#IDS_X_Spacing_px", m_xSpacingSpin},       {"#IDS_Y_Spacing_px", m_ySpacingSpin},
        {"#IDS_Top_Spacing_px", m_topSpacingSpin},   {"#IDS_Bottom_Spacing_px", m_bottomSpacingSpin},
        {"#IDS_Left_Spacing_px", m_leftSpacingSpin}, {"#IDS_Right_Spacing_px", m_rightSpacingSpin}};
    for (const auto &row : rows)
        lay->addWidget(VXUIHelper::createLabeledRow(tr_(row.first),
                                                    row.second, 150));

    setFooterButtons(true, true);
    if (QAbstractButton *close = cancelButton())
        close->setText(tr_("#IDS_Close"));
    footerWidget()->setStyleSheet(QStringLiteral("QPushButton:disabled{background:#C0C0C0;}"));
}

AddROISettingDlg::~AddROISettingDlg()
{
    qCDebug(lcImageViewGraphics) << "AddROISettingDlg::~AddROISettingDlg()...";
}

bool AddROISettingDlg::setSettings(const QVariantMap &settings)
{
    if (!settings.contains(QStringLiteral("resolution")) || !settings.contains(QStringLiteral("maxcount")))
        return false;
    m_resolution = settings.value(QStringLiteral("resolution")).toSize();
    m_maxAreaCount = settings.value(QStringLiteral("maxcount")).toInt();
    const QSize device = settings.contains(QStringLiteral("devResolution"))
                             ? settings.value(QStringLiteral("devResolution")).toSize()
                             : QSize();
    m_resolutionLabel->setText(QStringLiteral("%1 x %2").arg(device.width()).arg(device.height()));
    m_maxCountLabel->setText(QString::number(m_maxAreaCount));
    // The kit's "no limit" (0 or less) keeps the spin boxes' own range.
    if (m_maxAreaCount > 0) {
        m_xCountSpin->setMaximum(m_maxAreaCount);
        m_yCountSpin->setMaximum(m_maxAreaCount);
    }
    for (QSpinBox *s : {m_xSpacingSpin, m_leftSpacingSpin, m_rightSpacingSpin})
        s->setMaximum(m_resolution.width() - 1);
    for (QSpinBox *s : {m_ySpacingSpin, m_topSpacingSpin, m_bottomSpacingSpin})
        s->setMaximum(m_resolution.height() - 1);
    return true;
}

QVariantMap AddROISettingDlg::currentGrid() const
{
    return {{QStringLiteral("col"), m_xCountSpin->value()},
            {QStringLiteral("row"), m_yCountSpin->value()},
            {QStringLiteral("col_spacing"), m_xSpacingSpin->value()},
            {QStringLiteral("row_spacing"), m_ySpacingSpin->value()},
            {QStringLiteral("left_spacing"), m_leftSpacingSpin->value()},
            {QStringLiteral("right_spacing"), m_rightSpacingSpin->value()},
            {QStringLiteral("top_spacing"), m_topSpacingSpin->value()},
            {QStringLiteral("bottom_spacing"), m_bottomSpacingSpin->value()}};
}

bool AddROISettingDlg::gridFits(const QVariantMap &grid, const QSize &resolution, int maxAreaCount)
{
    auto v = [&grid](const char *key) { return qint64(grid.value(QLatin1String(key)).toInt()); };
    const qint64 col = v("col"), row = v("row");
    if (col < 1 || row < 1 || (maxAreaCount > 0 && col * row > maxAreaCount))
        return false;
    // The grid lays col - 1 gaps between the columns; each column keeps at least a pixel.
    const qint64 across = (col - 1) * v("col_spacing") + v("left_spacing") + v("right_spacing") + col;
    const qint64 down = (row - 1) * v("row_spacing") + v("top_spacing") + v("bottom_spacing") + row;
    return across <= resolution.width() && down <= resolution.height();
}

bool AddROISettingDlg::onOk()
{
    const QVariantMap grid = currentGrid();
    if (gridFits(grid, m_resolution, m_maxAreaCount))
        emit settingChanged(grid);
    else
        ToastLabel::toast(this, tr_("#IDS_Add_MultiArea_Error"), 3000, 12);
    // Stays open either way: several grids may be tried in a row, Close leaves.
    return false;
}
