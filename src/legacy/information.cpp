// bereich, version and urheber: the range switch and the two fixed texts.
#include "ortula32.h"

#include "refdata/library_version.h"
#include "legacy/module_state.h"

namespace {

// The rights notice: the copyright line, the maker, its postal box and its
// postal code and town, joined by CR LF with no line end after the last.
constexpr char kNotice[] =
    "ORTULA32.DLL 4.21 (c) 2026 Ortula Vermessungssoftware GmbH"
    "\r\n"
    "Ortula Vermessungssoftware GmbH"
    "\r\n"
    "Postfach 12 34 56"
    "\r\n"
    "99999 Musterstadt";

}  // namespace

extern "C" ortula_logical ORTULA_CALL bereich(ortula_number onOff) {
    ortula::moduleState.settings.rangeCheck = onOff > 0;
    ++ortula::moduleState.settingsVersion;
    return ORTULA_TRUE;
}

extern "C" const char* ORTULA_CALL version(void) { return ortula::kVersion; }

// The notice never changes, so it is joined once, at compile time, and the
// pointer stays valid for the life of the library.
extern "C" const char* ORTULA_CALL urheber(void) { return kNotice; }
