// The program's data list: constant items compiled into the program, read one after the
// other from the list made current by RestoreData. Running out of data is a fault in the
// program, so it ends the program (code 20) instead of handing back a made-up value.
#include <cmath>
#include <limits>

#include "core/text_to_number.h"
#include "corvid/app.h"
#include "corvid/core.h"

namespace corvid {
namespace {

constexpr int32_t kOutOfData = 20;

DataList* g_currentList = nullptr;

// The item at the read position of the current list, the position moved past it; ends the
// program when there is none.
const DataItem& TakeItem() {
    DataList* list = g_currentList;
    if (list == nullptr || list->items == nullptr || list->position < 0 || list->position >= list->count) {
        RaiseFatalError(kOutOfData);
    }
    return list->items[list->position++];
}

// Truncated toward zero; NaN gives 0 and values beyond the int32 range its nearest end,
// where a plain conversion would be undefined.
int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

void RestoreData(DataList& list) {
    list.position = 0;
    g_currentList = &list;
}

VarString ReadDataText() {
    const DataItem& item = TakeItem();
    return item.text != nullptr ? VarString(item.text) : NumberText(item.value);
}

double ReadDataNumber() {
    const DataItem& item = TakeItem();
    return item.text != nullptr ? TextToDouble(item.text) : item.value;
}

int32_t ReadDataInt() {
    const DataItem& item = TakeItem();
    return item.text != nullptr ? TextToInt(item.text) : TruncateToInt(item.value);
}

}  // namespace corvid
