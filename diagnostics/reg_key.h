// An open registry key that closes itself.
#pragma once

#include <windows.h>

namespace rvq {

class RegKey {
 public:
  RegKey() = default;
  virtual ~RegKey();
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  // Opens the subkey, or creates it when create is nonzero; a Win32 error code.
  LONG Open(HKEY hive, const wchar_t* subkey, BOOL create, REGSAM access);
  // Reads a 4-byte value, whatever its type says; a Win32 error code.
  LONG QueryValue(const wchar_t* name, DWORD* value);
  // Closes an open key; 0 when none was open.
  LONG Close();
  HKEY Handle() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace rvq
