/*
 * Reads input text through a Source callback and hands it on as UTF-8: a byte order mark in the
 * first two bytes selects UTF-16LE or UTF-16BE decoding, and anything else passes through as it
 * stands. Utf16Decoder::read() drives everything: on first use it calls detect(), then serves
 * decoded text from pending_, and once that is drained it calls refill(), which reads the next
 * chunk after the bytes decode() carried over and decodes it. A decoding error ends the stream
 * with -EILSEQ and a DecodeError that decodeErrorText() turns into a message. encodeText() goes
 * the other way for output, and inputBytes() maps decoded counts back to source bytes.
 */
#include "text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ortula::cli {
namespace {

// UTF-16 read from the source at a time; in the fuzz build (block.h) few
// bytes, so that characters and surrogate pairs fall across chunks.
#ifdef ORTULA_SMALL_BLOCKS
constexpr std::size_t kChunk = 512;
#else
constexpr std::size_t kChunk = std::size_t{1} << 16;
#endif

// High surrogates D800 to DBFF begin a UTF-16 pair and low ones DC00 to DFFF end it; neither is a
// character on its own.
bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One to four bytes chosen by range; e.g. U+00E9 gives C3 A9, from 0xC0 | (0xE9 >> 6) and 0x80 |
// (0xE9 & 0x3F). The callers here pass at most U+10FFFF.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character of the UTF-8 sequence at `text[i]` and its length in
// bytes; a byte that begins no valid sequence (overlong, a surrogate,
// beyond U+10FFFF, cut short) stands alone for U+FFFD.
std::uint32_t nextCharacter(std::string_view text, std::size_t i, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    length = 1;
    if (lead < 0x80) return lead;
    // follow counts continuation bytes; C0 and C1 could only begin overlong two-byte forms and F5
    // to FF lie beyond U+10FFFF, so they get 0 and become U+FFFD.
    const std::size_t follow = (lead >= 0xC2 && lead <= 0xDF)   ? 1
                               : (lead >= 0xE0 && lead <= 0xEF) ? 2
                               : (lead >= 0xF0 && lead <= 0xF4) ? 3
                                                                : 0;
    // The whole sequence must lie within text: a lead with no more than follow bytes left, itself
    // included, is cut short.
    if (follow == 0 || text.size() - i <= follow) return 0xFFFD;
    // The lead keeps only its payload bits: 0x1F after a two-byte lead, 0x0F for three bytes, 0x07
    // for four.
    std::uint32_t c = lead & (0x3Fu >> follow);
    for (std::size_t k = 1; k <= follow; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (next & 0x3Fu);
    }
    // Two-byte forms are already above 0x7F by their lead; three-byte ones must reach 0x800 and
    // not be a surrogate, and four-byte ones must reach 0x10000 and stay within U+10FFFF.
    const bool valid = follow == 1 ||
                       (follow == 2 && c >= 0x800 && !isHighSurrogate(c) && !isLowSurrogate(c)) ||
                       (follow == 3 && c >= 0x10000 && c <= 0x10FFFF);
    if (!valid) return 0xFFFD;
    length = follow + 1;
    return c;
}

}  // namespace

// Encoding::utf8, and any value the switch does not name, give "UTF-8".
std::string_view encodingName(Encoding encoding) {
    switch (encoding) {
        case Encoding::utf16le:
            return "UTF-16LE";
        case Encoding::utf16be:
            return "UTF-16BE";
        case Encoding::utf8:
            break;
    }
    return "UTF-8";
}

std::string decodeErrorText(Language language, std::string_view name, const DecodeError& error) {
    const std::string line = std::to_string(error.line);
    if (error.kind == DecodeError::Kind::loneSurrogate) {
        char unit[8];
        // The unit as four upper-case hex digits; e.g. 0xDC00 becomes "DC00".
        std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(error.unit));
        return tr(language, Msg::utf16LoneSurrogate, {name, line, unit});
    }
    return tr(language, Msg::utf16CutShort, {name, line});
}

Utf16Decoder::Utf16Decoder(Source source) : source_(std::move(source)) {}

// The first bytes say which encoding the input is in.
void Utf16Decoder::detect() {
    detected_ = true;
    // Room for one chunk plus the up to three bytes decode() carries over, which are a high
    // surrogate and one byte of its low half.
    raw_.resize(kChunk + 4);
    std::size_t size = 0;
    // Reads until two bytes are there for the mark, so a source that returns single bytes is still
    // recognised; a source that ends or fails first leaves fewer than two bytes, and that input
    // counts as UTF-8.
    while (size < 2) {
        const long got = source_(raw_.data() + size, kChunk - size);
        if (got <= 0) {
            ended_ = true;
            result_ = got;
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    rawBytes_ = size;
    const auto first = size >= 2 ? static_cast<unsigned char>(raw_[0]) : 0;
    const auto second = size >= 2 ? static_cast<unsigned char>(raw_[1]) : 0;
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
        encoding_ = first == 0xFF ? Encoding::utf16le : Encoding::utf16be;
        // The mark is kept at the start of the decoded text, as U+FEFF in UTF-8.
        appendUtf8(pending_, 0xFEFF);
        // The two mark bytes are removed before decoding, and raw_ then regains its full size.
        raw_.erase(0, 2);
        raw_.resize(kChunk + 4);
        decode(size - 2);
        // A text that ended before its next chunk was asked for.
        if (ended_ && result_ == 0 && carried_ > 0) {
            error_ = {DecodeError::Kind::cutShort, lines_ + 1, 0};
            result_ = -EILSEQ;
        }
    } else {
        // Not UTF-16: the bytes read so far are served unchanged from pending_, and raw_ is
        // released because later reads go straight into the caller's buffer.
        pending_.assign(raw_.data(), size);
        raw_ = std::string();
    }
}

void Utf16Decoder::refill() {
    pending_.clear();
    pendingAt_ = 0;
    // New bytes go after those carried from the last chunk, so a split code unit or pair is joined
    // again.
    const long got = source_(raw_.data() + carried_, kChunk);
    if (got < 0) {
        ended_ = true;
        result_ = got;
    } else if (got == 0) {
        ended_ = true;
        // An end in the middle of a unit or pair is an error on the line being read, lines_ + 1,
        // since lines_ counts the line ends already decoded.
        if (carried_ > 0) {
            error_ = {DecodeError::Kind::cutShort, lines_ + 1, 0};
            result_ = -EILSEQ;
        }
    } else {
        rawBytes_ += static_cast<std::uint64_t>(got);
        decode(carried_ + static_cast<std::size_t>(got));
    }
}

// Decodes the first `size` bytes of raw_ into pending_; a code unit or a
// surrogate pair not complete yet is carried over to the next chunk.
bool Utf16Decoder::decode(std::size_t size) {
    const auto* b = reinterpret_cast<const unsigned char*>(raw_.data());
    const bool little = encoding_ == Encoding::utf16le;
    // Two bytes make one unit in the detected byte order.
    const auto unitAt = [&](std::size_t i) -> std::uint32_t {
        return little ? b[i] | (std::uint32_t{b[i + 1]} << 8)
                      : (std::uint32_t{b[i]} << 8) | b[i + 1];
    };
    // Ends the stream: nothing more is read, and read() returns -EILSEQ once pending_ is drained.
    const auto lone = [&](std::uint32_t unit) {
        error_ = {DecodeError::Kind::loneSurrogate, lines_ + 1, static_cast<std::uint16_t>(unit)};
        ended_ = true;
        result_ = -EILSEQ;
        carried_ = 0;
        return false;
    };
    std::size_t i = 0;
    while (size - i >= 2) {
        const std::uint32_t unit = unitAt(i);
        std::uint32_t c = unit;
        std::size_t length = 2;
        // A low half with no high half before it is an error at once.
        if (isLowSurrogate(unit)) return lone(unit);
        if (isHighSurrogate(unit)) {
            if (size - i < 4) break;  // its low half comes with the next chunk
            const std::uint32_t low = unitAt(i + 2);
            if (!isLowSurrogate(low)) return lone(unit);
            // E.g. D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            length = 4;
        }
        appendUtf8(pending_, c);
        if (c == '\n') ++lines_;
        i += length;
    }
    // The unused tail, one byte or a high surrogate with at most one byte of its low half, moves
    // to the front of raw_ for refill().
    carried_ = size - i;
    std::memmove(raw_.data(), raw_.data() + i, carried_);
    return true;
}

long Utf16Decoder::read(char* buffer, std::size_t size) {
    if (!detected_) detect();
    for (;;) {
        // Decoded text left over is served first, at most size bytes per call, before anything
        // more is read.
        if (pendingAt_ < pending_.size()) {
            const std::size_t n = std::min(size, pending_.size() - pendingAt_);
            std::memcpy(buffer, pending_.data() + pendingAt_, n);
            pendingAt_ += n;
            decodedBytes_ += n;
            return static_cast<long>(n);
        }
        // After the end, every call returns the same result_: 0 at the end of input, or a negative
        // error.
        if (ended_) return result_;
        if (encoding_ == Encoding::utf8) {
            // Passed through as it stands, straight into the caller's buffer.
            const long got = source_(buffer, size);
            if (got > 0) {
                rawBytes_ += static_cast<std::uint64_t>(got);
                decodedBytes_ += static_cast<std::uint64_t>(got);
            } else {
                ended_ = true;
                result_ = got;
            }
            return got;
        }
        refill();
    }
}

// Estimates how many source bytes produced `decoded` bytes of output from their share of all
// decoded bytes; e.g. 500 of 1000 decoded bytes with 2002 raw bytes gives 1001. For UTF-8 both
// counts are equal, so the value is returned as it is.
std::uint64_t Utf16Decoder::inputBytes(std::uint64_t decoded) const {
    if (encoding_ == Encoding::utf8 || decodedBytes_ == 0) return decoded;
    const double share =
        static_cast<double>(std::min(decoded, decodedBytes_)) / static_cast<double>(decodedBytes_);
    return static_cast<std::uint64_t>(share * static_cast<double>(rawBytes_));
}

// Rewrites UTF-8 text in place as UTF-16 in the given byte order; for UTF-8 the text is left
// unchanged.
void encodeText(std::string& text, Encoding encoding) {
    if (encoding == Encoding::utf8) return;
    const bool little = encoding == Encoding::utf16le;
    std::string out;
    out.reserve(2 * text.size());
    const auto put = [&](std::uint32_t unit) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        out += little ? low : high;
        out += little ? high : low;
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        // A byte that starts no valid sequence becomes U+FFFD, and the scan moves on by one byte.
        const std::uint32_t c = nextCharacter(text, i, length);
        // E.g. U+1F600 becomes D83D DE00: 0xF600 >> 10 is 0x3D and 0xF600 & 0x3FF is 0x200.
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
        i += length;
    }
    text.swap(out);
}

}  // namespace ortula::cli
