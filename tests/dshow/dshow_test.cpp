// The base classes' own rules that the filter's graph tests do not reach: media types that own their format
// block, enumerators that keep their place, the version text of persisted streams and the live-object count.
#include <gtest/gtest.h>

#include <cstring>

#include "base_filter.h"
#include "class_factory.h"
#include "enumerators.h"
#include "media_type.h"
#include "output_pin.h"
#include "persist_stream.h"

// The class factory code needs this table and its count to link. No object is created through it
// here, so the count is 0; the single empty entry is there because an array cannot have zero
// elements.
CFactoryTemplate g_Templates[1] = {};
int g_cTemplates = 0;

namespace {

// A counted object, to see media types hold and release their interface.
class Counted final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  // Release only counts and never deletes, because the object lives on the test's stack. The count
  // starts at 1 for the test itself.
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  ULONG references = 1;
};

// The reference count follows the owners: 1 for the test, 2 with type, 3 with copy, 4 with the
// task-allocated type, then back to 2 after the inner block and 1 once type is freed.
TEST(MediaType, CopiesOwnTheirFormatBlockAndHoldTheirInterface) {
  Counted counted;
  CMediaType type(&MEDIATYPE_Audio);
  type.SetSubtype(&MEDIASUBTYPE_PCM);
  type.SetFormatType(&FORMAT_WaveFormatEx);
  const BYTE format[18] = {1, 0, 2, 0, 0x80, 0xBB};
  ASSERT_TRUE(type.SetFormat(format, sizeof(format)));
  // Assigning the pointer directly takes no reference, so the next line adds the one that
  // FreeMediaType gives back at the end.
  type.pUnk = &counted;
  counted.AddRef();
  {
    CMediaType copy(type);
    EXPECT_TRUE(copy == type);
    EXPECT_NE(copy.Format(), type.Format());
    EXPECT_EQ(counted.references, 3u);
    // Changing one byte of the copy's block must make the two types differ, which shows that the
    // comparison reads the format bytes and that the blocks are separate.
    copy.Format()[0] = 9;
    EXPECT_FALSE(copy == type);
    AM_MEDIA_TYPE* task = CreateMediaType(&copy);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->cbFormat, 18u);
    EXPECT_EQ(task->pbFormat[0], 9);
    EXPECT_EQ(counted.references, 4u);
    DeleteMediaType(task);
  }
  EXPECT_EQ(counted.references, 2u);
  type.SetSampleSize(0);
  EXPECT_FALSE(type.bFixedSizeSamples);
  CMediaType partial(&MEDIATYPE_Audio);
  partial.formattype = GUID_NULL;
  EXPECT_TRUE(partial.IsPartiallySpecified());
  // The unset subtype and format type act as wildcards, so the equal major type is enough. Once
  // the subtype is IEEE float it no longer matches PCM.
  EXPECT_TRUE(type.MatchesPartial(&partial));
  partial.SetSubtype(&MEDIASUBTYPE_IEEE_FLOAT);
  EXPECT_FALSE(type.MatchesPartial(&partial));
  FreeMediaType(type);
  EXPECT_EQ(counted.references, 1u);
}

// A pin that prefers three types.
class ThreeTypes final : public CBaseOutputPin {
 public:
  ThreeTypes(CBaseFilter* filter, CCritSec* lock) : CBaseOutputPin(L"pin", filter, lock, nullptr, L"Out") {}
  HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
  HRESULT GetMediaType(int position, CMediaType* type) override {
    if (position < 0 || position > 2) return VFW_S_NO_MORE_ITEMS;
    type->SetType(&MEDIATYPE_Audio);
    // The sample size carries the position plus one, so the tests can tell from 1, 2 or 3 which
    // type an enumerator returned.
    type->lSampleSize = static_cast<ULONG>(position + 1);
    return S_OK;
  }
  HRESULT DecideBufferSize(IMemAllocator*, ALLOCATOR_PROPERTIES*) override { return S_OK; }
};

class OnePin final : public CBaseFilter {
 public:
  OnePin() : CBaseFilter(L"filter", nullptr, &lock_, GUID_NULL), pin_(this, &lock_) {}
  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int n) override { return n == 0 ? &pin_ : nullptr; }

 private:
  // The lock is declared before the pin because members are destroyed in reverse order; the pin
  // keeps the lock's address and has to go first.
  CCritSec lock_;
  ThreeTypes pin_;
};

TEST(Enumerators, KeepTheirPlaceAndHoldTheirOwner) {
  EXPECT_TRUE(CUnknown::CanUnload());
  {
    // The filter is created on the heap because its last Release deletes it.
    auto* filter = new OnePin();
    filter->AddRef();
    EXPECT_FALSE(CUnknown::CanUnload());
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(filter->GetPin(0)->EnumMediaTypes(&types), S_OK);
    AM_MEDIA_TYPE* got[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(types->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(got[0]->lSampleSize, 1u);
    DeleteMediaType(got[0]);
    IEnumMediaTypes* clone = nullptr;
    // The clone is taken at position 1. The original then skips to position 2, so asking it for
    // three types yields just the last one and S_FALSE.
    ASSERT_EQ(types->Clone(&clone), S_OK);
    EXPECT_EQ(types->Skip(1), S_OK);
    EXPECT_EQ(types->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(got[0]->lSampleSize, 3u);
    DeleteMediaType(got[0]);
    EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);  // the clone goes on from where the original was
    EXPECT_EQ(got[0]->lSampleSize, 2u);
    DeleteMediaType(got[0]);
    // Without a place to store the number fetched, a caller may ask for one item at most.
    EXPECT_EQ(types->Next(2, got, nullptr), E_INVALIDARG);
    types->Reset();
    // After the reset three types remain, so skipping four runs past the end.
    EXPECT_EQ(types->Skip(4), S_FALSE);

    IEnumPins* pins = nullptr;
    ASSERT_EQ(filter->EnumPins(&pins), S_OK);
    // The enumerators keep the filter alive after its last other reference goes.
    filter->Release();
    IPin* pin = nullptr;
    EXPECT_EQ(pins->Next(1, &pin, nullptr), S_OK);
    pin->Release();
    EXPECT_EQ(pins->Next(1, &pin, nullptr), S_FALSE);
    pins->Release();
    types->Release();
    clone->Release();
  }
  // Releasing the last enumerator destroys the filter and its pin, which brings the live-object
  // count back to zero.
  EXPECT_TRUE(CUnknown::CanUnload());
}

// Persistence of one 32-bit value.
class OneValue final : public CPersistStream {
 public:
  OneValue() : CPersistStream(nullptr, nullptr) {}
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The object lives on the stack, so its reference counting is a fixed answer.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetClassID(CLSID* clsid) override {
    *clsid = GUID_NULL;
    return S_OK;
  }
  HRESULT WriteToStream(IStream* stream) override { return WriteExactly(stream, &value, sizeof(value)); }
  HRESULT ReadFromStream(IStream* stream) override { return ReadExactly(stream, &value, sizeof(value)); }
  DWORD GetSoftwareVersion() override { return version; }
  int32_t value = 0;
  DWORD version = 0;
};

// Builds a stream holding the text without its terminator, two bytes a character, followed by the
// value, and rewinds it so that Load starts at the text. The caller releases the stream, which
// also frees its memory.
IStream* StreamOf(const wchar_t* text, int32_t value) {
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  stream->Write(text, static_cast<ULONG>(std::wcslen(text) * 2), nullptr);
  stream->Write(&value, sizeof(value), nullptr);
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  return stream;
}

TEST(PersistStream, ReadsTheVersionUpToItsSpace) {
  OneValue saved;
  saved.value = 77;
  saved.version = 42;
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  ASSERT_EQ(saved.Save(stream, TRUE), S_OK);
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  // Eleven digits and a space take 12 * 2 = 24 bytes, and the value adds 4.
  EXPECT_EQ(stat.cbSize.QuadPart, 28u);
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  wchar_t text[13] = {};
  stream->Read(text, 24, nullptr);
  EXPECT_STREQ(text, L"00000000042 ");
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  OneValue loaded;
  ASSERT_EQ(loaded.Load(stream), S_OK);
  EXPECT_EQ(loaded.value, 77);
  EXPECT_EQ(loaded.LoadedVersion(), 42u);
  stream->Release();

  // The text takes only 4 bytes here. A reader that took a fixed 24 would swallow the value and
  // run past the end of the 8-byte stream.
  stream = StreamOf(L"7 ", 5);  // a shorter version text ends at its space
  EXPECT_EQ(loaded.Load(stream), S_OK);
  EXPECT_EQ(loaded.LoadedVersion(), 7u);
  EXPECT_EQ(loaded.value, 5);
  stream->Release();
  // A character that is neither a digit nor the closing space makes the load fail.
  stream = StreamOf(L"12x ", 5);
  EXPECT_TRUE(FAILED(loaded.Load(stream)));
  stream->Release();
}

}  // namespace
