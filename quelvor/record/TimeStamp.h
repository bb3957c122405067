#pragma once
// The records' time-stamp text: "mm/dd/yyyy hh:nn:ss.fffff", month first, a
// four-digit year, the 24-hour clock and five decimals of the second (25
// characters). The readers keep a record's trigger time and the time of its
// first sample in this form, and the COMTRADE writers move and reorder it.
// Dates are proleptic Gregorian from year 1 to 9999; no locale is involved.

#include <optional>
#include <string>
#include <string_view>

namespace quelvor::record {

// The stamp moved by a signed number of seconds, in the same form.
// The first 19 characters are the date and time to the second; a two-digit
// field may carry a blank in place of its leading zero. The last five
// characters are the decimals of the second. The sum of those decimals and
// the move is taken in single precision, as the records were made; its whole
// seconds move the date and time with every carry (a move of a minute, a day
// or more is fine) and its fraction is written rounded to five decimals.
// A fraction that rounds to a whole second is carried into the seconds, so
// the result always has exactly five decimals.
// Throws common::RuntimeException: type mismatch (13) when the first 19
// characters are no valid date and time or the last five are not digits;
// overflow (6) when the move is not finite or the result leaves the years
// 1 to 9999.
std::string Add_Seconds_To_Time_Stamp(std::string_view stamp, float seconds);

// Days from 1 January of year 1 to a date of the years 1 to 9999; nothing
// when it is no such date.
std::optional<long long> dayNumberOfDate(long long year, int month, int day);

// The year of a date written with two digits (COMTRADE's 1991 form): 69 to
// 99 the 1900s, 00 to 68 the 2000s, as the C library reads them; a year of
// three digits or more stands as it is. One rule for every reader and writer
// of such dates, so that a record whose dates cross 2000 keeps its order.
long long fullYearOfTwoDigits(long long year);

// The text with its first two three-character parts exchanged (characters
// 4-6, then 1-3, then the rest from 7): "05/06/2003,10:20:30.25000" gives
// "06/05/2003,10:20:30.25000". A text shorter than six characters is cut as
// far as it reaches ("abcd" gives "dabc"); nothing is refused.
std::string Swap_Day_Month(std::string_view text);

} // namespace quelvor::record
