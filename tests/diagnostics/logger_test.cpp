// The logger through a real named pipe and the registry of the current user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "logger.h"
#include "registry_values.h"

namespace {

using ::testing::MatchesRegex;

// The server end of the log pipe, as the diagnostics program would hold it.
class PipeServer {
 public:
  PipeServer() {
    // One instance is allowed on the name, so a second server can be created only once the first
    // has closed. The input buffer of 1 << 16 = 65536 bytes holds the lines a test logs before it
    // calls Read.
    pipe_ = CreateNamedPipeW(logger::kPipeName, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 0, 1 << 16, 0,
                             nullptr);
  }
  ~PipeServer() { Close(); }
  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;
  bool ok() const { return pipe_ != INVALID_HANDLE_VALUE; }
  // Resetting the handle makes a second call harmless, so a test may close the server early and
  // the destructor can still run.
  void Close() {
    if (pipe_ != INVALID_HANDLE_VALUE) CloseHandle(pipe_);
    pipe_ = INVALID_HANDLE_VALUE;
  }
  // Everything written so far; the pipe never blocks, so a server without a client reads nothing.
  std::string Read() {
    // In nonblocking mode this returns at once. The result is ignored because a client that
    // connected before the call makes it return zero, although its bytes can be read.
    ConnectNamedPipe(pipe_, nullptr);
    std::string text;
    DWORD available = 0;
    // Peeking leaves the bytes in the pipe and fails when there is no client, so the loop ends
    // both on an empty pipe and on a missing one.
    while (PeekNamedPipe(pipe_, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      std::string chunk(available, '\0');
      DWORD got = 0;
      if (!ReadFile(pipe_, chunk.data(), available, &got, nullptr)) break;
      text.append(chunk.data(), got);
    }
    return text;
  }

 private:
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
};

class LoggerTest : public ::testing::Test {
 protected:
  // The logger keeps its settings and state between calls, so without this reset a test would run
  // with what the previous one left.
  void SetUp() override { LogResetSettings(); }
  void TearDown() override {
    LogResetSettings();
    RegistryValues::Remove(logger::kSettingsKey);
  }
};

TEST_F(LoggerTest, WithoutTheKeyNothingIsWrittenAndTheRegistryIsNotReadAgain) {
  RegistryValues::Remove(logger::kSettingsKey);
  PipeServer server;
  ASSERT_TRUE(server.ok());
  LogPrintf("zorvaaac", 331, logger::kModule, 3, "first");
  EXPECT_EQ(LogEnableState(), 0);
  // The key now enables logging, but the first call has already stored the disabled state; the
  // second line must therefore be dropped too.
  RegistryValues values(logger::kSettingsKey, {{L"LogEnable", 1}});
  LogPrintf("zorvaaac", 331, logger::kModule, 3, "second");
  EXPECT_EQ(LogEnableState(), 0);
  EXPECT_EQ(server.Read(), "");
}

TEST_F(LoggerTest, LinesReachThePipeInTheLogFormat) {
  RegistryValues values(logger::kSettingsKey, {{L"LogEnable", 1}, {L"LogLevel", 3}});
  PipeServer server;
  ASSERT_TRUE(server.ok());
  LogPrintf("zorvaaac", 331, logger::kModule, 3, "CZorvaAAC::StartStreaming - First call to aaczencInit failed\n");
  // The expected line shows only the last path component, zorvaaacconfig, and the blanks, tab and
  // newline at the end of the text are gone.
  LogPrintf("C:\\build\\src\\zorvaaacconfig", 45, logger::kModule, 7, "trailing blanks \t \n");
  // This call takes no level; the pattern expects level 6 for it.
  LogPrintfW("zorvaaac", 359, logger::kModule, L"Enabling zorva net renderer stats");
  LogDataW("zorvaaac", 520, logger::kModule, 3, L"wide text");
  EXPECT_EQ(LogLevelSetting(), 3);  // read and kept; every level is still written

  const std::string text = server.Read();
  // The time and the hexadecimal number change from run to run, so they are matched by their shape
  // alone.
  const std::string stamp = R"(\d\d:\d\d:\d\d:\d\d\d,\[t:0x[0-9a-f]+\] : )";
  const std::regex lines(stamp +
                         "CZorvaAAC::StartStreaming - First call to aaczencInit failed"
                         R"( \[L=3\]\[M=ZORVAAAC\]\[F=zorvaaac: 331\]\r\n)" +
                         stamp + R"(trailing blanks \[L=7\]\[M=ZORVAAAC\]\[F=zorvaaacconfig: 45\]\r\n)" + stamp +
                         R"(Enabling zorva net renderer stats \[L=6\]\[M=ZORVAAAC\]\[F=zorvaaac: 359\]\r\n)" + stamp +
                         R"(wide text \[L=3\]\[M=ZORVAAAC\]\[F=zorvaaac: 520\]\r\n)");
  // regex_match must cover the whole text, so a missing, extra or reordered line fails as well as
  // a wrong one.
  EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

TEST_F(LoggerTest, ALongTextIsCutAndKeepsItsTrailingCharacters) {
  RegistryValues values(logger::kSettingsKey, {{L"LogEnable", 1}});
  PipeServer server;
  ASSERT_TRUE(server.ok());
  // Longer than the 3027 bytes of a line's first part, made through LogData0, which does not cut at 3000.
  const std::string text(4000, ' ');
  LogData0("zorvaaac", 1, logger::kModule, 6, text.c_str());
  const std::string line = server.Read();
  const size_t tail = line.find(" [L=6]");
  ASSERT_NE(tail, std::string::npos);
  // Only the blank directly before the bracket can start the match, so index 3027 means that
  // exactly 3027 bytes, the time stamp included, come before the level field.
  EXPECT_EQ(tail, 3027u);
  EXPECT_EQ(line[tail - 1], ' ');
}

// The inner braces of the body end the scope object's life before the pipe is read; its destructor
// writes the line marked with <<.
TEST_F(LoggerTest, ScopesWriteOneEntryAndOneExitLine) {
  RegistryValues values(logger::kSettingsKey, {{L"LogEnable", 1}});
  PipeServer server;
  ASSERT_TRUE(server.ok());
  { CLogScope scope("zorvaaacconfig", 30, logger::kModule, 7, "CZorvaAAC::GetHdrFormat"); }
  const std::string text = server.Read();
  EXPECT_THAT(text, MatchesRegex(R"(.* : >>\[CZorvaAAC::GetHdrFormat\] \[L=7\]\[M=ZORVAAAC\]\[F=zorvaaacconfig: 30\])"
                                 R"(\r\n.* : <<\[CZorvaAAC::GetHdrFormat\] \[L=7\].*\r\n)"));
}

TEST_F(LoggerTest, WithoutAPipeServerThreeAttemptsAreMadeAndLoggingGoesOff) {
  RegistryValues values(logger::kSettingsKey, {{L"LogEnable", 1}});
  const DWORD before = GetTickCount();
  LogPrintf("zorvaaac", 1, logger::kModule, 6, "nobody listens");
  const DWORD elapsed = GetTickCount() - before;
  // The two waits add up to 210 ms; the bound is a little lower because GetTickCount advances in
  // coarse steps.
  EXPECT_GE(elapsed, 200u);  // 70 ms and 140 ms between the attempts
  EXPECT_EQ(LogEnableState(), 0);
}

TEST_F(LoggerTest, DebuggerOnlyOutputStaysOnWithoutAPipe) {
  RegistryValues values(logger::kSettingsKey, {{L"LogEnable", 1}, {L"LogOutputDebugString", 1}});
  LogPrintf("zorvaaac", 1, logger::kModule, 6, "to the debugger");
  // With debugger output on, a missing pipe must not switch logging off. The second call checks
  // that the state also survives a repeated attempt.
  EXPECT_NE(LogEnableState(), 0);
  LogPrintf("zorvaaac", 2, logger::kModule, 6, "still to the debugger");
  EXPECT_NE(LogEnableState(), 0);
}

TEST_F(LoggerTest, AClosedPipeIsOpenedAgain) {
  RegistryValues values(logger::kSettingsKey, {{L"LogEnable", 1}});
  {
    PipeServer first;
    ASSERT_TRUE(first.ok());
    LogPrintf("zorvaaac", 1, logger::kModule, 6, "to the first server");
    EXPECT_NE(first.Read().find("to the first server"), std::string::npos);
  }
  // The first server is gone by now, while the settings are not reset in between. The logger
  // itself has to notice the broken connection and open the new pipe within the next call.
  PipeServer second;
  ASSERT_TRUE(second.ok());
  LogPrintf("zorvaaac", 2, logger::kModule, 6, "to the second server");
  EXPECT_NE(second.Read().find("to the second server"), std::string::npos);
  EXPECT_NE(LogEnableState(), 0);
}

}  // namespace
