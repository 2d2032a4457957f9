/*
 * Edits when a loop stops: by count, by time or by a condition picked from the candidates.
 * setLoopData() keeps a copy of the stored settings and fills the widgets from it; the change
 * handlers then mark each field the user alters. loopData() takes marked fields from the widgets
 * and the others from the copy, so opening and confirming the dialog does not rewrite values the
 * widgets cannot show.
 */
#include "loopeditdlg.h"

#include "comboboxex.h"
#include "vxi18nutil.h"
#include "vxtr.h"
#include "workflowlogging.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QSpinBox>

namespace {

using VXText::tr_;

// Adds a label and a spin box limited to 0..maximum at the bottom of layout. The parent widget
// owns both; name becomes the spin box's object name.
QSpinBox *addSpinRow(QWidget *parent, QVBoxLayout *layout, const char *label, const char *name, int maximum)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(tr_(label), parent);
    text->setTextFormat(Qt::PlainText);
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin->setFixedSize(90, 30);
    spin->setRange(0, maximum);
    row->addWidget(text);
    row->addStretch();
    row->addWidget(spin);
    layout->addLayout(row);
    return spin;
}

} // namespace

LoopEditDlg::LoopEditDlg()
    : WDialogEx(nullptr)
{
    setObjectName(QStringLiteral("LoopEditDlg"));
    initLayout();
    initUi();
}

LoopEditDlg::~LoopEditDlg() { qCDebug(lcWorkflow) << "LoopEditDlg::~LoopEditDlg()..."; }

void LoopEditDlg::initUi()
{
    setFixedSize(450, 210);
    setTitle(tr_("#IDS_Loop_Editor"));
    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral("font-size:14px; color:#000000;"));
    auto *layout = new QVBoxLayout(main);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setAlignment(Qt::AlignTop);

    auto *head = new QLabel(tr_("#IDS_SetStopLoopCondition"), main);
    head->setTextFormat(Qt::PlainText);
    head->setStyleSheet(QStringLiteral("font-weight:bold;"));
    layout->addWidget(head);
    m_counter = addSpinRow(main, layout, "#IDS_LoopCount_Morethan", "spinCounter", 1000);
    m_timer = addSpinRow(main, layout, "#IDS_LoopTime_Morethan", "spinTimer", 3600);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(tr_("#IDS_Condition_Hold"), main);
    text->setTextFormat(Qt::PlainText);
    m_condition = new ComboBoxEx(main);
    m_condition->setObjectName(QStringLiteral("cmbCondition"));
    m_condition->setFixedHeight(30);
    m_condition->setMinimumWidth(200);
    row->addWidget(text);
    row->addStretch();
    row->addWidget(m_condition);
    layout->addLayout(row);

    // Only the user's own edits count as touched: setLoopData fills with signals blocked.
    connect(m_counter, qOverload<int>(&QSpinBox::valueChanged), this, [this] { m_counterTouched = true; });
    connect(m_timer, qOverload<int>(&QSpinBox::valueChanged), this, [this] { m_timerTouched = true; });
    connect(m_condition, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { m_conditionTouched = true; });
}

bool LoopEditDlg::setLoopData(const QList<ConditionData> &candidates, const LoopSettings &settings)
{
    // Without the blockers, filling the widgets would run the handlers from initUi() and mark
    // fields the user never changed.
    const QSignalBlocker b1(m_counter), b2(m_timer), b3(m_condition);
    // Kept because the spin boxes clamp: a stored counter of 5000 shows as 1000, yet loopData()
    // still returns 5000 while the field is untouched.
    m_stored = settings;
    m_counter->setValue(settings.counter);
    m_timer->setValue(settings.timer);
    m_condition->clear();
    // The blank first entry stands for no condition and carries "NULL" as its data. The entries
    // after it carry "uuid#opId", so operation c2 of node n1 is stored as "n1#c2", the form the
    // search below compares with.
    m_condition->addItem(QString(), QStringLiteral("NULL"));
    for (const ConditionData &entry : candidates) {
        for (const CompareOpData &c : entry.compareOps)
            m_condition->addItem(c.name, QStringLiteral("%1#%2").arg(entry.uuid, c.id));
        for (const LogicOpData &l : entry.logicOps)
            m_condition->addItem(l.name, QStringLiteral("%1#%2").arg(entry.uuid, l.id));
    }
    int current = m_condition->findData(settings.condition, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current < 0 && !settings.condition.isEmpty() && settings.condition != QLatin1String("NULL")) {
        // A condition the body no longer offers stays chosen until the user picks another.
        m_condition->addItem(tr_("#IDS_ConditionNotFound"), settings.condition);
        m_condition->setItemData(m_condition->count() - 1, settings.condition, Qt::ToolTipRole);
        current = m_condition->count() - 1;
    }
    // An empty stored condition matches no entry, so -1 becomes 0 and the blank entry is chosen.
    m_condition->setCurrentIndex(qMax(0, current));
    // Clears marks left from edits made before a refill, which would otherwise let widget values
    // win over the new settings.
    m_counterTouched = m_timerTouched = m_conditionTouched = false;
    return true;
}

bool LoopEditDlg::loopData(LoopSettings &settings) const
{
    settings.counter = m_counterTouched ? m_counter->value() : m_stored.counter;
    settings.timer = m_timerTouched ? m_timer->value() : m_stored.timer;
    // An empty stored condition is read from the combo box even when untouched, so confirming a
    // loop that was never edited stores "NULL". The empty string comes back only when the box has
    // no current entry, as before setLoopData() has run.
    if (m_conditionTouched || m_stored.condition.isEmpty())
        settings.condition = m_condition->currentIndex() < 0 ? QString() : m_condition->currentData().toString();
    else
        settings.condition = m_stored.condition;
    return true;
}

void LoopEditDlg::closeEvent(QCloseEvent *e)
{
    qCDebug(lcWorkflow) << "LoopEditDlg::closeEvent...";
    WDialogEx::closeEvent(e);
}
