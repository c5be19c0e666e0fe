#include "saturn/SaturnList.h"

#include <stdexcept>

namespace quv {

void SaturnTxtToBin(ConverterContext&)
{
    throw std::logic_error("Saturn text to binary is not built yet");
}

}  // namespace quv
