// LNString, LNStringCompare and LNStringTranslate.
#include <cstring>

#include "connection.h"
#include "notesapi/lncpp.h"
#include "text.h"

using namespace lnimpl;

LNString::LNString() = default;

// A null pointer gives the same empty string as "".
LNString::LNString(const char *textIn) : utf8_(text::FromAnsiOrUtf8(textIn ? textIn : "")) {}

LNString::LNString(const char *textIn, std::size_t byteCount)
{
    if (!textIn) return;
    // A NUL ends a Notes text, as it ends a C string.
    const std::string_view bytes(textIn, strnlen(textIn, byteCount));
    utf8_ = text::FromAnsiOrUtf8(bytes);
}

LNString::LNString(const std::string &textIn) : LNString(textIn.c_str(), textIn.size()) {}

const char *LNString::GetBuf() const { return utf8_.c_str(); }

// Counts through text::CharCount, while GetByteLength counts UTF-8 bytes, so the two differ for
// non-ASCII text.
LNINT LNString::GetLength() const { return static_cast<LNINT>(text::CharCount(utf8_)); }

LNINT LNString::GetByteLength() const { return static_cast<LNINT>(utf8_.size()); }

// An empty string counts as null, so "" and a default LNString both answer true.
LNBOOL LNString::IsNull() const { return utf8_.empty(); }

// Positions are given in characters. The byte offset of the match is turned back into a character
// index. A start past the length is not found, while a start equal to the length searches the
// empty tail.
LNSTATUS LNString::Find(const LNString &what, LNINT startPosition, LNINT *foundPosition) const
{
    if (startPosition < 0) return LNERR_INVALID_ARGUMENT;
    const std::size_t from = text::ByteOffset(utf8_, static_cast<std::size_t>(startPosition));
    if (static_cast<std::size_t>(startPosition) > text::CharCount(utf8_)) return NotFoundStatus;
    const std::size_t at = utf8_.find(what.utf8_, from);
    if (at == std::string::npos) return NotFoundStatus;
    if (foundPosition) *foundPosition = static_cast<LNINT>(text::CharIndex(utf8_, at));
    return LNNOERROR;
}

LNSTATUS LNString::Insert(LNINT position, const LNString &insertion)
{
    // position may equal the length, which appends.
    if (position < 0 || position > GetLength()) Throw(LNERR_INVALID_ARGUMENT);
    utf8_.insert(text::ByteOffset(utf8_, static_cast<std::size_t>(position)), insertion.utf8_);
    return LNNOERROR;
}

LNSTATUS LNString::Append(const LNString &tail)
{
    utf8_ += tail.utf8_;
    return LNNOERROR;
}

LNSTATUS LNString::Assign(const LNString &other)
{
    utf8_ = other.utf8_;
    return LNNOERROR;
}

LNINT LNStringCompare(const LNString &a, const LNString &b, LNINT flags)
{
    // Compares UTF-8 bytes, after case folding when LNCOMPARE_IGNORE_CASE is set, and squeezes the
    // result to -1, 0 or 1.
    const int r = (flags & LNCOMPARE_IGNORE_CASE)
                      ? text::FoldCase(a.Utf8()).compare(text::FoldCase(b.Utf8()))
                      : a.Utf8().compare(b.Utf8());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

LNSTATUS LNStringTranslate(const LNString &source, LNINT characterSet, LNINT bufferSize,
                           char16_t *buffer)
{
    // bufferSize counts char16_t units including the terminator. With bufferSize 4 and "abcd",
    // three units are copied and LNERR_TEXT_TRUNCATED is returned. If the third unit were a high
    // surrogate, only two would be copied. The buffer always ends with a NUL.
    if (characterSet != 0 || bufferSize < 1 || !buffer) return LNERR_INVALID_ARGUMENT;
    const std::u16string wide = *win::text::Utf8ToUtf16(source.Utf8());
    std::size_t count = std::min(wide.size(), static_cast<std::size_t>(bufferSize) - 1);
    // Never leave half of a surrogate pair at the end.
    if (count < wide.size() && count > 0 && wide[count - 1] >= 0xD800 && wide[count - 1] <= 0xDBFF)
        --count;
    std::memcpy(buffer, wide.data(), count * sizeof(char16_t));
    buffer[count] = u'\0';
    return count < wide.size() ? LNERR_TEXT_TRUNCATED : LNNOERROR;
}
