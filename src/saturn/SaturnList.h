#pragma once
// The Saturn binary code list.

#include "codelist/ConversionHost.h"

namespace quv {

void SaturnTxtToBin(ConverterContext& context);
void SaturnBinToTxt(ConverterContext& context);

}  // namespace quv
