#pragma once
// The texts of the about box.

#include <string>

namespace common {

// "Version" text with two decimals ("3.04").
std::string aboutVersionText(float programVersion);
// A dot and the revision in four digits (".0002").
std::string aboutBuildText(int revision);

// The window caption, a line break, "Version " with version and build, a line
// break and the platform line.
std::string aboutProductDescription(const std::string& caption, const std::string& versionText,
                                    const std::string& buildText);

// The maker's name, division and address, one per line.
std::string aboutMakerAddress();

// The program version as the programs keep it: major + minor / 100.
float programVersionOf(int major, int minor);

} // namespace common
