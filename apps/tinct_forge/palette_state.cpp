// The palette tool's program state, process-wide like every variable of a program written
// on the runtime.
#include "palette_state.h"

namespace tinct_forge {

corvid::VarArray<int32_t> PaletteValues;
corvid::VarArray<int32_t> ShadeTable;
corvid::VarArray<int32_t> TranslucencyTable;
int32_t ShadeCount = 0;

void DimensionPaletteState() {
    corvid::ArrayDim(PaletteValues, kPaletteValueCount);
    corvid::ArrayDim(ShadeTable, kMaxShadeLevels, kColourCount);
    corvid::ArrayDim(TranslucencyTable, kTranslucencyByteCount);
    ShadeCount = 0;
}

}  // namespace tinct_forge
