// Diagnostic lines to the log pipe and the debugger output, switched on by the registry at the first line:
// "hh:mm:ss:mmm,[t:0x<thread>] : <text> [L=<level>][M=<module>][F=<file>: <line>]\r\n". Logging never fails its
// caller and never changes the caller's control flow.
#pragma once

#include <windows.h>

#include <cstdint>

namespace logger {

inline constexpr const char kModule[] = "ZORVAAAC";
inline constexpr const wchar_t kSettingsKey[] = L"Software\\Zorva Corporation\\Zorva Qavi";
inline constexpr const wchar_t kPipeName[] = L"\\\\.\\pipe\\DOLM_Qavi_IP1";
inline constexpr int kLevelError = 3;
inline constexpr int kLevelInfo = 6;
inline constexpr int kLevelScope = 7;

}  // namespace logger

// -1 before the settings were read, 0 when logging is off.
int32_t LogEnableState();
int32_t LogLevelSetting();
// Forgets the settings and closes the pipe, so that the next line reads the registry again.
void LogResetSettings();

void LoadLogSettings();
void LogData0(const char* sourceFile, int line, const char* module, int level, const char* text);
void LogPrintf(const char* sourceFile, int line, const char* module, int level, const char* format, ...);
void LogPrintfW(const char* sourceFile, int line, const char* module, const wchar_t* format, ...);
void LogDataW(const char* sourceFile, int line, const char* module, int level, const wchar_t* text);
void LogDebugPrint(const char* format, ...);
void GetClientPipe();
void InitLogLock();
void DeleteLogLock();

// Logs ">>[name]" now and "<<[name]" when the scope ends.
class CLogScope {
 public:
  CLogScope(const char* sourceFile, int line, const char* module, int level, const char* functionName);
  ~CLogScope();
  CLogScope(const CLogScope&) = delete;
  CLogScope& operator=(const CLogScope&) = delete;

 private:
  int level_;
  const char* functionName_ = nullptr;
  int line_;
  const char* sourceFile_;
  const char* module_;
};
