#include "quelvor/record/AsciiRecordText.h"

#include "quelvor/record/RecordRead.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <system_error>

namespace quelvor::record::ascii {

namespace {

constexpr char kEndOfFileMark = '\x1A';
constexpr size_t kMaxFieldWidth = 32;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool isValBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A two-digit date field that may carry a blank for its leading zero.
int twoDigits(std::string_view s, size_t at)
{
    int v = 0;
    for (size_t i = at; i < at + 2 && i < s.size(); ++i)
        if (isDigit(s[i]))
            v = v * 10 + (s[i] - '0');
    return v;
}

} // namespace

LineCursor::LineCursor(std::span<const uint8_t> bytes)
    : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size())
{
    const auto withoutLineEnds = [this](size_t end) {
        while (end > 0 && isLineEnd(text_[end - 1]))
            --end;
        return end;
    };
    // Editors may end the mark's own line too ("\r\n\x1A\r\n"): what follows
    // the marks is not text, but the line ends before them still close lines.
    size_t end = withoutLineEnds(text_.size());
    if (end > 0 && text_[end - 1] == kEndOfFileMark) {
        while (end > 0 && text_[end - 1] == kEndOfFileMark)
            --end;
        text_ = text_.substr(0, end);
    }
    contentEnd_ = withoutLineEnds(text_.size());
}

std::string_view LineCursor::next()
{
    if (atEnd())
        throw common::RuntimeException(common::runtimeError(common::err::InputPastEndOfFile));
    size_t end = pos_;
    while (end < text_.size() && !isLineEnd(text_[end]))
        ++end;
    const std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < text_.size()) {
        const bool crLf = text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
        pos_ += crLf ? 2 : 1;
    }
    return line;
}

std::string_view field(std::string_view line, size_t column, size_t width)
{
    if (column == 0 || column > line.size())
        return {};
    return line.substr(column - 1, width);
}

int charAt(std::string_view line, size_t column)
{
    if (column == 0 || column > line.size())
        return -1;
    return static_cast<unsigned char>(line[column - 1]);
}

float fieldValue(std::string_view line, size_t column, size_t width)
{
    // The number is gathered without its blanks into a fixed buffer, in the
    // form std::from_chars takes: sign, digits, point, digits, "e", exponent.
    const std::string_view text =
        field(line, column, width < kMaxFieldWidth ? width : kMaxFieldWidth);
    std::array<char, kMaxFieldWidth + 8> buffer{};
    size_t length = 0;
    size_t pos = 0;
    const auto skip = [&] {
        while (pos < text.size() && isValBlank(text[pos]))
            ++pos;
    };
    skip();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            buffer[length++] = '-';
        ++pos;
    }
    bool point = false;
    int digits = 0;
    int order = 0; // power of ten of the first nonzero digit, plus one
    bool nonzeroSeen = false;
    for (;;) {
        skip();
        if (pos >= text.size())
            break;
        const char c = text[pos];
        if (isDigit(c)) {
            ++digits;
            if (c != '0')
                nonzeroSeen = true;
            if (!point && nonzeroSeen)
                ++order;
            else if (point && !nonzeroSeen)
                --order;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        buffer[length++] = c;
        ++pos;
    }
    if (digits == 0)
        return 0.0f;
    skip();
    if (pos < text.size() &&
        (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
        const size_t mark = length;
        buffer[length++] = 'e';
        ++pos;
        skip();
        int exponent = 0;
        bool negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negative = text[pos] == '-';
            buffer[length++] = text[pos];
            ++pos;
        }
        bool exponentDigits = false;
        for (;;) {
            skip();
            if (pos >= text.size() || !isDigit(text[pos]))
                break;
            exponentDigits = true;
            if (exponent < 100000)
                exponent = exponent * 10 + (text[pos] - '0');
            buffer[length++] = text[pos];
            ++pos;
        }
        if (exponentDigits)
            order += negative ? -exponent : exponent;
        else
            length = mark; // "5E" reads 5
    }
    if (!nonzeroSeen)
        return 0.0f;
    double value = 0.0;
    const char* first = buffer.data();
    const auto result = std::from_chars(first, first + length, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (order > 0)
            throw common::RuntimeException(common::runtimeError(common::err::Overflow));
        return 0.0f;
    }
    if (result.ec != std::errc{})
        return 0.0f;
    return common::toSingle(value) + 0.0f; // no negative zero
}

std::string triggerTimeStamp(std::string_view date, std::string_view time, int year,
                             std::string_view decimalsPadding)
{
    if (date.size() >= 5 && twoDigits(date, 0) == 2 && twoDigits(date, 3) == 29)
        while (year > 1 && !isLeapYear(year))
            --year;
    std::array<char, 8> yearText{};
    const auto r = std::to_chars(yearText.data(), yearText.data() + yearText.size(), year);
    std::string stamp;
    stamp.reserve(date.size() + time.size() + 16);
    stamp.append(date);
    stamp += '/';
    stamp.append(yearText.data(), r.ptr);
    stamp += ' ';
    stamp.append(time);
    stamp.append(decimalsPadding);
    return stamp;
}

int currentYear()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

} // namespace quelvor::record::ascii

namespace quelvor::record {

int readYear(const ReadContext& ctx)
{
    return ctx.year != 0 ? ctx.year : ascii::currentYear();
}

} // namespace quelvor::record
