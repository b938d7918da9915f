// ortula: converts files of points with the ortula geodetic library.
#include <string>

#include "batch_run.h"
#include "command_line.h"
#include "operations.h"

int main(int argc, char** argv) {
    using namespace ortula::cli;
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
