/*
 * Gives the result panes their tool bar and their way to save a report. The first button added
 * creates the bar, which starts without a parent, so a guarded pointer tells the destructor
 * whether the bar is still there and whether somebody took it over. exportWithDialog is static and
 * leaves the file format to its callback; it deals with the folder, the name, the overlay and the
 * toast around it.
 */
#include "resultoutputbasewidget.h"

#include "imageviewlogging.h"
#include "toolbuttonex.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using VXText::tr_;

ResultOutputBaseWidget::ResultOutputBaseWidget(QWidget *parent) : QWidget(parent) {}

ResultOutputBaseWidget::~ResultOutputBaseWidget()
{
    // Three cases: the bar is already gone and the guard is null; it has a parent, which will
    // delete it; or it was never placed and is deleted here.
    qCDebug(lcImageView) << "ResultOutputBaseWidget::~ResultOutputBaseWidget()...";
    // The tool bar lives in the page's tool area; without one it is still ours.
    if (toolBarGuard && !toolBarGuard->parent())
        delete toolBarGuard.data();
}

void ResultOutputBaseWidget::setupToolButton(QToolButton *button, const QString &normal, const QString &hover,
                                             const QString &checked, const QString &disabled,
                                             const QString &toolTip)
{
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(
        QStringLiteral("ToolButtonEx{background:transparent; border:0px solid #FFFFFF; border-radius:3px;}"));
    if (auto *ex = qobject_cast<ToolButtonEx *>(button)) {
        ex->setNormalIcon(normal);
        ex->setHoverIcon(hover);
        ex->setCheckedIcon(checked);
        ex->setDisabledIcon(disabled);
        ex->refreshIcon();
    } else {
        button->setIcon(QIcon(normal));
    }
    // Tool tips may be read as rich text; escaped, a "<" in a translation is shown and does not
    // start a tag.
    button->setToolTip(toolTip.toHtmlEscaped());
}

void ResultOutputBaseWidget::createToolBar()
{
    if (toolBar)
        return;
    toolBar = new QWidget;
    toolBar->setObjectName(QStringLiteral("resultToolBar"));
    toolBarGuard = toolBar;
    auto *h = new QHBoxLayout(toolBar);
    h->setAlignment(Qt::AlignRight | Qt::AlignHCenter);
    h->setContentsMargins(3, 0, 3, 0);
    h->setSpacing(10);
}

ToolButtonEx *ResultOutputBaseWidget::addToolBarButton(const char *objectName, const char *icon,
                                                       const char *toolTipKey)
{
    createToolBar();
    auto *button = new ToolButtonEx(toolBar);
    button->setObjectName(QLatin1String(objectName));
    const QString stem = QStringLiteral(":/res/output/") + QLatin1String(icon);
    const QString normal = stem + QStringLiteral("0.png");
    const QString active = stem + QStringLiteral("1.png");
    // The "0" picture serves the normal and disabled states, the "1" picture hover and checked.
    setupToolButton(button, normal, active, active, normal, tr_(toolTipKey));
    toolBar->layout()->addWidget(button);
    return button;
}

void ResultOutputBaseWidget::exportWithDialog(const QString &filter, const QString &suffix,
                                              const std::function<bool(const QString &)> &write)
{
    const QString group = QStringLiteral("output_export");
    // The program's folder is no place for the user's files: the documents are the default,
    // and a folder that went away falls back to them.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString folder = VXSettings::instance()->value(QStringLiteral("dir"), group, documents).toString();
    if (!QFileInfo(folder).isDir()) {
        folder = documents;
        QDir().mkpath(folder);
    }
    // Reached with no folder when the documents folder could not be made either.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QStringList chosen = VXUIHelper::showFileDialog(
        QStringLiteral("savefile"), tr_("#IDS_ExportExcel"), filter, nullptr, folder);
    // A cancelled dialog ends here: nothing is written and the remembered folder stays.
    if (chosen.size() != 1)
        return;
    // With the suffix "xlsx", "report" becomes "report.xlsx"; "report.v2" already has a suffix and
    // stays as it is.
    QString path = chosen.first();
    // The save dialogs here add no suffix of their own.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    VXNotifier::showWaitting(tr_("#IDS_FileSaving"), QString());
    // Runs to its end before the overlay closes, so the callback may use objects that live just as
    // long as this call.
    const bool ok = write(path);
    VXNotifier::closeWaitting();
    VXNotifier::toast(tr_(ok ? QStringLiteral("#IDS_ExportExcel_Success")
                                               : QStringLiteral("#IDS_ExportExcel_Failed")),
        3000, 12, -1, -1);
    VXSettings::instance()->setValue(QStringLiteral("dir"), QFileInfo(path).absolutePath(), group);
}
