// The live device contexts and fonts of the graphics device interface. Handles are the addresses
// of the objects; a handle is looked up before use, so a stale or made-up handle is an error and
// never dereferenced. Every GDI function holds GdiLock while it runs. Only platform/ includes
// this header.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/gdi/glyph_source.h"
#include "platform/win_gdi.h"

namespace platform::gdi {

std::unique_lock<std::recursive_mutex> GdiLock();

struct FontObject {
  LOGFONTA logFont{};
  std::shared_ptr<GlyphSource> source;  // null when no face could be opened
  bool stock = false;                   // the default font: DeleteObject leaves it alone
};

enum class DcKind { Window, Memory };

struct DeviceContext {
  DcKind kind = DcKind::Memory;
  std::shared_ptr<FontObject> font;  // the selected font, never null
};

HFONT RegisterFont(std::shared_ptr<FontObject> font);
std::shared_ptr<FontObject> FindFont(HGDIOBJ handle);
// Removes the font's handle; contexts that have it selected keep the object.
bool UnregisterFont(HGDIOBJ handle);
// The font handles that are live, the default font among them.
size_t FontCount();

HDC RegisterDc(DcKind kind);
DeviceContext* FindDc(HDC handle);
bool UnregisterDc(HDC handle, DcKind kind);

// The font every context starts with: the default face at the default height.
std::shared_ptr<FontObject> DefaultFont();

// The selected font's glyph source of a live context, or null.
GlyphSource* SourceOf(HDC handle);

// Test control: while set, CreateCompatibleDC and GetDC fail.
void SetContextsFail(bool fail);
bool ContextsFail();

}  // namespace platform::gdi
