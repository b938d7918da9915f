// UTF-16 text, as Excel saves "Unicode Text": read as UTF-8, written back
// as UTF-16 in the byte order it came in.
//
// The engine works on UTF-8 (ASCII where it matters: digits, separators,
// quotes, line ends).  An input that begins with a UTF-16 byte-order mark
// (FF FE little-endian, FE FF big-endian) is decoded on its way into the
// line reader, the mark included: it becomes the UTF-8 mark U+FEFF, which
// the engine keeps at the start of the output like any other byte-order
// mark.  Each block's output is encoded back at the end of formatting.
// UTF-16 without a byte-order mark is not recognised: it cannot be told
// from other bytes with certainty.
#ifndef ORTULA_TOOLS_ENGINE_TEXT_ENCODING_H
#define ORTULA_TOOLS_ENGINE_TEXT_ENCODING_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "messages.h"

namespace ortula::cli {

enum class Encoding : std::uint8_t { utf8, utf16le, utf16be };

// "UTF-8", "UTF-16LE", "UTF-16BE".
std::string_view encodingName(Encoding encoding);

// Where decoding an input stopped: the text before the line it names is
// read, that line and the rest are not.
struct DecodeError {
    enum class Kind : std::uint8_t {
        none,
        cutShort,       // an odd byte, or the first half of a surrogate pair, at the end
        loneSurrogate,  // half a surrogate pair inside the text
    };
    Kind kind = Kind::none;
    std::uint64_t line = 0;  // 1-based
    std::uint16_t unit = 0;  // the lone surrogate
};

// "NAME:LINE: ..." for a message.
std::string decodeErrorText(Language language, std::string_view name, const DecodeError& error);

// A source of bytes (as LineReader::Source) that hands out UTF-8: an input
// with a UTF-16 byte-order mark is decoded, any other passes as it stands.
// Reads its source in chunks; code units and surrogate pairs split across
// chunks are joined.  A decoding error ends the text (-EILSEQ) after the
// bytes decoded before it; error() says where and why.  Unpaired surrogates
// are refused rather than replaced: a spreadsheet program never writes
// them, so the file is damaged, and a replaced character would pass into
// the output unseen.
class Utf16Decoder {
  public:
    using Source = std::function<long(char* buffer, std::size_t size)>;

    explicit Utf16Decoder(Source source);

    // Fills `buffer` with up to `size` bytes of UTF-8: how many, 0 at the
    // end, or -errno (EILSEQ after a decoding error).
    long read(char* buffer, std::size_t size);

    // Known after the first read.
    Encoding encoding() const { return encoding_; }
    const DecodeError& error() const { return error_; }
    // The bytes of the source that `decoded` bytes handed out stand for
    // (an estimate inside a UTF-16 text, exact at its end): for progress.
    std::uint64_t inputBytes(std::uint64_t decoded) const;

  private:
    void detect();
    void refill();  // reads and decodes the next chunk into pending_
    bool decode(std::size_t size);

    Source source_;
    Encoding encoding_ = Encoding::utf8;
    bool detected_ = false;
    bool ended_ = false;  // the source is done: `result_` is what read() gives from now on
    long result_ = 0;
    DecodeError error_;
    std::string raw_;  // a chunk of UTF-16, after the bytes carried over from the last one
    std::size_t carried_ = 0;
    std::string pending_;  // decoded bytes not handed out yet
    std::size_t pendingAt_ = 0;
    std::uint64_t lines_ = 0;  // line feeds decoded
    std::uint64_t rawBytes_ = 0, decodedBytes_ = 0;
};

// Encodes UTF-8 `text` as UTF-16 in `encoding`, in place (UTF-8: as it
// stands).  A byte that is no part of a UTF-8 character -- an excerpt the
// engine cut in the middle of one -- becomes U+FFFD.
void encodeText(std::string& text, Encoding encoding);

}  // namespace ortula::cli

#endif
