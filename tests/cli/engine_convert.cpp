// The converter's command line, with its one input run through
// convertText() in one go instead of the threaded pipeline: standard
// output, messages and exit status as the converter gives them.
// engine_pipeline_identity.sh compares the two.
//   ortula_engine_convert COMMAND OPTIONS... [FILE]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "batch_run.h"
#include "command_line.h"
#include "text_stream.h"

int main(int argc, char** argv) {
    using namespace ortula::cli;
    Config config;
    Reporter reporter;
    if (const auto status = read_command_line(argc, argv, config, reporter)) return *status;
    if (config.inputs.size() > 1) {
        std::cerr << "one input at most\n";
        return 2;
    }
    const bool standardInput = config.inputs.empty() || config.inputs[0] == "-";
    std::ifstream file;
    if (!standardInput) file.open(config.inputs[0], std::ios::binary);
    std::istream& in = standardInput ? std::cin : file;
    const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const EngineResult result =
        convertText(input, config, standardInput ? "<stdin>" : config.inputs[0]);
    std::fwrite(result.output.data(), 1, result.output.size(), stdout);
    std::fflush(stdout);
    reporter.messages(result.messages);
    if (result.unusable) return exit_usage;
    const std::uint64_t failed = result.refused + result.malformed;
    if (failed > 0)
        reporter.message(tr(config.language, Msg::summary,
                            {std::to_string(result.refused), std::to_string(result.malformed),
                             std::to_string(result.converted)}));
    if (result.unreadable) return exit_io_failed;
    return failed > 0 ? exit_point_failed : exit_success;
}
