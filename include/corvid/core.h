// Corvid core values: the text type every command speaks, and the single rule by which
// numbers become text. Arrays and the text and number functions join this header as they
// are built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

}  // namespace corvid
