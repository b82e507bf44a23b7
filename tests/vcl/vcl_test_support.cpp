#include "vcl_test_support.h"

#include <cstdlib>

void UseOffscreenPlatform()
{
    // The CTest environment should say so already, but is not always passed on whole.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

void VclTest::SetUp()
{
    UseOffscreenPlatform();
    vcl::Application->Initialize();
    vcl::ModalHook::Reset();
    vcl::ModalHook::SetStrict(true);
}

void VclTest::TearDown()
{
    EXPECT_EQ(vcl::ModalHook::Pending(), 0) << "queued modal steps were never used";
    for (const std::string &error : vcl::ModalHook::TakeErrors()) {
        ADD_FAILURE() << "modal hook: " << error;
    }
    vcl::ModalHook::Reset();
    tempDir_.reset();
}

std::filesystem::path VclTest::TempDir()
{
    if (!tempDir_) tempDir_.emplace("vcl-test");
    return tempDir_->Path();
}

// LeakSanitizer: fontconfig keeps its caches for the life of the process by design; that is
// no leak of the suite. (Read by LeakSanitizer builds only.)
extern "C" __attribute__((used)) const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
