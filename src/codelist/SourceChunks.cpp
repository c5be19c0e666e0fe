#include "codelist/SourceChunks.h"

#include "codelist/ConversionError.h"

#include <istream>

namespace quv {

std::size_t ReadSourceChunk(std::istream& source, std::span<char> buffer)
{
    source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (source.bad()) {
        throw ConversionError::SourceUnreadable();
    }
    return static_cast<std::size_t>(source.gcount());
}

}  // namespace quv
