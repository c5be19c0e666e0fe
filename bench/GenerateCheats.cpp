// quvconv-gencheats: writes generated RetroArch cheat files for measuring.
//   quvconv-gencheats COUNT SEED DIR   (DIR/SLUS-00000.cht, DIR/SLUS-00001.cht, ...)

#include "CheatFileGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: quvconv-gencheats COUNT SEED DIR\n";
        return 2;
    }
    const unsigned long long count = std::strtoull(argv[1], nullptr, 10);
    const unsigned long long seed = std::strtoull(argv[2], nullptr, 10);
    for (unsigned long long i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/SLUS-%05llu.cht", i);
        std::ofstream out(std::string(argv[3]) + name, std::ios::binary | std::ios::trunc);
        out << quv::bench::MakeCheatFile(seed * 1000003 + i);
        if (!out) {
            std::cerr << "quvconv-gencheats: cannot write " << argv[3] << name << '\n';
            return 1;
        }
    }
    return 0;
}
