// The three steps of a block of lines: split and read them, convert the
// points with one call (the library makes the plausibility tests), format
// the output and the messages.
#ifndef ORTULA_TOOLS_BLOCK_CONVERTER_H
#define ORTULA_TOOLS_BLOCK_CONVERTER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "library_operations.h"
#include "line_block.h"
#include "options.h"

namespace ortula::cli {

// A field as it may be shown in a message: at most a few dozen bytes, and
// no control characters.
std::string shown(std::string_view field);

// The three steps of a block, which touch nothing but the block and the
// constant settings, so that blocks can go through them anywhere.
class BlockConverter {
  public:
    BlockConverter(const ConverterOptions& options, const RunPlan& plan,
                   const PointOperation& operation)
        : options_(options), plan_(plan), operation_(operation), lang_(options.language) {
        outputCount_ = plan.resultCount;
        gridIn_ = plan.in.system;
        gridOut_ = plan.out.system;
    }

    void process(Block& block) const {
        const auto start = Clock::now();
        block.splitLines();
        parse(block);
        const auto parsed = Clock::now();
        operation_.convert(block.points);
        const auto converted = Clock::now();
        format(block);
        const auto formatted = Clock::now();
        block.times.parse = parsed - start;
        block.times.convert = converted - parsed;
        block.times.format = formatted - converted;
    }

    // Output text of a header line: the coordinate columns named after the
    // results.
    std::string headerLine(const Field* fields, std::size_t count, std::string_view rest,
                           bool emptyRest, Separator separator, const FileLayout& layout) const;

  private:
    void parse(Block& block) const;
    bool readPoint(Block& block, LineEntry& entry, const Field* fields, std::size_t count) const;
    std::string refusal(const PointArrays& points, std::size_t k) const;
    void format(Block& block) const;
    enum class Failure { refused, malformed };
    // Reports a line that gave no result, counts it, and applies --on-error.
    void fail(Block& block, Failure failure, const LineEntry& entry, std::uint64_t lineNumber,
              std::string_view message, std::string_view line) const;
    std::string_view delimiterOf(const LineEntry& entry) const {
        if (!plan_.delimiter.empty()) return plan_.delimiter;
        switch (entry.separator) {
            case Separator::tab:
                return "\t";
            case Separator::comma:
                return ",";
            case Separator::semicolon:
                return ";";
            case Separator::blanks:
                break;
        }
        return " ";
    }
    template <typename Slot>
    void appendRebuilt(std::string& out, const Field* fields, std::size_t count,
                       std::string_view rest, bool emptyRest, Separator separator,
                       std::string_view delimiter, const FileLayout& layout, Slot slot) const;
    void appendValue(std::string& out, double value, int decimals, bool comma,
                     std::string_view delimiter) const;

    const ConverterOptions& options_;
    const RunPlan& plan_;
    const PointOperation& operation_;
    Language lang_;
    std::size_t outputCount_;
    std::uint16_t gridIn_, gridOut_;
};

}  // namespace ortula::cli

#endif
