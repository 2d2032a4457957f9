#pragma once

// One entry of "localsetting.xml": its control type, label key, settings group and key,
// default, option keys and input form.

#include "studio_tools_global.h"

#include <QList>
#include <QStringList>

struct STUDIO_TOOLS_TEST_EXPORT VXLocalCtrlInfo
{
    QString Type;
    QString InputType;
    QString Label;
    QString ConfigGroup;
    QString ConfigNode;
    QStringList Values;
    QString Default;

    // The "Control" elements of a "Controls" document, at any depth, in document order; empty
    // for a missing, broken or other file.
    static QList<VXLocalCtrlInfo> parse(const QByteArray &xml);
    static QList<VXLocalCtrlInfo> load(const QString &path);
};
