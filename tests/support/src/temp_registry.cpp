/*
 * Points COM_REGISTRY at an unwritten "registry" file in a fresh "com-test" folder.
 */
#include "test_support/temp_registry.h"

namespace test_support {

TempRegistry::TempRegistry()
    : folder_("com-test"), path_(folder_.Path() / "registry"),
      variable_("COM_REGISTRY", path_.c_str())
{}

}  // namespace test_support
