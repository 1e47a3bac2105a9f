// Filters of the tests' own, built on the project's base classes: a source that delivers PCM in samples of any
// size, and a sink that can refuse types or samples and keeps what it receives.
#pragma once

#include <mutex>
#include <vector>

#include "base_filter.h"
#include "input_pin.h"
#include "output_pin.h"

namespace zorva_test {

constexpr CLSID kTestSourceClsid = {0x6d1f4c2a, 0x1b0e, 0x4f1c, {0x9a, 0x51, 0x3e, 0x2d, 0x7c, 0x10, 0x44, 0x01}};
constexpr CLSID kTestSinkClsid = {0x6d1f4c2a, 0x1b0e, 0x4f1c, {0x9a, 0x51, 0x3e, 0x2d, 0x7c, 0x10, 0x44, 0x02}};

// The bytes of 16-bit samples, as a media sample carries them.
std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples);

class PcmSource : public CBaseFilter {
 public:
  PcmSource(int channels, int rate);
  ~PcmSource() override;
  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int n) override;
  // Delivers the samples in pieces of the given sizes (samples per channel, repeated), with their times, then the
  // end of the stream; the first failure of the downstream pin stops it and is returned.
  HRESULT Push(const std::vector<int16_t>& samples, const std::vector<long>& pieces, bool endOfStream = true);
  // The same with pieces of the given sizes in bytes, which may end inside a sample frame, as may the data.
  HRESULT PushBytes(const std::vector<uint8_t>& data, const std::vector<long>& pieces, bool endOfStream = true);
  HRESULT Flush();
  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  // Quality messages that came up from downstream.
  int QualityMessages() const;
  // Samples whose buffer downstream changed while it had them.
  int SamplesChanged() const { return changed_; }

 private:
  class Pin;
  CCritSec lock_;
  int channels_;
  int rate_;
  Pin* pin_;
  int changed_ = 0;
};

class Sink : public CBaseFilter {
 public:
  // refuseAfter: the number of samples taken before Receive fails; -1 takes all.
  explicit Sink(bool acceptTypes = true, int refuseAfter = -1);
  ~Sink() override;
  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int n) override;
  std::vector<uint8_t> Bytes();
  std::vector<REFERENCE_TIME> Starts();
  bool EndOfStreamSeen();
  HANDLE EndEvent() const { return endEvent_; }

 private:
  class Pin;
  CCritSec lock_;
  Pin* pin_;
  HANDLE endEvent_;
};

}  // namespace zorva_test
