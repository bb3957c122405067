// The configuration file: any bytes must parse, and an edit must read back.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/IniDocument.h"
#include "common/IniFile.h"
#include "common/TextCodec.h"

#include <string>

namespace fuzz {

int iniTarget(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const common::IniDocument doc = common::IniDocument::parse(common::decodeIniBytes(bytes));
    for (const char* key : {"QuelvorVersion", "WinScale", "Recent0"})
        if (auto v = doc.get("Quelvor", key))
            (void)common::leadingWholeNumber(*v);

    // Whatever the file held, a written key reads back, also after a reparse.
    common::IniDocument edited = doc;
    edited.set("Quelvor", "WinScale", "70");
    const auto reparsed = common::IniDocument::parse(edited.text());
    FUZZ_CHECK(edited.get("Quelvor", "WinScale") == "70", "a written key reads back");
    FUZZ_CHECK(reparsed.get("Quelvor", "WinScale") == "70",
               "a written key reads back after a reparse");
    edited.removeSection("Quelvor");
    FUZZ_CHECK(!common::IniDocument::parse(edited.text()).hasSection("Quelvor"),
               "a removed section stays removed after a reparse");
    // Text goes out as Windows-1252 when it can: the bytes must come back the same.
    const std::string out = common::encodeIniText(doc.text());
    FUZZ_CHECK(common::decodeIniBytes(out) == doc.text(), "the encoded text decodes back the same");
    // A value of any bytes (a file name is bytes) is written as its valid
    // UTF-8 reading: the file decodes back as that, whatever encoding it took.
    std::string value = bytes.substr(0, 64);
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    common::IniDocument withBytes = doc;
    withBytes.set("Quelvor", "HomeDir", value);
    FUZZ_CHECK(common::decodeIniBytes(common::encodeIniText(withBytes.text())) ==
                   common::toValidUtf8(withBytes.text()),
               "a value of any bytes decodes back as its valid UTF-8 reading");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::iniTarget(data, size);
}
#endif
