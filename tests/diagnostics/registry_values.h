// Sets values under a key of the current user's hive for one test and removes the key afterwards.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>

class RegistryValues {
 public:
  RegistryValues(const wchar_t* key, std::initializer_list<std::pair<const wchar_t*, DWORD>> values) : key_(key) {
    // Values and subkeys left by an earlier run would mix with the new ones, so the whole tree
    // goes first.
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
    HKEY handle = nullptr;
    // If the key cannot be created, the object sets no values and reports nothing; the test then
    // runs as if the key were missing.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != 0) {
      return;
    }
    for (const auto& [name, value] : values) {
      RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    RegCloseKey(handle);
  }
  ~RegistryValues() { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
  RegistryValues(const RegistryValues&) = delete;
  RegistryValues& operator=(const RegistryValues&) = delete;

  static void Remove(const wchar_t* key) { RegDeleteTreeW(HKEY_CURRENT_USER, key); }
  // Opening, unlike creating, leaves a missing key missing, so the check does not change what it
  // tests.
  static bool Exists(const wchar_t* key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != 0) return false;
    RegCloseKey(handle);
    return true;
  }

 private:
  std::wstring key_;
};
