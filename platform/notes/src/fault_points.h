// Where the store consults the fault seams of notes/fault_injection.h. The library as it ships
// defines them in fault_points_unarmed.cpp, where nothing can arm them; its test build
// (platform_notes_faults) in fault_injection.cpp, where each point costs one atomic load while
// nothing is armed.
#ifndef OUTFITTER_NOTES_FAULT_POINTS_H
#define OUTFITTER_NOTES_FAULT_POINTS_H

#include <filesystem>
#include <string_view>

#include "notes/fault_injection.h"

namespace lnimpl::faults {

constexpr int kBusyTimeoutMs = 10000;

// How long a connection waits for another one's lock: kBusyTimeoutMs unless a test shortened
// it.
int BusyTimeoutMs();

// Called inside a write's transaction, after part of it is written: throws the status of a
// failure armed for this write (noteTitle: the stored title of the note being stored).
void BeforeWrite(const std::filesystem::path &file, notes::testing::WriteKind kind,
                 std::string_view noteTitle = {});

// Called at each step of opening a database confined to a data root: runs the path change
// armed for that step, once.
void WhileOpening(notes::testing::OpeningStep step);

}  // namespace lnimpl::faults

#endif
