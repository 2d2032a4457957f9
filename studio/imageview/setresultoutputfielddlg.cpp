#include "setresultoutputfielddlg.h"

#include "vxi18nutil.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDebug>
#include <QListWidget>

SetResultOutputFieldDlg::SetResultOutputFieldDlg(QWidget *parent) : WDialogEx(parent) {}

SetResultOutputFieldDlg::~SetResultOutputFieldDlg() { qDebug() << "SetResultOutputFieldDlg::~SetResultOutputFieldDlg()..."; }

void SetResultOutputFieldDlg::initUi()
{
    setObjectName(QStringLiteral("SetResultOutputFieldDlg"));
    setFixedSize(300, 400);
    setTitle(VXI18nUtil::translate(QStringLiteral("#IDS_SetResultOutputField")));
    setFooterButtons(true, true);
    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *v = new QVBoxLayout(main);
    v->setSpacing(6);
    v->setContentsMargins(6, 12, 6, 6);

    selectAllBox = new QCheckBox(VXI18nUtil::translate(QStringLiteral("#IDS_SelectAll")));
    selectAllBox->setObjectName(QStringLiteral("checkBoxSelectAll"));
    selectAllBox->setFixedHeight(30);
    selectAllBox->setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    if (auto *footer = qobject_cast<QBoxLayout *>(footerWidget() ? footerWidget()->layout() : nullptr))
        footer->insertWidget(0, selectAllBox);
    connect(selectAllBox, &QCheckBox::clicked, this, &SetResultOutputFieldDlg::onSelectAll);

    listWidget = new QListWidget(main);
    listWidget->setObjectName(QStringLiteral("listWidgetFields"));
    listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    listWidget->setContentsMargins(5, 2, 5, 2);
    listWidget->setSpacing(2);
    listWidget->setResizeMode(QListView::Adjust);
    listWidget->setMovement(QListView::Static);
    listWidget->setFrameShape(QFrame::NoFrame);
    v->addWidget(listWidget);
}

void SetResultOutputFieldDlg::setItems(const QStringList &titles, const QList<bool> &checked)
{
    if (titles.size() != checked.size() || !listWidget)
        return;
    for (int i = 0; i < titles.size(); ++i)
        addItem(titles.at(i), checked.at(i));
    keepOneChecked();
    updateSelectAll();
}

void SetResultOutputFieldDlg::addItem(QString strDes, bool bCheck)
{
    if (!listWidget)
        return;
    auto *item = new QListWidgetItem(listWidget);
    item->setSizeHint(QSize(0, 28));
    auto *box = new QCheckBox(strDes);
    box->setChecked(bCheck);
    listWidget->setItemWidget(item, box);
    connect(box, &QCheckBox::clicked, this, &SetResultOutputFieldDlg::anyChecked);
}

QCheckBox *SetResultOutputFieldDlg::columnBox(int row) const
{
    if (!listWidget || row < 0 || row >= listWidget->count())
        return nullptr;
    return qobject_cast<QCheckBox *>(listWidget->itemWidget(listWidget->item(row)));
}

int SetResultOutputFieldDlg::columnCount() const { return listWidget ? listWidget->count() : 0; }

void SetResultOutputFieldDlg::keepOneChecked()
{
    for (int i = 0; i < columnCount(); ++i)
        if (QCheckBox *box = columnBox(i); box && box->isChecked())
            return;
    if (QCheckBox *first = columnBox(0)) {
        const bool blocked = first->blockSignals(true);
        first->setChecked(true);
        first->blockSignals(blocked);
    }
}

void SetResultOutputFieldDlg::updateSelectAll()
{
    bool all = columnCount() > 0;
    for (int i = 0; all && i < columnCount(); ++i)
        all = columnBox(i) && columnBox(i)->isChecked();
    if (selectAllBox)
        selectAllBox->setChecked(all);
}

void SetResultOutputFieldDlg::anyChecked()
{
    keepOneChecked();
    updateSelectAll();
}

void SetResultOutputFieldDlg::onSelectAll(bool checked)
{
    for (int i = 0; i < columnCount(); ++i)
        if (QCheckBox *box = columnBox(i))
            box->setChecked(checked);
    if (!checked)
        keepOneChecked();
}

QString SetResultOutputFieldDlg::headString() const
{
    QString text;
    for (int i = 0; i < columnCount(); ++i) {
        QCheckBox *box = columnBox(i);
        text += (box && box->isChecked()) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}
