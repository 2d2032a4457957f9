#pragma once

// The maintenance dialogs and tools the home page and the title bar open. None is there yet:
// each dialog says so, and the update checker reports that there is no newer version.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"
#include "wdialogex.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QListWidget;

class STUDIO_TOOLS_EXPORT ToolNotThereDialog : public WDialogEx
{
    Q_OBJECT
public:
    ToolNotThereDialog(const QString &titleKey, QWidget *parent);
};


class STUDIO_TOOLS_EXPORT VXQuickSelectionToolDialog : public ToolNotThereDialog
{
    Q_OBJECT
public:
    explicit VXQuickSelectionToolDialog(QWidget *parent = nullptr);
};

class STUDIO_TOOLS_EXPORT VXSyncDlg : public ToolNotThereDialog
{
    Q_OBJECT
public:
    explicit VXSyncDlg(QWidget *parent = nullptr);
};
