/*
 * Builds the about box's strings from values the caller passes in; version and build are formatted
 * apart and joined afterwards.
 */
#include "common/AboutText.h"

#include "common/Maker.h"
#include "common/NumberFormat.h"

namespace common {

std::string aboutVersionText(float programVersion)
{
    return formatNumber(programVersion, "0.00");
}

std::string aboutBuildText(int revision)
{
    return "." + formatNumber(revision, "0000");
}

std::string aboutProductDescription(const std::string& caption, const std::string& versionText,
                                    const std::string& buildText)
{
    // No separator is added because the build text brings its own dot: "3.04" and ".0002" give
    // "Version 3.04.0002".
    return caption + "\r\nVersion " + versionText + buildText +
           "\r\nFor use with 32 bit versions of Windows.";
}

std::string aboutMakerAddress()
{
    return std::string(maker::kCompany) + "\r\n" + maker::kDivision + "\r\n" + maker::kAddress;
}

float programVersionOf(int major, int minor)
{
    // A minor of 100 or more would carry into the major: 3 and 100 give 4.0.
    return static_cast<float>(major) + static_cast<float>(minor) / 100.0f;
}

} // namespace common
