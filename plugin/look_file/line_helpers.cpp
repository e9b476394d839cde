#include "plugin/look_file/line_helpers.h"

#include <cctype>
#include <cstring>

namespace pv {

char* trimLeadingSpace(char* text) {
  const char* from = text;
  while (*from != '\0' && std::isspace(static_cast<unsigned char>(*from))) ++from;
  char* to = text;
  // The source never lies before the destination, so a forward copy is sound.
  while (*from != '\0') *to++ = *from++;
  *to = '\0';
  return text;
}

char* takeValueAfterKey(const char* key, char* line) {
  const std::size_t keyLength = std::strlen(key);
  for (char* at = line; *at != '\0'; ++at) {
    // strncmp stops at the line's terminator, so it never reads past it.
    if (std::strncmp(at, key, keyLength) != 0) continue;
    const char* tail = at + keyLength;
    const std::size_t tailLength = std::strlen(tail);
    if (tailLength == 0) return at;
    const std::size_t keep = tailLength - 1;
    for (std::size_t i = 0; i < keep; ++i) at[i] = tail[i];
    at[keep] = '\0';
    return at;
  }
  return nullptr;
}

char* toLowerInPlace(char* text) {
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i) {
    text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  }
  return text;
}

}  // namespace pv
