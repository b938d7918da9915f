#include "text_stream.h"

#include <cstring>
#include <utility>

#include "text_encoding.h"

namespace ortula::cli {

TextStream::TextStream(const Config& config, const PointOperation& operation, std::string_view name)
    : config_(config),
      engine_(config, operation),
      reader_([this](char* buffer, std::size_t size) -> long { return hand(buffer, size); }),
      name_(name) {
    block_.name = name_;
    block_.firstLine = nextLine_;
}

// Bytes the reader may have now: whole lines, or the rest at the end.
std::size_t TextStream::handable() const {
    const std::size_t end = finished_ ? text_.size() : lineEnd_;
    return end > at_ ? end - at_ : 0;
}

long TextStream::hand(char* buffer, std::size_t size) {
    const std::size_t limit = handable();
    const std::size_t n = size < limit ? size : limit;
    if (n != 0) std::memcpy(buffer, text_.data() + at_, n);
    at_ += n;
    handed_ += n;
    return static_cast<long>(n);
}

void TextStream::dropHanded() {
    pending_.erase(0, at_);
    searched_ -= at_ < searched_ ? at_ : searched_;
    lineEnd_ -= at_ < lineEnd_ ? at_ : lineEnd_;
    at_ = 0;
    text_ = pending_;
}

// Moves `lineEnd_` to the end of the last whole line received.
void TextStream::findLineEnds() {
    if (units_ == Units::unknown) {
        if (text_.size() < 2) return;
        const auto first = static_cast<unsigned char>(text_[0]);
        const auto second = static_cast<unsigned char>(text_[1]);
        units_ = first == 0xFF && second == 0xFE   ? Units::utf16le
                 : first == 0xFE && second == 0xFF ? Units::utf16be
                                                   : Units::utf8;
    }
    if (units_ == Units::utf8) {
        while (searched_ < text_.size()) {
            const void* feed =
                std::memchr(text_.data() + searched_, '\n', text_.size() - searched_);
            if (feed == nullptr) {
                searched_ = text_.size();
                break;
            }
            searched_ = static_cast<std::size_t>(static_cast<const char*>(feed) - text_.data()) + 1;
            lineEnd_ = searched_;
            ++linesHanded_;
        }
        return;
    }
    // The text begins at a code unit: it is handed up to line ends only, in
    // reads of an even size (text_encoding.cpp), and dropped up to there.
    const char high = 0, low = '\n';
    const std::size_t lowAt = units_ == Units::utf16le ? 0 : 1;
    for (; searched_ + 2 <= text_.size(); searched_ += 2)
        if (text_[searched_ + lowAt] == low && text_[searched_ + 1 - lowAt] == high) {
            lineEnd_ = searched_ + 2;
            ++linesHanded_;
        }
}

// The reader may be asked for a line without taking the end of the input
// for real: a line it has not taken is in it or can be handed, and its
// first read (which needs two bytes to tell the encoding) gets at least two
// bytes.
bool TextStream::mayWait() const {
    return finished_ || (linesTaken_ < linesHanded_ && handed_ + handable() >= 2);
}

// Received bytes into `pending_`.  A UTF-8 line with no line feed in its
// first limit + 1 bytes is cut by the reader after them and the rest is
// skipped: the same stand-in and message whether the rest is there or not.
void TextStream::append(std::string_view chunk) {
    if (dropping_) {
        const std::size_t feed = chunk.find('\n');
        if (feed == std::string_view::npos) return;
        chunk.remove_prefix(feed);
        dropping_ = false;
    }
    pending_.append(chunk);
    text_ = pending_;
    findLineEnds();
    constexpr std::size_t keep = kMaxLineBytes + 1;
    if (units_ == Units::utf8 && pending_.size() - lineEnd_ > keep) {
        pending_.resize(lineEnd_ + keep);
        text_ = pending_;
        searched_ = pending_.size();
        dropping_ = true;
    }
}

void TextStream::push(std::string_view chunk) {
    if (over_ || chunk.empty()) return;
    dropHanded();
    append(chunk);
    pump();
}

void TextStream::finish(std::string_view last) {
    if (over_) return;
    dropHanded();
    if (pending_.empty() && !dropping_)
        text_ = last;
    else
        append(last);
    finished_ = true;
    pump();
}

// Blocks as the tool cuts them, as far as the lines received allow.
void TextStream::pump() {
    while (!over_ && mayWait()) {
        if (reader_.wait()) {
            const std::size_t lines = blockLineLimit(start_);
            const std::size_t taken =
                reader_.take(block_, blockByteLimit(start_),
                             lines > block_.lineCount ? lines - block_.lineCount : 0);
            linesTaken_ += taken;
            if (taken != 0 && !blockFull(block_, start_)) continue;
            convertBlock(false);
        } else {
            convertBlock(true);
        }
    }
}

// At the end of the input, or with the block full: nothing taken while a
// line waits (the next line would take it past its size), or its limits
// reached.  A header row of X and Y in it may then wait for its point, once,
// with a block's worth from that row on; else the block's start is settled
// on the lines it has (a block held for a header row's first point would
// otherwise wait for that line for ever).
void TextStream::convertBlock(bool atEnd) {
    const Settled settled = engine_.settle(block_, start_, atEnd || start_.holding);
    if (settled == Settled::needMore) return;
    nextLine_ += block_.lineCount;
    engine_.process(block_);
    result_.output += block_.output;
    for (auto& message : block_.messages) result_.messages.push_back(std::move(message));
    // Why the input cannot be read, after the lines before its header row,
    // unless one of them stopped the run (--on-error stop).
    const bool unusable = settled == Settled::unusable && !block_.stopped;
    if (unusable) result_.messages.push_back(start_.error);
    result_.converted += block_.converted;
    result_.refused += block_.refused;
    result_.malformed += block_.malformed;
    result_.stopped = block_.stopped;
    result_.unusable = unusable;
    if (block_.stopped || unusable || atEnd) over_ = true;
    // A UTF-16 text damaged at some line: the lines before it are out.
    const DecodeError& error = reader_.decode_error();
    if (atEnd && !result_.stopped && !result_.unusable && error.kind != DecodeError::Kind::none) {
        result_.messages.push_back(decodeErrorText(config_.language, name_, error));
        result_.unreadable = true;
    }
    block_.clear();
    block_.name = name_;
    block_.firstLine = nextLine_;
}

EngineResult convertText(std::string_view input, const Config& config, std::string_view name) {
    std::string error;
    const auto operation = makeOperation(config, error);
    if (!operation) {
        EngineResult result;
        result.messages.push_back(error);
        result.unusable = true;
        return result;
    }
    return convertText(input, config, *operation, name);
}

EngineResult convertText(std::string_view input, const Config& config,
                         const PointOperation& operation, std::string_view name) {
    TextStream stream(config, operation, name);
    stream.finish(input);
    return std::move(stream.result());
}

}  // namespace ortula::cli
