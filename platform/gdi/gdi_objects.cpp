/*
 * Keeps the tables that turn a font or context handle back into its object, keyed by the object's
 * own address. A handle is only compared as a key until the lookup succeeds, and the tables own
 * what they hold. Nothing here takes the lock itself, so callers hold GdiLock across a lookup and
 * the use of its result. New contexts start with a shared default font, built on first need.
 */
#include "platform/gdi/gdi_objects.h"

#include <unordered_map>

#include "platform/gdi/font_catalog.h"
#include "platform/gdi/freetype_glyph_source.h"

namespace platform::gdi {
namespace {

// Recursive, so a thread that already holds the lock can take it again without deadlock.
std::recursive_mutex& Mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

struct Registry {
  std::unordered_map<const void*, std::shared_ptr<FontObject>> fonts;
  std::unordered_map<const void*, std::unique_ptr<DeviceContext>> contexts;
  std::shared_ptr<FontObject> defaultFont;
  unsigned defaultFontCatalog = 0;
  bool contextsFail = false;
};

Registry& State() {
  static Registry* registry = new Registry;  // lives to the end of the process
  return *registry;
}

}  // namespace

std::unique_lock<std::recursive_mutex> GdiLock() {
  return std::unique_lock<std::recursive_mutex>(Mutex());
}

HFONT RegisterFont(std::shared_ptr<FontObject> font) {
  FontObject* raw = font.get();
  // The address is read before the move, which leaves `font` empty.
  State().fonts[raw] = std::move(font);
  return reinterpret_cast<HFONT>(raw);
}

std::shared_ptr<FontObject> FindFont(HGDIOBJ handle) {
  if (handle == nullptr) return nullptr;
  auto& fonts = State().fonts;
  auto found = fonts.find(handle);
  return found == fonts.end() ? nullptr : found->second;
}

bool UnregisterFont(HGDIOBJ handle) {
  auto& fonts = State().fonts;
  auto found = fonts.find(handle);
  if (found == fonts.end()) return false;
  // A stock font stays registered, yet the call still reports success.
  if (!found->second->stock) fonts.erase(found);
  return true;
}

size_t FontCount() { return State().fonts.size(); }

HDC RegisterDc(DcKind kind) {
  auto context = std::make_unique<DeviceContext>();
  context->kind = kind;
  context->font = DefaultFont();
  DeviceContext* raw = context.get();
  State().contexts[raw] = std::move(context);
  return reinterpret_cast<HDC>(raw);
}

DeviceContext* FindDc(HDC handle) {
  if (handle == nullptr) return nullptr;
  auto& contexts = State().contexts;
  auto found = contexts.find(handle);
  return found == contexts.end() ? nullptr : found->second.get();
}

bool UnregisterDc(HDC handle, DcKind kind) {
  auto& contexts = State().contexts;
  auto found = contexts.find(handle);
  // A handle of the other kind is refused and stays live, so ReleaseDC on a memory context returns
  // 0.
  if (found == contexts.end() || found->second->kind != kind) return false;
  contexts.erase(found);
  return true;
}

std::shared_ptr<FontObject> DefaultFont() {
  Registry& state = State();
  // The default face follows the installed fonts (tests change them).
  if (!state.defaultFont || state.defaultFontCatalog != CatalogGeneration()) {
    // An earlier default font stays registered: contexts may still select it back.
    auto font = std::make_shared<FontObject>();
    font->logFont.lfWeight = FW_NORMAL;
    font->logFont.lfCharSet = SHIFTJIS_CHARSET;
    // A null source is kept too, so a failed open is not retried until the catalog generation
    // changes.
    font->source = OpenFaceSource(font->logFont);
    font->stock = true;
    state.defaultFont = font;
    state.defaultFontCatalog = CatalogGeneration();
    // Each rebuild adds one more entry to FontCount.
    RegisterFont(font);
  }
  return state.defaultFont;
}

// The pointer is borrowed: selecting another font or removing the context may free the source.
GlyphSource* SourceOf(HDC handle) {
  DeviceContext* context = FindDc(handle);
  if (context == nullptr || !context->font) return nullptr;
  return context->font->source.get();
}

void SetContextsFail(bool fail) { State().contextsFail = fail; }
bool ContextsFail() { return State().contextsFail; }

}  // namespace platform::gdi
