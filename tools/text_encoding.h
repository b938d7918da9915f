// The library's texts are Windows-1252; terminals and files here are UTF-8.
#ifndef ORTULA_TOOLS_TEXT_ENCODING_H
#define ORTULA_TOOLS_TEXT_ENCODING_H

#include <string>
#include <string_view>

namespace ortula::cli {

// Converts Windows-1252 text to UTF-8.  The five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string windows1252_to_utf8(std::string_view text);

}  // namespace ortula::cli

#endif
