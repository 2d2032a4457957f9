#include "statisticshistoryviewdlg.h"

#include "toolslogging.h"
#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
constexpr int kLineRole = Qt::UserRole + 1;

QList<QByteArray> readLines(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    for (QByteArray &l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

StatisticsHistoryViewDlg::StatisticsHistoryViewDlg(const QString &filePath, QWidget *parent)
    : WDialogEx(parent)
    , m_headers { tr_("#IDS_Log_Time"), tr_("#IDS_Total"), tr_("#IDS_SuccessNumber"), tr_("#IDS_DecodeSuccessRate"),
                  tr_("#IDS_DecodeAverageTime_ms") }
    , m_filePath(filePath)
{
    setObjectName(QStringLiteral("StatisticsHistoryViewDlg"));
    initLayout();
    setFixedSize(760, 560);
    setTitle(tr_("#ID_STATISTICS_VIEW"));
    setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *v = new QVBoxLayout(contentWidget());
    v->setSpacing(4);
    v->setContentsMargins(8, 8, 8, 8);
    v->setAlignment(Qt::AlignTop);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *del = new QPushButton(tr_("#IDS_Delete"), contentWidget());
    del->setObjectName(QStringLiteral("btnDelete"));
    del->setMinimumWidth(80);
    del->setStyleSheet(VXStyle::qssButton);
    top->addWidget(del);
    v->addLayout(top);
    m_model = new QStandardItemModel(0, m_headers.size(), this);
    m_model->setHorizontalHeaderLabels(m_headers);
    m_table = new QTableView(contentWidget());
    m_table->setObjectName(QStringLiteral("tableHistory"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSortingEnabled(false);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setMinimumSectionSize(160);
    m_table->horizontalHeader()->setDefaultSectionSize(160);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->verticalHeader()->setDefaultSectionSize(35);
    m_table->setWordWrap(true);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setStyleSheet(QStringLiteral("QTableView{background:#ffffff; gridline-color:#d8d8d8; border:1px solid #d8d8d8;}"
                                          "QHeaderView::section{background:#f0f0f0; border:1px solid #d8d8d8;}"));
    v->addWidget(m_table, 1);
    connect(del, &QPushButton::clicked, this, &StatisticsHistoryViewDlg::buttonClickDelete);
    loadFile();
}

void StatisticsHistoryViewDlg::loadFile()
{
    m_model->removeRows(0, m_model->rowCount());
    bool ok = false;
    const QList<QByteArray> lines = readLines(m_filePath, &ok);
    if (!ok) {
        qCDebug(lcTools) << "load fail!" << m_filePath;
        return;
    }
    QByteArray previous;
    bool first = true;
    for (const QByteArray &line : lines) {
        const bool repeat = !first && line == previous;
        previous = line;
        first = false;
        if (repeat)
            continue;
        const QStringList fields = QString::fromLatin1(line).split(QLatin1Char(','));
        if (fields.size() < m_headers.size())
            continue;
        QList<QStandardItem *> row;
        for (int i = 0; i < m_headers.size(); ++i)
            row << new QStandardItem(fields.at(i));
        row.first()->setData(line, kLineRole);
        m_model->appendRow(row);
    }
}

bool StatisticsHistoryViewDlg::removeLine(int row)
{
    const QByteArray wanted = m_model->item(row, 0)->data(kLineRole).toByteArray();
    bool ok = false;
    // Read again: the card may have appended since the table was loaded.
    QList<QByteArray> lines = readLines(m_filePath, &ok);
    const int at = ok ? lines.indexOf(wanted) : -1;
    if (at >= 0)
        lines.removeAt(at);
    QSaveFile out(m_filePath);
    if (!ok || !out.open(QIODevice::WriteOnly)) {
        qCDebug(lcTools) << "load fail!" << out.errorString();
        return false;
    }
    for (const QByteArray &l : qAsConst(lines))
        out.write(l + "\r\n");
    return out.commit();
}

void StatisticsHistoryViewDlg::buttonClickDelete()
{
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    if (!removeLine(row)) {
        VXNotifier::toast(tr_("#IDS_Save_Failed"));
        return;
    }
    m_model->removeRow(row);
}
