// The catalogue of error numbers and their German texts.
#pragma once

#include <cstdint>

namespace ortula {

// The text for an error number: the row with that number, or the
// "999>ORTULA:Unbekannter Fehler" row for a number without one.  The texts
// are Windows-1252 and live as long as the library.
const char* errorText(std::uint16_t number);

}  // namespace ortula
