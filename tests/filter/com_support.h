// What the filter's tests share: the built module, loaded through COM, and media types and WAV files to feed it.
#pragma once

#include <windows.h>

// clang-format off
#include <dshow.h>
#include <qedit.h>
// clang-format on

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graph.h"
#include "zorvaaac_config.h"

namespace zorva_test {

using zorva_graph::ComPtr;

// build/windows/ZorvaAAC.dll, two folders above the test program.
inline std::wstring ModulePath() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  for (int up = 0; up < 3; ++up) folder = folder.substr(0, folder.find_last_of(L'\\'));
  return folder + L"\\ZorvaAAC.dll";
}

// Calls one of the module's exports, loading it first.
inline HRESULT CallExport(const char* name) {
  HMODULE module = LoadLibraryW(ModulePath().c_str());
  if (!module) return HRESULT_FROM_WIN32(GetLastError());
  auto entry = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  const HRESULT hr = entry ? entry() : E_NOINTERFACE;
  FreeLibrary(module);
  return hr;
}

inline ComPtr<IBaseFilter> CreateFilter() {
  ComPtr<IBaseFilter> filter;
  CoCreateInstance(CLSID_ZorvaAAC, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.put_void());
  return filter;
}

inline ComPtr<IPin> PinOf(IBaseFilter* filter, PIN_DIRECTION wanted) {
  ComPtr<IEnumPins> pins;
  filter->EnumPins(pins.put());
  ComPtr<IPin> pin;
  while (pins->Next(1, pin.put(), nullptr) == S_OK) {
    PIN_DIRECTION direction;
    pin->QueryDirection(&direction);
    if (direction == wanted) return pin;
  }
  return ComPtr<IPin>();
}

// A PCM media type; formatBytes shorter than a WAVEFORMATEX cuts the format block.
struct PcmType {
  AM_MEDIA_TYPE type{};
  WAVEFORMATEX format{};
  PcmType(int channels, int bits, int rate, ULONG formatBytes = sizeof(WAVEFORMATEX)) {
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = static_cast<WORD>(bits);
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = format.nBlockAlign;
    type.cbFormat = formatBytes;
    type.pbFormat = formatBytes ? reinterpret_cast<BYTE*>(&format) : nullptr;
  }
  PcmType(const PcmType&) = delete;
  PcmType& operator=(const PcmType&) = delete;
};

// Interleaved 16-bit samples as a canonical WAV file.
inline bool WriteWave(const std::wstring& path, int channels, int rate, const std::vector<int16_t>& samples) {
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  auto put32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, file); };
  auto put16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, file); };
  std::fwrite("RIFF", 1, 4, file);
  put32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, file);
  put32(16);
  put16(WAVE_FORMAT_PCM);
  put16(static_cast<uint16_t>(channels));
  put32(static_cast<uint32_t>(rate));
  put32(static_cast<uint32_t>(rate * channels * 2));
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  std::fwrite("data", 1, 4, file);
  put32(dataBytes);
  std::fwrite(samples.data(), 2, samples.size(), file);
  return std::fclose(file) == 0;
}

inline std::wstring TempPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}

// COM for the length of a test, with the module registered.
class ComScope {
 public:
  ComScope() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    registered_ = CallExport("DllRegisterServer");
  }
  ~ComScope() { CoUninitialize(); }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  HRESULT registered() const { return registered_; }

 private:
  HRESULT registered_;
};

}  // namespace zorva_test
