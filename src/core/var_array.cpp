// VarArray storage: dimensioning, re-dimensioning, copying and filling the runtime's arrays
// of up to four dimensions. The bounds-checked access is inline in corvid/core.h; all that
// allocates is here, built once for each of the four element types.
//
// Every operation takes its new storage before it lets the old go, and raises a fatal error
// before it changes anything: the quit routine a program runs on the way out may still look
// at its arrays, and they must be whole when it does.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "corvid/app.h"
#include "corvid/core.h"

namespace corvid {
namespace {

constexpr int32_t kOutOfMemory = 7;
constexpr int32_t kPushOntoTable = 8;  // appending to a string array with a second dimension
constexpr int32_t kOutOfBounds = 9;

enum class CapacityPolicy { Exact, Rounded };

// Where the storage for a shape comes from and how many elements it holds.
struct StoragePlan {
    int32_t capacity;
    bool useInline;
};

// Elements in use for the wanted sizes; dimensions that are absent (or negative) count as 1.
// A count beyond int32 cannot be stored.
int32_t ElementCount(int32_t size0, int32_t w1, int32_t w2, int32_t w3) {
    int64_t count = size0;
    for (int32_t wanted : {w1, w2, w3}) {
        count *= std::max(wanted, 1);
        if (count > INT32_MAX) RaiseFatalError(kOutOfMemory);
    }
    return static_cast<int32_t>(count);
}

// The count rounded down to a multiple of step, plus step: always at least one spare, so a
// run of one-element growth finds room most of the time.
int32_t RoundedCapacity(int32_t count, int32_t step) {
    const int64_t capacity = (int64_t{count} & ~int64_t{step - 1}) + step;
    if (capacity > INT32_MAX) RaiseFatalError(kOutOfMemory);
    return static_cast<int32_t>(capacity);
}

template <typename T>
StoragePlan PlanStorage(int32_t count, CapacityPolicy policy) {
    if constexpr (std::is_same_v<T, double>) {
        if (policy == CapacityPolicy::Exact) return {count, count <= 16};
        const int32_t capacity = RoundedCapacity(count, 8);
        return {capacity, capacity <= 16};
    } else if constexpr (std::is_same_v<T, int32_t>) {
        if (policy == CapacityPolicy::Exact) return {count, count <= 8};
        return {RoundedCapacity(count, 8), count < 8};
    } else {
        return {RoundedCapacity(count, 64), false};
    }
}

template <typename T>
T* InlineSlots(VarArray<T>& array) {
    if constexpr (kArrayInlineSlots<T> > 0) {
        return array.inlineStorage.slots;
    } else {
        return nullptr;
    }
}

template <typename T>
bool UsesInline(VarArray<T>& array) {
    return array.elements != nullptr && array.elements == InlineSlots(array);
}

// A block of capacity cleared elements: zero bytes for numbers (calloc also refuses a byte
// count that overflows), empty strings that own nothing.
template <typename T>
T* AllocateBlock(int32_t capacity) {
    const size_t count = static_cast<size_t>(capacity);
    if constexpr (std::is_same_v<T, VarString>) {
        auto* block = static_cast<VarString*>(std::malloc(count * sizeof(VarString)));
        if (block == nullptr) RaiseFatalError(kOutOfMemory);
        for (size_t i = 0; i < count; ++i) new (&block[i]) VarString();
        return block;
    } else {
        auto* block = static_cast<T*>(std::calloc(count, sizeof(T)));
        if (block == nullptr) RaiseFatalError(kOutOfMemory);
        return block;
    }
}

// Lets the storage go (string elements destroyed last first) and leaves the array without.
template <typename T>
void ReleaseStorage(VarArray<T>& array) {
    if (array.elements != nullptr && !UsesInline(array)) {
        if constexpr (std::is_same_v<T, VarString>) {
            // A string that owns nothing has nothing to release; skipping it keeps freeing a
            // mostly empty block cheap.
            for (int32_t i = array.capacity; i-- > 0;) {
                if (array.elements[i].capacity > 0) array.elements[i].~VarString();
            }
        }
        std::free(array.elements);
    }
    array.elements = nullptr;
    array.capacity = 0;
}

// Clears every element up to the capacity; strings keep their buffers for the next texts.
template <typename T>
void ClearElements(VarArray<T>& array) {
    if constexpr (std::is_same_v<T, VarString>) {
        for (int32_t i = 0; i < array.capacity; ++i) StringTruncate(array.elements[i], 0);
    } else {
        std::memset(array.elements, 0, static_cast<size_t>(array.capacity) * sizeof(T));
    }
}

template <typename T>
void ClearShape(VarArray<T>& array) {
    array.stride1 = array.stride2 = array.stride3 = 0;
    array.size0 = array.size1 = array.size2 = array.size3 = 0;
    array.dimensionCount = 0;
}

// Stores the sizes as given. The strides treat an absent dimension as size 1, as the
// element count does, so that every position below the count has exactly one index
// combination even when a middle dimension is absent and a later one is not.
template <typename T>
void StoreShape(VarArray<T>& array, int32_t size0, int32_t w1, int32_t w2, int32_t w3) {
    array.size0 = size0;
    array.size1 = w1;
    array.size2 = w2;
    array.size3 = w3;
    array.stride1 = size0;
    array.stride2 = size0 * std::max(w1, 1);
    array.stride3 = array.stride2 * std::max(w2, 1);
    array.dimensionCount = w3 != 0 ? 4 : w2 != 0 ? 3 : w1 != 0 ? 2 : size0 > 0 ? 1 : 0;
}

template <typename T>
void Dimension(VarArray<T>& array, int32_t w0, int32_t w1, int32_t w2, int32_t w3, CapacityPolicy policy) {
    const int32_t size0 = std::max(w0, 0);
    const StoragePlan plan = PlanStorage<T>(ElementCount(size0, w1, w2, w3), policy);
    if (array.elements == nullptr || array.capacity < plan.capacity || w0 <= 0) {
        T* fresh = plan.useInline ? InlineSlots(array) : AllocateBlock<T>(plan.capacity);
        ReleaseStorage(array);
        array.elements = fresh;
        array.capacity = plan.capacity;
        // A fresh block comes cleared; the inline slots may hold an earlier shape's values.
        if (plan.useInline) ClearElements(array);
    } else {
        ClearElements(array);
    }
    StoreShape(array, size0, w1, w2, w3);
}

// Moves count elements between two distinct storages. Strings trade their fields with the
// empty strings waiting there: no text is copied and nothing is allocated.
template <typename T>
void MoveRun(T* from, T* to, int32_t count) {
    if constexpr (std::is_same_v<T, VarString>) {
        for (int32_t i = 0; i < count; ++i) {
            std::swap(from[i].buffer, to[i].buffer);
            std::swap(from[i].capacity, to[i].capacity);
            std::swap(from[i].length, to[i].length);
        }
    } else {
        std::memcpy(to, from, static_cast<size_t>(count) * sizeof(T));
    }
}

// How many indices of one dimension both shapes share; only index 0 when either lacks it.
int32_t SharedSpan(int32_t oldSize, int32_t newSize) {
    const int32_t shared = std::min(oldSize, newSize);
    return shared > 0 ? shared : 1;
}

// Moves every element whose indices lie in both shapes from one array into the other.
template <typename T>
void MoveOverlap(VarArray<T>& from, VarArray<T>& to) {
    const int32_t run = std::min(from.size0, to.size0);
    if (from.elements == nullptr || run <= 0) return;
    const int32_t span1 = SharedSpan(from.size1, to.size1);
    const int32_t span2 = SharedSpan(from.size2, to.size2);
    const int32_t span3 = SharedSpan(from.size3, to.size3);
    for (int32_t i3 = 0; i3 < span3; ++i3) {
        for (int32_t i2 = 0; i2 < span2; ++i2) {
            for (int32_t i1 = 0; i1 < span1; ++i1) {
                T* source = from.elements + ptrdiff_t{i1} * from.stride1 + ptrdiff_t{i2} * from.stride2 +
                            ptrdiff_t{i3} * from.stride3;
                T* target =
                    to.elements + ptrdiff_t{i1} * to.stride1 + ptrdiff_t{i2} * to.stride2 + ptrdiff_t{i3} * to.stride3;
                MoveRun(source, target, run);
            }
        }
    }
}

// Makes target own what source owned, the inline slots copied into target's own; source is
// left undimensioned. Target must hold no storage.
template <typename T>
void TakeOver(VarArray<T>& target, VarArray<T>& source) {
    target.elements = source.elements;
    if constexpr (kArrayInlineSlots<T> > 0) {
        if (UsesInline(source)) {
            std::memcpy(target.inlineStorage.slots, source.elements, static_cast<size_t>(source.capacity) * sizeof(T));
            target.elements = target.inlineStorage.slots;
        }
    }
    target.capacity = source.capacity;
    StoreShape(target, source.size0, source.size1, source.size2, source.size3);
    source.elements = nullptr;
    source.capacity = 0;
    ClearShape(source);
}

// Whether a new shape differs from the array's only in its highest dimension: then every
// element that stays keeps its position, and storage with room can stay too.
template <typename T>
bool OnlyLastDimensionChanges(const VarArray<T>& array, int32_t w0, int32_t w1, int32_t w2, int32_t w3) {
    const int32_t old[4] = {array.size0, array.size1, array.size2, array.size3};
    const int32_t wanted[4] = {w0, w1, w2, w3};
    const int32_t wantedCount = w3 != 0 ? 4 : w2 != 0 ? 3 : w1 != 0 ? 2 : w0 > 0 ? 1 : 0;
    const int32_t last = array.dimensionCount - 1;
    if (last < 0 || wantedCount != array.dimensionCount || old[last] <= 0 || wanted[last] <= 0) return false;
    for (int32_t d = 0; d < 4; ++d) {
        if (d != last && old[d] != wanted[d]) return false;
    }
    return true;
}

// Clears the elements from one position up to another; strings keep their buffers.
template <typename T>
void ClearRange(VarArray<T>& array, int32_t from, int32_t to) {
    if constexpr (std::is_same_v<T, VarString>) {
        for (int32_t i = from; i < to; ++i) StringTruncate(array.elements[i], 0);
    } else {
        std::memset(array.elements + from, 0, static_cast<size_t>(to - from) * sizeof(T));
    }
}

// Re-dimensions within the block the array already has, as dimensioning would keep it,
// without moving the kept elements. False when the shape or storage does not allow it.
template <typename T>
bool RedimInPlace(VarArray<T>& array, int32_t w0, int32_t w1, int32_t w2, int32_t w3) {
    if (array.elements == nullptr || UsesInline(array) || !OnlyLastDimensionChanges(array, w0, w1, w2, w3)) {
        return false;
    }
    const int32_t newCount = ElementCount(w0, w1, w2, w3);
    const StoragePlan plan = PlanStorage<T>(newCount, CapacityPolicy::Rounded);
    if (plan.useInline || array.capacity < plan.capacity) return false;
    const int32_t oldCount = ElementCount(array.size0, array.size1, array.size2, array.size3);
    // Elements past the count are always clear, so growth finds empty ones.
    if (newCount < oldCount) ClearRange(array, newCount, oldCount);
    StoreShape(array, w0, w1, w2, w3);
    return true;
}

}  // namespace

void RaiseArrayIndexFault() { RaiseFatalError(kOutOfBounds); }

// ---------------------------------------------------------------------------------------
// The array type: copies are ArrayCopy, moves hand the storage over.
// ---------------------------------------------------------------------------------------

template <ArrayElement T>
VarArray<T>::VarArray(const VarArray& other) {
    // An array never dimensioned copies as one: no storage is taken for it.
    if (other.elements != nullptr) ArrayCopy(*this, other);
}

template <ArrayElement T>
VarArray<T>::VarArray(VarArray&& other) noexcept {
    TakeOver(*this, other);
}

template <ArrayElement T>
VarArray<T>::~VarArray() {
    ReleaseStorage(*this);
}

template <ArrayElement T>
VarArray<T>& VarArray<T>::operator=(const VarArray& other) {
    ArrayCopy(*this, other);
    return *this;
}

template <ArrayElement T>
VarArray<T>& VarArray<T>::operator=(VarArray&& other) noexcept {
    if (this != &other) {
        ReleaseStorage(*this);
        TakeOver(*this, other);
    }
    return *this;
}

// ---------------------------------------------------------------------------------------
// Commands.
// ---------------------------------------------------------------------------------------

template <ArrayElement T>
void ArrayDim(VarArray<T>& array, int32_t w0, int32_t w1, int32_t w2, int32_t w3) {
    Dimension(array, w0, w1, w2, w3, CapacityPolicy::Rounded);
}

template <ArrayNumber T>
void ArrayDimExact(VarArray<T>& array, int32_t w0, int32_t w1, int32_t w2, int32_t w3) {
    Dimension(array, w0, w1, w2, w3, CapacityPolicy::Exact);
}

// The kept elements move into freshly dimensioned storage, which then replaces the old.
template <ArrayElement T>
void ArrayRedim(VarArray<T>& array, int32_t w0, int32_t w1, int32_t w2, int32_t w3) {
    if (w0 <= 0) {
        ClearShape(array);
        return;
    }
    // Growing a block that has room (the rounded capacity leaves some) keeps it: a run of
    // one-element growths then reallocates only when the room runs out.
    if (RedimInPlace(array, w0, w1, w2, w3)) return;
    VarArray<T> resized;
    Dimension(resized, w0, w1, w2, w3, CapacityPolicy::Rounded);
    MoveOverlap(array, resized);
    array = std::move(resized);
}

template <ArrayElement T>
void ArrayCopy(VarArray<T>& target, const VarArray<T>& source) {
    // Dimensioning the target clears it, which would lose the very elements to be copied.
    if (&target == &source) return;
    Dimension(target, source.size0, source.size1, source.size2, source.size3, CapacityPolicy::Rounded);
    if (source.elements == nullptr) return;
    const int32_t count = ElementCount(source.size0, source.size1, source.size2, source.size3);
    if constexpr (std::is_same_v<T, VarString>) {
        for (int32_t i = 0; i < count; ++i) StringAssign(target.elements[i], source.elements[i]);
    } else {
        std::memcpy(target.elements, source.elements, static_cast<size_t>(count) * sizeof(T));
    }
}

template <ArrayNumber T>
void ArraySetList(VarArray<T>& array, int32_t count, const T* values) {
    Dimension(array, count, 0, 0, 0, CapacityPolicy::Rounded);
    if (count > 0 && values != nullptr) {
        std::memcpy(array.elements, values, static_cast<size_t>(count) * sizeof(T));
    }
}

void ArrayPushText(VarArray<VarString>& array, const VarString& text) {
    if (array.size1 != 0) RaiseFatalError(kPushOntoTable);
    if (array.size0 == INT32_MAX) RaiseFatalError(kOutOfMemory);
    // The text may be an element of this very array, which the resize moves and frees.
    VarString kept(text);
    ArrayRedim(array, array.size0 + 1, array.size1, array.size2, array.size3);
    array.elements[array.size0 - 1] = std::move(kept);
}

// ---------------------------------------------------------------------------------------
// The four element types.
// ---------------------------------------------------------------------------------------

template struct VarArray<double>;
template struct VarArray<int32_t>;
template struct VarArray<VarString>;
template struct VarArray<uint8_t>;

template void ArrayDim(VarArray<double>&, int32_t, int32_t, int32_t, int32_t);
template void ArrayDim(VarArray<int32_t>&, int32_t, int32_t, int32_t, int32_t);
template void ArrayDim(VarArray<VarString>&, int32_t, int32_t, int32_t, int32_t);
template void ArrayDim(VarArray<uint8_t>&, int32_t, int32_t, int32_t, int32_t);

template void ArrayDimExact(VarArray<double>&, int32_t, int32_t, int32_t, int32_t);
template void ArrayDimExact(VarArray<int32_t>&, int32_t, int32_t, int32_t, int32_t);

template void ArrayRedim(VarArray<double>&, int32_t, int32_t, int32_t, int32_t);
template void ArrayRedim(VarArray<int32_t>&, int32_t, int32_t, int32_t, int32_t);
template void ArrayRedim(VarArray<VarString>&, int32_t, int32_t, int32_t, int32_t);
template void ArrayRedim(VarArray<uint8_t>&, int32_t, int32_t, int32_t, int32_t);

template void ArrayCopy(VarArray<double>&, const VarArray<double>&);
template void ArrayCopy(VarArray<int32_t>&, const VarArray<int32_t>&);
template void ArrayCopy(VarArray<VarString>&, const VarArray<VarString>&);
template void ArrayCopy(VarArray<uint8_t>&, const VarArray<uint8_t>&);

template void ArraySetList(VarArray<double>&, int32_t, const double*);
template void ArraySetList(VarArray<int32_t>&, int32_t, const int32_t*);

}  // namespace corvid
