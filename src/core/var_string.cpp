// VarString: the runtime's one text type. Holds the shared empty text, the growth rule and
// the core operations every subsystem builds its text handling on. Strings own their buffers
// outright; empty strings own nothing and point at one read-only NUL.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/text_to_number.h"
#include "corvid/app.h"
#include "corvid/core.h"

namespace corvid {

namespace {

// The text every empty string points at. It lives in read-only memory on purpose: a stray
// write through it faults at once instead of silently changing every empty string.
const char kSharedEmptyText[1] = {'\0'};

// Out-of-memory, as the error state names it.
constexpr int32_t kOutOfMemory = 7;

// Largest n a string can reserve: the new capacity must still fit in 32 bits.
constexpr size_t kLargestReserve = UINT32_MAX - 17;

bool OwnsBuffer(const VarString& s) { return s.buffer != kSharedEmptyText; }

void ReleaseBuffer(char* buffer) {
    if (buffer != nullptr && buffer != kSharedEmptyText) {
        std::free(buffer);
    }
}

// Capacity for n bytes plus the terminator: the smallest multiple of 16 that holds them
// (15 -> 16, 16 -> 32, 31 -> 32, 32 -> 48), so growth comes in steps of 16 and a run of
// single-byte appends does not reallocate every time.
uint32_t CapacityFor(size_t n) {
    if (n > kLargestReserve) {
        RaiseFatalError(kOutOfMemory);
    }
    return static_cast<uint32_t>((n & ~size_t{15}) + 16);
}

// True when n bytes plus the terminator do not fit the current buffer.
bool NeedsGrowth(const VarString& s, size_t n) { return n != 0 && n >= s.capacity; }

// Puts the string on a fresh buffer sized for n, keeping its text when asked. The old
// buffer is handed back rather than freed, so a caller copying from it (or from text that
// lives inside it) can finish first.
char* MoveToFreshBuffer(VarString& s, size_t n, bool keep) {
    const uint32_t capacity = CapacityFor(n);
    char* fresh = static_cast<char*>(std::malloc(capacity));
    if (fresh == nullptr) {
        RaiseFatalError(kOutOfMemory);
    }
    if (keep && s.length > 0) {
        std::memcpy(fresh, s.buffer, s.length);
        fresh[s.length] = '\0';
    } else {
        // The old text is dropped, so the length must not keep pointing past the new NUL.
        fresh[0] = '\0';
        s.length = 0;
    }
    char* old = s.buffer;
    s.buffer = fresh;
    s.capacity = capacity;
    return old;
}

// Appends count bytes; the bytes may lie inside the string's own buffer.
void AppendBytes(VarString& s, const char* bytes, size_t count) {
    if (count == 0) {
        return;
    }
    const size_t newLength = size_t{s.length} + count;
    char* oldBuffer = nullptr;
    if (NeedsGrowth(s, newLength)) {
        oldBuffer = MoveToFreshBuffer(s, newLength, true);
    }
    std::memmove(s.buffer + s.length, bytes, count);
    s.length = static_cast<uint32_t>(newLength);
    s.buffer[newLength] = '\0';
    ReleaseBuffer(oldBuffer);
}

// Replaces the whole text with count bytes. The new buffer is filled before the old one is
// freed, so the bytes may come from the string itself.
void ReplaceWithBytes(VarString& s, const char* bytes, size_t count) {
    VarString fresh;
    if (count > 0) {
        ReleaseBuffer(MoveToFreshBuffer(fresh, count, false));
        std::memcpy(fresh.buffer, bytes, count);
        fresh.buffer[count] = '\0';
        fresh.length = static_cast<uint32_t>(count);
    }
    std::swap(s.buffer, fresh.buffer);
    std::swap(s.capacity, fresh.capacity);
    std::swap(s.length, fresh.length);
}

// Replaces the text with a number's text in a buffer of a fixed reserve, the size every
// number string starts with.
void FillWithNumberText(VarString& s, size_t reserve, const VarString& text) {
    StringDestroy(s);
    StringReserve(s, reserve, false);
    std::memcpy(s.buffer, text.buffer, size_t{text.length} + 1);
    StringRecount(s);
}

// Reserve sizes of the number strings: room for any int32, and for any double's text.
constexpr size_t kIntTextReserve = 15;
constexpr size_t kFloatTextReserve = 63;

// One code point from UTF-16 at position i (advanced past it); an unpaired surrogate
// gives '?'.
char32_t NextCodePoint(const char16_t* text, size_t n, size_t& i) {
    const char32_t unit = text[i++];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (i < n && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
            const char32_t low = text[i++];
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        return U'?';
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        return U'?';
    }
    return unit;
}

// Writes the UTF-8 form of a code point to out (when not null); returns its byte count.
size_t EncodeUtf8(char32_t codePoint, char* out) {
    unsigned char bytes[4];
    size_t count;
    if (codePoint < 0x80) {
        bytes[0] = static_cast<unsigned char>(codePoint);
        count = 1;
    } else if (codePoint < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        count = 2;
    } else if (codePoint < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        count = 3;
    } else {
        bytes[0] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
        bytes[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        count = 4;
    }
    if (out != nullptr) {
        std::memcpy(out, bytes, count);
    }
    return count;
}

// Converts UTF-16 up to n units or the first NUL; with out null it only counts the bytes.
size_t ConvertWideToUtf8(const char16_t* text, size_t n, char* out) {
    size_t written = 0;
    size_t i = 0;
    while (i < n && text[i] != u'\0') {
        written += EncodeUtf8(NextCodePoint(text, n, i), out != nullptr ? out + written : nullptr);
    }
    return written;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The type itself: every member is one of the core operations.
// ---------------------------------------------------------------------------------------

VarString::VarString() { StringInitEmpty(*this); }

VarString::VarString(const char* text) {
    StringInitEmpty(*this);
    StringFromText(*this, text);
}

VarString::VarString(std::string_view text) {
    StringInitEmpty(*this);
    ReplaceWithBytes(*this, text.data(), text.size());
}

VarString::VarString(int32_t value) {
    StringInitEmpty(*this);
    StringFromInt(*this, value);
}

VarString::VarString(float value) {
    StringInitEmpty(*this);
    StringFromFloat(*this, value);
}

VarString::VarString(double value) {
    StringInitEmpty(*this);
    StringFromDouble(*this, value);
}

VarString::VarString(const VarString& other) {
    StringInitEmpty(*this);
    StringCopy(*this, other);
}

VarString::VarString(VarString&& other) noexcept
    : buffer(other.buffer), capacity(other.capacity), length(other.length) {
    StringInitEmpty(other);
}

VarString::~VarString() { StringDestroy(*this); }

VarString& VarString::operator=(const VarString& other) {
    StringAssign(*this, other);
    return *this;
}

VarString& VarString::operator=(VarString&& other) noexcept {
    if (this != &other) {
        StringDestroy(*this);
        buffer = other.buffer;
        capacity = other.capacity;
        length = other.length;
        StringInitEmpty(other);
    }
    return *this;
}

VarString& VarString::operator=(const char* text) {
    StringAssignText(*this, text);
    return *this;
}

// ---------------------------------------------------------------------------------------
// Core operations.
// ---------------------------------------------------------------------------------------

void StringInitEmpty(VarString& s) {
    s.buffer = const_cast<char*>(kSharedEmptyText);
    s.capacity = 0;
    s.length = 0;
}

void StringFromText(VarString& s, const char* text) { ReplaceWithBytes(s, text, TextLength(text)); }

// Copies exactly length bytes, so text after an embedded NUL survives the copy.
void StringCopy(VarString& s, const VarString& source) {
    if (&s == &source) {
        return;
    }
    ReplaceWithBytes(s, source.buffer, source.length);
}

void StringFromInt(VarString& s, int32_t value) { FillWithNumberText(s, kIntTextReserve, NumberText(value)); }

void StringFromFloat(VarString& s, float value) {
    FillWithNumberText(s, kFloatTextReserve, NumberText(value));
}

void StringFromDouble(VarString& s, double value) {
    FillWithNumberText(s, kFloatTextReserve, NumberText(value));
}

// UTF-8 is the multibyte text of a Linux locale; it is produced here directly so the result
// does not depend on which locale the process happens to have set.
void StringFromWide(VarString& s, const char16_t* text, size_t n) {
    StringDestroy(s);
    if (text == nullptr) {
        return;
    }
    const size_t byteCount = ConvertWideToUtf8(text, n, nullptr);
    if (byteCount == 0) {
        return;
    }
    StringReserve(s, byteCount, false);
    ConvertWideToUtf8(text, n, s.buffer);
    s.buffer[byteCount] = '\0';
    s.length = static_cast<uint32_t>(byteCount);
}

// Frees the buffer and leaves the string empty, so a second destroy is harmless.
void StringDestroy(VarString& s) {
    ReleaseBuffer(s.buffer);
    StringInitEmpty(s);
}

// Assigning an empty string keeps the target's buffer, so a string that is cleared and
// refilled (a text input line, say) does not reallocate.
void StringAssign(VarString& target, const VarString& source) {
    if (target.buffer == source.buffer) {
        return;
    }
    if (source.length == 0) {
        if (OwnsBuffer(target)) {
            target.buffer[0] = '\0';
        }
        target.length = 0;
        return;
    }
    StringReserve(target, source.length, false);
    std::memcpy(target.buffer, source.buffer, source.length);
    target.buffer[source.length] = '\0';
    target.length = source.length;
}

// Builds the new text first, so the text may point into the target itself.
void StringAssignText(VarString& target, const char* text) {
    VarString fresh(text);
    std::swap(target.buffer, fresh.buffer);
    std::swap(target.capacity, fresh.capacity);
    std::swap(target.length, fresh.length);
}

void StringReserve(VarString& s, size_t n, bool keep) {
    if (!NeedsGrowth(s, n)) {
        return;
    }
    ReleaseBuffer(MoveToFreshBuffer(s, n, keep));
}

// An outside routine writes at least a terminator, so even for n = 0 the string gets a
// buffer of its own rather than handing out the read-only shared text.
char* StringWritableBuffer(VarString& s, size_t n) {
    StringReserve(s, std::max<size_t>(n, 1), true);
    return s.buffer;
}

// After an outside routine filled the buffer: the text ends at the first NUL, and a buffer
// filled to the brim loses its last byte to the terminator.
void StringRecount(VarString& s) {
    if (s.capacity == 0) {
        s.length = 0;
        return;
    }
    const size_t count = strnlen(s.buffer, s.capacity);
    if (count == s.capacity) {
        s.buffer[s.capacity - 1] = '\0';
        s.length = s.capacity - 1;
    } else {
        s.length = static_cast<uint32_t>(count);
    }
}

// Positions outside the buffer are ignored.
void StringTruncate(VarString& s, int64_t n) {
    if (n < 0 || n >= static_cast<int64_t>(s.capacity)) {
        return;
    }
    s.buffer[n] = '\0';
    s.length = static_cast<uint32_t>(n);
}

void StringAppend(VarString& s, const VarString& other) { AppendBytes(s, other.buffer, other.length); }

void StringAppendText(VarString& s, const char* text) { AppendBytes(s, text, TextLength(text)); }

void StringAppendChar(VarString& s, char c) { AppendBytes(s, &c, 1); }

double StringToDouble(const VarString& s) { return TextToDouble(s.buffer); }

int32_t StringToInt(const VarString& s) { return TextToInt(s.buffer); }

size_t TextLength(const char* text) { return text != nullptr ? std::strlen(text) : 0; }

}  // namespace corvid
