#include "licensecodeinfodlg.h"

#include "dataformatcontrolslogging.h"
#include "toastlabel.h"
#include "vxi18nutil.h"
#include "vxlicensecode.h"
#include "vxtr.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using VXText::tr_;

QListWidgetItem *itemFor(LicenseCodeEntry *e)
{
    auto *item = new QListWidgetItem(QString::fromUtf8(e->text));
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(e)));
    return item;
}

LicenseCodeEntry *entryOf(const QListWidgetItem *item)
{
    return item ? static_cast<LicenseCodeEntry *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}

} // namespace

LicenseCodeInfoDlg::LicenseCodeInfoDlg(VXLicenseCode *control, LicenseCodeSelection *target, LicenseCodeEntry *first,
                                       int firstCount, LicenseCodeEntry *second, int secondCount,
                                       LicenseCodeEntry *separators, int separatorCount, QWidget *parent)
    : WDialogEx(parent), m_target(target), m_control(control)
{
    setAttribute(Qt::WA_StyledBackground);
    init();
    for (int i = 0; first && i < firstCount; ++i)
        m_data1->addItem(itemFor(&first[i]));
    for (int i = 0; second && i < secondCount; ++i)
        m_data2->addItem(itemFor(&second[i]));
    for (int i = 0; separators && i < separatorCount; ++i)
        m_sep->addItem(itemFor(&separators[i]));
}

LicenseCodeInfoDlg::~LicenseCodeInfoDlg()
{
    qCDebug(lcDataFormatControls) << "LicenseCodeInfoDlg::~LicenseCodeInfoDlg()...";
}

QListWidget *LicenseCodeInfoDlg::list(const QString &objectName) const { return findChild<QListWidget *>(objectName); }

QPushButton *LicenseCodeInfoDlg::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

void LicenseCodeInfoDlg::init()
{
    initLayout();
    setupTitleBar();
    setFixedSize(900, 550);
    setTitle(tr_("#IDS_LicenseCodeInfo"));

    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    main->setStyleSheet(QStringLiteral(
        "QWidget{font-size:14px; color:#000000;}QWidget#widgetMain{background-color:#f0f0f0;}"
        "QListWidget::item:selected{color:#FFFFFF;background:#0c3484;}QListWidget::item:hover{padding:3px;background:none;color:#0c3484;}"
        "QPushButton{border:1px solid #dbdbdb; border-radius:6px; background-color:#0c3484; color:#ffffff; min-height:20px;}"
        "QPushButton:hover{border-width:2px;}"));
    auto *h = new QHBoxLayout(main);
    h->setSpacing(9);

    auto label = [](QWidget *parent, const char *name, const char *key) {
        auto *l = new QLabel(tr_(key), parent);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto listWidget = [](QWidget *parent, const char *name) {
        auto *l = new QListWidget(parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto *left = new QWidget(main);
    left->setObjectName(QStringLiteral("widgetLeft"));
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(label(left, "label", "#IDS_DataField"));
    lv->addWidget(m_data1 = listWidget(left, "listWidgetData1"));
    lv->addWidget(label(left, "label_2", "#IDS_DataField_2"));
    lv->addWidget(m_data2 = listWidget(left, "listWidgetData2"));
    lv->addWidget(label(left, "label_3", "#IDS_SeparateField"));
    lv->addWidget(m_sep = listWidget(left, "listWidgetSep"));
    h->addWidget(left, 1);

    auto *centre = new QWidget(main);
    centre->setObjectName(QStringLiteral("widgetCenter"));
    centre->setFixedWidth(100);
    auto *cv = new QVBoxLayout(centre);
    cv->setSpacing(10);
    cv->setContentsMargins(0, 20, 0, 20);
    auto button = [centre](const char *name, const QString &text) {
        auto *b = new QPushButton(text, centre);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton *add = button("btnAdd", QStringLiteral(">>"));
    QPushButton *del = button("btnDel", QStringLiteral("<<"));
    QPushButton *up = button("btnMoveUp", tr_("#IDS_MoveUp"));
    QPushButton *down = button("btnMoveDown", tr_("#IDS_MoveDown"));
    QPushButton *clear = button("btnClearAll", tr_("#IDS_Clear"));
    QPushButton *confirm = button("btnConfirm", tr_("#IDS_OK"));
    QPushButton *cancel = button("btnCancel", tr_("#IDS_Cancel"));
    for (QPushButton *b : {add, del, up, down, clear})
        cv->addWidget(b);
    cv->addItem(new QSpacerItem(20, 303, QSizePolicy::Minimum, QSizePolicy::Expanding));
    cv->addWidget(confirm);
    cv->addWidget(cancel);
    h->addWidget(centre);

    auto *right = new QWidget(main);
    right->setObjectName(QStringLiteral("widget_3"));
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->addWidget(m_label4 = label(right, "label_4", "#IDS_DataFormatMaxField_Tips"));
    rv->addWidget(m_set = listWidget(right, "listWidgetSet"));
    h->addWidget(right, 1);

    m_set->clear();
    if (m_target) {
        for (LicenseCodeEntry *e : qAsConst(*m_target))
            m_set->addItem(itemFor(e));
    }

    connect(m_data1, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { toggle(m_data1, i, m_curData); });
    connect(m_data2, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { toggle(m_data2, i, m_curData2); });
    connect(m_sep, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { toggle(m_sep, i, m_curSep); });
    connect(add, &QPushButton::clicked, this, &LicenseCodeInfoDlg::onAdd);
    connect(del, &QPushButton::clicked, this, [this] { delete m_set->currentItem(); });
    connect(up, &QPushButton::clicked, this, &LicenseCodeInfoDlg::onMoveUp);
    connect(down, &QPushButton::clicked, this, &LicenseCodeInfoDlg::onMoveDown);
    connect(clear, &QPushButton::clicked, m_set, &QListWidget::clear);
    connect(confirm, &QPushButton::clicked, this, &LicenseCodeInfoDlg::onConfirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (m_control)
        m_label4->setText(QStringLiteral("[%1-%2]%3").arg(0).arg(m_control->maxLength()).arg(tr_("#IDS_Byte")));
}

void LicenseCodeInfoDlg::toggle(QListWidget *list, QListWidgetItem *item, QListWidgetItem *&current)
{
    if (item == current) {
        item->setSelected(false);
        list->setCurrentItem(nullptr);
        current = nullptr;
    } else {
        list->setCurrentItem(item);
        current = item;
    }
}

bool LicenseCodeInfoDlg::isOverMaxLength(LicenseCodeEntry *a, LicenseCodeEntry *b, LicenseCodeEntry *c) const
{
    if (!m_control)
        return false;
    LicenseCodeSelection all;
    for (int i = 0; i < m_set->count(); ++i)
        all.append(entryOf(m_set->item(i)));
    for (LicenseCodeEntry *e : {a, b, c}) {
        if (e)
            all.append(e);
    }
    return m_control->maxLength() < LicenseCodeTables::encodeValue(all, QString(), false, false).size();
}

void LicenseCodeInfoDlg::onAdd()
{
    LicenseCodeEntry *a = entryOf(m_curData), *b = entryOf(m_curData2), *c = entryOf(m_curSep);
    if (isOverMaxLength(a, b, c)) {
        const QString text = tr_("#IDS_AddDataFormatField_Max_Error");
        ToastLabel::toast(this, text, 3000, 12);
        emit refused(text);
        return;
    }
    for (QListWidgetItem *item : {m_curData, m_curData2, m_curSep}) {
        if (item)
            m_set->addItem(itemFor(entryOf(item)));
    }
}

void LicenseCodeInfoDlg::onMoveUp()
{
    const int r = m_set->currentRow();
    if (r < 0)
        return;
    const int target = qMax(r - 1, 0);
    if (target != r)
        m_set->insertItem(target, m_set->takeItem(r));
    m_set->setCurrentRow(target);
}

void LicenseCodeInfoDlg::onMoveDown()
{
    const int r = m_set->currentRow();
    if (r < 0)
        return;
    const int target = qMin(r + 1, m_set->count() - 1);
    if (target != r)
        m_set->insertItem(r, m_set->takeItem(target));
    m_set->setCurrentRow(target);
}

void LicenseCodeInfoDlg::onConfirm()
{
    if (m_target) {
        m_target->clear();
        for (int i = 0; i < m_set->count(); ++i)
            m_target->append(entryOf(m_set->item(i)));
    }
    accept();
}
