#pragma once

// Helpers of the condition, branch and loop tests: operation records, candidates, and the
// answers to modal dialogs and toasts.

#include "workflowtest.h"
#include "../common/solutiontest.h"

#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "wfnodesettings.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

namespace wfcondtest {

using solutiontest::toasts;
using solutiontest::whenModal;


inline QString text(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }

inline CompareOpData compare(const QString &id, const QString &name, const QString &left = "N1#o1",
                      const QString &op = "==", const QString &rightType = "FIXED", const QString &right = "5")
{
    CompareOpData c;
    c.id = id;
    c.name = name;
    c.type = "int";
    c.left_dep_value = left;
    c.op = op;
    c.right_dep_type = rightType;
    c.right_dep_value = right;
    return c;
}

inline LogicOpData logic(const QString &id, const QString &name, const QStringList &deps, const QString &op = "AND")
{
    LogicOpData l;
    l.id = id;
    l.name = name;
    l.op = op;
    l.dep_ids = deps;
    return l;
}

inline QVariant candidate(const QString &type, const QString &id, const QString &display)
{
    return QVariant::fromValue(VXFeatureInfo{type, id, display});
}

inline QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

inline QStringList comboData(const QComboBox *combo)
{
    QStringList data;
    for (int i = 0; i < combo->count(); ++i)
        data << combo->itemData(i).toString();
    return data;
}

template <typename Entry>
Entry *entry(QListWidget *list, int row)
{
    return qobject_cast<Entry *>(list->itemWidget(list->item(row)));
}

} // namespace wfcondtest
