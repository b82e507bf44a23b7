// Error information: one object per thread, taken once by the caller.
#include <thread>

#include "test_support.h"

using namespace comtest;

namespace {

// Builds an error object through ICreateErrorInfo with the given description, a fixed source,
// IID_IDispatch as GUID and help context 7. The creator's reference is released before returning,
// so the caller owns the one reference QueryInterface added to the IErrorInfo view.
IErrorInfo *makeError(const char16_t *description)
{
    ICreateErrorInfo *create = nullptr;
    EXPECT_EQ(CreateErrorInfo(&create), S_OK);
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetSource(const_cast<LPOLESTR>(u"Test.Source"));
    create->SetGUID(IID_IDispatch);
    create->SetHelpContext(7);
    IErrorInfo *info = nullptr;
    EXPECT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void **>(&info)), S_OK);
    create->Release();
    return info;
}

TEST(ErrorInfo, IsTakenOnceAndCarriesWhatWasSet)
{
    IErrorInfo *info = makeError(u"went wrong");
    // SetErrorInfo holds its own reference, so dropping ours right after leaves the thread's slot
    // as the only owner.
    ASSERT_EQ(SetErrorInfo(0, info), S_OK);
    info->Release();

    IErrorInfo *taken = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
    Bstr description, source, helpFile;
    taken->GetDescription(description.out());
    taken->GetSource(source.out());
    taken->GetHelpFile(helpFile.out());
    GUID guid{};
    DWORD context = 0;
    taken->GetGUID(&guid);
    taken->GetHelpContext(&context);
    EXPECT_EQ(description.text(), "went wrong");
    EXPECT_EQ(source.text(), "Test.Source");
    // No help file was ever set, so the BSTR comes back null rather than as an empty text.
    EXPECT_EQ(helpFile.get(), nullptr);
    EXPECT_EQ(guid, IID_IDispatch);
    EXPECT_EQ(context, 7u);
    taken->Release();

    // Seeding the out pointer with a non-null value shows that a second take writes nullptr once
    // the slot is empty, rather than leaving the pointer as it was.
    IErrorInfo *again = reinterpret_cast<IErrorInfo *>(1);
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);
    EXPECT_EQ(again, nullptr);
}

TEST(ErrorInfo, SettingReplacesAndNullClears)
{
    IErrorInfo *first = makeError(u"first");
    IErrorInfo *second = makeError(u"second");
    SetErrorInfo(0, first);
    // The second set replaces the first in the thread's slot, and both local references are
    // dropped, so only "second" can be taken.
    SetErrorInfo(0, second);
    first->Release();
    second->Release();
    IErrorInfo *taken = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
    Bstr description;
    taken->GetDescription(description.out());
    EXPECT_EQ(description.text(), "second");
    taken->Release();

    IErrorInfo *third = makeError(u"third");
    SetErrorInfo(0, third);
    third->Release();
    // Setting null empties the slot, so "third" is dropped without ever being taken.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
}

TEST(ErrorInfo, BelongsToTheThreadThatSetIt)
{
    IErrorInfo *info = makeError(u"here");
    SetErrorInfo(0, info);
    info->Release();
    HRESULT elsewhere = S_OK;
    // The worker thread finds nothing in its own slot, although the main thread has set one. It
    // leaves an object of its own behind when it exits, and the main thread's object is still
    // there to take afterwards.
    std::thread([&] {
        IErrorInfo *other = nullptr;
        elsewhere = GetErrorInfo(0, &other);
        IErrorInfo *left = makeError(u"left behind at thread exit");
        SetErrorInfo(0, left);
        left->Release();
    }).join();
    EXPECT_EQ(elsewhere, S_FALSE);
    IErrorInfo *taken = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
    taken->Release();
}

}  // namespace
