// Text on the demo pictures: an installed font found through fontconfig, its glyphs rendered
// with FreeType and blended onto a picture. Texts are UTF-32 so that they do not depend on the
// execution character set the sources are compiled with.
#pragma once

#include <memory>
#include <string>

#include "picture.h"

namespace demo {

enum class TextAlign { Left, Centre, Right };

class LabelFont {
 public:
  // The font fontconfig matches to `family` (e.g. "IPAGothic"); null with a message in `problem`
  // when none is found or FreeType cannot open it.
  static std::unique_ptr<LabelFont> Open(const std::string& family, std::string& problem);
  ~LabelFont();
  LabelFont(const LabelFont&) = delete;
  LabelFont& operator=(const LabelFont&) = delete;

  const std::string& File() const { return file_; }
  // Whether the font has a glyph for every character of the text.
  bool Covers(const std::u32string& text) const;
  // Width in pixels of the text's advance at `pixels` em size.
  int Measure(const std::u32string& text, int pixels);
  // Draws one line with its baseline at `baseline`; x is the left edge, the centre or the right
  // edge as `align` says.
  void Draw(Picture& picture, const std::u32string& text, int pixels, double x, int baseline,
            Colour colour, TextAlign align = TextAlign::Left);

 private:
  struct Library;
  LabelFont(std::unique_ptr<Library> library, std::string file);

  std::unique_ptr<Library> library_;
  std::string file_;
};

}  // namespace demo
