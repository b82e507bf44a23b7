// What every window-framework test shares: a running application, an empty strict modal
// hook, and a check that every queued step was used and nothing went wrong.
#ifndef OUTFITTER_TESTS_VCL_VCL_TEST_SUPPORT_H
#define OUTFITTER_TESTS_VCL_VCL_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "test_support/temp_folder.h"
#include "vcl/vcl.h"

// The tests draw real widgets without a screen.
void UseOffscreenPlatform();

class VclTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh folder for this test, removed afterwards.
    std::filesystem::path TempDir();

private:
    std::optional<test_support::TempFolder> tempDir_;
};

#endif
