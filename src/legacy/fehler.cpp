// fehler: the text of the last failure; reading it forgets the failure.
#include "ortula32.h"

#include "refdata/error_catalogue.h"
#include "legacy/module_state.h"

extern "C" const char* ORTULA_CALL fehler(void) {
    const char* text = ortula::errorText(ortula::moduleState.lastError);
    ortula::moduleState.lastError = 0;
    return text;
}
