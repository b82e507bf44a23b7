// Marks the window framework's public classes and functions; everything else in
// libplatform_vcl.so (Qt glue, template instantiations) stays hidden.
#pragma once

#define VCL_EXPORT __attribute__((visibility("default")))
