// api_reference -- makes the calls of api_cases.h through the native Linux
// libortula.so and writes one result line per row, the doubles as bit
// patterns, for the Windows client to compare ortula.dll with.
//
//   api_reference [output-file]     (default: standard output)
#include <cstdio>
#include <vector>

#include "api_cases.h"

int main(int argc, char** argv) {
    const std::vector<ortula_windows::ApiRow> rows = ortula_windows::makeApiRows();
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (!out) {
        std::perror(argv[1]);
        return 2;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) ortula_windows::writeRow(out, i, rows[i]);
    if (out != stdout && std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    std::fprintf(stderr, "api_reference: %u rows\n", static_cast<unsigned>(rows.size()));
    return 0;
}
