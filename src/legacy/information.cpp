// bereich, version and urheber: the range switch and the two fixed texts.
#include "ortula32.h"

#include "refdata/library_version.h"
#include "legacy/module_state.h"

extern "C" ortula_logical ORTULA_CALL bereich(ortula_number onOff) {
    ortula::moduleState.settings.rangeCheck = onOff > 0;
    ++ortula::moduleState.settingsVersion;
    return ORTULA_TRUE;
}

extern "C" const char* ORTULA_CALL version(void) { return ortula::kVersion; }

// The notice never changes: it is joined at compile time, and the pointer
// stays valid for the life of the library.
extern "C" const char* ORTULA_CALL urheber(void) { return ortula::kRightsNotice; }
