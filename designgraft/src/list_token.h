// Reading the form-note-ID list the caller passes: decimal note IDs joined by a separator.
#ifndef OUTFITTER_DESIGNGRAFT_LIST_TOKEN_H
#define OUTFITTER_DESIGNGRAFT_LIST_TOKEN_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "notesapi/nsfapi.h"

namespace designgraft {

// The field buffer of the insertion loop: a 32-bit decimal note ID has at most 11 characters.
constexpr std::size_t kListFieldBufferSize = 16;

enum class ListTokenResult {
    Found,    // the field is in the buffer
    NoField,  // the list has no more fields
    TooLong,  // the field does not fit the buffer; nothing was copied
};

// Copies the field that starts at `field` into buffer as a NUL-terminated text and moves
// `field` to the start of the next one, or to null after the last. A null `field` is no field.
// Reads nothing past the list's terminator and writes at most bufferSize bytes; each call
// reads only its own field, so a list is read once from end to end.
ListTokenResult NextListToken(const char *&field, const char *separator, char *buffer,
                              std::size_t bufferSize);

// Reads a field as the C library's atol does (leading white space, an optional sign, the
// digits up to the first other character; no digits give 0), with values beyond the 32-bit
// range held at its limits instead of overflowing.
int32_t ReadDecimal(const char *field);

enum class FormIdListResult {
    Read,
    TooFewFields,
    FieldTooLong
};

// The first `count` note IDs of the list; nothing is returned unless all of them can be read.
FormIdListResult ReadFormIdList(const char *list, int32_t count, std::vector<NOTEID> &ids);

}  // namespace designgraft

#endif
