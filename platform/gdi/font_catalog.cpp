#include "platform/gdi/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/text/shift_jis.h"

namespace platform::gdi {
namespace {

constexpr size_t kFaceNameBytes = 31;  // LF_FACESIZE less the terminator

// The two faces a Japanese system always has, and the generic family each stands for.
struct SubstituteFace {
  const char* name;  // Shift-JIS
  const char* generic;
};
const SubstituteFace kSubstitutes[] = {
    {"ＭＳ ゴシック", "sans-serif"},
    {"ＭＳ 明朝", "serif"},
};

// Characters a face must have to count as Japanese: hiragana, katakana and a kanji.
const FcChar32 kJapaneseProbe[] = {0x3042, 0x30A2, 0x6F22};

struct CatalogState {
  FcConfig* config = nullptr;  // owned, kept for the life of the process
  bool ownFolder = false;      // config holds only the fonts of a test's folder
  bool built = false;
  std::vector<FontFamily> families;
  bool defaultResolved = false;
  std::optional<FontFile> defaultFace;
  unsigned generation = 1;
};

CatalogState& State() {
  static CatalogState* state = new CatalogState;  // lives to the end of the process
  return *state;
}

FcConfig* Config() {
  CatalogState& state = State();
  if (state.config == nullptr) state.config = FcInitLoadConfigAndFonts();
  return state.config;
}

bool CoversJapanese(FcPattern* font) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && charset != nullptr) {
    for (FcChar32 c : kJapaneseProbe)
      if (!FcCharSetHasChar(charset, c)) return false;
    return true;
  }
  FcLangSet* langs = nullptr;
  return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs != nullptr &&
         FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

bool IsOutline(FcPattern* font) {
  FcBool outline = FcFalse;
  return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

std::optional<FontFile> FileOf(FcPattern* font) {
  FcChar8* path = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || path == nullptr)
    return std::nullopt;
  FontFile file;
  file.path = reinterpret_cast<const char*>(path);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
  int spacing = FC_PROPORTIONAL;
  if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch)
    file.fixedPitch = spacing == FC_MONO || spacing == FC_DUAL;
  file.japanese = CoversJapanese(font);
  return file;
}

// The best outline face for a family (or any face when family is null), regular and upright.
std::optional<FontFile> Match(const char* family, bool japanese) {
  FcConfig* config = Config();
  if (config == nullptr) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (family != nullptr)
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  std::optional<FontFile> file;
  // fontconfig answers with its best guess even when nothing fits: check what came back.
  if (match != nullptr && IsOutline(match) && (!japanese || CoversJapanese(match)))
    file = FileOf(match);
  if (match != nullptr) FcPatternDestroy(match);
  return file;
}

// Cuts a Shift-JIS name to the face-name size without splitting a character.
std::string FitFaceName(const std::string& name) {
  size_t end = 0;
  while (end < name.size()) {
    const size_t step = text::IsCodePage932LeadByte(static_cast<unsigned char>(name[end])) ? 2 : 1;
    if (end + step > kFaceNameBytes || end + step > name.size()) break;
    end += step;
  }
  return name.substr(0, end);
}

// How close a face is to the regular upright style (0 is exact).
int StyleDistance(FcPattern* font) {
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  return std::abs(weight - FC_WEIGHT_REGULAR) + (slant == FC_SLANT_ROMAN ? 0 : 1000);
}

struct Candidate {
  FontFamily family;
  int distance = 0;
};

// A family as the list names it: the Japanese name when it has one, in Shift-JIS.
std::optional<FontFamily> FamilyOf(FcPattern* font) {
  FontFamily family;
  std::optional<std::string> japaneseName;
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    std::optional<std::string> name = text::Utf8ToShiftJis(reinterpret_cast<const char*>(value));
    if (!name || name->empty()) continue;
    const std::string fitted = FitFaceName(*name);
    family.names.push_back(fitted);
    FcChar8* lang = nullptr;
    if (!japaneseName && FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(lang)).rfind("ja", 0) == 0) {
      japaneseName = fitted;
    }
  }
  if (family.names.empty()) return std::nullopt;
  family.name = japaneseName ? *japaneseName : family.names.front();
  std::optional<FontFile> file = FileOf(font);
  if (!file) return std::nullopt;
  family.file = *file;
  return family;
}

void Build(CatalogState& state) {
  state.families.clear();
  FcConfig* config = Config();
  if (config == nullptr) return;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_SPACING,
                                          FC_CHARSET, FC_LANG, FC_WEIGHT, FC_SLANT, FC_OUTLINE,
                                          nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);

  // One entry a name: the face of each family closest to regular (the path breaks ties, so the
  // choice does not depend on the order fontconfig lists the files in).
  std::map<std::string, Candidate> byName;
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    if (!IsOutline(font) || !CoversJapanese(font)) continue;
    std::optional<FontFamily> family = FamilyOf(font);
    if (!family) continue;
    Candidate candidate{*family, StyleDistance(font)};
    auto [entry, added] = byName.emplace(family->name, candidate);
    if (!added && (candidate.distance < entry->second.distance ||
                   (candidate.distance == entry->second.distance &&
                    candidate.family.file.path < entry->second.family.file.path))) {
      entry->second = candidate;
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  for (auto& [name, candidate] : byName) state.families.push_back(candidate.family);

  // The substitutes, unless a face of that name is installed.
  if (state.families.empty()) return;
  for (const SubstituteFace& substitute : kSubstitutes) {
    const bool installed = std::any_of(
        state.families.begin(), state.families.end(),
        [&](const FontFamily& family) { return family.name == substitute.name; });
    if (installed) continue;
    std::optional<FontFile> file = Match(substitute.generic, true);
    if (!file) continue;
    FontFamily family;
    family.name = substitute.name;
    family.names = {substitute.name};
    family.file = *file;
    family.substitute = true;
    state.families.push_back(family);
  }
}

std::string EscapeXml(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += *p;
    }
  }
  return out;
}

}  // namespace

const std::vector<FontFamily>& JapaneseFamilies() {
  CatalogState& state = State();
  if (!state.built) {
    Build(state);
    state.built = true;
  }
  return state.families;
}

std::optional<FontFile> ResolveFace(const char* faceName) {
  if (faceName != nullptr && faceName[0] != '\0') {
    const std::string wanted = FitFaceName(faceName);
    for (const FontFamily& family : JapaneseFamilies()) {
      if (std::find(family.names.begin(), family.names.end(), wanted) != family.names.end())
        return family.file;
    }
  }
  CatalogState& state = State();
  if (!state.defaultResolved) {
    state.defaultFace = Match("sans-serif", true);
    if (!state.defaultFace) state.defaultFace = Match("sans-serif", false);
    state.defaultResolved = true;
  }
  return state.defaultFace;
}

unsigned CatalogGeneration() { return State().generation; }

void UseFontFolder(const char* folder) {
  CatalogState& state = State();
  if (folder == nullptr && !state.ownFolder) return;  // already the system's fonts
  state.ownFolder = folder != nullptr;
  if (state.config != nullptr) FcConfigDestroy(state.config);
  if (folder == nullptr) {
    state.config = nullptr;  // the system's configuration, loaded again on next use
  } else {
    // The folder keeps its own font cache, so nothing is written outside it.
    std::error_code error;
    const std::string path = EscapeXml(std::filesystem::absolute(folder, error).c_str());
    const std::string xml = "<fontconfig><dir>" + path + "</dir><cachedir>" + path +
                            "/.fontconfig-cache</cachedir></fontconfig>";
    state.config = FcConfigCreate();
    FcConfigParseAndLoadFromMemory(state.config, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                   FcFalse);
    FcConfigBuildFonts(state.config);
  }
  state.built = false;
  state.families.clear();
  state.defaultResolved = false;
  state.defaultFace.reset();
  ++state.generation;
}

}  // namespace platform::gdi
