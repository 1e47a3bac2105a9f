/*
 * Formats each message into one line and sends it to a named pipe, the debugger or both, as the
 * registry says. The other line-logging calls and the scope class end in LogData0, which reads the
 * settings while logEnable is negative, opens the pipe while reconnect is set, and then writes. A
 * pipe that cannot be opened sets logEnable to 0, and later calls return early until
 * LogResetSettings. The settings are atomics, so those early checks need no lock.
 */
#include "logger.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "reg_key.h"

namespace {

constexpr size_t kTextBytes = 3000;       // formatted text of one call
constexpr size_t kFirstPartBytes = 3028;  // time, thread and text
constexpr size_t kSecondPartBytes = 228;  // level, module, file and line
constexpr size_t kScopeNameBytes = 256;
constexpr int kPipeAttempts = 3;
constexpr DWORD kDebuggerOnly = 1;

std::atomic<int32_t> logEnable{-1};
std::atomic<int32_t> logLevel{7};
// Set when the next line should try to open the pipe; cleared after one round of attempts.
std::atomic<bool> reconnect{true};
// 1 sends lines to the debugger only, a larger value to the debugger and the pipe, and 0 to the
// pipe only.
std::atomic<int32_t> debuggerMode{0};
// Guarded by the logger lock, which covers opening, writing and closing, so no thread writes to a closed handle.
HANDLE pipe = nullptr;
CRITICAL_SECTION logLock;

// LockHold enters the section without checking it, so lines may be logged only after this object
// is constructed and before the exit handler runs.
struct LogLockLifetime {
  LogLockLifetime() {
    InitLogLock();
    std::atexit(DeleteLogLock);
  }
} logLockLifetime;

class LockHold {
 public:
  LockHold() { EnterCriticalSection(&logLock); }
  ~LockHold() { LeaveCriticalSection(&logLock); }
  LockHold(const LockHold&) = delete;
  LockHold& operator=(const LockHold&) = delete;
};

DWORD ReadSetting(const wchar_t* name, DWORD fallback) {
  rvq::RegKey key;
  if (key.Open(HKEY_CURRENT_USER, logger::kSettingsKey, FALSE, KEY_READ) != ERROR_SUCCESS) return fallback;
  DWORD value = fallback;
  if (key.QueryValue(name, &value) != ERROR_SUCCESS) value = fallback;
  return value;
}

// Returns a pointer into the given path, just past its last backslash: for "src\a.cpp" the scan
// starts at index 5, finds the backslash at 3 and yields "a.cpp". The last three characters are
// not searched, and a path without a match comes back whole.
const char* SourceFileTag(const char* file) {
  const int length = static_cast<int>(std::strlen(file));
  for (int i = length - 4; i >= 1; --i) {
    if (file[i] == '\\') return file + i + 1;
  }
  return file;
}

// Converts at most kTextBytes - 1 narrow bytes, cutting longer text.
void Narrow(const wchar_t* text, char* out) {
  int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, out, static_cast<int>(kTextBytes), nullptr, nullptr);
  if (bytes == 0) {
    // Too long for the buffer: convert what fits.
    const int chars = static_cast<int>(std::min(std::wcslen(text), kTextBytes - 1));
    bytes = WideCharToMultiByte(CP_ACP, 0, text, chars, out, static_cast<int>(kTextBytes - 1), nullptr, nullptr);
    // A conversion with an explicit length writes no terminator, so it is added here; a failed one
    // leaves an empty string.
    out[bytes > 0 ? bytes : 0] = '\0';
  }
  out[kTextBytes - 1] = '\0';
}

// Writes one line to the pipe; false when the reader has closed its end and the pipe was closed.
bool WriteToPipe(const char* line, DWORD bytes, bool* noPipe) {
  LockHold hold;
  if (!pipe) {
    *noPipe = true;
    return true;
  }
  *noPipe = false;
  DWORD written = 0;
  // Only ERROR_NO_DATA leads to a new connection. After any other error the line is given up and
  // the handle kept.
  if (WriteFile(pipe, line, bytes, &written, nullptr) || GetLastError() != ERROR_NO_DATA) return true;
  CloseHandle(pipe);
  pipe = nullptr;
  return false;
}

}  // namespace

void InitLogLock() { InitializeCriticalSection(&logLock); }
void DeleteLogLock() { DeleteCriticalSection(&logLock); }

int32_t LogEnableState() { return logEnable; }
int32_t LogLevelSetting() { return logLevel; }

void LogResetSettings() {
  LockHold hold;
  if (pipe) CloseHandle(pipe);
  pipe = nullptr;
  logEnable = -1;
  logLevel = 7;
  debuggerMode = 0;
  // Without this the next line would find no pipe, make no attempt to open one and switch logging
  // off.
  reconnect = true;
}

void LoadLogSettings() {
  rvq::RegKey key;
  if (key.Open(HKEY_CURRENT_USER, logger::kSettingsKey, FALSE, KEY_READ) != ERROR_SUCCESS) {
    logEnable = 0;
    return;
  }
  DWORD enable = 0;
  if (key.QueryValue(L"LogEnable", &enable) != ERROR_SUCCESS) enable = 0;
  key.Close();
  if (enable == 0) {
    logEnable = 0;
    return;
  }
  logLevel = static_cast<int32_t>(ReadSetting(L"LogLevel", 7));
  debuggerMode = static_cast<int32_t>(ReadSetting(L"LogOutputDebugString", 0));
  // Stored last: other threads test logEnable without the lock, and once it is positive they rely
  // on the level and debugger mode being loaded.
  logEnable = static_cast<int32_t>(enable);
}

// Goes straight to the debugger and takes no lock, so the pipe code can report its own progress
// without coming back into LogData0.
void LogDebugPrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list count;
  // Measuring the text consumes an argument list, so it works on a copy and leaves args for the
  // real formatting.
  va_copy(count, args);
  const int length = std::vsnprintf(nullptr, 0, format, count);
  va_end(count);
  if (length >= 0 && logEnable > 0) {
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    OutputDebugStringA(text.data());
  }
  va_end(args);
}

// The caller holds the logger lock, since the handle is read and set here without taking it.
// Complete failure sleeps 70 + 140 = 210 ms, during which other threads that need the lock wait.
void GetClientPipe() {
  if (pipe) return;
  for (int attempt = 1; attempt <= kPipeAttempts; ++attempt) {
    LogDebugPrint("GetClientPipe Client creating pipe, Module: ZORVAAAC\n");
    HANDLE opened =
        CreateFileW(logger::kPipeName, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened != INVALID_HANDLE_VALUE) {
      pipe = opened;
      LogDebugPrint("GetClientPipe Client creating pipe - SUCCEEDED , Module: ZORVAAAC\n");
      return;
    }
    if (attempt == 2) Sleep(70);
    if (attempt == 3) Sleep(140);
    LogDebugPrint("GetClientPipe Client creating pipe - retry , Module: ZORVAAAC\n");
  }
  pipe = nullptr;
  LogDebugPrint("GetClientPipe Client create pipe - FAILED, Module: ZORVAAAC\n");
}

void LogData0(const char* sourceFile, int line, const char* module, int level, const char* text) {
  if (logEnable < 0) {
    LockHold hold;
    // Tested again under the lock, because another thread may have loaded the settings while this
    // one waited.
    if (logEnable < 0) LoadLogSettings();
  }
  if (logEnable == 0) return;

  const char* tag = SourceFileTag(sourceFile);
  SYSTEMTIME now;
  GetLocalTime(&now);
  char buffer[kFirstPartBytes + kSecondPartBytes];
  const int wanted = std::snprintf(buffer, kFirstPartBytes, "%02u:%02u:%02u:%03u,[t:0x%x] : %s", now.wHour, now.wMinute,
                                   now.wSecond, now.wMilliseconds, static_cast<unsigned>(GetCurrentThreadId()), text);
  size_t length;
  if (wanted < 0) return;
  // snprintf returns the length it wanted, not what it wrote; a cut text occupies kFirstPartBytes
  // - 1 characters.
  if (static_cast<size_t>(wanted) >= kFirstPartBytes) {
    length = kFirstPartBytes - 1;
  } else {
    length = static_cast<size_t>(wanted);
    while (length > 0 && static_cast<signed char>(buffer[length - 1]) <= 32) --length;
  }
  // The tail overwrites the terminator of the first part. It starts at 3027 at the latest and may
  // take 228 bytes, so it ends within the 3256 of the buffer.
  const int tail =
      std::snprintf(buffer + length, kSecondPartBytes, " [L=%d][M=%s][F=%s: %d]\r\n", level, module, tag, line);
  length += tail < 0 ? 0 : std::min(static_cast<size_t>(tail), kSecondPartBytes - 1);

  // The second pass runs only when the pipe turned out to be closed, and sends the same line
  // through a new connection.
  for (int pass = 0; pass < 2; ++pass) {
    if (reconnect) {
      LockHold hold;
      // Debugger-only output needs no pipe, and must not be switched off for the lack of one.
      if (reconnect && logEnable != 0 && debuggerMode != static_cast<int32_t>(kDebuggerOnly)) {
        GetClientPipe();
        if (!pipe) logEnable = 0;
      }
      reconnect = false;
    }
    if (debuggerMode > 0) OutputDebugStringA(buffer);
    if (debuggerMode == static_cast<int32_t>(kDebuggerOnly)) return;
    bool noPipe = false;
    if (WriteToPipe(buffer, static_cast<DWORD>(length), &noPipe)) {
      // The connection attempt is already spent, so a missing pipe turns logging off rather than
      // delaying each later line.
      if (noPipe) logEnable = 0;
      return;
    }
    if (pass == 1) return;
    LogDebugPrint("LogData0 Detected closed pipe - trying to open again, Module: ZORVAAAC\n");
    reconnect = true;
  }
}

void LogPrintf(const char* sourceFile, int line, const char* module, int level, const char* format, ...) {
  // A negative state passes this test, because only LogData0 reads the settings.
  if (logEnable == 0) return;
  char text[kTextBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  LogData0(sourceFile, line, module, level, text);
}

void LogPrintfW(const char* sourceFile, int line, const char* module, const wchar_t* format, ...) {
  if (logEnable == 0) return;
  wchar_t wide[kTextBytes];
  va_list args;
  va_start(args, format);
  const int chars = std::vswprintf(wide, kTextBytes, format, args);
  va_end(args);
  // vswprintf reports text that does not fit as a negative result, and the buffer may then lack a
  // terminator.
  if (chars < 0) wide[kTextBytes - 1] = L'\0';
  char text[kTextBytes];
  Narrow(wide, text);
  if (logEnable != 0) LogData0(sourceFile, line, module, logger::kLevelInfo, text);
}

void LogDataW(const char* sourceFile, int line, const char* module, int level, const wchar_t* text) {
  if (logEnable == 0) return;
  char narrow[kTextBytes];
  Narrow(text, narrow);
  LogData0(sourceFile, line, module, level, narrow);
}

CLogScope::CLogScope(const char* sourceFile, int line, const char* module, int level, const char* functionName)
    : level_(level), line_(line), sourceFile_(sourceFile), module_(module) {
  if (logEnable == 0) return;
  // Set only when logging is not off at entry, so the destructor writes no closing line for a
  // scope that never wrote its opening one. The pointer is kept, not the text, so the name must
  // outlive the scope.
  functionName_ = functionName;
  char text[kScopeNameBytes + 8];
  std::snprintf(text, sizeof(text), ">>[%.*s]", static_cast<int>(kScopeNameBytes), functionName);
  LogData0(sourceFile_, line_, module_, level_, text);
}

CLogScope::~CLogScope() {
  if (logEnable == 0 || !functionName_) return;
  char text[kScopeNameBytes + 8];
  std::snprintf(text, sizeof(text), "<<[%.*s]", static_cast<int>(kScopeNameBytes), functionName_);
  LogData0(sourceFile_, line_, module_, level_, text);
}
