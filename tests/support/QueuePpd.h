/*
 * Builds the whole description as one string: a pass over a small paper table fills four lists of
 * entries, which are then joined to fixed header lines and the default choices. It touches no file
 * itself; RunPrintQueue writes the text to a temporary file and sends that along when it makes a
 * queue.
 */
#pragma once
// The driver description (PPD) of a test's print queue: A4, A5 and Letter,
// each with a printable area 18 points in from every edge, `defaultPaper`
// the default; it takes PDF as it comes, so that a scheduler runs no filter
// for it.

#include <string>

namespace testsupport {

// `defaultPaper` goes unchecked into four default lines, so it must match a name in the table
// exactly, case included.
inline std::string queuePpd(const std::string& defaultPaper = "A4")
{
    struct Paper
    {
        const char* name;
        int width, height;
    };
    // Portrait sizes in points; a paper added here reaches all four lists.
    const Paper papers[] = {{"A4", 595, 842}, {"A5", 420, 595}, {"Letter", 612, 792}};
    std::string sizes, regions, areas, dimensions;
    for (const Paper& p : papers) {
        const std::string n = p.name, w = std::to_string(p.width), h = std::to_string(p.height);
        const std::string code = "\"<</PageSize[" + w + " " + h + "]>>setpagedevice\"\n";
        sizes += "*PageSize " + n + "/" + n + ": " + code;
        regions += "*PageRegion " + n + "/" + n + ": " + code;
        // Left, bottom, right and top edges measured from the lower left corner, not a width and
        // height: A4 gives "18 18 577 824".
        areas += "*ImageableArea " + n + "/" + n + ": \"18 18 " + std::to_string(p.width - 18) +
                 " " + std::to_string(p.height - 18) + "\"\n";
        dimensions += "*PaperDimension " + n + "/" + n + ": \"" + w + " " + h + "\"\n";
    }
    // The size and region entries must stay between their own OpenUI and CloseUI lines.
    return "*PPD-Adobe: \"4.3\"\n"
           "*FormatVersion: \"4.3\"\n"
           "*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"SUITE.PPD\"\n"
           "*Manufacturer: \"Suite\"\n"
           "*Product: \"(Suite Test Queue)\"\n"
           "*ModelName: \"Suite Test Queue\"\n"
           "*ShortNickName: \"Suite Test Queue\"\n"
           "*NickName: \"Suite Test Queue\"\n"
           "*PSVersion: \"(3010.000) 0\"\n"
           "*LanguageLevel: \"3\"\n"
           "*ColorDevice: True\n"
           "*DefaultColorSpace: RGB\n"
           "*cupsFilter: \"application/pdf 0 -\"\n"
           "*OpenUI *PageSize/Page Size: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageSize\n"
           "*DefaultPageSize: " +
           defaultPaper + "\n" + sizes +
           "*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion/Page Region: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageRegion\n"
           "*DefaultPageRegion: " +
           defaultPaper + "\n" + regions + "*CloseUI: *PageRegion\n" +
           "*DefaultImageableArea: " + defaultPaper + "\n" + areas +
           "*DefaultPaperDimension: " + defaultPaper + "\n" + dimensions;
}

} // namespace testsupport
