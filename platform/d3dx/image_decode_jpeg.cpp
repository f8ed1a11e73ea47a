// JPEG files decoded through libjpeg: colour and greyscale baseline or progressive images become
// opaque A8R8G8B8. libjpeg's fatal errors end in our error manager, which jumps back to the
// function that started the failing step; each such function holds only plain data. Running out
// of data is an error here: at the end of the file (libjpeg's own memory source would pad the
// stream and warn) and at a marker inside the scan (libjpeg fills the rest of the image with
// zeros and only warns). Only the rows the caller needs are decoded, so a header that claims a
// huge image costs no more than the part of it that is used.
#include <algorithm>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <csetjmp>
#include <cstring>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/d3dx/decoded_image.h"
#include "platform/d3dx8.h"

namespace platform::d3dx {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void OnJpegOutput(j_common_ptr) {}
// Warnings are counted and dropped, except those that say the data ran out before the image did:
// those fail the decode like an error.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  const int code = cinfo->err->msg_code;
  if (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF) OnJpegError(cinfo);
  ++cinfo->err->num_warnings;
}

void InitSource(j_decompress_ptr) {}
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  ERREXIT(cinfo, JERR_INPUT_EOF);
  return FALSE;
}
void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = cinfo->src;
  if (static_cast<unsigned long>(count) > source->bytes_in_buffer) ERREXIT(cinfo, JERR_INPUT_EOF);
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<size_t>(count);
}
void TermSource(j_decompress_ptr) {}

struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  jpeg_source_mgr source;
  JSAMPARRAY row;  // one output row, from libjpeg's image pool
  bool created;
  JDIMENSION columns;  // the top-left part of the image that is wanted
  JDIMENSION rows;
};

bool CreateDecoder(Decoder* d, const uint8_t* data, size_t size) {
  d->cinfo.err = jpeg_std_error(&d->errors.base);
  d->errors.base.error_exit = OnJpegError;
  d->errors.base.output_message = OnJpegOutput;
  d->errors.base.emit_message = OnJpegMessage;
  if (setjmp(d->errors.jump)) return false;
  jpeg_create_decompress(&d->cinfo);
  d->created = true;
  d->source.next_input_byte = data;
  d->source.bytes_in_buffer = size;
  d->source.init_source = InitSource;
  d->source.fill_input_buffer = FillInputBuffer;
  d->source.skip_input_data = SkipInputData;
  d->source.resync_to_restart = jpeg_resync_to_restart;
  d->source.term_source = TermSource;
  d->cinfo.src = &d->source;
  return true;
}

// Reads the header and starts decompression to RGB or greyscale samples.
bool StartDecoder(Decoder* d, const PartNeeded& needed) {
  if (setjmp(d->errors.jump)) return false;
  if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (d->cinfo.image_width == 0 || d->cinfo.image_height == 0 ||
      d->cinfo.image_width > kMaxImageDimension || d->cinfo.image_height > kMaxImageDimension) {
    return false;
  }
  const ImagePart part = needed(d->cinfo.image_width, d->cinfo.image_height);
  d->columns = std::min<JDIMENSION>(part.columns, d->cinfo.image_width);
  d->rows = std::min<JDIMENSION>(part.rows, d->cinfo.image_height);
  d->cinfo.out_color_space = d->cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&d->cinfo);
  if (d->cinfo.output_components != 1 && d->cinfo.output_components != 3) return false;
  d->row = (*d->cinfo.mem->alloc_sarray)(
      reinterpret_cast<j_common_ptr>(&d->cinfo), JPOOL_IMAGE,
      d->cinfo.output_width * static_cast<JDIMENSION>(d->cinfo.output_components), 1);
  return true;
}

// Whether the data goes on to the end-of-image marker: libjpeg has read it (always so once a
// multi-scan image has started), the scan ran into it, or it lies in the bytes not yet read.
// Entropy-coded data never holds 0xFF 0xD9, so the first such pair is the marker.
bool ReachesEndMarker(Decoder* d) {
  if (jpeg_input_complete(&d->cinfo) || d->cinfo.unread_marker == JPEG_EOI) return true;
  const JOCTET* next = d->source.next_input_byte;
  const JOCTET* end = next + d->source.bytes_in_buffer;
  while (next < end) {
    next = static_cast<const JOCTET*>(std::memchr(next, 0xFF, static_cast<size_t>(end - next)));
    if (next == nullptr || end - next < 2) return false;
    if (next[1] == JPEG_EOI) return true;
    ++next;
  }
  return false;
}

// Decodes the wanted rows into `pixels` (rows × columns); the rows below them are left undecoded.
bool ReadRows(Decoder* d, uint32_t* pixels) {
  if (setjmp(d->errors.jump)) return false;
  const JDIMENSION columns = d->columns;
  const bool grey = d->cinfo.output_components == 1;
  while (d->cinfo.output_scanline < d->rows) {
    uint32_t* target = pixels + static_cast<size_t>(d->cinfo.output_scanline) * columns;
    if (jpeg_read_scanlines(&d->cinfo, d->row, 1) != 1) return false;
    const JSAMPLE* s = d->row[0];
    for (JDIMENSION x = 0; x < columns; ++x) {
      uint32_t r, g, b;
      if (grey) {
        r = g = b = s[x];
      } else {
        r = s[3 * x];
        g = s[3 * x + 1];
        b = s[3 * x + 2];
      }
      target[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  if (d->cinfo.output_scanline < d->cinfo.output_height) return ReachesEndMarker(d);
  jpeg_finish_decompress(&d->cinfo);
  return true;
}

class DecoderGuard {
 public:
  explicit DecoderGuard(Decoder* d) : d_(d) {}
  ~DecoderGuard() {
    if (d_->created) jpeg_destroy_decompress(&d_->cinfo);
  }
  DecoderGuard(const DecoderGuard&) = delete;
  DecoderGuard& operator=(const DecoderGuard&) = delete;

 private:
  Decoder* d_;
};

}  // namespace

bool LooksLikeJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

HRESULT DecodeJpeg(const uint8_t* data, size_t size, const PartNeeded& needed, DecodedImage* out) {
  try {
    Decoder decoder{};
    DecoderGuard guard(&decoder);
    if (!CreateDecoder(&decoder, data, size)) return E_OUTOFMEMORY;
    if (!StartDecoder(&decoder, needed)) return D3DXERR_INVALIDDATA;
    std::vector<uint32_t> pixels(static_cast<size_t>(decoder.columns) * decoder.rows);
    if (!ReadRows(&decoder, pixels.data())) return D3DXERR_INVALIDDATA;
    out->width = decoder.cinfo.output_width;
    out->height = decoder.cinfo.output_height;
    out->columns = decoder.columns;
    out->rows = decoder.rows;
    out->hasAlpha = false;
    out->fileFormat = D3DFMT_X8R8G8B8;
    out->pixels = std::move(pixels);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform::d3dx
