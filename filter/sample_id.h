// The upstream pipeline's private sample interface, which yields the id that the filter's trace events carry.
#pragma once

#include <unknwn.h>
#include <windows.h>

#include <cstdint>

// {D7736B4A-1F7E-47E4-92B2-78219CE52CD2}
inline constexpr IID kSampleIdIid = {0xd7736b4a, 0x1f7e, 0x47e4, {0x92, 0xb2, 0x78, 0x21, 0x9c, 0xe5, 0x2c, 0xd2}};

// GetSampleId is the eleventh method after IUnknown's; the filter calls no other.
struct ISampleId : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Reserved1() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved2() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSampleId(uint32_t* id) = 0;
};

// The id of a sample that offers the interface, else 0.
inline uint32_t SampleIdOf(IUnknown* sample) {
  uint32_t id = 0;
  ISampleId* source = nullptr;
  if (SUCCEEDED(sample->QueryInterface(kSampleIdIid, reinterpret_cast<void**>(&source))) && source) {
    source->GetSampleId(&id);
    source->Release();
  }
  return id;
}
