#include "app/Job.h"

namespace quv {

std::optional<Direction> DirectionOfName(std::u16string_view name)
{
    if (name.size() < 4) {
        return std::nullopt;
    }
    std::u16string extension(name.substr(name.size() - 4));
    for (char16_t& ch : extension) {
        if (ch >= u'A' && ch <= u'Z') {
            ch = static_cast<char16_t>(ch - u'A' + u'a');
        }
    }
    if (extension == u".txt") {
        return Direction::TxtToBin;
    }
    if (extension == u".bin") {
        return Direction::BinToTxt;
    }
    return std::nullopt;
}

}  // namespace quv
