#include "app/SystemReason.h"

#include "codelist/TextCodec.h"

#include <system_error>

namespace quv {

std::u16string SystemReason(int errorNumber)
{
    if (errorNumber == 0) {
        return {};
    }
    return FromUtf8(std::generic_category().message(errorNumber));
}

}  // namespace quv
