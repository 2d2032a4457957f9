#include "statisticspassword.h"

#include "lineeditex.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "wdialogex.h"
#include "wmessagebox.h"

#include <QCryptographicHash>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

namespace StatisticsPassword {

QString hash(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString defaultPassword()
{
    return VXSettings::instance()
        ->value(QStringLiteral("defaultPassword"), QStringLiteral("statistics"), QStringLiteral("tobrek"))
        .toString();
}

QString expectedHash()
{
    const QString stored = VXSettings::instance()->value(QStringLiteral("Statistics"), QStringLiteral("Pwd")).toString();
    return stored.isEmpty() ? hash(defaultPassword()) : stored;
}

void storeHash(const QString &h)
{
    VXSettings::instance()->setValue(QStringLiteral("Statistics"), h, QStringLiteral("Pwd"));
}

bool isLocked()
{
    return VXSettings::instance()->value(QStringLiteral("Statistics"), QStringLiteral("Lock")).toString()
        == QLatin1String("1");
}

void setLocked(bool locked)
{
    VXSettings::instance()->setValue(QStringLiteral("Statistics"), locked ? QStringLiteral("1") : QStringLiteral("0"),
                                     QStringLiteral("Lock"));
}

QPushButton *buildDialog(WDialogEx *dialog, const char *objectName, int height, const char *titleKey,
                         const QList<QPair<const char *, const char *>> &rows, QList<LineEditEx *> &edits)
{
    dialog->setObjectName(QLatin1String(objectName));
    dialog->initLayout();
    dialog->setStyleSheet(QStringLiteral("font-size:14px;"));
    dialog->setFixedSize(400, height);
    dialog->setTitle(tr_(titleKey));
    QWidget *content = dialog->contentWidget();
    auto *v = new QVBoxLayout(content);
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setContentsMargins(10, 5, 10, 5);
    for (int i = 0; i < rows.size(); ++i) {
        auto *label = new QLabel(tr_(rows[i].first) + QLatin1Char(':'), content);
        if (i == 0)
            label->setMinimumWidth(160);
        auto *edit = new LineEditEx(content);
        edit->setObjectName(QLatin1String(rows[i].second));
        edit->setEchoMode(QLineEdit::Password);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
        edits.append(edit);
    }
    v->addLayout(grid);
    v->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *ok = new QPushButton(tr_("#IDS_OK"), content);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setStyleSheet(VXStyle::qssButton);
    ok->setMinimumWidth(100);
    row->addWidget(ok);
    v->addLayout(row);
    return ok;
}

void showMessage(const char *key)
{
    WMessageBox::showMessage(tr_("#IDS_Tips"), tr_(key), tr_("#IDS_MessageBox_OK"), 350);
}

} // namespace StatisticsPassword
