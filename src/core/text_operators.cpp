// The operator families of the text type. Every operand becomes text by NumberText, then
// the texts are joined or compared; comparisons of a text with a number read the text as a
// number instead. The named forms Concat, CompareText and CompareTextNumber carry the rules
// for the places where C++ allows no operator.
#include <cstring>

#include "core/text_to_number.h"
#include "corvid/core.h"

namespace corvid {

namespace {

// The text type's operators, each a thin wrapper over a few shared helpers. Concatenation turns
// both sides into TextOperands and joins their texts in Concat. Text-against-text comparisons use
// CompareText, which reduces strcmp to -1, 0 or 1. Text-against-number comparisons skip
// CompareTextNumber and compare the number read from the text directly, so that NaN behaves as in
// arithmetic. Appends in place hand their text, or the NumberText of a number, to StringAppend or
// StringAppendText.
double ReadDouble(const VarString& s) { return TextToDouble(s.c_str()); }
int32_t ReadInt(const VarString& s) { return TextToInt(s.c_str()); }

// -1, 0 or 1 for two ordered values.
template <typename Number>
int ThreeWay(Number left, Number right) {
    // Each comparison gives 0 or 1, so 3 against 5 gives 0 - 1 = -1 and 5 against 3 gives 1 - 0 =
    // 1. A NaN makes both false and gives 0.
    return (left > right) - (left < right);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Named forms.
// ---------------------------------------------------------------------------------------

// Whole operand texts are joined, a string's embedded NULs included.
VarString Concat(const TextOperand& left, const TextOperand& right) {
    const std::string_view leftText = left.text();
    const std::string_view rightText = right.text();
    VarString result;
    const size_t total = leftText.size() + rightText.size();
    // Two empty operands return a default text, and no reserve is made.
    if (total == 0) {
        return result;
    }
    // The bytes are copied straight into the reserved buffer, then terminated and given their
    // length by hand. The NUL at total and the length field must agree.
    StringReserve(result, total, false);
    std::memcpy(result.buffer, leftText.data(), leftText.size());
    std::memcpy(result.buffer + leftText.size(), rightText.data(), rightText.size());
    result.buffer[total] = '\0';
    result.length = static_cast<uint32_t>(total);
    return result;
}

// strcmp reads unsigned bytes and stops at the first NUL, as programs expect.
int CompareText(const TextOperand& left, const TextOperand& right) {
    // strcmp promises only the sign of its result, not its size. Comparing that result with 0
    // turns any negative value into -1 and any positive one into 1.
    return ThreeWay(std::strcmp(left.c_str(), right.c_str()), 0);
}

// A NaN on either side is unordered and reads as 0 here; the operators below answer false.
int CompareTextNumber(const TextOperand& text, double number) {
    // The text is read as a double, so "12" against 12.0 gives 0.
    return ThreeWay(TextToDouble(text.c_str()), number);
}

// The integer form reads the text with TextToInt and never goes through a double. Text "7" against
// 9 gives -1.
int CompareTextNumber(const TextOperand& text, int32_t number) {
    return ThreeWay(TextToInt(text.c_str()), number);
}

// ---------------------------------------------------------------------------------------
// Append in place.
// ---------------------------------------------------------------------------------------

VarString& VarString::operator+=(const VarString& other) {
    // Appending a whole VarString goes by its length; a plain C text goes through StringAppendText
    // instead.
    StringAppend(*this, other);
    return *this;
}

VarString& VarString::operator+=(const char* text) {
    StringAppendText(*this, text);
    return *this;
}

VarString& VarString::operator+=(int32_t value) {
    StringAppend(*this, NumberText(value));
    return *this;
}

// A float goes through NumberText(float), which widens it first, so 0.1f appends "0.1000000015".
VarString& VarString::operator+=(float value) {
    StringAppend(*this, NumberText(value));
    return *this;
}

VarString& VarString::operator+=(double value) {
    StringAppend(*this, NumberText(value));
    return *this;
}

// ---------------------------------------------------------------------------------------
// Concatenation.
// ---------------------------------------------------------------------------------------

VarString operator+(const VarString& left, const VarString& right) { return Concat(left, right); }
// Each side converts to a TextOperand, and a number on either side keeps its place. "n=" + 5 gives
// "n=5", and 5 + "x" gives "5x".
VarString operator+(const VarString& left, const char* right) { return Concat(left, right); }
VarString operator+(const char* left, const VarString& right) { return Concat(left, right); }
VarString operator+(const VarString& left, int32_t right) { return Concat(left, right); }
VarString operator+(const VarString& left, float right) { return Concat(left, right); }
VarString operator+(const VarString& left, double right) { return Concat(left, right); }
VarString operator+(int32_t left, const VarString& right) { return Concat(left, right); }
VarString operator+(float left, const VarString& right) { return Concat(left, right); }
VarString operator+(double left, const VarString& right) { return Concat(left, right); }

// ---------------------------------------------------------------------------------------
// Text against text.
// ---------------------------------------------------------------------------------------

bool operator==(const VarString& left, const VarString& right) { return CompareText(left, right) == 0; }
// Equality goes through strcmp on c_str, so bytes after an embedded NUL take no part.
bool operator==(const VarString& left, const char* right) { return CompareText(left, right) == 0; }
// The order is byte order, not alphabetical: "B" < "a" holds because 'B' is 66 and 'a' is 97.
bool operator<(const VarString& left, const VarString& right) { return CompareText(left, right) < 0; }
bool operator<(const VarString& left, const char* right) { return CompareText(left, right) < 0; }
bool operator<(const char* left, const VarString& right) { return CompareText(left, right) < 0; }
bool operator>(const VarString& left, const VarString& right) { return CompareText(left, right) > 0; }
bool operator>(const VarString& left, const char* right) { return CompareText(left, right) > 0; }
bool operator>(const char* left, const VarString& right) { return CompareText(left, right) > 0; }
bool operator<=(const VarString& left, const VarString& right) { return CompareText(left, right) <= 0; }
bool operator<=(const VarString& left, const char* right) { return CompareText(left, right) <= 0; }
bool operator<=(const char* left, const VarString& right) { return CompareText(left, right) <= 0; }
bool operator>=(const VarString& left, const VarString& right) { return CompareText(left, right) >= 0; }
bool operator>=(const VarString& left, const char* right) { return CompareText(left, right) >= 0; }
bool operator>=(const char* left, const VarString& right) { return CompareText(left, right) >= 0; }

// ---------------------------------------------------------------------------------------
// Text against numbers: the text is read as a number (a float operand widened to double)
// and the numbers are compared directly, so a NaN compares false as it does in arithmetic.
// ---------------------------------------------------------------------------------------

bool operator==(const VarString& left, double right) { return ReadDouble(left) == right; }
// The float is widened exactly, so 0.1f is compared as 0.1000000015. A text that reads as 0.1 is
// therefore not equal to it.
bool operator==(const VarString& left, float right) { return ReadDouble(left) == double{right}; }
// An int32 operand makes the text be read by TextToInt, not as a double.
bool operator==(const VarString& left, int32_t right) { return ReadInt(left) == right; }
bool operator<(const VarString& left, double right) { return ReadDouble(left) < right; }
bool operator<(const VarString& left, float right) { return ReadDouble(left) < double{right}; }
bool operator<(const VarString& left, int32_t right) { return ReadInt(left) < right; }
// The forms with the number on the left read the right-hand text the same way and keep the
// operands in their written order.
bool operator<(double left, const VarString& right) { return left < ReadDouble(right); }
bool operator<(float left, const VarString& right) { return double{left} < ReadDouble(right); }
bool operator<(int32_t left, const VarString& right) { return left < ReadInt(right); }
bool operator>(const VarString& left, double right) { return ReadDouble(left) > right; }
bool operator>(const VarString& left, float right) { return ReadDouble(left) > double{right}; }
bool operator>(const VarString& left, int32_t right) { return ReadInt(left) > right; }
bool operator>(double left, const VarString& right) { return left > ReadDouble(right); }
bool operator>(float left, const VarString& right) { return double{left} > ReadDouble(right); }
bool operator>(int32_t left, const VarString& right) { return left > ReadInt(right); }
// These operators are not negations of one another. With a NaN on either side, both < and >=
// answer false.
bool operator<=(const VarString& left, double right) { return ReadDouble(left) <= right; }
bool operator<=(const VarString& left, float right) { return ReadDouble(left) <= double{right}; }
bool operator<=(const VarString& left, int32_t right) { return ReadInt(left) <= right; }
bool operator<=(double left, const VarString& right) { return left <= ReadDouble(right); }
bool operator<=(float left, const VarString& right) { return double{left} <= ReadDouble(right); }
bool operator<=(int32_t left, const VarString& right) { return left <= ReadInt(right); }
bool operator>=(const VarString& left, double right) { return ReadDouble(left) >= right; }
bool operator>=(const VarString& left, float right) { return ReadDouble(left) >= double{right}; }
bool operator>=(const VarString& left, int32_t right) { return ReadInt(left) >= right; }
bool operator>=(double left, const VarString& right) { return left >= ReadDouble(right); }
bool operator>=(float left, const VarString& right) { return double{left} >= ReadDouble(right); }
bool operator>=(int32_t left, const VarString& right) { return left >= ReadInt(right); }

}  // namespace corvid
