/*
 * Builds placeholder dialogs that share one base, which lays out a title, a centred notice and a
 * Close button. The setting-code dialog adds a list below that notice and fills it on request from
 * the product name and commands gathered beforehand.
 */
#include "toolstandins.h"

#include "devicecardwidget.h"
#include "toolslogging.h"
#include "vxdevicekit.h"
#include "vxeditframes.h"
#include "vxi18nutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

ToolNotThereDialog::ToolNotThereDialog(const QString &titleKey, QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QString::fromLatin1(metaObject()->className()));
    initLayout();
    setTitle(VXI18nUtil::translate(titleKey));
    auto *lay = new QVBoxLayout(contentWidget());
    auto *text = new QLabel(VXI18nUtil::translate(QStringLiteral("#IDS_NotThereYet")));
    text->setObjectName(QStringLiteral("labNotThere"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size:14px; color:#595959;"));
    lay->addWidget(text);
    setFooterButtons(false, true, QString(), VXI18nUtil::translate(QStringLiteral("#IDS_Close")));
    resize(420, 220);
}


SetCodeDialog::SetCodeDialog(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_SETUPSetting"), parent)
{
}

BarcodeProgramming::BarcodeProgramming(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#IDS_SettingCode"), parent)
{
    m_preview = new QListWidget(contentWidget());
    m_preview->setObjectName(QStringLiteral("listCodes"));
    // Relies on the base constructor having already given the content widget its layout.
    contentWidget()->layout()->addWidget(m_preview);
    resize(520, 420);
}

// Starts from empty lines, so repeated calls don't pile up. Product "P" with the command ("A",
// "1") gives "P" and "A 1"; an empty product name adds no line.
void BarcodeProgramming::buildCodeList()
{
    m_lines.clear();
    if (!productName.isEmpty())
        m_lines.append(productName);
    for (const auto &c : qAsConst(m_commands))
        m_lines.append(c.first + QLatin1Char(' ') + c.second);
    m_preview->clear();
    m_preview->addItems(m_lines);
}

