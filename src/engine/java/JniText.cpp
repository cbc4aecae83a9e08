/*
 * Converts strings between UTF-8 and Java's UTF-16 by going through a buffer of UTF-16 units,
 * which JNI copies in or out whole with an explicit length. Broken input is replaced piece by
 * piece, so neither direction reports an error.
 */
#include "engine/java/JniText.h"

#include <cstdint>

#include "common/Utf8.h"

namespace crux::engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = kReplacement;
    const std::size_t length = crux::utf8::Decode(utf8, i, c);
    // A zero length marks a broken byte: one U+FFFD is written and one byte skipped, so the loop
    // still advances.
    i += length ? length : 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(length ? c : kReplacement);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form.
      c = kReplacement;
    }
    crux::utf8::Encode(c, out);
  }
  return out;
}

jstring ToJavaString(JNIEnv* env, std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string FromJavaString(JNIEnv* env, jstring text) {
  // A null string and an empty one look the same to the caller.
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return Utf16ToUtf8(units);
}

}  // namespace crux::engine
