// The frame around every NotesUtilities method: out pointers checked and emptied before the
// call, the result passed through, and an unexpected failure turned into E_UNEXPECTED with the
// object's error information and nothing left in the outs.
#include <functional>
#include <new>
#include <stdexcept>

#include <gmock/gmock.h>

#include "comlayer/ComLayer_TLB.h"
#include "comlayer_test_support.h"
#include "method_frame.h"

using namespace comlayer_test;

namespace {

// Holds what the thread's error object reported; the defaults remain when no error object was set.
struct ErrorInfoSeen {
    std::string description;
    std::string source;
    GUID guid = IID_NULL;
};

// GetErrorInfo hands over the thread's error object and clears it, so each call sees only what was
// set since the previous one.
ErrorInfoSeen TakeErrorInfo()
{
    ErrorInfoSeen seen;
    IErrorInfo *info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info) return seen;
    Bstr description, source;
    info->GetDescription(description.out());
    info->GetSource(source.out());
    info->GetGUID(&seen.guid);
    info->Release();
    seen.description = description.text();
    seen.source = source.text();
    return seen;
}

TEST(MethodFrameTest, PassesTheResultThroughAndLeavesUnfilledOutsEmpty)
{
    // Outs arrive holding anything; the frame must empty them without freeing that.
    BSTR text = reinterpret_cast<BSTR>(0x1);
    // Gives the outs a bogus pointer that would crash if freed, so passing shows the frame only
    // resets outs before the call.
    VARIANT array;
    array.vt = VT_BSTR;
    array.bstrVal = reinterpret_cast<BSTR>(0x1);
    LONG count = 42, result = 7;
    // Each library result, 1, -1 and 0, is copied into result unchanged while the HRESULT stays
    // S_OK.
    for (LONG libraryResult : {1, -1, 0}) {
        EXPECT_EQ(comlayer::MethodFrame({&text}, {&array}, {&count})
                      .Run(&result, [&] { return libraryResult; }),
                  S_OK);
        EXPECT_EQ(result, libraryResult);
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(array.vt, VT_EMPTY);
        EXPECT_EQ(count, 42) << "counts are the method's to write";
    }
}

TEST(MethodFrameTest, RefusesNullOutPointersWithoutCalling)
{
    BSTR text = nullptr;
    VARIANT array;
    VariantInit(&array);
    LONG count = 0, result = 0;
    bool called = false;
    const auto call = [&] {
        called = true;
        return 0;
    };
    // Each case nulls one out pointer. The call sets called, so EXPECT_FALSE below proves the null
    // check happens before any call.
    EXPECT_EQ(comlayer::MethodFrame({&text, nullptr}, {}, {}).Run(&result, call), E_POINTER);
    EXPECT_EQ(comlayer::MethodFrame({}, {nullptr}, {}).Run(&result, call), E_POINTER);
    EXPECT_EQ(comlayer::MethodFrame({}, {&array}, {nullptr}).Run(&result, call), E_POINTER);
    EXPECT_EQ(comlayer::MethodFrame({&text}, {&array}, {&count}).Run(nullptr, call), E_POINTER);
    EXPECT_FALSE(called);
}

struct FailureCase {
    const char *what;
    std::function<void()> fail;
    std::string description;
};

// Lets the test output name a parameter by its what text.
void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.what; }

class MethodFrameFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MethodFrameFailureTest, BecomesUnexpectedWithErrorInformationAndEmptyOuts)
{
    // Clears the thread's error object so the check below sees only what the frame set.
    SetErrorInfo(0, nullptr);
    BSTR text = nullptr;
    VARIANT array;
    LONG result = 7;
    const HRESULT hr = comlayer::MethodFrame({&text}, {&array}, {}).Run(&result, [&]() -> LONG {
        // Filled before failing: the frame must free these, not hand them out.
        text = SysAllocString(u"half done");
        array.vt = VT_BSTR;
        array.bstrVal = SysAllocString(u"half done");
        GetParam().fail();
        return 0;
    });
    EXPECT_EQ(hr, E_UNEXPECTED);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(array.vt, VT_EMPTY);
    // result keeps its 7 because the call threw before returning a value.
    EXPECT_EQ(result, 7);
    const ErrorInfoSeen info = TakeErrorInfo();
    EXPECT_EQ(info.description, GetParam().description);
    EXPECT_EQ(info.source, "ComLayer.NotesUtilities");
    EXPECT_EQ(info.guid, IID_INotesUtilities);
}

// A std::exception gives its own message, bad_alloc gives the fixed text "Out of memory", and a
// thrown non-exception gives "Unexpected failure".
INSTANTIATE_TEST_SUITE_P(
    Failures, MethodFrameFailureTest,
    ::testing::Values(FailureCase{"runtime_error",
                                  [] { throw std::runtime_error("the store went away"); },
                                  "the store went away"},
                      FailureCase{"bad_alloc", [] { throw std::bad_alloc(); }, "Out of memory"},
                      FailureCase{"anything", [] { throw 5; }, "Unexpected failure"}),
    [](const auto &info) { return std::string(info.param.what); });

}  // namespace
