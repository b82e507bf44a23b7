/*
 * Gives the text of the calling thread's last registry store failure.
 */
#include "com/registry_problem.h"

#include "registry_store.h"

namespace com {

std::string registryProblem() { return registry::lastProblem(); }

}  // namespace com
