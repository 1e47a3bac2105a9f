// The filter object on its own: interfaces, pins, the input types it takes, configuration and persistence.
#include <gtest/gtest.h>

#include "com_support.h"

namespace {

using namespace zorva_test;

// The test framework builds a new fixture for each test, so settings changed in one test do not
// reach the next. A failed assertion in SetUp skips the test body, which may therefore use both
// pointers unchecked.
class Filter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(com_.registered(), S_OK);
    filter_ = CreateFilter();
    ASSERT_TRUE(filter_);
    config_ = filter_.As<IZorvaAACConfig>(IID_IZorvaAACConfig);
    ASSERT_TRUE(config_);
  }
  // Declared first and so destroyed last: the interfaces below are released while COM is still
  // initialised.
  ComScope com_;
  ComPtr<IBaseFilter> filter_;
  ComPtr<IZorvaAACConfig> config_;
};

TEST_F(Filter, AnswersItsInterfacesWithItsClass) {
  const IID present[] = {IID_IUnknown,     IID_IBaseFilter,           IID_IMediaFilter,    IID_IPersist,
                         IID_IAMovieSetup, IID_ISpecifyPropertyPages, IID_IZorvaAACConfig, IID_IPersistStream};
  for (const IID& iid : present) {
    // Every COM interface begins with the methods of IUnknown, so one pointer type can hold each
    // answer.
    ComPtr<IUnknown> answer = filter_.As<IUnknown>(iid);
    EXPECT_TRUE(answer);
  }
  // This interface belongs to input pins, so the filter itself has to refuse it.
  EXPECT_FALSE(filter_.As<IUnknown>(IID_IMemInputPin));
  EXPECT_EQ(filter_->QueryInterface(IID_IBaseFilter, nullptr), E_POINTER);
  CLSID clsid{};
  filter_.As<IPersistStream>(IID_IPersistStream)->GetClassID(&clsid);
  EXPECT_EQ(clsid, CLSID_ZorvaAAC);

  CAUUID pages{};
  ASSERT_EQ(filter_.As<ISpecifyPropertyPages>(IID_ISpecifyPropertyPages)->GetPages(&pages), S_OK);
  ASSERT_EQ(pages.cElems, 1u);
  EXPECT_EQ(pages.pElems[0], CLSID_ZorvaAACProperties);
  // The filter allocates the array of pages and the caller has to free it.
  CoTaskMemFree(pages.pElems);
}

TEST_F(Filter, HasAnInputAndAnOutputPin) {
  ComPtr<IEnumPins> pins;
  ASSERT_EQ(filter_->EnumPins(pins.put()), S_OK);
  IPin* found[3] = {};
  ULONG fetched = 0;
  // Asks for one more pin than there should be. S_FALSE means fewer than requested, and the count
  // of 2 then proves that no third pin exists.
  EXPECT_EQ(pins->Next(3, found, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  const wchar_t* names[] = {L"XForm In", L"XForm Out"};
  const PIN_DIRECTION directions[] = {PINDIR_INPUT, PINDIR_OUTPUT};
  for (int i = 0; i < 2; ++i) {
    PIN_INFO info{};
    found[i]->QueryPinInfo(&info);
    EXPECT_STREQ(info.achName, names[i]);
    EXPECT_EQ(info.dir, directions[i]);
    EXPECT_EQ(info.pFilter, filter_.get());
    // QueryPinInfo hands out a counted reference to the filter, which would leak without this
    // call.
    info.pFilter->Release();
    found[i]->Release();
  }
  ComPtr<IPin> byName;
  EXPECT_EQ(filter_->FindPin(L"XForm Out", byName.put()), S_OK);
  // Before the input is connected the output has no type to offer.
  ComPtr<IEnumMediaTypes> types;
  // The enumerator itself is delivered even then; it is just empty, so its first Next answers
  // S_FALSE.
  ASSERT_EQ(PinOf(filter_.get(), PINDIR_OUTPUT)->EnumMediaTypes(types.put()), S_OK);
  AM_MEDIA_TYPE* type = nullptr;
  EXPECT_EQ(types->Next(1, &type, nullptr), S_FALSE);
}

TEST_F(Filter, TakesSixteenBitPcmInTwoOrSixChannelsAtTheRatesOfAac) {
  // The last number is the size of the format block. PCMWAVEFORMAT, 16 bytes, lacks only the
  // extra-size field of WAVEFORMATEX and is enough; WAVEFORMAT, 14 bytes, has no bits per sample
  // and is refused, as is an empty block. The rate 7000 lies below the lowest AAC rate and 50000
  // falls between two of them.
  struct Case {
    int channels, bits, rate;
    ULONG formatBytes;
    bool accepted;
  } cases[] = {
      {2, 16, 48000, sizeof(WAVEFORMATEX), true},
      {6, 16, 44100, sizeof(WAVEFORMATEX), true},
      {2, 16, 8000, sizeof(WAVEFORMATEX), true},
      {6, 16, 96000, sizeof(PCMWAVEFORMAT), true},
      {1, 16, 48000, sizeof(WAVEFORMATEX), false},
      {4, 16, 48000, sizeof(WAVEFORMATEX), false},
      {8, 16, 48000, sizeof(WAVEFORMATEX), false},
      {2, 8, 48000, sizeof(WAVEFORMATEX), false},
      {2, 24, 48000, sizeof(WAVEFORMATEX), false},
      {2, 16, 7000, sizeof(WAVEFORMATEX), false},
      {2, 16, 50000, sizeof(WAVEFORMATEX), false},
      {2, 16, 48000, sizeof(WAVEFORMAT), false},
      {2, 16, 48000, 0, false},
  };
  ComPtr<IPin> input = PinOf(filter_.get(), PINDIR_INPUT);
  for (const Case& c : cases) {
    PcmType type(c.channels, c.bits, c.rate, c.formatBytes);
    // Asking does not connect the pin, so a single pin can serve all cases.
    EXPECT_EQ(input->QueryAccept(&type.type), c.accepted ? S_OK : S_FALSE)
        << c.channels << " channels, " << c.bits << " bits, " << c.rate << " Hz, " << c.formatBytes << " bytes";
  }
  // An accepted type with a single field changed, so the refusal can only come from that field.
  // The float type below works the same way.
  PcmType video(2, 16, 48000);
  video.type.majortype = MEDIATYPE_Video;
  EXPECT_EQ(input->QueryAccept(&video.type), S_FALSE);
  PcmType floats(2, 16, 48000);
  floats.type.subtype = MEDIASUBTYPE_IEEE_FLOAT;
  EXPECT_EQ(input->QueryAccept(&floats.type), S_FALSE);
}

TEST_F(Filter, SettersStoreAnyValue) {
  // Pointers to member functions let one loop check all four pairs. The calling convention is part
  // of the pointer type and has to be named.
  struct Field {
    HRESULT (STDMETHODCALLTYPE IZorvaAACConfig::*get)(int32_t*);
    HRESULT (STDMETHODCALLTYPE IZorvaAACConfig::*set)(int32_t);
    int32_t initial;
  } fields[] = {
      {&IZorvaAACConfig::GetHdrFormat, &IZorvaAACConfig::SetHdrFormat, 0},
      {&IZorvaAACConfig::GetStereo, &IZorvaAACConfig::SetStereo, 1},
      {&IZorvaAACConfig::GetProfile, &IZorvaAACConfig::SetProfile, 1},
      {&IZorvaAACConfig::GetMaxBitrate, &IZorvaAACConfig::SetMaxBitrate, 128000},
  };
  IZorvaAACConfig* config = config_.get();
  for (const Field& field : fields) {
    // None of the fields starts at -7, so a getter that returns S_OK without writing is caught.
    int32_t value = -7;
    EXPECT_EQ((config->*field.get)(&value), S_OK);
    EXPECT_EQ(value, field.initial);
    // Setters do not judge a value: even 96000 as a header format is stored and read back. Whether
    // the encoder can use it shows only when a graph starts.
    for (int32_t stored : {2, -1, 7, 96000}) {
      EXPECT_EQ((config->*field.set)(stored), S_OK);
      EXPECT_EQ((config->*field.get)(&value), S_OK);
      EXPECT_EQ(value, stored);
    }
    EXPECT_EQ((config->*field.get)(nullptr), E_POINTER);
  }
}

// A stream in memory, cut short after a given number of bytes when asked.
ComPtr<IStream> MemoryStream(const std::vector<BYTE>& bytes) {
  ComPtr<IStream> stream;
  // TRUE makes the stream free its memory with its last release, so the callers have nothing to
  // clean up.
  CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
  ULONG written = 0;
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  LARGE_INTEGER start{};
  // Writing leaves the position at the end, where a reader would find nothing.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  return stream;
}

// Returns the whole stream whatever its current position: the size comes from Stat, then it
// rewinds and reads. The flag leaves out the name, which the caller would otherwise have to free.
std::vector<BYTE> Contents(IStream* stream) {
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  std::vector<BYTE> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  return bytes;
}

TEST_F(Filter, PersistsItsFourSettingsBehindAVersion) {
  auto persist = filter_.As<IPersistStream>(IID_IPersistStream);
  ULARGE_INTEGER size{};
  persist->GetSizeMax(&size);
  // The version takes 12 wide characters of 2 bytes, 24 in all, and four settings of 4 bytes add
  // 16.
  EXPECT_EQ(size.QuadPart, 40u);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);

  ComPtr<IStream> stream = MemoryStream({});
  ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
  std::vector<BYTE> expected;
  for (char c : std::string("00000000000 ")) {
    expected.push_back(static_cast<BYTE>(c));
    expected.push_back(0);
  }
  // Little-endian values in the order profile 1, header 0, stereo 1, bit rate. The last four bytes
  // read 0x0001F400, which is 128000.
  for (BYTE b : {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x00, 0xF4, 0x01, 0x00}) expected.push_back(b);
  EXPECT_EQ(Contents(stream.get()), expected);

  // Another filter loads them all.
  std::vector<BYTE> changed = expected;
  // The settings follow the 24 version bytes, so they start at 24, 28, 32 and 36. Each value
  // chosen here differs from the default, so a setting that Load skips shows up.
  changed[24] = 3;     // LTP
  changed[28] = 1;     // ADIF
  changed[32] = 2;     // mid/side
  changed[37] = 0xFA;  // 64000 = 0x0000FA00
  changed[38] = 0;
  // A second filter, still at its defaults, so the values can have come only from the stream.
  ComPtr<IBaseFilter> other = CreateFilter();
  auto otherConfig = other.As<IZorvaAACConfig>(IID_IZorvaAACConfig);
  EXPECT_EQ(other.As<IPersistStream>(IID_IPersistStream)->Load(MemoryStream(changed).get()), S_OK);
  int32_t profile = 0, header = 0, stereo = 0, bitrate = 0;
  otherConfig->GetProfile(&profile);
  otherConfig->GetHdrFormat(&header);
  otherConfig->GetStereo(&stereo);
  otherConfig->GetMaxBitrate(&bitrate);
  EXPECT_EQ(profile, 3);
  EXPECT_EQ(header, 1);
  EXPECT_EQ(stereo, 2);
  EXPECT_EQ(bitrate, 64000);
}

TEST_F(Filter, AStreamThatEndsEarlyFailsAndKeepsWhatWasRead) {
  // Both values differ from the defaults and from zero, so a reset or a half-read zero cannot pass
  // for the kept setting.
  config_->SetHdrFormat(1);
  config_->SetStereo(3);
  std::vector<BYTE> bytes;
  for (char c : std::string("00000000000 ")) {
    bytes.push_back(static_cast<BYTE>(c));
    bytes.push_back(0);
  }
  for (BYTE b : {3, 0, 0, 0, 0, 0}) bytes.push_back(b);  // Profile, then half of HdrFormat
  auto persist = filter_.As<IPersistStream>(IID_IPersistStream);
  EXPECT_TRUE(FAILED(persist->Load(MemoryStream(bytes).get())));
  int32_t profile = 0, header = 0, stereo = 0;
  config_->GetProfile(&profile);
  config_->GetHdrFormat(&header);
  config_->GetStereo(&stereo);
  // Only the profile was complete. The header keeps its 1 although two zero bytes of it were
  // there, and the stereo setting was never reached.
  EXPECT_EQ(profile, 3);
  EXPECT_EQ(header, 1);
  EXPECT_EQ(stereo, 3);
  bytes.resize(10);  // not even the version
  EXPECT_TRUE(FAILED(persist->Load(MemoryStream(bytes).get())));
}

}  // namespace
