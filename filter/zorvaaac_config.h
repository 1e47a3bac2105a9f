// The public interface of the Zorva(R) AAC encoder filter: its class, its property page and IZorvaAACConfig, the
// four encoder settings an application may set before streaming starts. Values are stored as given; a start with
// a header format or profile that the encoder cannot produce fails.
#pragma once

#include <unknwn.h>
#include <windows.h>

#include <cstdint>

// {113FAE2B-FF38-4054-9229-467410D6EB27}
inline constexpr CLSID CLSID_ZorvaAAC = {0x113fae2b, 0xff38, 0x4054, {0x92, 0x29, 0x46, 0x74, 0x10, 0xd6, 0xeb, 0x27}};
// {3B8F6B19-C9CE-4985-B09D-5A781EF85960}
inline constexpr CLSID CLSID_ZorvaAACProperties = {
    0x3b8f6b19, 0xc9ce, 0x4985, {0xb0, 0x9d, 0x5a, 0x78, 0x1e, 0xf8, 0x59, 0x60}};
// {4678B8CB-FD51-4CEE-B5BA-A0770CEE0B6A}
inline constexpr IID IID_IZorvaAACConfig = {
    0x4678b8cb, 0xfd51, 0x4cee, {0xb5, 0xba, 0xa0, 0x77, 0x0c, 0xee, 0x0b, 0x6a}};

// Header formats, stereo modes and profiles as IZorvaAACConfig carries them.
enum ZorvaHeaderFormat : int32_t { ZorvaHeaderAdts = 0, ZorvaHeaderAdif = 1 };
enum ZorvaStereoMode : int32_t {
  ZorvaStereoMono = 0,
  ZorvaStereoLeftRight = 1,
  ZorvaStereoMidSide = 2,
  ZorvaStereoJoint = 3
};
enum ZorvaProfile : int32_t { ZorvaProfileMain = 0, ZorvaProfileLc = 1, ZorvaProfileSsr = 2, ZorvaProfileLtp = 3 };

// The four settings. Each Get writes the setting and returns S_OK, or returns E_POINTER for a null pointer. Each
// Set stores the value as given and returns S_OK; the filter reads the settings when streaming starts (a start with
// a header format other than ADTS or ADIF, or a profile other than LC or LTP, fails), and IPersistStream saves them.
// The accessors are safe to call from any thread, streaming or not.
struct IZorvaAACConfig : public IUnknown {
  // ZorvaHeaderFormat: ADTS (the default) or ADIF.
  virtual HRESULT STDMETHODCALLTYPE GetHdrFormat(int32_t* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHdrFormat(int32_t format) = 0;
  // ZorvaStereoMode of a channel pair (default left/right).
  virtual HRESULT STDMETHODCALLTYPE GetStereo(int32_t* stereo) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetStereo(int32_t stereo) = 0;
  // ZorvaProfile (default LC).
  virtual HRESULT STDMETHODCALLTYPE GetProfile(int32_t* profile) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetProfile(int32_t profile) = 0;
  // Target bit rate in bit/s for all channels together (default 128000).
  virtual HRESULT STDMETHODCALLTYPE GetMaxBitrate(int32_t* bitrate) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetMaxBitrate(int32_t bitrate) = 0;
};
