// The filter's property page: header format, stereo mode, profile and target bit rate over IZorvaAACConfig.
#pragma once

#include "property_page.h"
#include "zorvaaac_config.h"

class CZorvaAACProperties : public CBasePropertyPage {
 public:
  static CUnknown* WINAPI CreateInstance(IUnknown* outer, HRESULT* result);
  ~CZorvaAACProperties() override;

  HRESULT OnConnect(IUnknown* object) override;
  HRESULT OnDisconnect() override;
  HRESULT OnActivate() override;
  HRESULT OnDeactivate() override;
  HRESULT OnApplyChanges() override;
  INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  explicit CZorvaAACProperties(IUnknown* outer);
  bool Checked(int id) const;
  void Check(int id);

  BOOL initialised_ = FALSE;
  IZorvaAACConfig* config_ = nullptr;
};
