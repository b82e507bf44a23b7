// Marks the Notes client stand-in's public C++ classes and functions (the LN classes and the
// administration API); its internals stay hidden in libplatform_notes.so.
#pragma once

#define NOTES_EXPORT __attribute__((visibility("default")))
