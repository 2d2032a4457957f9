#pragma once

// How the change lists show one command's value: in the words the settings pages use,
// never as the raw text the reader stores.

#include "studio_readerpages_global.h"

#include <QString>
#include <QVariant>

class VXDeviceCommand;

class STUDIO_READERPAGES_TEST_EXPORT ChangedCmdText
{
public:
    // A value as shown: the recorded display text when there is one, else the option text
    // the pages give the value, else the value itself. Code-area ROIs are summed up.
    static QString valueText(VXDeviceCommand *model, const QString &cmd, const QVariant &value,
                             const QVariant &display = QVariant());
    // The value the reader holds now (before the pending edit), shown the same way.
    static QString savedText(VXDeviceCommand *model, const QString &cmd);
    // The detail behind a summed-up value (the ROI rectangles), one line each; empty when
    // the shown text says it all.
    static QString detailText(const QString &cmd, const QString &value);

    // Code-area ROI text ("<n>S" then "<i>I<l>L<t>T<r>R<b>B" per area): "N areas" and the
    // rectangles. Areas that are all zero are unused slots and not counted.
    static QString roiSummary(const QString &value);
    static QString roiDetail(const QString &value);
};
