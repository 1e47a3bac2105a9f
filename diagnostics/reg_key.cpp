/*
 * Owns at most one registry handle at a time: opening closes the previous one first.
 */
#include "reg_key.h"

namespace rvq {

RegKey::~RegKey() { Close(); }

LONG RegKey::Open(HKEY hive, const wchar_t* subkey, BOOL create, REGSAM access) {
  Close();
  if (create) {
    return RegCreateKeyExW(hive, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key_, nullptr);
  }
  return RegOpenKeyExW(hive, subkey, 0, access, &key_);
}

LONG RegKey::QueryValue(const wchar_t* name, DWORD* value) {
  // The buffer size goes in with the call, so a value longer than four bytes fails instead of
  // overrunning it.
  DWORD bytes = sizeof(*value);
  return RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes);
}

LONG RegKey::Close() {
  if (!key_) return 0;
  const LONG status = RegCloseKey(key_);
  key_ = nullptr;
  return status;
}

}  // namespace rvq
