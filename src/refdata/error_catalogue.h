// The catalogue of error numbers: the German texts and English descriptions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ortula {

// The text for an error number in Windows-1252: the row with that number,
// or the "999>ORTULA:Unbekannter Fehler" row for a number without a text of
// its own (050 and 060 among them).  The texts live as long as the library.
const char* errorText(int number);

// The same text in UTF-8.
const char* errorTextUtf8(int number);

// One English sentence for the number; numbers the library never reports
// get the sentence of 999.
const char* errorDescription(int number);

// Error number `index` (0, 1, ...) in ascending order, 0 and 999
// included; -1 past the end.
int errorNumberAt(std::size_t index);

}  // namespace ortula
