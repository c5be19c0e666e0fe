#include "saturn/SaturnList.h"

#include <stdexcept>

namespace quv {

void SaturnBinToTxt(ConverterContext&)
{
    throw std::logic_error("Saturn binary to text is not built yet");
}

}  // namespace quv
