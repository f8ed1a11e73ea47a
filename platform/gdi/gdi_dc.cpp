// Device contexts and object selection. A context only holds the selected font: nothing draws
// into it, text is measured and its glyphs are fetched through it.
#include "platform/gdi/gdi_objects.h"
#include "platform/win_gdi.h"

using namespace platform::gdi;

HDC GetDC(HWND hwnd) {
  auto lock = GdiLock();
  if (ContextsFail()) return nullptr;
  return RegisterDc(DcKind::Window);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  auto lock = GdiLock();
  return UnregisterDc(hdc, DcKind::Window) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC hdc) {
  auto lock = GdiLock();
  if (ContextsFail()) return nullptr;
  if (hdc != nullptr && FindDc(hdc) == nullptr) return nullptr;
  return RegisterDc(DcKind::Memory);
}

BOOL DeleteDC(HDC hdc) {
  auto lock = GdiLock();
  return UnregisterDc(hdc, DcKind::Memory) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  auto lock = GdiLock();
  DeviceContext* context = FindDc(hdc);
  if (context == nullptr) return nullptr;
  std::shared_ptr<FontObject> font = FindFont(object);
  if (!font) return nullptr;
  std::shared_ptr<FontObject> previous = std::move(context->font);
  context->font = std::move(font);
  return previous.get();
}

BOOL DeleteObject(HGDIOBJ object) {
  auto lock = GdiLock();
  return UnregisterFont(object) ? TRUE : FALSE;
}
