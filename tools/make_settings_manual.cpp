// Writes the KRV720 settings manual that Dandrix32's Help menu opens, from the
// program's own setting definitions and help texts; the build puts it beside
// the programs:
//   make_settings_manual bin/720SET2.htm

#include "common/FileIo.h"
#include "dandrix/checking/SettingsManual.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_settings_manual <path of the .htm file to write>\n";
        return 2;
    }
    try {
        common::writeFileAtomically(argv[1], dandrix::checking::settingsManualHtml());
    } catch (const std::exception& e) {
        std::cerr << "make_settings_manual: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
