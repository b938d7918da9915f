// ortula: converts files of points with the ortula geodetic library.
#include <string>
#include <vector>

#include "batch_run.h"
#include "command_line.h"
#include "operations.h"
#include "platform.h"

namespace {

int run(int argc, char** argv) {
    using namespace ortula::cli;
    platform::prepare_standard_streams();
    Config config;
    Reporter reporter;
    if (const auto status = read_command_line(argc, argv, config, reporter)) return *status;
    std::string error;
    const auto operation = makeOperation(config, error);
    if (!operation) {
        reporter.message(error);
        return exit_usage;
    }
    return run_batch(config, *operation, reporter);
}

}  // namespace

#ifdef _WIN32
// The command line in UTF-16 (linked with -municode), so that file names
// outside the ANSI code page arrive intact; the converter works in UTF-8.
extern "C" int wmain(int argc, wchar_t** wargv) {
    std::vector<std::string> arguments = ortula::cli::platform::utf8_arguments(argc, wargv);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return run(argc, argv.data());
}
#else
int main(int argc, char** argv) { return run(argc, argv); }
#endif
