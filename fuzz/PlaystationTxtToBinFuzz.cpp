// Playstation text lists of any bytes: refused by line, or written as a list that
// reads back whole and converts back to the same bytes.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quv::fuzz::CheckTextList(quv::fuzz::Playstation(), quv::fuzz::AsBytes(data, size));
    return 0;
}
