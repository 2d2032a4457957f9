#include "vxallsrl.h"

#include "comboboxex.h"
#include "spinboxex.h"
#include "vxdeviceconfigs.h"
#include "vxhostwindow.h"
#include "vxnotifier.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
enum SegmentColumn { ColType, ColLength, ColChar, ColUp, ColDown, ColRemove };

QPointer<ALLSRL> g_running;
} // namespace

ALLSRL::ALLSRL(const QString &valueText, QWidget *parent) : WDialogEx(parent), m_value(valueText)
{
    setObjectName(QStringLiteral("ALLSRL"));
    setAttribute(Qt::WA_StyledBackground);
    resize(744, 497);
    initLayout();
    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    main->setStyleSheet(QStringLiteral(
        ".QWidget{background-color:rgb(240, 240, 240);}QWidget{font-size:14px; color:#000000;}"));
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    m_btnAdd = new QPushButton(main);
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_btnAdd->setMinimumWidth(60);
    top->addWidget(m_btnAdd);
    layout->addLayout(top);
    m_table = new QTableWidget(main);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    layout->addWidget(m_table, 1);
    auto *footer = new QWidget(main);
    footer->setObjectName(QStringLiteral("widget_2"));
    auto *bottom = new QHBoxLayout(footer);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    m_btnCancel = new QPushButton(footer);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setMinimumWidth(60);
    m_btnOK = new QPushButton(footer);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setMinimumWidth(60);
    bottom->addWidget(m_btnCancel);
    bottom->addWidget(m_btnOK);
    layout->addWidget(footer);
}

ALLSRL::~ALLSRL() { qDeleteAll(m_rows); }

void ALLSRL::parseLimits(const QString &limit) { m_limits = VXFieldTexts::multiCodeLimits(limit); }

void ALLSRL::initDialog()
{
    setupTitleBar();
    setFixedSize(VXNotifier::fitToScreen(QSize(800, 650), 50, 50));
    setTitle(tr_("#ID_GRPNAME_ALLSRL"));
    m_btnAdd->setText(tr_("#IDS_Add"));
    m_btnOK->setText(tr_("#IDS_OK"));
    m_btnCancel->setText(tr_("#IDS_Cancel"));
    for (QPushButton *b : {m_btnAdd, m_btnOK, m_btnCancel}) {
        b->setMinimumHeight(30);
        b->setCursor(Qt::PointingHandCursor);
    }
    m_btnAdd->setStyleSheet(qssPrimaryButton);
    m_btnOK->setStyleSheet(qssPrimaryButton);
    m_btnCancel->setStyleSheet(qssButton);
    m_table->setColumnCount(6);
    m_table->setHorizontalHeaderLabels({tr_("#ID_STRING_MULTICODE_TYPE"), tr_("#ID_STRING_MULTICODE_LENGTH"),
                                        tr_("#ID_STRING_MULTICODE_STRING"), QString(), QString(), QString()});
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background-color:#e4e4e4; color:#000000;}"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(ColType, QHeaderView::Stretch);
    header->setSectionResizeMode(ColLength, QHeaderView::Stretch);
    // 60 wide, or what the longest button text needs in the current language.
    const QFontMetrics metrics(m_btnAdd->font());
    int buttonWidth = 60;
    for (const char *key : {"#IDS_MoveUp", "#IDS_MoveDown", "#IDS_Remove"})
        buttonWidth = qMax(buttonWidth, metrics.horizontalAdvance(tr_(key)) + 24);
    for (int c : {ColUp, ColDown, ColRemove}) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        m_table->setColumnWidth(c, buttonWidth);
    }
    connect(m_btnAdd, &QPushButton::clicked, this, &ALLSRL::addRow);
    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        m_value = buildValue();
        accept();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, &ALLSRL::reject);
    loadRows();
}

QPushButton *ALLSRL::createCellButton(const QString &textKey)
{
    auto *b = new QPushButton(tr_(textKey));
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(qssPrimaryButton);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

int ALLSRL::rowOf(QWidget *cell) const
{
    if (!cell)
        return -1;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        for (int c = 0; c < m_table->columnCount(); ++c) {
            if (m_table->cellWidget(r, c) == cell)
                return r;
        }
    }
    return -1;
}

void ALLSRL::buildCells(int row, const ALLSRLRow *record)
{
    auto *combo = new ComboBoxEx;
    combo->addItem(QStringLiteral("All Symbologies"), QStringLiteral("0"));
    const VXDeviceConfigs *catalogue = VXDeviceConfigs::instance();
    for (int id : catalogue->symbologyIds()) {
        if (m_limits.allowed.contains(id))
            combo->addItem(catalogue->symbologyName(QString::number(id)), QString::number(id));
    }
    const int at = combo->findData(QString::number(record->id));
    combo->setCurrentIndex(at < 0 ? 0 : at);
    VXUIHelper::adjustComboPopupWidth(combo);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, combo] {
        const int r = rowOf(combo);
        if (r >= 0 && r < m_rows.size())
            m_rows[r]->id = combo->currentData().toString().toInt();
    });
    m_table->setCellWidget(row, ColType, combo);

    auto *spin = new SpinBoxEx;
    spin->m_clampToMaximum = true;
    spin->setRange(m_limits.zjMin, m_limits.zjMax);
    spin->setValue(record->length);
    connect(spin, &QSpinBox::textChanged, this, [this, spin](const QString &text) {
        const int r = rowOf(spin);
        if (r >= 0 && r < m_rows.size())
            m_rows[r]->length = text.toInt();
    });
    m_table->setCellWidget(row, ColLength, spin);

    auto *edit = new QLineEdit;
    edit->setMaxLength(1);
    edit->setText(hexToCharText(record->character));
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &text) {
        const int r = rowOf(edit);
        if (r >= 0 && r < m_rows.size())
            m_rows[r]->character = VXFieldTexts::charTextToHex(text);
    });
    m_table->setCellWidget(row, ColChar, edit);

    QPushButton *remove = createCellButton(QStringLiteral("#IDS_Remove"));
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeRow(rowOf(remove)); });
    m_table->setCellWidget(row, ColRemove, remove);
}

void ALLSRL::addRow()
{
    if (m_rows.size() >= m_limits.rowLimit())
        return;
    auto *record = new ALLSRLRow;
    record->length = m_limits.zjMin; // the shortest length the device takes
    m_rows.append(record);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    buildCells(row, record);
    refreshMoveButtons();
}

void ALLSRL::loadRows()
{
    for (const MultiCodeRow &row : VXFieldTexts::multiCodeRows(m_value)) {
        auto *record = new ALLSRLRow(row);
        m_rows.append(record);
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        buildCells(r, record);
    }
    refreshMoveButtons();
}

QString ALLSRL::buildValue() const
{
    QList<MultiCodeRow> rows;
    for (const ALLSRLRow *r : m_rows)
        rows.append(*r);
    return VXFieldTexts::multiCodeValue(rows, m_limits.ziMin);
}

void ALLSRL::swapRows(int a, int b)
{
    if (a < 0 || b < 0 || a >= m_rows.size() || b >= m_rows.size() || a == b)
        return;
    m_rows.swapItemsAt(a, b);
    for (int r : {a, b}) {
        const ALLSRLRow *record = m_rows.at(r);
        auto *combo = qobject_cast<QComboBox *>(m_table->cellWidget(r, ColType));
        auto *spin = qobject_cast<QSpinBox *>(m_table->cellWidget(r, ColLength));
        auto *edit = qobject_cast<QLineEdit *>(m_table->cellWidget(r, ColChar));
        if (combo) {
            const QSignalBlocker block(combo);
            const int at = combo->findData(QString::number(record->id));
            combo->setCurrentIndex(at < 0 ? 0 : at); // an id the box lacks shows the first entry
        }
        if (spin) {
            const QSignalBlocker block(spin);
            spin->setValue(record->length);
        }
        if (edit) {
            const QSignalBlocker block(edit);
            edit->setText(hexToCharText(record->character));
        }
    }
}

void ALLSRL::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_table->removeRow(row);
    delete m_rows.takeAt(row);
    refreshMoveButtons();
}

void ALLSRL::setCellButton(int row, int column, bool wanted)
{
    QWidget *present = m_table->cellWidget(row, column);
    if (wanted && !present) {
        const bool up = column == ColUp;
        QPushButton *b = createCellButton(up ? QStringLiteral("#IDS_MoveUp") : QStringLiteral("#IDS_MoveDown"));
        connect(b, &QPushButton::clicked, this, [this, b, up] {
            const int r = rowOf(b);
            if (r < 0)
                return;
            swapRows(r, up ? qMax(r - 1, 0) : qMin(r + 1, m_table->rowCount() - 1));
        });
        m_table->setCellWidget(row, column, b);
    } else if (!wanted && present) {
        m_table->removeCellWidget(row, column); // deletes the button
    }
}

void ALLSRL::refreshMoveButtons()
{
    const int last = m_table->rowCount() - 1;
    for (int r = 0; r <= last; ++r) {
        setCellButton(r, ColUp, r > 0);
        setCellButton(r, ColDown, r < last);
    }
}

// ---- control ------------------------------------------------------------------------------

ALLSRL *VXALLSRLControl::runningDialog() { return g_running.data(); }

bool VXALLSRLControl::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *outer = new QHBoxLayout(m_container);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QHBoxLayout;
    inner->setAlignment(Qt::AlignRight);
    m_button = new QPushButton(tr_("#IDS_Setting"), m_container);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(qssPrimaryButton);
    m_button->setFixedHeight(30);
    setWidgetWidthLimits(m_button, 72, 0);
    inner->addWidget(m_button);
    outer->addLayout(inner);
    connect(m_button, &QPushButton::clicked, this, &VXALLSRLControl::openDialog);
    if (m_item && m_item->value.isValid())
        m_value = m_item->value.toString();
    return VXControlBase::init(parent);
}

void VXALLSRLControl::setValue(const QVariant &value)
{
    if (value.isValid())
        m_value = value.toString();
    VXControlBase::setValue(value);
}

bool VXALLSRLControl::isValueChanged(const QVariant &value) const
{
    return m_item && value.toString() != m_item->value.toString();
}

void VXALLSRLControl::openDialog()
{
    auto *dialog = new ALLSRL(m_value);
    g_running = dialog;
    dialog->parseLimits(m_item ? m_item->limit : QString());
    dialog->initDialog();
    if (dialog->exec() == QDialog::Accepted && dialog->valueText() != m_value) {
        m_value = dialog->valueText();
        notifyValueChanged(true);
    }
    if (QWidget *main = VXHostWindow::currentWidget())
        main->activateWindow();
    delete dialog;
}
