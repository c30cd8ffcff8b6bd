// The runtime's arrays: shapes and where elements sit, the negative first index, capacity
// and inline storage, re-dimensioning, copies, number lists, appended texts and sorting.
// Every fatal case ends a child process with exit code 0 and leaves its code in the run
// log's end record.
#include <gtest/gtest.h>
#include <pthread.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "corvid/app.h"
#include "corvid/core.h"
#include "support/child_program.h"
#include "support/fatal_end.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

// True when `elements` points at the array's own inline slots. For element types with no inline
// slots, `if constexpr` discards the branch that names `inlineStorage.slots`, so it is never
// instantiated.
template <typename T>
bool IsInline(const VarArray<T>& array) {
    if constexpr (kArrayInlineSlots<T> > 0) {
        return array.elements == array.inlineStorage.slots;
    } else {
        return false;
    }
}

std::vector<std::string> Texts(const VarArray<VarString>& array) {
    std::vector<std::string> texts;
    // Reads only the first dimension, through c_str, so each text ends at its first NUL.
    for (int32_t i = 0; i < array.size0; ++i) texts.emplace_back(ArrayAt(array, i).c_str());
    return texts;
}

// ---------------------------------------------------------------------------------------
// Shapes and access.
// ---------------------------------------------------------------------------------------

TEST(ArrayShape, SizesAreStoredAsGivenAndTheDimensionCountFollowsThem) {
    struct Case {
        int32_t w0, w1, w2, w3;
        int32_t size0, dimensionCount;
    };
    // The first size is stored as given, except that a negative one becomes 0. The dimension count
    // is one more than the index of the last nonzero size, so {2, 0, 7, 0} has 3 dimensions and
    // {0, 4, 0, 0} has 2 with a first size of 0.
    for (const Case& c : {Case{3, 0, 0, 0, 3, 1}, Case{0, 0, 0, 0, 0, 0}, Case{-5, 0, 0, 0, 0, 0},
                          Case{3, 4, 0, 0, 3, 2}, Case{3, 4, 5, 0, 3, 3}, Case{3, 4, 5, 6, 3, 4},
                          Case{0, 4, 0, 0, 0, 2}, Case{2, 0, 7, 0, 2, 3}}) {
        VarArray<double> array;
        ArrayDim(array, c.w0, c.w1, c.w2, c.w3);
        EXPECT_EQ(ArrayBounds(array, 0), c.size0);
        EXPECT_EQ(ArrayBounds(array, 1), c.w1);
        EXPECT_EQ(ArrayBounds(array, 2), c.w2);
        EXPECT_EQ(ArrayBounds(array, 3), c.w3);
        EXPECT_EQ(array.dimensionCount, c.dimensionCount) << c.w0 << " " << c.w1 << " " << c.w2 << " " << c.w3;
        // Dimension numbers outside 0 to 3 report a size of 0.
        for (int32_t outside : {-1, 4, 1000}) EXPECT_EQ(ArrayBounds(array, outside), 0);
    }
}

TEST(ArrayAccess, FirstIndexVariesFastestInEveryDimension) {
    VarArray<int32_t> array;
    ArrayDim(array, 2, 3, 4, 5);
    // Each element gets a value built from its own indices, so any misplaced element shows.
    for (int32_t i3 = 0; i3 < 5; ++i3)
        for (int32_t i2 = 0; i2 < 4; ++i2)
            for (int32_t i1 = 0; i1 < 3; ++i1)
                for (int32_t i0 = 0; i0 < 2; ++i0) ArrayAt(array, i0, i1, i2, i3) = i0 + 10 * i1 + 100 * i2 + 1000 * i3;
    // In a 2×3×4×5 array, element (i0, i1, i2, i3) sits at i0 + 2·i1 + 6·i2 + 24·i3: each stride
    // is the product of the earlier sizes.
    for (int32_t i3 = 0; i3 < 5; ++i3)
        for (int32_t i2 = 0; i2 < 4; ++i2)
            for (int32_t i1 = 0; i1 < 3; ++i1)
                for (int32_t i0 = 0; i0 < 2; ++i0)
                    ASSERT_EQ(array.elements[i0 + 2 * i1 + 6 * i2 + 24 * i3], i0 + 10 * i1 + 100 * i2 + 1000 * i3);
}

TEST(ArrayAccess, NegativeFirstIndexCountsFromTheEndOnce) {
    VarArray<double> line;
    ArrayDim(line, 10);
    // -1 is the last element and -10 the first. -11 is out of bounds, as the fault cases below
    // show.
    EXPECT_EQ(&ArrayAt(line, -1), &ArrayAt(line, 9));
    EXPECT_EQ(&ArrayAt(line, -10), &ArrayAt(line, 0));
    VarArray<double> table;
    ArrayDim(table, 4, 3);
    // Counting from the end applies to the first index only, even in a two-dimensional array.
    EXPECT_EQ(&ArrayAt(table, -1, 2), &ArrayAt(table, 3, 2));
}

// A middle dimension may be absent while a later one exists; its elements must not overlap.
TEST(ArrayAccess, ElementsStayApartWhenAMiddleDimensionIsAbsent) {
    VarArray<int32_t> array;
    // With sizes 2, 0, 3, index 0 in the absent middle dimension must still give six distinct
    // elements.
    ArrayDim(array, 2, 0, 3);
    for (int32_t i2 = 0; i2 < 3; ++i2)
        for (int32_t i0 = 0; i0 < 2; ++i0) ArrayAt(array, i0, 0, i2) = 10 * i2 + i0;
    for (int32_t i2 = 0; i2 < 3; ++i2)
        for (int32_t i0 = 0; i0 < 2; ++i0) EXPECT_EQ(ArrayAt(array, i0, 0, i2), 10 * i2 + i0);
}

// ---------------------------------------------------------------------------------------
// Capacity and storage.
// ---------------------------------------------------------------------------------------

struct StorageSeen {
    // The capacity in elements, as stored in the array.
    int32_t capacity;
    // Whether the elements sit in the array's inline slots.
    bool inlineStorage;
    // Defaulted so that expected and seen storage compare field by field in EXPECT_EQ.
    bool operator==(const StorageSeen&) const = default;
};

template <typename T>
StorageSeen Storage(const VarArray<T>& array) {
    return {array.capacity, IsInline(array)};
}

TEST(ArrayCapacity, EachTypeAndPolicyTakesItsCapacityAndStorage) {
    struct Case {
        const char* name;
        std::function<StorageSeen()> dimension;
        StorageSeen expected;
    };
    // The table fits capacity = count + 1, rounded up to a multiple of 8 for double and int32 and
    // of 64 for strings and bytes: double 16 → 24, int32 8 → 16, strings 63 → 64 and 64 → 128,
    // bytes 2×50 → 128. The "exact" form takes the count as it is. Doubles stay inline up to 16
    // and int32 up to 8; strings are never inline, and neither is this byte array.
    const std::vector<Case> cases = {
        {"double rounded 15", [] { VarArray<double> a; ArrayDim(a, 15); return Storage(a); }, {16, true}},
        {"double rounded 3x5", [] { VarArray<double> a; ArrayDim(a, 3, 5); return Storage(a); }, {16, true}},
        {"double rounded 16", [] { VarArray<double> a; ArrayDim(a, 16); return Storage(a); }, {24, false}},
        {"double exact 16", [] { VarArray<double> a; ArrayDimExact(a, 16); return Storage(a); }, {16, true}},
        {"double exact 17", [] { VarArray<double> a; ArrayDimExact(a, 17); return Storage(a); }, {17, false}},
        {"int32 rounded 7", [] { VarArray<int32_t> a; ArrayDim(a, 7); return Storage(a); }, {8, true}},
        {"int32 rounded 8", [] { VarArray<int32_t> a; ArrayDim(a, 8); return Storage(a); }, {16, false}},
        {"int32 exact 8", [] { VarArray<int32_t> a; ArrayDimExact(a, 8); return Storage(a); }, {8, true}},
        {"int32 exact 9", [] { VarArray<int32_t> a; ArrayDimExact(a, 9); return Storage(a); }, {9, false}},
        {"string 0", [] { VarArray<VarString> a; ArrayDim(a, 0); return Storage(a); }, {64, false}},
        {"string 63", [] { VarArray<VarString> a; ArrayDim(a, 63); return Storage(a); }, {64, false}},
        {"string 64", [] { VarArray<VarString> a; ArrayDim(a, 64); return Storage(a); }, {128, false}},
        {"byte 2x50", [] { VarArray<uint8_t> a; ArrayDim(a, 2, 50); return Storage(a); }, {128, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.dimension(), c.expected) << c.name;
}

TEST(ArrayCapacity, Int32GrowsFromInlineToABlockThatLaterDimensionsReuseCleared) {
    VarArray<int32_t> array;
    // Seven int32s round to 8, which still fits inline; eight round to 16 and move to a block.
    ArrayDim(array, 7);
    EXPECT_EQ(Storage(array), (StorageSeen{8, true}));
    ArrayDim(array, 8);
    EXPECT_EQ(Storage(array), (StorageSeen{16, false}));
    int32_t* block = array.elements;
    for (int32_t i = 0; i < 8; ++i) ArrayAt(array, i) = i + 1;
    // Fifteen elements still fit the 16-slot block, so it is reused, and ArrayDim clears every
    // element to 0.
    ArrayDim(array, 15);
    EXPECT_EQ(array.elements, block);
    EXPECT_EQ(array.capacity, 16);
    for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(ArrayAt(array, i), 0) << i;
}

TEST(ArrayCapacity, InlineElementsAreClearedWhenDimensionedAgain) {
    VarArray<double> array;
    ArrayDim(array, 5);
    ArrayAt(array, 4) = 2.5;
    // Dimensioning again clears the elements even when the shape is unchanged.
    ArrayDim(array, 5);
    EXPECT_EQ(ArrayAt(array, 4), 0.0);
}

TEST(ArrayCapacity, StringsAreEmptiedInPlaceAndKeepTheirBuffers) {
    VarArray<VarString> array;
    ArrayDim(array, 3);
    ArrayAt(array, 1) = "a text long enough for a buffer";
    VarString* block = array.elements;
    const char* buffer = ArrayAt(array, 1).buffer;
    // Re-dimensioning a string array keeps the block and each string's own buffer; only the
    // lengths go to 0.
    ArrayDim(array, 5);
    EXPECT_EQ(array.elements, block);
    EXPECT_EQ(ArrayAt(array, 1).buffer, buffer);
    EXPECT_EQ(ArrayAt(array, 1).length, 0u);
    EXPECT_STREQ(ArrayAt(array, 1).c_str(), "");
}

// ---------------------------------------------------------------------------------------
// Re-dimensioning.
// ---------------------------------------------------------------------------------------

TEST(ArrayRedim, OneDimensionalShrinkAndGrowKeepTheSharedElements) {
    VarArray<double> array;
    ArraySetList(array, {1, 2, 3, 4, 5});
    // Shrinking to 3 drops 4 and 5; growing back to 5 brings those slots back as 0, not the old
    // values.
    ArrayRedim(array, 3);
    ASSERT_EQ(ArrayBounds(array, 0), 3);
    ArrayRedim(array, 5);
    ASSERT_EQ(ArrayBounds(array, 0), 5);
    const std::vector<double> expected = {1, 2, 3, 0, 0};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ArrayAt(array, i), expected[i]) << i;
}

TEST(ArrayRedim, OneDimensionalBecomesColumnZeroAndBack) {
    VarArray<int32_t> array;
    ArraySetList(array, {1, 2, 3, 4, 5});
    // The old list becomes column i1 = 0 of the 5×3 table, and the new columns are 0.
    ArrayRedim(array, 5, 3);
    for (int32_t i0 = 0; i0 < 5; ++i0) {
        EXPECT_EQ(ArrayAt(array, i0, 0), i0 + 1);
        EXPECT_EQ(ArrayAt(array, i0, 1), 0);
        EXPECT_EQ(ArrayAt(array, i0, 2), 0);
    }
    ArrayAt(array, 0, 1) = 99;
    // Going back to one dimension keeps column 0 and drops the 99 written in column 1.
    ArrayRedim(array, 5);
    EXPECT_EQ(array.dimensionCount, 1);
    for (int32_t i0 = 0; i0 < 5; ++i0) EXPECT_EQ(ArrayAt(array, i0), i0 + 1);
}

TEST(ArrayRedim, TwoDimensionalKeepsTheOverlapOfBothShapes) {
    VarArray<int32_t> array;
    ArrayDim(array, 4, 3);
    for (int32_t i1 = 0; i1 < 3; ++i1)
        for (int32_t i0 = 0; i0 < 4; ++i0) ArrayAt(array, i0, i1) = 10 * i1 + i0 + 1;
    // Going from 4×3 to 2×5 keeps the overlap i0 < 2, i1 < 3; the new columns come in as 0.
    ArrayRedim(array, 2, 5);
    for (int32_t i1 = 0; i1 < 5; ++i1)
        for (int32_t i0 = 0; i0 < 2; ++i0) EXPECT_EQ(ArrayAt(array, i0, i1), i1 < 3 ? 10 * i1 + i0 + 1 : 0);
}

TEST(ArrayRedim, KeepsTextsAndNumbersAcrossInlineAndBlockStorage) {
    VarArray<int32_t> numbers;
    ArraySetList(numbers, {7, 6, 5});
    ASSERT_TRUE(IsInline(numbers));
    // Forty int32s leave the inline slots for a block; shrinking to 2 goes back inline and keeps
    // the first two values.
    ArrayRedim(numbers, 40);
    EXPECT_FALSE(IsInline(numbers));
    ArrayRedim(numbers, 2);
    EXPECT_TRUE(IsInline(numbers));
    EXPECT_EQ(ArrayAt(numbers, 0), 7);
    EXPECT_EQ(ArrayAt(numbers, 1), 6);

    VarArray<VarString> texts;
    ArrayDim(texts, 2);
    ArrayAt(texts, 0) = "first";
    ArrayAt(texts, 1) = "second";
    // Two texts become column 0 of a 100×2 table; every other element is empty.
    ArrayRedim(texts, 100, 2);
    EXPECT_STREQ(ArrayAt(texts, 0, 0).c_str(), "first");
    EXPECT_STREQ(ArrayAt(texts, 1, 0).c_str(), "second");
    EXPECT_STREQ(ArrayAt(texts, 1, 1).c_str(), "");
}

TEST(ArrayRedim, GrowsAndShrinksTheLastDimensionInPlaceWhileTheBlockHasRoom) {
    VarArray<VarString> texts;
    ArrayDim(texts, 10);
    VarString* block = texts.elements;
    ArrayAt(texts, 9) = "tenth";
    // Ten strings got a capacity of 64, so 11 still fits and the block stays.
    ArrayRedim(texts, 11);
    EXPECT_EQ(texts.elements, block) << "the rounded capacity left room for one more";
    EXPECT_EQ(texts.capacity, 64);
    EXPECT_STREQ(ArrayAt(texts, 9).c_str(), "tenth");

    ArrayRedim(texts, 5);
    // A shrink then a regrow stays in the same block, but the elements dropped by the shrink come
    // back empty.
    ArrayRedim(texts, 11);
    EXPECT_EQ(texts.elements, block);
    EXPECT_STREQ(ArrayAt(texts, 9).c_str(), "") << "elements dropped by a shrink come back empty";

    // Sixty-five strings need 66 rounded to 64, which is 128, so a new block is taken.
    ArrayRedim(texts, 65);
    EXPECT_NE(texts.elements, block) << "past the capacity a new block is taken";
    EXPECT_EQ(texts.capacity, 128);

    VarArray<int32_t> table;
    ArrayDim(table, 3, 4);
    int32_t* tableBlock = table.elements;
    ArrayAt(table, 2, 3) = 7;
    // Only the last dimension grows: 3×5 is 15 elements, within the 16 of the 3×4 block, and the
    // existing positions do not move.
    ArrayRedim(table, 3, 5);
    EXPECT_EQ(table.elements, tableBlock);
    EXPECT_EQ(ArrayAt(table, 2, 3), 7);
    EXPECT_EQ(ArrayAt(table, 2, 4), 0);
    // 4×5 needs 20 elements, more than the block's 16, and the strides change; element (2, 3) is
    // still carried over.
    ArrayRedim(table, 4, 5);
    EXPECT_NE(table.elements, tableBlock) << "a changed first dimension moves every element";
    EXPECT_EQ(ArrayAt(table, 2, 3), 7);
}

TEST(ArrayRedim, NothingWantedEmptiesTheShapeAndKeepsTheStorage) {
    VarArray<double> array;
    // 30×2 is 60 doubles; 61 rounded up to 8 gives the capacity of 64 checked below.
    ArrayDim(array, 30, 2);
    ArrayAt(array, 0) = 4;
    double* block = array.elements;
    // A first size of 0 empties the whole shape, even the second size of 2 that was asked for. The
    // strides go to 0, but the block is kept.
    ArrayRedim(array, 0, 2);
    EXPECT_EQ(array.elements, block);
    EXPECT_EQ(array.capacity, 64);
    for (int32_t dimension = 0; dimension < 4; ++dimension) EXPECT_EQ(ArrayBounds(array, dimension), 0);
    EXPECT_EQ(array.dimensionCount, 0);
    EXPECT_EQ(array.stride1 | array.stride2 | array.stride3, 0);
    // Growing an emptied array keeps no old values.
    ArrayRedim(array, 3);
    EXPECT_EQ(ArrayAt(array, 0), 0.0) << "an emptied array has nothing left to keep";
}

// ---------------------------------------------------------------------------------------
// Copies and lists.
// ---------------------------------------------------------------------------------------

TEST(ArrayCopy, CopiesShapeAndElementsByValue) {
    VarArray<VarString> source;
    ArrayDim(source, 2, 3);
    ArrayAt(source, 1, 2) = "corner";
    VarArray<VarString> target;
    // ArrayCopy gives the target its own shape and strings; changing the source afterwards leaves
    // the target as it was.
    ArrayCopy(target, source);
    ArrayAt(source, 1, 2) = "changed";
    EXPECT_EQ(target.dimensionCount, 2);
    EXPECT_EQ(ArrayBounds(target, 1), 3);
    EXPECT_STREQ(ArrayAt(target, 1, 2).c_str(), "corner");

    VarArray<double> numbers;
    ArraySetList(numbers, {1.5, 2.5});
    // The copy constructor copies by value too.
    VarArray<double> copied = numbers;
    ArrayAt(numbers, 0) = 9;
    EXPECT_EQ(ArrayAt(copied, 0), 1.5);
    EXPECT_EQ(ArrayAt(copied, 1), 2.5);
}

TEST(ArrayCopy, CopyingAnArrayOntoItselfKeepsIt) {
    VarArray<VarString> array;
    ArrayDim(array, 2);
    ArrayAt(array, 1) = "kept";
    VarArray<VarString>& same = array;
    // Source and target are the same array; the copy must not empty the texts before reading them.
    ArrayCopy(array, same);
    EXPECT_STREQ(ArrayAt(array, 1).c_str(), "kept");
}

TEST(ArrayCopy, MovingHandsOverInlineElementsAndLeavesTheSourceUndimensioned) {
    VarArray<double> source;
    ArraySetList(source, {3, 4});
    // The moved-to array keeps the elements in its own inline slots, and the source is left with
    // null elements and size 0.
    VarArray<double> moved = std::move(source);
    EXPECT_TRUE(IsInline(moved));
    EXPECT_EQ(ArrayAt(moved, 1), 4.0);
    EXPECT_EQ(source.elements, nullptr);  // NOLINT(bugprone-use-after-move): the state is part of the contract
    EXPECT_EQ(ArrayBounds(source, 0), 0);
}

TEST(ArraySetList, FillsInOrderAndANonPositiveCountEmpties) {
    VarArray<int32_t> array;
    const int32_t values[] = {4, -2, 8};
    // Fills one dimension from a pointer and a count, in order; index -1 reads the last value.
    ArraySetList(array, 3, values);
    EXPECT_EQ(array.dimensionCount, 1);
    EXPECT_EQ(ArrayAt(array, 0), 4);
    EXPECT_EQ(ArrayAt(array, -1), 8);
    // A count of zero or below leaves the array with no dimensions.
    ArraySetList(array, -1, values);
    EXPECT_EQ(ArrayBounds(array, 0), 0);
    EXPECT_EQ(array.dimensionCount, 0);
}

// ---------------------------------------------------------------------------------------
// Appending texts.
// ---------------------------------------------------------------------------------------

TEST(ArrayPushText, AppendsToEmptyAndGrowingArrays) {
    VarArray<VarString> array;
    // Appending to a never-dimensioned array makes it one-dimensional with one element.
    ArrayPushText(array, "only");
    EXPECT_EQ(Texts(array), std::vector<std::string>{"only"});

    VarArray<VarString> emptied;
    ArrayDim(emptied, 0);
    std::vector<std::string> expected;
    // 130 appends pass the 64 and 128 capacity boundaries of a string array.
    for (int i = 0; i < 130; ++i) {
        expected.push_back("line " + std::to_string(i));
        ArrayPushText(emptied, VarString(expected.back().c_str()));
    }
    EXPECT_EQ(emptied.dimensionCount, 1);
    EXPECT_EQ(Texts(emptied), expected);
}

TEST(ArrayPushText, AnElementOfTheSameArrayCanBeAppended) {
    VarArray<VarString> array;
    ArrayPushText(array, "echo");
    // The text appended is an element of the same array that is growing.
    ArrayPushText(array, ArrayAt(array, 0));
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"echo", "echo"}));
}

// ---------------------------------------------------------------------------------------
// Sorting.
// ---------------------------------------------------------------------------------------

VarArray<VarString> TextArray(const std::vector<std::string>& texts) {
    VarArray<VarString> array;
    // Builds the array by appending, so it is one-dimensional.
    for (const std::string& text : texts) ArrayPushText(array, text.c_str());
    return array;
}

TEST(SortTextRange, SortsByBytesOrByTheRoutineGiven) {
    VarArray<VarString> array = TextArray({"pear", "apple", "Banana", "", "apple", "cherry"});
    // The range runs from the first to the last element, both included. Plain byte order puts ""
    // first and "Banana" before "apple".
    SortTextRange(&ArrayAt(array, 0), &ArrayAt(array, -1));
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"", "Banana", "apple", "apple", "cherry", "pear"}));

    // The routine compares two C strings the way strcmp does; strcasecmp ignores case.
    SortTextRange(&ArrayAt(array, 0), &ArrayAt(array, -1), strcasecmp);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"", "apple", "apple", "Banana", "cherry", "pear"}));

    // Swapping the arguments turns the order around, giving a descending sort.
    auto descending = [](const char* left, const char* right) { return std::strcmp(right, left); };
    SortTextRange(&ArrayAt(array, 0), &ArrayAt(array, -1), descending);
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"pear", "cherry", "apple", "apple", "Banana", ""}));
}

TEST(SortTextRange, TouchesOnlyTheRangeAndAnEmptyRangeNothing) {
    VarArray<VarString> array = TextArray({"z", "d", "c", "b", "a"});
    // Only elements 1 to 3 are sorted; "z" and "a" at the ends stay put.
    SortTextRange(&ArrayAt(array, 1), &ArrayAt(array, 3));
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"z", "b", "c", "d", "a"}));
    // A range that ends before it starts, or a single element, changes nothing.
    SortTextRange(&ArrayAt(array, 4), &ArrayAt(array, 0));
    SortTextRange(&ArrayAt(array, 0), &ArrayAt(array, 0));
    EXPECT_EQ(Texts(array), (std::vector<std::string>{"z", "b", "c", "d", "a"}));
}

TEST(SortTextRange, AgreesWithAReferenceSortOnManyTexts) {
    std::mt19937 random(12345);
    std::vector<std::string> texts;
    // Only 500 values among 2000 texts, so there are many duplicates.
    for (int i = 0; i < 2000; ++i) texts.push_back(std::to_string(random() % 500) + "x");
    VarArray<VarString> array = TextArray(texts);
    SortTextRange(&ArrayAt(array, 0), &ArrayAt(array, -1));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(Texts(array), texts);
}

// Sorted input makes every partition lopsided; sorting it must not need a stack frame per
// element. Run on a thread with a small stack so a deep recursion would show.
TEST(SortTextRange, SortedInputNeedsLittleStack) {
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i) {
        char text[16];
        // Zero-padding to six digits makes byte order match numeric order, so the input is already
        // sorted.
        std::snprintf(text, sizeof text, "%06d", i);
        texts.emplace_back(text);
    }
    VarArray<VarString> array = TextArray(texts);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // A 96 KiB stack for the sorting thread.
    pthread_attr_setstacksize(&attributes, 96 * 1024);
    pthread_t sorter;
    // The lambda captures nothing, so it converts to the plain function pointer that
    // pthread_create takes.
    auto sort = [](void* argument) -> void* {
        auto* sorted = static_cast<VarArray<VarString>*>(argument);
        SortTextRange(&ArrayAt(*sorted, 0), &ArrayAt(*sorted, -1));
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&sorter, &attributes, sort, &array), 0);
    // The result is checked only after the thread has finished.
    pthread_join(sorter, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(Texts(array), texts);
}

// ---------------------------------------------------------------------------------------
// Fatal cases.
// ---------------------------------------------------------------------------------------

// The run log after the statement ended the program (line 12 of module 1).
std::vector<std::string> EndRecordOf(const std::function<void()>& statement) {
    // The statement ends the program; the run log left behind is returned.
    return RunLogAfterFatalEnd(statement, 1, 12);
}

// The five lines expected: the marker, the code, then "11", "12" and "1"; the last two match the
// line and module passed above.
std::vector<std::string> EndRecord(const char* code) { return {"-End On Line", code, "11", "12", "1"}; }

TEST(ArrayFault, EveryAccessOutsideTheShapeEndsTheProgramWithOutOfBounds) {
    struct Case {
        const char* name;
        std::function<void()> access;
    };
    // All of these must give code 9. Counting back from the end works only for the first index, so
    // -11 on 10 elements and -1 as a second index both fault. Index 0 of an absent dimension
    // works, but index 1 does not. A negative size in a later dimension makes even element (0, 0)
    // unreachable.
    const std::vector<Case> cases = {
        {"never dimensioned", [] { VarArray<double> a; ArrayAt(a, 0); }},
        {"dimensioned to nothing", [] { VarArray<VarString> a; ArrayDim(a, 0); ArrayAt(a, 0); }},
        {"before the first from the end", [] { VarArray<double> a; ArrayDim(a, 10); ArrayAt(a, -11); }},
        {"one past the end", [] { VarArray<uint8_t> a; ArrayDim(a, 10); ArrayAt(a, 10); }},
        {"negative second index", [] { VarArray<int32_t> a; ArrayDim(a, 10, 5); ArrayAt(a, 0, -1); }},
        {"index 1 of an absent dimension", [] { VarArray<int32_t> a; ArrayDim(a, 3); ArrayAt(a, 0, 1); }},
        {"past the fourth dimension", [] { VarArray<double> a; ArrayDim(a, 2, 2, 2, 2); ArrayAt(a, 1, 1, 1, 2); }},
        {"negative size of a dimension", [] { VarArray<double> a; ArrayDim(a, 3, -2); ArrayAt(a, 0, 0); }},
    };
    for (const Case& c : cases) EXPECT_EQ(EndRecordOf(c.access), EndRecord("9")) << c.name;
}

TEST(ArrayFault, StorageThatCannotBeCountedEndsTheProgramWithOutOfMemory) {
    // 65536 × 65536 is 2^32 elements, too many for a 32-bit count.
    EXPECT_EQ(EndRecordOf([] { VarArray<double> a; ArrayDim(a, 65536, 65536); }), EndRecord("7"));
    // The count fits, but the rounded capacity of a string array no longer does.
    EXPECT_EQ(EndRecordOf([] { VarArray<VarString> a; ArrayDim(a, INT32_MAX); }), EndRecord("7"));
    // 2 × 65536 × 32768 is 2^32 again, this time reached through ArrayRedim.
    EXPECT_EQ(EndRecordOf([] { VarArray<int32_t> a; ArrayRedim(a, 2, 1 << 16, 1 << 15); }), EndRecord("7"));
}

TEST(ArrayFault, AppendingToAStringTableEndsTheProgramWithCode8) {
    // Appending needs a one-dimensional array; a 2×2 string table gives code 8.
    EXPECT_EQ(EndRecordOf([] { VarArray<VarString> a; ArrayDim(a, 2, 2); ArrayPushText(a, "x"); }), EndRecord("8"));
}

// The same faults in a program built on the runtime: the whole shut-down runs, the quit
// routine still finds its array whole, and the end record names the program's line.
class ArrayFaultProgram : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(ArrayFaultProgram, EndsWithExitCodeZeroAndTheCodeInTheEndRecord) {
    const auto& [fault, code] = GetParam();
    ScratchFolder temp;
    // The child runs with TMPDIR set to a scratch folder, where its run log is read from, and
    // CORVID_ARRAY_FAULT names the fault it should hit.
    ChildProgram probe(TestProgramPath("array-fault-probe"), {}, {{"TMPDIR", temp.path()}, {"CORVID_ARRAY_FAULT", fault}});
    // Even a fatal fault must end the child with exit code 0.
    EXPECT_EQ(probe.WaitForExit(), 0);
    // No statement after the fault runs.
    EXPECT_EQ(probe.CountLines("survived"), 0);
    // The quit routine runs exactly once and still sees all 10 scores.
    EXPECT_EQ(probe.CountLines("quit with 10 scores"), 1);
    const std::vector<std::string> log = RunLogLines(temp.path());
    const auto record = std::find(log.begin(), log.end(), "-End On Line");
    ASSERT_NE(record, log.end()) << ::testing::PrintToString(log);
    // The record holds the code and then the program's own values "39", "40" and "2"; at most five
    // lines are taken.
    EXPECT_EQ(std::vector<std::string>(record, std::min(record + 5, log.end())),
              (std::vector<std::string>{"-End On Line", code, "39", "40", "2"}));
}

// Each instance is named after its fault, such as "index", "storage" or "push".
INSTANTIATE_TEST_SUITE_P(Faults, ArrayFaultProgram,
                         ::testing::Values(std::make_pair("index", "9"), std::make_pair("storage", "7"),
                                           std::make_pair("push", "8")),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace corvid::testing
