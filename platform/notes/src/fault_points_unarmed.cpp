// The store's fault points in the library as it ships: nothing can arm them, as the seams of
// notes/fault_injection.h are built into the library's test build alone.
#include "fault_points.h"

namespace lnimpl::faults {

int BusyTimeoutMs() { return kBusyTimeoutMs; }

void BeforeWrite(const std::filesystem::path &, notes::testing::WriteKind, std::string_view) {}

void WhileOpening(notes::testing::OpeningStep) {}

}  // namespace lnimpl::faults
