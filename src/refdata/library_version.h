// The version text and the rights notice both interfaces report.
#pragma once

#include "ortula.h"

namespace ortula {

inline constexpr char kVersion[] = ORTULA_VERSION_STRING;

// The rights notice: the copyright line, the maker, its postal box and its
// postal code and town, with `eol` between the lines and none after the
// last.  ASCII, so the same bytes in Windows-1252 and UTF-8.
#define ORTULA_RIGHTS_NOTICE(eol)                                                         \
    "ORTULA32.DLL " ORTULA_VERSION_STRING " (c) 2026 Ortula Vermessungssoftware GmbH" eol \
    "Ortula Vermessungssoftware GmbH" eol "Postfach 12 34 56" eol "99999 Musterstadt"

// As urheber() has always given it, with CR LF.
inline constexpr char kRightsNotice[] = ORTULA_RIGHTS_NOTICE("\r\n");
// With LF, for ortula_rights_notice().
inline constexpr char kRightsNoticeLf[] = ORTULA_RIGHTS_NOTICE("\n");

#undef ORTULA_RIGHTS_NOTICE

}  // namespace ortula
