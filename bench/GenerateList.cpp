// quvconv-genlist: writes a generated canonical text list for measuring.
//   quvconv-genlist playstation|saturn BYTES SEED OUT.txt

#include "ListGenerator.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: quvconv-genlist playstation|saturn BYTES SEED OUT.txt\n";
        return 2;
    }
    const std::string console = argv[1];
    if (console != "playstation" && console != "saturn") {
        std::cerr << "quvconv-genlist: unknown console " << console << '\n';
        return 2;
    }
    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    quv::bench::WriteTextList(out,
                              console == "playstation" ? quv::bench::Console::Playstation : quv::bench::Console::Saturn,
                              std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10));
    out.close();
    if (!out) {
        std::cerr << "quvconv-genlist: cannot write " << argv[4] << '\n';
        return 1;
    }
    return 0;
}
