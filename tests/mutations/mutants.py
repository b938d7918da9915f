"""The promises of ortula.h, ortula32.h and the README, each with a small
source change that breaks it.  tests/mutations/run applies them one at a
time to a scratch copy of the tree; the suite must fail on every one.

Each mutant: (name, file, text, replacement).  `text` must occur exactly
once in the file, and the mutant must build: a promise that no build can
break (the shared library has no legacy state to touch, say) needs no
mutant.
"""

MUTANTS = [
    # --- the datum shift --------------------------------------------------
    ("the latitude iteration stops at its cap",
     "src/geodesy/datum.h",
     "if (round == maxRounds) return false;",
     "if (round == maxRounds + 1) return false;"),
    ("a NaN point is refused by the datum shift's box",
     "src/geodesy/datum.h",
     "if (!(r2 >= t.lower && r2 <= t.upper)) return kDatumImplausible;",
     "if (r2 < t.lower || r2 > t.upper) return kDatumImplausible;"),
    # --- the range tests --------------------------------------------------
    ("a NaN easting never passes the range tests",
     "src/geodesy/range_check.cpp",
     "if (!(x >= box.xLow)) return box.errors.xLow;",
     "if (x < box.xLow) return box.errors.xLow;"),
    # --- the single-point calls of ortula.h --------------------------------
    ("ortula_trans writes nothing on failure",
     "src/api/ortula_conversions.cpp",
     "    if (error != 0) return error;\n    *x_out = result.x;\n    *y_out = result.y;",
     "    *x_out = result.x;\n    *y_out = result.y;\n    if (error != 0) return error;"),
    ("ortula_trans leaves strip_out alone on failure",
     "src/api/ortula_conversions.cpp",
     "    if (error != 0) return error;\n    *x_out = result.x;\n    *y_out = result.y;\n"
     "    if (strip_out != nullptr) *strip_out = result.strip;",
     "    if (strip_out != nullptr) *strip_out = result.strip;\n    if (error != 0) return error;\n"
     "    *x_out = result.x;\n    *y_out = result.y;"),
    ("ortula_meritrans writes nothing on failure",
     "src/api/ortula_conversions.cpp",
     "    if (error != 0) return error;\n    *x_out = e;\n    *y_out = n;",
     "    *x_out = e;\n    *y_out = n;\n    if (error != 0) return error;"),
    # --- the batch calls ---------------------------------------------------
    ("a stride of 0 repeats one value",
     "src/api/ortula_conversions.cpp",
     "std::memcpy(&value, reinterpret_cast<const char*>(base) + i * stride, sizeof value);",
     "std::memcpy(&value, reinterpret_cast<const char*>(base) + i * (stride ? stride : 8),"
     " sizeof value);"),
    ("status may be NULL",
     "src/api/ortula_conversions.cpp",
     "if (status != nullptr) status[i] = static_cast<std::uint16_t>(error);",
     "status[i] = static_cast<std::uint16_t>(error);"),
    ("a failing point gets NaN in a batch",
     "src/api/ortula_conversions.cpp",
     "if (error != 0) result.x = result.y = kNaN;",
     "if (error != 0) result.x = kNaN;"),
    # --- contexts ----------------------------------------------------------
    ("ortula_ctx_set_user_datum(NULL, ...) still runs its tests",
     "src/api/ortula_context.cpp",
     "    UserDatum datum;\n    if (const int error = checkUserDatum(values, datum)) return error;",
     "    UserDatum datum;\n    if (ctx == nullptr) return 0;\n"
     "    if (const int error = checkUserDatum(values, datum)) return error;"),
    ("the plausibility tests are off in a new context",
     "src/api/ortula_context.cpp",
     "ortula_ctx* ortula_ctx_new(void) { return ortula::make(ortula::kFresh); }",
     "ortula_ctx* ortula_ctx_new(void) {\n    ortula_ctx* c = ortula::make(ortula::kFresh);\n"
     "    if (c) c->settings.plausibility = ortula::kCheckCoordinates;\n    return c;\n}"),
    # --- the exports' state ------------------------------------------------
    ("transpar drops the exports' kept plans",
     "src/legacy/transpar.cpp",
     "if (error == 0) ++moduleState.settingsVersion;",
     "(void)error;"),
    ("bereich drops the exports' kept plans",
     "src/legacy/information.cpp",
     "    ++ortula::moduleState.settingsVersion;\n",
     ""),
    ("fehler clears the stored number",
     "src/legacy/fehler.cpp",
     "    ortula::moduleState.lastError = 0;\n",
     ""),
    ("a success never clears the stored number",
     "src/legacy/module_state.h",
     "    if (error == 0) return ORTULA_TRUE;",
     "    if (error == 0) {\n        moduleState.lastError = 0;\n        return ORTULA_TRUE;\n    }"),
    # --- the plausibility tests --------------------------------------------
    ("a NaN latitude fails the coordinate tests",
     "src/geodesy/plausibility.h",
     "if (!(std::fabs(lat) <= 90)) return kLatitudeRange;",
     "if (std::fabs(lat) > 90) return kLatitudeRange;"),
    ("the area test keeps its margin",
     "src/geodesy/plausibility.h",
     "if (!(latitude >= area.south - kAreaMargin && latitude <= area.north + kAreaMargin))",
     "if (!(latitude >= area.south && latitude <= area.north))"),
    # --- the catalogue -----------------------------------------------------
    ("a strip's central meridian is the projection's",
     "src/api/ortula_catalogue.cpp",
     "info.central_meridian = centralMeridian(coordinateSystem(system).grid, strip);",
     "info.central_meridian = strip * coordinateSystem(system).grid.stripWidth;"),
    ("the explanation is written like snprintf",
     "src/api/ortula_explanations.cpp",
     "const size_t n = text.size() < size - 1 ? text.size() : size - 1;",
     "const size_t n = text.size() < size ? text.size() : size;"),
]

MUTANTS += [
    # --- the Python package ------------------------------------------------
    ("a Transformer makes the plausibility tests by default",
     "python/ortula/_core.py",
     "dms_out=False, *, range_check=True, user_datum=None, plausibility=True,",
     "dms_out=False, *, range_check=True, user_datum=None, plausibility=False,"),
]

MUTANTS += [
    # --- the converter -----------------------------------------------------
    ("the converter writes blocks in input order, whatever the threads",
     "tools/block_pipeline.h",
     "            while (!order_.empty() && order_.front()->ready) {\n"
     "                Job* next = order_.front();\n                order_.pop_front();",
     "            while (!order_.empty() && order_.back()->ready) {\n"
     "                Job* next = order_.back();\n                order_.pop_back();"),
    ("the converter stops at once on a pipe with --on-error stop",
     "tools/batch_run.cpp",
     "            pipeline_.drain();\n            if (ended()) return 0;",
     "            pipeline_.drain();\n            if (unusable_) return 0;"),
    ("the converter opens no input after --on-error stop ended the run",
     "tools/batch_run.cpp",
     "if (i > 0 && config.onError == ErrorPolicy::stop) {",
     "if (false) {"),
    ("a block held for a header row's first point settles when a line does not fit",
     "tools/batch_run.cpp",
     "if (taken == 0 || blockFull(block, start_)) finishBlock(false, false, true);",
     "if (taken == 0 || blockFull(block, start_)) finishBlock(false, false, blockFull(block, start_));"),
    ("the output carries one byte-order mark, the first input's with text",
     "tools/batch_run.cpp",
     "start_.markOutput = !outputEncoding_;",
     "start_.markOutput = true;"),
    ("nothing is settled after an input is found unusable",
     "tools/batch_run.cpp",
     "if (ended() || (block.lineCount == 0 && !flush)) return;",
     "if (pipeline_.stopped() || (block.lineCount == 0 && !flush)) return;"),
    ("a held header row hands over the output before a pipe is waited on",
     "tools/batch_run.cpp",
     "if (flush) pipeline_.handOver();",
     "if (false) pipeline_.handOver();"),
    ("nothing is reported after a stop: a line before an unusable header row, "
     "or with threads a block before it",
     "tools/batch_run.cpp",
     "        if (!pipeline_.stopped()) {\n            reporter_.message(start_.error);",
     "        if (true) {\n            reporter_.message(start_.error);"),
    ("a header row of X and Y waits as long from a pipe as from a file",
     "tools/engine/engine.cpp",
     "start.heldLines = headerAt;",
     "start.heldLines = 0;"),
    ("messages come in the order of their lines, hints included",
     "tools/engine/engine.cpp",
     "block.hintAt = static_cast<std::size_t>(lineNumber - block.firstLine);",
     "block.hintAt = 0;"),
    ("the text stream gives what the whole text gives, however it is cut",
     "tools/engine/text_stream.cpp",
     "    at_ = 0;\n    text_ = pending_;\n}",
     "    at_ = 0;\n}"),
    ("the text stream keeps little of an overlong line",
     "tools/engine/text_stream.cpp",
     "if (units_ == Units::utf8 && pending_.size() - lineEnd_ > keep) {",
     "if (false) {"),
    ("the converter's plausibility tests are on by default",
     "tools/engine/config.h",
     "bool noSanityChecks = false;",
     "bool noSanityChecks = true;"),
]
