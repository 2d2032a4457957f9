// Settings lists and values: first line the list, second the value, first byte the kind.
#include "vxofflineadaptor.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const kinds[] = {"SpinBox", "DoubleSpinBox", "ComboBox", "Radio",
                                        "COMBOBOXCUSTOM", ""};
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size) - 1);
    OffLineCommand cmd;
    cmd.controlType = QString::fromLatin1(kinds[data[0] % 6]);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // value() gives an empty string for a missing line, so short inputs need no check.
    cmd.settingsList = lines.value(0);
    cmd.minimum = lines.value(2);
    cmd.maximum = lines.value(3);
    QMap<QString, QString> options;
    QVector<OffLineCommand::Range> ranges;
    OffLineCommand::parseSettingsList(cmd.settingsList, options, ranges);
    cmd.isValidValue(lines.value(1));
    return 0;
}
