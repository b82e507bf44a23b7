// A private workstation with a database path for DXL tests, and the fixture design.
#pragma once

#include "test_support/temp_workstation.h"

#include "notes/admin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace dxl_test {

inline constexpr const char *kUser = "CN=Ana Admin/O=Acme";

class DxlTest : public ::testing::Test {
protected:
    DxlTest() : workstation_(kUser) {}

    std::filesystem::path Data() const { return workstation_.DataFolder(); }
    std::filesystem::path DatabaseFile() const { return Data() / "imported.nsf"; }
    notes::admin::Database OpenDatabase() const
    {
        return notes::admin::Database::Open(DatabaseFile(), kUser);
    }
    // Writes text as a DXL file in the data folder and imports it into DatabaseFile().
    void Import(const std::string &text, const std::string &fileName = "in.dxl") const;

    test_support::TempWorkstation workstation_;
};

// tests/dxl/data/orders.dxl: a database with properties, an ACL, a database script, forms
// with rich bodies, a subform, a view, an agent and a script library.
std::string OrdersDxl();

// A <database> document around the elements given.
std::string DatabaseDocument(const std::string &elements);

}  // namespace dxl_test
