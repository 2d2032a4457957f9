#pragma once

// The look the RFID tables share with the result tables: white rows, thin grid lines, thin
// rounded scroll bars, no editing, whole rows selected one at a time.

#include "studio_rfid_global.h"

class QTableView;
class ResultOutputTableViewModel;

namespace RfidTableStyle {
void apply(QTableView *view, ResultOutputTableViewModel *model, int minimumSection,
    bool verticalHeader);
} // namespace RfidTableStyle
