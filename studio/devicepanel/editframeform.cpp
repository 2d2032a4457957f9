#include "editframeform.h"

#include "popuphoverguard.h"
#include "vxhostwindow.h"
#include "vxtr.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using VXText::tr_;

EditFrameForm EditFrameForm::build(QWidget *frame, const char *layoutName)
{
    EditFrameForm form;
    frame->setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(217, 217, 217);}"));
    auto *v = new QVBoxLayout(frame);
    v->setObjectName(QLatin1String(layoutName));
    v->setSpacing(1);
    v->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(frame);
    bar->setObjectName(QStringLiteral("widget_4"));
    bar->setMinimumSize(0, 52);
    bar->setMaximumSize(16777215, 52);
    QFont f = bar->font();
    f.setPointSize(12);
    bar->setFont(f);
    bar->setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}"));
    auto *barLay = new QHBoxLayout(bar);
    barLay->setObjectName(QStringLiteral("horizontalLayout_6"));
    barLay->setSpacing(6);
    barLay->setContentsMargins(0, 0, 0, 0);
    form.toolbarStack = new QStackedWidget(bar);
    form.toolbarStack->setObjectName(QStringLiteral("stackToolbar"));
    barLay->addWidget(form.toolbarStack);
    v->addWidget(bar);
    auto *area = new QWidget(frame);
    area->setObjectName(QStringLiteral("widget"));
    auto *areaLay = new QHBoxLayout(area);
    areaLay->setObjectName(QStringLiteral("horizontalLayout"));
    areaLay->setSpacing(6);
    areaLay->setContentsMargins(0, 0, 0, 0);
    form.pages = new QStackedWidget(area);
    form.pages->setObjectName(QStringLiteral("stackedWidget"));
    areaLay->addWidget(form.pages);
    v->addWidget(area, 1);
    return form;
}

namespace {
// A new menu for the button (replacing an earlier one) and its entries' actions.
QMenu *replaceMenu(QToolButton *button)
{
    delete button->menu();
    auto *menu = new QMenu(button);
    menu->setStyleSheet(QStringLiteral("font-size:14px;"));
    return menu;
}

QAction *addEntry(QMenu *menu, const char *textKey, const char *objectName)
{
    QAction *a = menu->addAction(tr_(textKey));
    a->setObjectName(QLatin1String(objectName));
    return a;
}

void installMenu(QToolButton *button, QMenu *menu)
{
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    PopupHoverGuard::watch(button, menu);
}
} // namespace

void EditFrameForm::setMenu(QToolButton *button, QObject *receiver, const QList<MenuEntry> &entries)
{
    QMenu *menu = replaceMenu(button);
    for (const MenuEntry &e : entries)
        QObject::connect(addEntry(menu, e.textKey, e.objectName), SIGNAL(triggered(bool)), receiver, e.slot);
    installMenu(button, menu);
}

void EditFrameForm::setSettingsMenu(QToolButton *button)
{
    QMenu *menu = replaceMenu(button);
    QObject::connect(addEntry(menu, "#IDS_Local_Settings", "menu_local_setting"), &QAction::triggered, menu, [] {
        if (VXHostWindow *w = VXHostWindow::current())
            w->openLocalSettings();
    });
    QObject::connect(addEntry(menu, "#IDS_FTP_Settings", "menu_ftp"), &QAction::triggered, menu, [] {
        if (VXHostWindow *w = VXHostWindow::current())
            w->openFtpSettings();
    });
    installMenu(button, menu);
}
