// The test COM server's interface, shaped like the suite's real automation object: BSTR in
// and out, a VARIANT out holding a 2-D SAFEARRAY of VARIANTs, long outs and an [out, retval];
// like the Domino objects, a read-only property and objects passed as interface pointers.
#pragma once

#include "com/oleauto.h"

// {5E1A0C10-7B2D-4C3E-9F41-0A1B2C3D4E50}
inline constexpr GUID LIBID_ComTestServer = {
    0x5E1A0C10, 0x7B2D, 0x4C3E, {0x9F, 0x41, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x50}};
// {5E1A0C11-7B2D-4C3E-9F41-0A1B2C3D4E50}
inline constexpr IID IID_ITestUtilities = {
    0x5E1A0C11, 0x7B2D, 0x4C3E, {0x9F, 0x41, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x50}};
// {5E1A0C12-7B2D-4C3E-9F41-0A1B2C3D4E50}
inline constexpr CLSID CLSID_TestUtilities = {
    0x5E1A0C12, 0x7B2D, 0x4C3E, {0x9F, 0x41, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x50}};

inline constexpr char16_t kTestProgId[] = u"ComTestServer.TestUtilities";
inline constexpr char kTestServerFile[] = "ComTestServer.dll";

struct ITestUtilities : IDispatch {
    // DISPID 1: Joined = First + "|" + Second (null BSTRs read as empty); ReturnValue = its length.
    virtual HRESULT STDMETHODCALLTYPE Combine(BSTR *Joined, BSTR First, BSTR Second,
                                              LONG *ReturnValue) = 0;
    // DISPID 2: Rows rows of (Prefix + index, alias or null, index | 0x80000000 on odd rows),
    // bounds 0..Rows-1 and 0..2; ReturnValue 0, or -1 (outs left empty) for negative Rows.
    virtual HRESULT STDMETHODCALLTYPE GetGrid(BSTR Prefix, LONG Rows, VARIANT *Grid, LONG *RowCount,
                                              LONG *ReturnValue) = 0;
    // DISPID 3: fails with the given HRESULT and Message as error information.
    virtual HRESULT STDMETHODCALLTYPE Fail(BSTR Message, LONG Code, LONG *ReturnValue) = 0;
    // DISPID 4: Words = Text split at "|" as a 1-D BSTR array, Count its length; ReturnValue 0.
    virtual HRESULT STDMETHODCALLTYPE Split(BSTR Text, VARIANT *Words, LONG *Count,
                                            LONG *ReturnValue) = 0;
    // DISPID 5: "<vt>:<value as text>" repeated Times times; a VARIANT passed by value.
    virtual HRESULT STDMETHODCALLTYPE Describe(VARIANT Value, LONG Times, BSTR *Text) = 0;
    // DISPID 6, a read-only property: the object's label ("root" for a created object).
    virtual HRESULT STDMETHODCALLTYPE get_Label(BSTR *Label) = 0;
    // DISPID 7: a new object labelled Label, handed out as an interface pointer.
    virtual HRESULT STDMETHODCALLTYPE Child(BSTR Label, ITestUtilities **Object) = 0;
    // DISPID 8: the label of Other, read through its function table; "(none)" for null.
    virtual HRESULT STDMETHODCALLTYPE LabelOf(ITestUtilities *Other, BSTR *Label) = 0;
};
