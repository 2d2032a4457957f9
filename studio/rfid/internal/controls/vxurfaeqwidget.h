#pragma once

// The 32 antenna ports of an "@URFAEQ" answer, a coloured line each.

#include "studio_rfid_global.h"

#include <QWidget>

class VXURFAEQWidget : public QWidget
{
    Q_OBJECT
public:
    VXURFAEQWidget(const QString &answer, QWidget *parent = nullptr);
};
