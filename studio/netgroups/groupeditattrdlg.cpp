/*
 * Shows one reader's group settings in a form and hands back an edited copy of the record.
 * setGroupAttr stores the record twice: one copy is what the form was loaded with and decides
 * which labels get a red star, the other receives the new values on save. The change handlers also
 * compare minimum with maximum and switch the save button to match. Saving writes the fields into
 * the edited copy and then emits comfirm, which the dialog passes to its own slot, so the caller
 * reads the result after the dialog closes.
 */
#include "groupeditattrdlg.h"

#include "comboboxex.h"
#include "netgroupsui.h"
#include "spinboxex.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using VXText::tr_;

namespace {

// The text is forced to plain so that a translation holding markup characters is shown as written.
// The label has no parent until a layout takes it.
QLabel *rowLabel(const char *name, const char *key)
{
    auto *l = new QLabel(tr_(key));
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A red that reads on the dialog's light face.
const QString kRed = QStringLiteral("color: #c00000;");
// The label keys are named here because markChange looks the caption up again each time it adds or
// removes the star.
const char kModeKey[] = "#IDS_NetworkingMode";
const char kSyncModeKey[] = "#IDS_NetworkingPriority";
const char kMinKey[] = "#IDS_NetworkingBarcode_Min";
const char kMaxKey[] = "#IDS_NetworkingBarcode_Max";

} // namespace

GroupEditAttrWidget::GroupEditAttrWidget(QWidget *parent)
    : QWidget(parent)
{
    m_grModeLabel = rowLabel("grModeLabel", kModeKey);
    m_grModeComboBox = new ComboBoxEx;
    m_grModeComboBox->setObjectName(QStringLiteral("grModeComboBox"));
    m_grSyncModeLabel = rowLabel("grSyncModeLabel", kSyncModeKey);
    m_grSyncModeComboBox = new ComboBoxEx;
    m_grSyncModeComboBox->setObjectName(QStringLiteral("grSyncModeComboBox"));
    m_grSyncModeMinLabel = rowLabel("grSyncModeMinLabel", kMinKey);
    m_grSyncModeMinSpinBox = new SpinBoxEx;
    m_grSyncModeMinSpinBox->setObjectName(QStringLiteral("grSyncModeMinSpinBox"));
    m_grSyncModeMaxLabel = rowLabel("grSyncModeMaxLabel", kMaxKey);
    m_grSyncModeMaxSpinBox = new SpinBoxEx;
    m_grSyncModeMaxSpinBox->setObjectName(QStringLiteral("grSyncModeMaxSpinBox"));
    m_msgLabel = new QLabel;
    m_msgLabel->setObjectName(QStringLiteral("msgLabel"));
    m_msgLabel->setStyleSheet(kRed);
    m_msgLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pushButton = new QPushButton(tr_("#IDS_Save"));
    m_pushButton->setObjectName(QStringLiteral("pushButton"));
    m_pushButton->setStyleSheet(VXStyle::qssPrimaryButton);
    m_pushButton->setMinimumSize(75, 32);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(14);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 7);
    const QList<QPair<QLabel *, QWidget *>> rows { { m_grModeLabel, m_grModeComboBox },
        { m_grSyncModeLabel, m_grSyncModeComboBox },
        { m_grSyncModeMinLabel, m_grSyncModeMinSpinBox },
        { m_grSyncModeMaxLabel, m_grSyncModeMaxSpinBox } };
    for (int i = 0; i < rows.size(); ++i) {
        rows.at(i).second->setFixedHeight(30);
        grid->addWidget(rows.at(i).first, i, 0);
        grid->addWidget(rows.at(i).second, i, 1);
    }
    outer->addLayout(grid);
    auto *msgRow = new QHBoxLayout;
    msgRow->addStretch(1);
    msgRow->addWidget(m_msgLabel);
    outer->addLayout(msgRow);
    outer->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pushButton);
    outer->addLayout(buttons);

    // The handlers are live from here on, so the fills in setGroupAttr run them too, not just the
    // user's edits.
    connect(m_pushButton, &QPushButton::clicked, this, &GroupEditAttrWidget::on_buttonBox_accepted);
    connect(m_grModeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &GroupEditAttrWidget::on_grMode_change);
    connect(m_grSyncModeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &GroupEditAttrWidget::on_grSyncMode_change);
    connect(m_grSyncModeMinSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &GroupEditAttrWidget::on_spinBoxMin_change);
    connect(m_grSyncModeMaxSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &GroupEditAttrWidget::on_spinBoxMax_change);
}

// Fills a box with the numbered options of a translated list and selects the current one. A
// current value outside lo..hi falls back to lo: with 0..1 and a current value of 7, entry 0 is
// selected.
void GroupEditAttrWidget::fillList(
    ComboBoxEx *list, const QString &text, int lo, int hi, int current)
{
    QVariantList options;
    parseStringList(text, &options);
    if (current < lo || current > hi)
        current = lo;
    // Only entries written as plain decimals inside the range; walking the options rather
    // than the range keeps a reader's huge range cheap.
    QVector<QPair<int, VXFeatureInfo>> kept;
    for (const QVariant &v : qAsConst(options)) {
        const VXFeatureInfo f = v.value<VXFeatureInfo>();
        bool ok = false;
        const int n = f.value.toInt(&ok);
        // The round trip through QString::number drops other spellings of a number: "01" parses as
        // 1 but prints as "1", so it is not kept.
        if (ok && n >= lo && n <= hi && QString::number(n) == f.value)
            kept.append({ n, f });
    }
    // Entries are shown by number whatever their order in the text, and equal numbers keep the
    // order they were written in.
    std::stable_sort(
        kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QString select;
    for (const auto &k : qAsConst(kept)) {
        const QString caption = k.second.text.toString();
        list->addItem(caption, k.first);
        if (k.first == current && select.isEmpty())
            select = caption;
    }
    // With no match for the current value the selection stays as addItem left it, which is the
    // first entry of a non-empty list.
    const int at = select.isEmpty() ? -1 : list->findText(select);
    if (at >= 0)
        list->setCurrentIndex(at);
}

void GroupEditAttrWidget::setGroupAttr(const NetGroupAttr &r)
{
    // m_loadedAttr stays untouched until the next load, as the handlers compare against it.
    // m_editedAttr also carries the fields this form does not show, so they survive the edit.
    m_editedAttr = r;
    m_loadedAttr = r;
    const int mode = r.getGrMode().toInt();
    const int modeLo = r.getGrModeMin().toInt();
    const int modeHi = r.getGrModeMax().toInt();
    m_grModeComboBox->clear();
    const QString modes = tr_("#ID_TEXT_EGPMDE_SETTINGS");
    if (modes.isEmpty())
        return;
    fillList(m_grModeComboBox, modes, modeLo, modeHi, mode);

    m_grSyncModeComboBox->clear();
    const QString syncModes = tr_("#ID_TEXT_EGPSMD_SETTINGS");
    if (syncModes.isEmpty())
        return;
    fillList(m_grSyncModeComboBox, syncModes, r.getGrSyncModeMin().toInt(),
        r.getGrSyncModeMax().toInt(), r.getGrSyncMode().toInt());

    // The range has to be set before the value, because a spin box clamps to the range it has at
    // that moment: 150 set under a 0..99 range would become 99.
    m_grSyncModeMinSpinBox->setRange(r.getGrSyncMinMin().toInt(), r.getGrSyncMinMax().toInt());
    m_grSyncModeMinSpinBox->setValue(r.getGrSyncMin().toInt());
    m_grSyncModeMinLabel->setToolTip(
        NetGroupsUi::plainToolTip(r.getGrSyncMinMin() + QLatin1Char('~') + r.getGrSyncMinMax()));
    // The minimum was checked against the old maximum. For boxes still at 0, loading 10 and 20
    // first raises the failure message at 10, and the maximum's own handler clears it at 20.
    m_grSyncModeMaxSpinBox->setRange(r.getGrSyncMaxMin().toInt(), r.getGrSyncMaxMax().toInt());
    m_grSyncModeMaxSpinBox->setValue(r.getGrSyncMax().toInt());
    m_grSyncModeMaxLabel->setToolTip(
        NetGroupsUi::plainToolTip(r.getGrSyncMaxMin() + QLatin1Char('~') + r.getGrSyncMaxMax()));

    // The fills above have run the change handlers, which star a label when a value was clamped or
    // replaced by a default. Resetting the labels last makes a fresh load start unmarked.
    markChange(m_grModeLabel, kModeKey, false);
    markChange(m_grSyncModeLabel, kSyncModeKey, false);
    markChange(m_grSyncModeMinLabel, kMinKey, false);
    markChange(m_grSyncModeMaxLabel, kMaxKey, false);
    // Falls back to modeLo just as fillList does, so the visible rows agree with the selected mode
    // even if the box sent no signal.
    updateModeRows(mode < modeLo || mode > modeHi ? modeLo : mode);
}

// The sync rows and the message belong to mode 0 and are hidden in mode 1. Other modes leave the
// rows as they are.
void GroupEditAttrWidget::updateModeRows(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    for (QWidget *w :
        { static_cast<QWidget *>(m_grSyncModeLabel), static_cast<QWidget *>(m_grSyncModeComboBox),
            static_cast<QWidget *>(m_grSyncModeMinLabel),
            static_cast<QWidget *>(m_grSyncModeMinSpinBox),
            static_cast<QWidget *>(m_grSyncModeMaxLabel),
            static_cast<QWidget *>(m_grSyncModeMaxSpinBox), static_cast<QWidget *>(m_msgLabel) })
        w->setVisible(mode == 0);
}

// The caption is rebuilt from its key rather than edited in place, so repeated changes never pile
// up stars.
void GroupEditAttrWidget::markChange(QLabel *label, const char *key, bool changed)
{
    const QString text = tr_(key);
    label->setText(changed ? QStringLiteral("*") + text : text);
    label->setStyleSheet(changed ? kRed : QStringLiteral("color: black;"));
}

void GroupEditAttrWidget::on_grMode_change(int index)
{
    // Clearing a filled box reports index -1, which has no item data to read.
    if (index < 0)
        return;
    const int v = m_grModeComboBox->itemData(index).toInt();
    markChange(m_grModeLabel, kModeKey, QString::number(v) != m_loadedAttr.getGrMode());
    // Mode 1 hides the minimum and maximum, so a conflict between them must not block saving. With
    // 30 and 20 entered the button is off; mode 1 turns it on, and going back to mode 0 turns it
    // off again.
    if (v == 1) {
        m_saveEnabledBeforeMode1 = m_pushButton->isEnabled();
        m_pushButton->setEnabled(true);
    } else if (v == 0) {
        m_pushButton->setEnabled(m_saveEnabledBeforeMode1);
    }
    updateModeRows(v);
}

void GroupEditAttrWidget::on_grSyncMode_change(int index)
{
    if (index < 0)
        return;
    const int v = m_grSyncModeComboBox->itemData(index).toInt();
    markChange(m_grSyncModeLabel, kSyncModeKey, QString::number(v) != m_loadedAttr.getGrSyncMode());
}

// Equal values are accepted; a minimum of 30 over a maximum of 20 shows the message and blocks
// saving. Correcting either box lifts the block, since each handler checks against the other's
// present value.
void GroupEditAttrWidget::on_spinBoxMin_change(int value)
{
    const bool bad = value > m_grSyncModeMaxSpinBox->value();
    m_msgLabel->setText(
        bad ? tr_("#IDS_NewworkingBarcode_Min_Fail") : QString());
    m_pushButton->setEnabled(!bad);
    markChange(
        m_grSyncModeMinLabel, kMinKey, QString::number(value) != m_loadedAttr.getGrSyncMin());
}

// Mirrors the check for the minimum; the message follows whichever box was changed last.
void GroupEditAttrWidget::on_spinBoxMax_change(int value)
{
    const bool bad = value < m_grSyncModeMinSpinBox->value();
    m_msgLabel->setText(
        bad ? tr_("#IDS_NewworkingBarcode_Max_Fail") : QString());
    m_pushButton->setEnabled(!bad);
    markChange(
        m_grSyncModeMaxLabel, kMaxKey, QString::number(value) != m_loadedAttr.getGrSyncMax());
}

void GroupEditAttrWidget::on_buttonBox_accepted()
{
    const int mode
        = m_grModeComboBox->currentIndex() < 0 ? 0 : m_grModeComboBox->currentData().toInt();
    m_editedAttr.setGrMode(QString::number(mode));
    // Outside mode 0 the sync fields are hidden, so the record keeps the values it was loaded
    // with.
    if (mode == 0) {
        m_editedAttr.setGrSyncMode(QString::number(m_grSyncModeComboBox->currentData().toInt()));
        m_editedAttr.setGrSyncMin(m_grSyncModeMinSpinBox->text());
        m_editedAttr.setGrSyncMax(m_grSyncModeMaxSpinBox->text());
    }
    // The record counts as changed even when the values equal the loaded ones. The flag has to be
    // set before the signal, as listeners may read the record at once.
    m_editedAttr.setChanged(true);
    emit comfirm();
}

GroupEditAttrDlg::GroupEditAttrDlg(QWidget *parent)
    : WDialogEx(parent)
    , m_widget(new GroupEditAttrWidget)
{
    NetGroupsUi::setupDialog(this, m_widget, "#IDS_EditProperty", QSize(500, 400));
    // Runs after setupDialog, since the content widget must already have a parent here. The black
    // text does not override the red labels: a widget's own style sheet wins over an ancestor's.
    contentWidget()->parentWidget()->setStyleSheet(
        QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    connect(m_widget, &GroupEditAttrWidget::comfirm, this, &GroupEditAttrDlg::comfirmSlot);
}
