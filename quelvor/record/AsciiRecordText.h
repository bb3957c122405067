#pragma once
// Reading helpers shared by the readers of the relays' ASCII records (.osc,
// .osk, .osm, .oph, .osn): a line cursor over the file's bytes, fixed-column
// fields and their numbers. Nothing here allocates per line or per field;
// the views handed out point into the caller's bytes and stay valid as long
// as those bytes do.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quelvor::record::ascii {

// Walks the lines of a Windows-1252 text: CR LF, a lone CR and a lone LF all
// end a line, end-of-file marks (0x1A) at the end of the bytes are dropped
// with any line ends after them, and a last line without an ending still
// counts.
class LineCursor
{
public:
    explicit LineCursor(std::span<const uint8_t> bytes);

    bool atEnd() const { return pos_ >= text_.size(); }
    // True when nothing but line ends is left: the empty lines that editors
    // and some relays leave at the end of a file are no data.
    bool onlyEmptyLinesLeft() const { return pos_ >= contentEnd_; }
    // The next line without its ending. Past the last line throws
    // common::RuntimeException with error 62 (input past end of file).
    std::string_view next();

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t contentEnd_ = 0;
};

// Characters column to column + width - 1 (counted from 1) of a line, as far
// as the line reaches (possibly none).
std::string_view field(std::string_view line, size_t column, size_t width);

// The character at a column (from 1), or -1 when the line is shorter.
int charAt(std::string_view line, size_t column);

// A value field read as a leading number: blanks, tabs and line feeds are
// skipped wherever they stand, then an optional sign, digits with at most one
// point and an optional exponent brought in by E or D; reading stops at the
// first character that cannot continue the number, and a field without a
// number is 0. The point is the decimal separator whatever the locale.
// A number beyond single precision throws common::RuntimeException with
// error 6 (overflow). Fields of up to 32 characters.
float fieldValue(std::string_view line, size_t column, size_t width);

// The trigger time stamp of an ASCII record, "mm/dd/yyyy hh:nn:ss.fffff",
// from the date (mm/dd) and time texts of its first line, the year and the
// digits that complete five decimals of the second. A record of 29 February
// read in a year without that day takes the last leap year before it, so
// that its stamp stays a date.
std::string triggerTimeStamp(std::string_view date, std::string_view time, int year,
                             std::string_view decimalsPadding);

// The year of the computer's clock (local time), as the records carry none.
int currentYear();

} // namespace quelvor::record::ascii
