// Saturn binary lists of any bytes: read without going past the end, and the
// text written from them reaches a fixed point through both converters.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quv::fuzz::CheckBinaryList(quv::fuzz::Saturn(), quv::fuzz::AsBytes(data, size));
    return 0;
}
