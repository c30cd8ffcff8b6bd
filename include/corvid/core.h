// Corvid core values: the text type every command speaks, the single rule by which numbers
// become text, the arrays of up to four dimensions, and the library of text and number
// functions (with text encryption, the random generator and the program's data list).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>

namespace corvid {

// ---------------------------------------------------------------------------------------
// VarString: a growable, NUL-terminated byte string with value semantics.
//
// An empty string that owns nothing points at one shared read-only empty text and has
// capacity 0, so empty strings never allocate. A string with capacity > 0 owns its buffer
// exclusively; capacities are multiples of 16 (see StringReserve).
// ---------------------------------------------------------------------------------------
struct VarString {
    char* buffer;       // never null; always NUL-terminated
    uint32_t capacity;  // bytes owned, terminator included; 0 for the shared empty text
    uint32_t length;    // bytes before the terminator

    VarString();
    VarString(const char* text);  // NOLINT: raw text converts implicitly, as in the programs
    // Explicit: an implicit form would make every string_view == "literal" in this
    // namespace ambiguous with the VarString comparisons.
    explicit VarString(std::string_view text);
    explicit VarString(int32_t value);
    explicit VarString(float value);
    explicit VarString(double value);
    VarString(const VarString& other);
    VarString(VarString&& other) noexcept;  // the "string result" form: takes the buffer over
    ~VarString();

    VarString& operator=(const VarString& other);
    VarString& operator=(VarString&& other) noexcept;
    VarString& operator=(const char* text);

    VarString& operator+=(const VarString& other);
    VarString& operator+=(const char* text);
    VarString& operator+=(int32_t value);
    VarString& operator+=(float value);
    VarString& operator+=(double value);

    const char* c_str() const { return buffer; }
    std::string_view view() const { return {buffer, length}; }
    bool empty() const { return length == 0; }
};

// Core operations, as every subsystem names them.
void StringInitEmpty(VarString& s);
void StringFromText(VarString& s, const char* text);  // a null text gives the empty string
void StringCopy(VarString& s, const VarString& source);
void StringFromInt(VarString& s, int32_t value);
void StringFromFloat(VarString& s, float value);
void StringFromDouble(VarString& s, double value);
// From n UTF-16 code units, converted to UTF-8 (the multibyte text of a Linux locale);
// an unpaired surrogate becomes '?'.
void StringFromWide(VarString& s, const char16_t* text, size_t n);
void StringDestroy(VarString& s);
void StringAssign(VarString& target, const VarString& source);
void StringAssignText(VarString& target, const char* text);
// Makes room for n bytes plus the terminator. Capacity becomes the smallest multiple of 16
// that holds them, (n & ~15) + 16: 15 -> 16, 16 -> 32, 31 -> 32, 32 -> 48.
// A size the string cannot hold (over 4 GiB) or storage that cannot be had is fatal (code 7).
void StringReserve(VarString& s, size_t n, bool keep);
char* StringWritableBuffer(VarString& s, size_t n);
void StringRecount(VarString& s);
void StringTruncate(VarString& s, int64_t n);
void StringAppend(VarString& s, const VarString& other);
void StringAppendText(VarString& s, const char* text);
void StringAppendChar(VarString& s, char c);
double StringToDouble(const VarString& s);
int32_t StringToInt(const VarString& s);
size_t TextLength(const char* text);  // 0 for a null text

// The single number-to-text rule: int32 in plain decimal; floating point with 10
// significant digits, fixed between exponents -1 and 9, else "5.e-002" style.
VarString NumberText(int32_t value);
VarString NumberText(double value);
VarString NumberText(float value);

// ---------------------------------------------------------------------------------------
// Operator families: every operand becomes text by NumberText, then the texts are joined or
// compared. Where C++ allows no operator (both sides raw text or numbers), the named forms
// Concat, CompareText and CompareTextNumber serve the same rule.
// ---------------------------------------------------------------------------------------

// One operand of a text expression: a string, raw text or a number turned into text.
class TextOperand {
public:
    TextOperand(const VarString& s) : text_(s.buffer, s.length) {}
    TextOperand(const char* text) : text_(text ? text : "") {}
    TextOperand(int32_t value) : owned_(NumberText(value)), text_(owned_.view()) {}
    TextOperand(float value) : owned_(NumberText(value)), text_(owned_.view()) {}
    TextOperand(double value) : owned_(NumberText(value)), text_(owned_.view()) {}
    TextOperand(const TextOperand&) = delete;
    TextOperand& operator=(const TextOperand&) = delete;
    std::string_view text() const { return text_; }
    const char* c_str() const { return text_.data(); }

private:
    VarString owned_;
    std::string_view text_;
};

VarString Concat(const TextOperand& left, const TextOperand& right);
// strcmp of the two texts: bytes as unsigned, up to the first NUL.
int CompareText(const TextOperand& left, const TextOperand& right);
// The text read with atof (or atoi) against the number: -1, 0 or 1.
int CompareTextNumber(const TextOperand& text, double number);
int CompareTextNumber(const TextOperand& text, int32_t number);

VarString operator+(const VarString& left, const VarString& right);
VarString operator+(const VarString& left, const char* right);
VarString operator+(const char* left, const VarString& right);
VarString operator+(const VarString& left, int32_t right);
VarString operator+(const VarString& left, float right);
VarString operator+(const VarString& left, double right);
VarString operator+(int32_t left, const VarString& right);
VarString operator+(float left, const VarString& right);
VarString operator+(double left, const VarString& right);

bool operator==(const VarString& left, const VarString& right);
bool operator==(const VarString& left, const char* right);
bool operator<(const VarString& left, const VarString& right);
bool operator<(const VarString& left, const char* right);
bool operator<(const char* left, const VarString& right);
bool operator>(const VarString& left, const VarString& right);
bool operator>(const VarString& left, const char* right);
bool operator>(const char* left, const VarString& right);
bool operator<=(const VarString& left, const VarString& right);
bool operator<=(const VarString& left, const char* right);
bool operator<=(const char* left, const VarString& right);
bool operator>=(const VarString& left, const VarString& right);
bool operator>=(const VarString& left, const char* right);
bool operator>=(const char* left, const VarString& right);

bool operator==(const VarString& left, double right);
bool operator==(const VarString& left, float right);
bool operator==(const VarString& left, int32_t right);
bool operator<(const VarString& left, double right);
bool operator<(const VarString& left, float right);
bool operator<(const VarString& left, int32_t right);
bool operator<(double left, const VarString& right);
bool operator<(float left, const VarString& right);
bool operator<(int32_t left, const VarString& right);
bool operator>(const VarString& left, double right);
bool operator>(const VarString& left, float right);
bool operator>(const VarString& left, int32_t right);
bool operator>(double left, const VarString& right);
bool operator>(float left, const VarString& right);
bool operator>(int32_t left, const VarString& right);
bool operator<=(const VarString& left, double right);
bool operator<=(const VarString& left, float right);
bool operator<=(const VarString& left, int32_t right);
bool operator<=(double left, const VarString& right);
bool operator<=(float left, const VarString& right);
bool operator<=(int32_t left, const VarString& right);
bool operator>=(const VarString& left, double right);
bool operator>=(const VarString& left, float right);
bool operator>=(const VarString& left, int32_t right);
bool operator>=(double left, const VarString& right);
bool operator>=(float left, const VarString& right);
bool operator>=(int32_t left, const VarString& right);
// C++20 derives != and the mirrored == from the operators above.

// ---------------------------------------------------------------------------------------
// VarArray: the array of up to four dimensions behind every array variable of a program,
// over double, int32, VarString or byte.
//
// Element (i0, i1, i2, i3) sits at i0 + i1 × stride1 + i2 × stride2 + i3 × stride3: the
// first index varies fastest. A size of 0 for dimensions 1 to 3 means the dimension does not
// exist, and only index 0 is valid there. Small number arrays keep their elements inside the
// object, so declaring one allocates nothing. Arrays copy by value. An index outside the
// shape ends the program with code 9; storage that cannot be had ends it with code 7.
//
// The access path (ArrayAt) is inline here because it sits in every inner loop of a
// program; everything that allocates is out of line in src/core/var_array.cpp, built there
// for the four element types.
// ---------------------------------------------------------------------------------------

template <typename T>
concept ArrayElement =
    std::same_as<T, double> || std::same_as<T, int32_t> || std::same_as<T, VarString> || std::same_as<T, uint8_t>;

// The element types with two capacity policies and number lists.
template <typename T>
concept ArrayNumber = std::same_as<T, double> || std::same_as<T, int32_t>;

// Inline slots: 16 doubles; 16 int32 slots of which at most 8 are used; none for strings
// and bytes, which always live in a block.
template <typename T>
inline constexpr int32_t kArrayInlineSlots = 0;
template <>
inline constexpr int32_t kArrayInlineSlots<double> = 16;
template <>
inline constexpr int32_t kArrayInlineSlots<int32_t> = 16;

template <typename T, int32_t Slots>
struct ArrayInlineStorage {
    T slots[Slots];
};
template <typename T>
struct ArrayInlineStorage<T, 0> {};

template <ArrayElement T>
struct VarArray {
    T* elements = nullptr;  // null until first dimensioned; the inline slots while small
    [[no_unique_address]] ArrayInlineStorage<T, kArrayInlineSlots<T>> inlineStorage;
    int32_t stride1 = 0;  // size0
    int32_t stride2 = 0;  // size0 × size1
    int32_t stride3 = 0;  // size0 × size1 × size2 (absent dimensions count as 1)
    int32_t size0 = 0;
    int32_t size1 = 0;  // 0: the dimension does not exist
    int32_t size2 = 0;
    int32_t size3 = 0;
    int32_t dimensionCount = 0;
    int32_t capacity = 0;  // elements the storage holds

    VarArray() = default;
    VarArray(const VarArray& other);      // a copy of the shape and every element
    VarArray(VarArray&& other) noexcept;  // takes the storage; other is left undimensioned
    ~VarArray();
    VarArray& operator=(const VarArray& other);  // ArrayCopy
    VarArray& operator=(VarArray&& other) noexcept;
};

// Ends the program with code 9; kept out of line so the access path stays small.
[[noreturn]] void RaiseArrayIndexFault();

// True when the index is valid for a dimension of that stored size: below a positive size,
// or 0 for a dimension that does not exist. A negative size admits no index.
constexpr bool ArrayIndexFits(int32_t index, int32_t size) { return index >= 0 && index < (size != 0 ? size : 1); }

// Position of element (i0..i3) in the storage; a negative i0 counts once from the end.
template <ArrayElement T>
inline ptrdiff_t ArrayPosition(const VarArray<T>& array, int32_t i0, int32_t i1, int32_t i2, int32_t i3) {
    if (i0 < 0) i0 += array.size0;
    // size0 is never negative, so one unsigned comparison also rejects an i0 still below 0.
    if (array.elements == nullptr || static_cast<uint32_t>(i0) >= static_cast<uint32_t>(array.size0) ||
        !ArrayIndexFits(i1, array.size1) || !ArrayIndexFits(i2, array.size2) || !ArrayIndexFits(i3, array.size3))
        [[unlikely]] {
        RaiseArrayIndexFault();
    }
    return ptrdiff_t{i0} + ptrdiff_t{i1} * array.stride1 + ptrdiff_t{i2} * array.stride2 +
           ptrdiff_t{i3} * array.stride3;
}

// The element at (i0, i1, i2, i3), bounds-checked: ArrayAt(a, i, j) = 3.
template <ArrayElement T>
inline T& ArrayAt(VarArray<T>& array, int32_t i0, int32_t i1 = 0, int32_t i2 = 0, int32_t i3 = 0) {
    return array.elements[ArrayPosition(array, i0, i1, i2, i3)];
}
template <ArrayElement T>
inline const T& ArrayAt(const VarArray<T>& array, int32_t i0, int32_t i1 = 0, int32_t i2 = 0, int32_t i3 = 0) {
    return array.elements[ArrayPosition(array, i0, i1, i2, i3)];
}

// The stored size of dimension 0..3; 0 for an absent dimension or any other number.
template <ArrayElement T>
constexpr int32_t ArrayBounds(const VarArray<T>& array, int32_t dimension) {
    switch (dimension) {
        case 0: return array.size0;
        case 1: return array.size1;
        case 2: return array.size2;
        case 3: return array.size3;
        default: return 0;
    }
}

// Makes the array w0 × w1 × w2 × w3 (0 for dimensions not wanted), every element 0 or empty.
// Capacity is rounded up (8 numbers, 64 strings or bytes) so that growing one element at a
// time rarely reallocates; storage that is big enough is reused. w0 <= 0 empties the array.
template <ArrayElement T>
void ArrayDim(VarArray<T>& array, int32_t w0, int32_t w1 = 0, int32_t w2 = 0, int32_t w3 = 0);
// As ArrayDim with capacity exactly the element count, for commands that fill an array of a
// size known in advance.
template <ArrayNumber T>
void ArrayDimExact(VarArray<T>& array, int32_t w0, int32_t w1 = 0, int32_t w2 = 0, int32_t w3 = 0);
// Gives the array a new shape keeping every element whose indices lie in both shapes (a
// one-dimensional array becomes column 0 of a two-dimensional one); new elements are 0 or
// empty. w0 <= 0 empties the array and keeps its storage.
template <ArrayElement T>
void ArrayRedim(VarArray<T>& array, int32_t w0, int32_t w1 = 0, int32_t w2 = 0, int32_t w3 = 0);
// Dimensions the target like the source and copies every element.
template <ArrayElement T>
void ArrayCopy(VarArray<T>& target, const VarArray<T>& source);
// Makes the array one-dimensional with count elements taken from values in order; count <= 0
// empties it.
template <ArrayNumber T>
void ArraySetList(VarArray<T>& array, int32_t count, const T* values);
template <ArrayNumber T>
void ArraySetList(VarArray<T>& array, std::initializer_list<std::type_identity_t<T>> values) {
    ArraySetList(array, static_cast<int32_t>(values.size()), values.begin());
}
// Appends one element holding the text to a one-dimensional string array; an array with a
// second dimension ends the program with code 8.
void ArrayPushText(VarArray<VarString>& array, const VarString& text);

// Orders two texts as strcmp does: negative, zero or positive.
using TextComparison = int (*)(const char* left, const char* right);
// Sorts the string elements from first to last (both included; last before first sorts
// nothing) in ascending order, byte-wise or by the comparison given. Not stable.
void SortTextRange(VarString* first, VarString* last, TextComparison compare = nullptr);

// ---------------------------------------------------------------------------------------
// Text functions. Text is bytes; positions are 0-based byte offsets; case folds ASCII
// letters only.
// ---------------------------------------------------------------------------------------

// Up to count bytes from start; a negative count takes the rest. Empty when start is
// negative or past the end, or count is 0.
VarString TextMid(const VarString& text, int32_t start, int32_t count);
VarString TextUpper(const VarString& text);
VarString TextLower(const VarString& text);
// Removes the leading (or trailing) bytes that occur in the set; an empty set removes nothing.
VarString TextTrimLeft(const VarString& text, const VarString& set);
VarString TextTrimRight(const VarString& text, const VarString& set);
// Offset of the first occurrence of the pattern at or after start, or -1 (also for an empty
// pattern or a start at or past the end). A negative start searches from the beginning.
int32_t TextFind(const VarString& text, const VarString& pattern, int32_t start);
// Every occurrence of find, left to right, replaced; the replacement is never searched
// again. An empty find leaves the text as it is.
VarString TextReplace(const VarString& text, const VarString& find, const VarString& replacement);
// A one-byte text holding the low byte of the code; code 0 gives one NUL byte.
VarString TextChar(int32_t code);
// The first byte as 0..255; 0 for empty text.
int32_t TextCode(const VarString& text);
// The value in fixed point, printf's "%W.Df" with W and D the width and decimals truncated
// toward zero, never cut short however long. A negative width pads on the right; negative
// decimals mean the default of 6.
VarString FormatNumber(double width, double decimals, double value);
int32_t NumberTextLength(double value);  // length of NumberText(value)
int32_t IntTextLength(int32_t value);    // length of the decimal text
// Letters and digits kept, a blank as "+", every other byte as "%" and two lower-case
// hexadecimal digits.
VarString EncodeUrlText(const VarString& text);
// "+" becomes a blank, "%" and two hexadecimal digits (either case) the byte they give; a
// "%" without two such digits is dropped together with the byte after it.
VarString DecodeUrlText(const VarString& text);
// Two hexadecimal digits per byte, high nibble first; count <= 0 gives empty text.
VarString HexEncode(const void* bytes, int32_t count, int32_t upperCase);
// The text, zero-padded to whole 8-byte blocks, encrypted block by block with Blowfish under
// the key, as lower-case hexadecimal (16 digits a block). Keys use at most their first 72
// bytes; an empty key works as the one-byte key NUL. This hides text from casual reading;
// it is no protection against a determined reader (equal blocks give equal ciphertext and
// nothing detects tampering).
VarString EncryptText(const VarString& key, const VarString& text);
// Reverses EncryptText: the hexadecimal text read as bytes (digits are not checked), whole
// 8-byte blocks decrypted (a shorter rest is dropped), the result cut at the first NUL.
VarString DecryptText(const VarString& key, const VarString& hexText);
// Splits the text at every byte that occurs in the delimiter set (NUL-terminated; null or
// empty: no delimiters) into the array, emptied first, and returns the number of pieces.
// With skipEmpty 0 a leading delimiter or two in a row give empty pieces, but a trailing one
// gives no empty last piece; otherwise runs of delimiters count as one and no piece is empty.
int32_t SplitText(const VarString& text, VarArray<VarString>& pieces, const char* delimiters, int32_t skipEmpty);

// ---------------------------------------------------------------------------------------
// Number functions. Angles are degrees; domain errors give the maths library's NaN or
// infinity except where a value is fixed below.
// ---------------------------------------------------------------------------------------

double SinDeg(double degrees);
double CosDeg(double degrees);
double TanDeg(double degrees);
double ArcTan2Deg(double y, double x);
double ArcSinDeg(double x);  // 90 for x >= 1, -90 for x <= -1
double ArcCosDeg(double x);  // 0 for x >= 1, 180 for x <= -1
double SquareRoot(double value);
double AbsNumber(double value);
int32_t AbsInt(int32_t value);  // -2147483648 stays as it is
double Power(double base, double exponent);
// The remainder with the sign of a; 0 when b is 0 (and for -2147483648 by -1).
int32_t IntMod(int32_t a, int32_t b);
double NumberMod(double x, double y);  // fmod; 0 when y is 0
double MinNumber(double a, double b);
double MaxNumber(double a, double b);
int32_t MinInt(int32_t a, int32_t b);
int32_t MaxInt(int32_t a, int32_t b);
// Starts the random generator (ISAAC) afresh from the seed; start-up seeds it once.
void SeedRandom(int32_t seed);
// A random number from 0 to n inclusive; 0 for n <= 0, which leaves the generator alone.
int32_t RandomInt(int32_t n);
// 1 when the two boxes share at least one pixel. A box covers x to x + w - 1 for a positive
// width, x + w + 1 to x for a negative one, and just x for 0; likewise on y.
int32_t BoxesOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2, int32_t h2);

// ---------------------------------------------------------------------------------------
// The data list: a program's constant data, read item by item.
//
// A program keeps its data in a table of items and a DataList over it, and makes that list
// current with RestoreData; it may keep several lists and switch between them. The list
// must outlive its reading, so make both static:
//
//     const DataItem kLevelData[] = {"Castle", 12, 0.5, "Cave", 30, 0.75};
//     DataList levelData(kLevelData);
//     ...
//     RestoreData(levelData);
//     VarString name = ReadDataText();
//     int32_t enemies = ReadDataInt();
//
// Reading with no current list, or past its end, ends the program with code 20.
// ---------------------------------------------------------------------------------------

// One item: a number, or a text when text is not null.
struct DataItem {
    double value = 0;
    const char* text = nullptr;

    constexpr DataItem(int32_t number) : value(number) {}  // NOLINT: tables are written as plain values
    constexpr DataItem(double number) : value(number) {}   // NOLINT
    constexpr DataItem(const char* item) : text(item != nullptr ? item : "") {}  // NOLINT
};

// A data list: its items, their count and the read position.
struct DataList {
    const DataItem* items = nullptr;
    int32_t count = 0;
    int32_t position = 0;

    constexpr DataList() = default;
    constexpr DataList(const DataItem* first, int32_t itemCount) : items(first), count(itemCount) {}
    template <size_t N>
    constexpr DataList(const DataItem (&table)[N]) : items(table), count(static_cast<int32_t>(N)) {}  // NOLINT
};

// Makes the list current and moves its read position to the first item.
void RestoreData(DataList& list);
// The current item as text (a number through NumberText); advances.
VarString ReadDataText();
// The current item as a number (a text read with atof); advances.
double ReadDataNumber();
// The current item as an int32 (a text read with atoi, a number truncated toward zero and
// held to the int32 range); advances.
int32_t ReadDataInt();

}  // namespace corvid
