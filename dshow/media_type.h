// AM_MEDIA_TYPE values that own their format block, and the task-memory helpers around them.
#pragma once

#include <windows.h>
#include "platform.h"

// Releases the format block and the interface a media type holds, leaving the type's other fields as they were.
void FreeMediaType(AM_MEDIA_TYPE& type);
// Deep copy into an empty destination; E_OUTOFMEMORY leaves the destination without a format block.
HRESULT CopyMediaType(AM_MEDIA_TYPE* dst, const AM_MEDIA_TYPE* src);
// A task-memory copy for IEnumMediaTypes; null when memory runs out.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* src);
void DeleteMediaType(AM_MEDIA_TYPE* type);

class CMediaType : public AM_MEDIA_TYPE {
 public:
  CMediaType();
  explicit CMediaType(const GUID* majorType);
  CMediaType(const AM_MEDIA_TYPE& other);  // NOLINT: copying a plain type is the common use
  CMediaType(const CMediaType& other);
  ~CMediaType();
  CMediaType& operator=(const AM_MEDIA_TYPE& other);
  CMediaType& operator=(const CMediaType& other);
  bool operator==(const CMediaType& other) const;

  HRESULT Set(const AM_MEDIA_TYPE& other);
  bool IsValid() const { return majortype != GUID_NULL; }
  const GUID* Type() const { return &majortype; }
  const GUID* Subtype() const { return &subtype; }
  const GUID* FormatType() const { return &formattype; }
  BYTE* Format() const { return pbFormat; }
  ULONG FormatLength() const { return cbFormat; }

  void SetType(const GUID* type) { majortype = *type; }
  void SetSubtype(const GUID* type) { subtype = *type; }
  void SetFormatType(const GUID* type) { formattype = *type; }
  // 0 marks variable-size samples.
  void SetSampleSize(ULONG size);
  void SetTemporalCompression(BOOL compressed) { bTemporalCompression = compressed; }
  // A zeroed format block of the given size in place of the old one; null when memory runs out.
  BYTE* AllocFormatBuffer(ULONG length);
  bool SetFormat(const BYTE* format, ULONG length);
  // Does this type satisfy every field that a partial type sets?
  bool MatchesPartial(const CMediaType* partial) const;
  bool IsPartiallySpecified() const;

 private:
  void Empty();
};
