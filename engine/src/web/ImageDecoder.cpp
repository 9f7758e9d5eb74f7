/*
 * Decodes PNG and JPEG bytes into a Texture2D. Decode picks the decoder by signature; either one
 * reads the header, checks the size and only then sizes the pixel buffer, which Decode moves into
 * the texture. PNG failures come back as return values, while libjpeg's leave through a longjmp
 * that DecodeJpeg turns into an outcome; both end as text in the result.
 */
#include "web/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo (with its RGBA output) is needed"
#endif

namespace eng {
namespace {

std::string SizeError(long long w, long long h, int maxDimension) {
  return "image is " + std::to_string(w) + "x" + std::to_string(h) + ", more than " + std::to_string(maxDimension) +
         " pixels a side";
}

// Takes long long so that a huge unsigned width from a header stays huge instead of turning
// negative. At a cap of 2048 the RGBA buffer is at most 2048 * 2048 * 4 bytes, or 16 MiB.
bool SizeAllowed(long long w, long long h, int maxDimension) {
  return w > 0 && h > 0 && w <= maxDimension && h <= maxDimension;
}

// PNG through libpng's simplified reader: no setjmp here, every failure is a return value.
bool DecodePng(const uint8_t* data, size_t size, int maxDimension, int& w, int& h, std::vector<uint8_t>& rgba,
               std::string& error) {
  png_image image;
  // libpng requires the struct to be zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = std::string("damaged PNG: ") + image.message;
    return false;
  }
  if (!SizeAllowed(image.width, image.height, maxDimension)) {
    error = SizeError(image.width, image.height, maxDimension);
    // Needed only on this path: libpng frees its own state when a read call fails and when the
    // finishing call is done.
    png_image_free(&image);
    return false;
  }
  // Set before the stride and size macros, which compute from it: an image 100 pixels wide gets a
  // stride of 400.
  image.format = PNG_FORMAT_RGBA;
  const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  rgba.resize(PNG_IMAGE_SIZE(image));
  // A negative stride stores the rows bottom-up, as textures keep them.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), -stride, nullptr)) {
    error = std::string("damaged PNG: ") + image.message;
    return false;
  }
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return true;
}

// libjpeg reports fatal errors by calling error_exit, which must not return: it jumps back to
// DecodeJpeg's setjmp. Nothing with a destructor lives in DecodeJpeg's frame, and what the caller
// reads afterwards lives in the caller's frame.
struct JpegErrors {
  // Must stay the first member: JpegFail and JpegProgress cast the jpeg_error_mgr pointer back to
  // JpegErrors.
  jpeg_error_mgr mgr;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

void JpegQuiet(j_common_ptr) {}  // warnings (extra bytes, a short file) are not printed

// libjpeg calls this repeatedly while it works, so a file is stopped at its 101st scan rather than
// after all of them were decoded.
void JpegProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > ImageDecoder::kMaxJpegScans) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", ImageDecoder::kMaxJpegScans);
    std::longjmp(e->jump, 1);
  }
}

enum class JpegOutcome { Decoded, Damaged, TooLarge };

JpegOutcome DecodeJpeg(const uint8_t* data, size_t size, int maxDimension, int& w, int& h, std::vector<uint8_t>& rgba,
                       JpegErrors& errors) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&errors.mgr);
  // Set after jpeg_std_error, which fills in the default handlers, among them an error_exit that
  // ends the process.
  errors.mgr.error_exit = JpegFail;
  errors.mgr.output_message = JpegQuiet;
  errors.progress.progress_monitor = JpegProgress;
  // Stands before the first call that can fail. After a longjmp, execution resumes here with a
  // nonzero value and the decoder is freed.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return JpegOutcome::Damaged;
  }
  jpeg_create_decompress(&cinfo);
  // jpeg_create_decompress clears the struct except for err and makes the memory manager, so these
  // two settings must follow it.
  cinfo.progress = &errors.progress;
  cinfo.mem->max_memory_to_use = 256L << 20;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // Stored before the size check, because Decode puts them into the error text for TooLarge.
  w = static_cast<int>(cinfo.image_width);
  h = static_cast<int>(cinfo.image_height);
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height, maxDimension)) {
    jpeg_destroy_decompress(&cinfo);
    return JpegOutcome::TooLarge;
  }
  // Goes between the header, which sets a default colour space, and the start of decoding, which
  // fixes the output format.
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  const size_t row = static_cast<size_t>(cinfo.output_width) * 4;
  rgba.resize(row * cinfo.output_height);
  // jpeg_read_scanlines advances output_scanline. With 3 rows, scanline 0 is written to row 2 and
  // scanline 2 to row 0.
  while (cinfo.output_scanline < cinfo.output_height) {
    // The file's top row goes last: textures keep the bottom row first.
    JSAMPROW dest = rgba.data() + (cinfo.output_height - 1 - cinfo.output_scanline) * row;
    jpeg_read_scanlines(&cinfo, &dest, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return JpegOutcome::Decoded;
}

}  // namespace

const char* ImageDecoder::Sniff(const uint8_t* data, size_t size) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (data && size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) return "png";
  // The start-of-image marker, then the 0xff that opens the next marker.
  if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return "jpeg";
  return "";
}

ImageDecodeResult ImageDecoder::Decode(const uint8_t* data, size_t size, int maxDimension) {
  ImageDecodeResult out;
  const std::string format = data && size ? Sniff(data, size) : "";
  if (!data || size == 0) {
    out.error = "no image data";
    return out;
  }
  if (format.empty()) {
    out.error = "not a PNG or JPEG image";
    return out;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (format == "png") {
    if (!DecodePng(data, size, maxDimension, w, h, rgba, out.error)) return out;
  } else {
    JpegErrors errors{};
    switch (DecodeJpeg(data, size, maxDimension, w, h, rgba, errors)) {
      case JpegOutcome::Decoded: break;
      case JpegOutcome::TooLarge: out.error = SizeError(w, h, maxDimension); return out;
      case JpegOutcome::Damaged: out.error = std::string("damaged JPEG: ") + errors.message; return out;
    }
  }
  auto tex = std::make_shared<Texture2D>();
  // The texture is put into the result only after this succeeds, so a result that tests true holds
  // a filled texture.
  if (!tex->SetPixels(w, h, std::move(rgba))) {
    out.error = "decoded pixels do not match the image size";
    return out;
  }
  out.texture = std::move(tex);
  return out;
}

}  // namespace eng
