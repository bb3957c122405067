/*
 * Decodes the bytes to UTF-8 first, then splits the lines and rejoins them.
 */
#include "quelvor/display/ReleaseNotes.h"

#include "common/TextCodec.h"

namespace quelvor::display {

std::string releaseNotesText(std::string_view bytes)
{
    return common::joinLinesCrLf(common::splitLines(common::cp1252ToUtf8(bytes)));
}

} // namespace quelvor::display
