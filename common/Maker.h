#pragma once
// The maker's name, address and web addresses, in one place.

namespace common::maker {

inline constexpr const char* kCompany = "QOR";
inline constexpr const char* kDivision = "Protection Systems Division";
inline constexpr const char* kAddress = "Springfield";
inline constexpr const char* kWebAddress = "https://www.example.com/qor/";
inline constexpr const char* kDownloadAddress = "ftp://ftp.example.com/qor/";
// The word before the legal-notice sign in the about box.
inline constexpr const char* kNoticePrefix = "Copyright";

} // namespace common::maker
