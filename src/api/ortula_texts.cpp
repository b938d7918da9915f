// Error texts and version of the reentrant interface.
#include "refdata/error_catalogue.h"
#include "refdata/library_version.h"
#include "ortula.h"

extern "C" {

const char* ortula_error_text(int number) { return ortula::errorTextUtf8(number); }

const char* ortula_error_description(int number) { return ortula::errorDescription(number); }

const char* ortula_version(void) { return ortula::kVersion; }

const char* ortula_rights_notice(void) { return ortula::kRightsNoticeLf; }

}  // extern "C"
