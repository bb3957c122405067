// Writes the sample KRV720 fault record that the programs ship:
//   make_sample_records data/Sample.krv
// The output is the same byte for byte on every run.

#include "common/FileIo.h"
#include "common/RuntimeError.h"
#include "tools/fixtures/quelvor/KrvFixture.h"
#include "tools/fixtures/quelvor/SampleKrvRecord.h"

#include <exception>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_sample_records <path of the .krv file to write>\n";
        return 2;
    }
    try {
        const std::vector<std::uint8_t> bytes =
            fixtures::writeKrvRecord(fixtures::makeSampleKrvRecord());
        common::writeFileAtomically(
            argv[1], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
        std::cerr << "make_sample_records: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
