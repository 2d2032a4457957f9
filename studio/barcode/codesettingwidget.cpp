#include "codesettingwidget.h"

#include <QDebug>

BCodeSettingWidget::~BCodeSettingWidget() { qDebug() << "BCodeSettingWidget::~BCodeSettingWidget..."; }

bool CodeSettingWidget::init(QPointer<VXDeviceCommand> command, const QString &pageName, bool, ConfigLib *)
{
    m_command = command;
    m_pageName = pageName;
    return false;
}

void CodeSettingWidget::setConfigLib(ConfigLib *lib)
{
    m_lib = lib;
    ++m_setCount;
}

void CodeSettingWidget::reloadFromConfigLib() { ++m_reloadCount; }
