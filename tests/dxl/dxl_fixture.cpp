#include "dxl_fixture.h"

#include "dxl/dxl.h"

#include "test_support/files.h"

namespace dxl_test {

void DxlTest::Import(const std::string &text, const std::string &fileName) const
{
    const std::filesystem::path source = Data() / fileName;
    test_support::WriteFile(source, text);
    dxl::ImportDxl(DatabaseFile(), source, kUser);
}

std::string OrdersDxl() { return test_support::ReadFile(DXL_TEST_DATA "/orders.dxl"); }

std::string DatabaseDocument(const std::string &elements)
{
    return "<?xml version='1.0' encoding='utf-8'?>\n"
           "<!DOCTYPE database SYSTEM 'xmlschemas/domino_9_0_1.dtd'>\n"
           "<database xmlns='http://www.lotus.com/dxl' version='9.0' "
           "replicaid='0123456789ABCDEF' title='Fragments'>\n" +
           elements + "\n</database>\n";
}

}  // namespace dxl_test
