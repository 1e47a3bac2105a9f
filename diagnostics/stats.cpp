/*
 * Counts values in table rows and offers them to a statistics library that a worker thread loads
 * and drives. Add raises the current column; Snapshot copies it to the computed column as a
 * baseline, and UpdateStat replaces a computed cell with a difference, rate or quotient.
 * StartThread waits until the worker has set up the library or given up, and StopThread posts a
 * message that ends its loop. Copy fills a twin object that the original owns and reuses.
 */
#include "stats.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "module_handle.h"
#include "reg_key.h"

// Row 0 is a placeholder, because a reference of 0 means the row's own change; real rows start at
// 1.
const StatTableEntry kStatTable[kStatRows] = {
    {nullptr, 0, 0, 0, 0, 0},
    {L"Bytes sent", 0, 0, 0, 0, 0},
    {L"Samples received", 0, 0, 0, 0, 0},
    {L"Bit rate (kbps)", 3, 1, 0, 1, 8},
};

namespace {

constexpr UINT kStopMessage = WM_APP + 1;
constexpr DWORD kStartWaitMs = 5000;
constexpr DWORD kStopWaitMs = 5000;
constexpr DWORD kRepostMs = 100;
constexpr uint32_t kStatsUpdateRate = 1000;
constexpr wchar_t kApplicationKey[] = L"Zorva Corporation\\Zorva Qavi";
constexpr wchar_t kInvalidStat[] = L"INVALID STAT SPECIFIER";

bool ValidRow(int32_t index) { return index >= 0 && index < kStatRows; }

// Counters are shared by the streaming thread, the worker and the library's threads: each access is one atomic
// 32-bit load or store.
uint32_t Load(const uint32_t& value) { return std::atomic_ref<const uint32_t>(value).load(std::memory_order_relaxed); }
void Store(uint32_t& value, uint32_t v) { std::atomic_ref<uint32_t>(value).store(v, std::memory_order_relaxed); }

}  // namespace

// Creates the key if it is missing. When it cannot be opened, *destination is left untouched and
// the error returned; a missing value, or one that is not a 4-byte REG_DWORD, gives the default
// and 0.
LONG ReadStatsEnabled(const wchar_t* valueName, DWORD* destination, DWORD defaultValue) {
  rvq::RegKey key;
  const LONG status = key.Open(HKEY_CURRENT_USER, kStatsKey, TRUE, KEY_READ | KEY_SET_VALUE);
  if (status != ERROR_SUCCESS) return status;
  DWORD type = 0;
  DWORD value = 0;
  DWORD bytes = sizeof(value);
  const LONG read = RegQueryValueExW(key.Handle(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes);
  *destination = read == ERROR_SUCCESS && type == REG_DWORD && bytes == sizeof(value) ? value : defaultValue;
  key.Close();
  return 0;
}

CStats::CStats(bool isTwin) : isTwin_(isTwin) {
  for (int row = 1; row < kStatRows; ++row) {
    if (kStatTable[row].type == 2) current_[row] = 0xFFFFFFFFu;
    if (kStatTable[row].type == 7) computed_[row] = 0xFFFFFFFFu;
  }
  // Only an original makes a twin, otherwise construction would never end. If the allocation
  // fails, twin_ is null and Copy returns null.
  if (!isTwin) twin_ = new (std::nothrow) CStats(true);
}

CStats::~CStats() {
  if (isTwin_) return;  // a twin's handles are its original's
  delete twin_;
  if (startedEvent_) CloseHandle(startedEvent_);
  // Closing the handle does not end the thread, and the worker uses this object, so StopThread has
  // to come first.
  if (thread_) CloseHandle(thread_);
}

const wchar_t* CStats::GetName() { return name_; }
int32_t CStats::GetCount() { return kStatRows; }

uint32_t CStats::Current(int32_t row) const { return Load(current_[row]); }
uint32_t CStats::Computed(int32_t row) const { return Load(computed_[row]); }

uint32_t CStats::Reference(int32_t row, int32_t reference) const {
  // Unsigned subtraction stays right when the counter wraps: a current 5 against a baseline of
  // 0xFFFFFFFE gives 7.
  if (reference == 0) return Current(row) - Computed(row);
  if (reference > 0) return ValidRow(reference) ? Computed(reference) : 0;
  return ValidRow(-reference) ? Current(-reference) : 0;
}

// The bit rate row reads the computed cell of row 1, so row 1 has to be updated first, which turns
// its baseline into the bytes since the snapshot. With 16000 bytes and a period of 1000 the rate
// is 16000 * 8 / 1000 = 128.
void CStats::UpdateStat(int32_t index, uint32_t period) {
  if (!ValidRow(index)) return;
  const StatTableEntry& row = kStatTable[index];
  const uint32_t v = Reference(index, row.reference1);
  const uint32_t d = row.reference2 == 0 ? 1 : Reference(index, row.reference2);
  const uint32_t scaled = row.scaleMode == 1 ? row.factor * v : v;
  uint32_t value = Computed(index);
  switch (row.type) {
    case 3:
      // With a zero period the previous value stays.
      if (period != 0) value = scaled / period;
      break;
    case 4:
      if (ValidRow(row.reference2) && Computed(row.reference2) != 0) value = d == 0 ? 0 : scaled / d;
      break;
    default:
      value = scaled;
      break;
  }
  if (row.scaleMode == 2 && row.factor != 0) value /= row.factor;
  Store(computed_[index], value);
}

const wchar_t* CStats::GetStatDesc(int32_t index) { return ValidRow(index) ? kStatTable[index].name : kInvalidStat; }

uint32_t CStats::GetStat(int32_t index) {
  if (!ValidRow(index)) return 0;
  const int32_t type = kStatTable[index].type;
  // Types 3 to 5 have their result in the computed column; the others report the running value.
  return type == 3 || type == 4 || type == 5 ? Computed(index) : Current(index);
}

BOOL CStats::IsPeriod(int32_t index) {
  if (!ValidRow(index)) return FALSE;
  const int32_t type = kStatTable[index].type;
  return type == 0 || type == 1 || type == 2 ? FALSE : TRUE;
}

CVBaseStats* CStats::Copy() {
  // A twin's twin_ points to itself after the first copy, so copying a twin returns it unchanged.
  if (!twin_ || twin_ == this) return twin_ == this ? this : nullptr;
  CStats& twin = *twin_;
  std::memcpy(twin.name_, name_, sizeof(name_));
  // Cells are copied one at a time, so an Add running meanwhile may show in one row and not in
  // another. The next Copy overwrites the same twin.
  for (int row = 0; row < kStatRows; ++row) {
    Store(twin.current_[row], Current(row));
    Store(twin.computed_[row], Computed(row));
  }
  twin.thread_ = thread_;
  twin.threadId_ = threadId_;
  twin.startedEvent_ = startedEvent_;
  twin.started_ = started_;
  twin.statsCreate_ = statsCreate_;
  twin.statsRelease_ = statsRelease_;
  twin.statsEnable_ = statsEnable_;
  twin.statsChangeUpdateRate_ = statsChangeUpdateRate_;
  twin.statsDisable_ = statsDisable_;
  twin.library_ = library_;
  twin.libraryHandle_ = libraryHandle_;
  // The twin pointer is copied too, and so names the twin itself.
  twin.twin_ = twin_;
  return twin_;
}

void CStats::Snapshot() {
  for (int row = 1; row < kStatRows; ++row) {
    if (kStatTable[row].type == 7) Store(current_[row], 0xFFFFFFFFu);
    if (kStatTable[row].type == 6) Store(current_[row], 0);
  }
  // From here on, current minus computed is only what Add brings: a baseline of 5000 and a later
  // 5300 give 300.
  for (int row = 0; row < kStatRows; ++row) Store(computed_[row], Current(row));
}

void CStats::Add(int32_t row, uint32_t amount) {
  if (!ValidRow(row)) return;
  // One atomic step, so that amounts added by two threads at once both count.
  std::atomic_ref<uint32_t>(current_[row]).fetch_add(amount, std::memory_order_relaxed);
}

void CStats::StartThread() {
  if (thread_) return;
  // A manual-reset event, so it stays set once the worker has reported.
  startedEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!startedEvent_) return;
  thread_ = CreateThread(nullptr, 0, RealThreadProc, this, 0, &threadId_);
  if (!thread_) return;
  WaitForSingleObject(startedEvent_, kStartWaitMs);
}

// Must not run on the worker itself, which would wait for its own end.
void CStats::StopThread() {
  if (!thread_) return;
  PostThreadMessageW(threadId_, kStopMessage, 0, 0);
  if (WaitForSingleObject(thread_, kStopWaitMs) != WAIT_OBJECT_0) {
    // A worker still inside the library, or without its message queue yet: keep asking until it has ended.
    while (WaitForSingleObject(thread_, kRepostMs) != WAIT_OBJECT_0) PostThreadMessageW(threadId_, kStopMessage, 0, 0);
  }
  CloseHandle(thread_);
  thread_ = nullptr;
  threadId_ = 0;
}

DWORD WINAPI CStats::RealThreadProc(void* self) {
  static_cast<CStats*>(self)->StatsRealThread();
  return 0;
}

bool CStats::LoadStatsDLL() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(FilterModuleHandle(), path, MAX_PATH);
  // A length of MAX_PATH means the path was cut, so no folder can be taken from it.
  if (length == 0 || length >= MAX_PATH) return false;
  wchar_t* slash = std::wcsrchr(path, L'\\');
  if (!slash) return false;
  // Characters left after the last backslash, terminator included: with the backslash at index 6,
  // 260 - 7 = 253.
  const size_t room = MAX_PATH - static_cast<size_t>(slash + 1 - path);
  if (std::wcslen(kStatsLibraryName) + 1 > room) return false;
  std::wcscpy(slash + 1, kStatsLibraryName);
  library_ = LoadLibraryW(path);
  if (!library_) return false;
  statsCreate_ = reinterpret_cast<StatsCreateFn>(reinterpret_cast<void*>(GetProcAddress(library_, "statsCreate")));
  statsRelease_ = reinterpret_cast<StatsReleaseFn>(reinterpret_cast<void*>(GetProcAddress(library_, "statsRelease")));
  statsEnable_ = reinterpret_cast<StatsEnableFn>(reinterpret_cast<void*>(GetProcAddress(library_, "statsEnable")));
  statsDisable_ = reinterpret_cast<StatsDisableFn>(reinterpret_cast<void*>(GetProcAddress(library_, "statsDisable")));
  statsChangeUpdateRate_ = reinterpret_cast<StatsChangeUpdateRateFn>(
      reinterpret_cast<void*>(GetProcAddress(library_, "statsChangeUpdateRate")));
  // All five functions or none: the worker calls them without further checks.
  if (!statsCreate_ || !statsRelease_ || !statsEnable_ || !statsDisable_ || !statsChangeUpdateRate_) {
    UnloadStatsDLL();
    return false;
  }
  return true;
}

void CStats::UnloadStatsDLL() {
  if (library_) FreeLibrary(library_);
  library_ = nullptr;
  statsCreate_ = nullptr;
  statsRelease_ = nullptr;
  statsEnable_ = nullptr;
  statsDisable_ = nullptr;
  statsChangeUpdateRate_ = nullptr;
}

void CStats::StatsRealThread() {
  wchar_t applicationKey[MAX_PATH] = {};
  std::wcscpy(applicationKey, kApplicationKey);
  // The message queue exists before anyone hears that the worker started, so the stop message cannot be lost.
  MSG message;
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  if (!LoadStatsDLL()) {
    // Each early exit sets the event too; otherwise StartThread would sit out its full five
    // seconds.
    SetEvent(startedEvent_);
    return;
  }
  libraryHandle_ = statsCreate_(applicationKey, name_, this, 0, 0);
  if (!libraryHandle_) {
    UnloadStatsDLL();
    SetEvent(startedEvent_);
    return;
  }
  if (statsEnable_(libraryHandle_, kStatsUpdateRate) != 0) {
    statsRelease_(libraryHandle_);
    libraryHandle_ = nullptr;
    UnloadStatsDLL();
    SetEvent(startedEvent_);
    return;
  }
  // Set before the event, so that the thread released by it finds the flag in place.
  started_ = 1;
  SetEvent(startedEvent_);
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Messages posted to a thread carry no window; the same number sent to a window is dispatched
    // as usual.
    if (message.hwnd == nullptr && message.message == kStopMessage) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Undone in reverse order, and the library goes last because the functions called here live in
  // it.
  statsDisable_(libraryHandle_);
  statsRelease_(libraryHandle_);
  libraryHandle_ = nullptr;
  UnloadStatsDLL();
}
