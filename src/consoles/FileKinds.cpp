/*
 * Tells a file's kind from its last four characters, folding ASCII case, and names the converted
 * file by replacing the last three characters of its path.
 */
#include "consoles/FileKinds.h"

namespace quv {

std::optional<FileKind> FileKindOfName(std::u16string_view name)
{
    if (name.size() < 4) {
        return std::nullopt;
    }
    // Only these four characters are compared, so "LIST.Bin" is a binary list.
    std::u16string extension(name.substr(name.size() - 4));
    for (char16_t& ch : extension) {
        if (ch >= u'A' && ch <= u'Z') {
            ch = static_cast<char16_t>(ch - u'A' + u'a');
        }
    }
    if (extension == u".txt") {
        return FileKind::TextList;
    }
    if (extension == u".bin") {
        return FileKind::BinaryList;
    }
    if (extension == u".cht") {
        return FileKind::CheatFile;
    }
    return std::nullopt;
}

std::optional<Direction> DirectionOfName(std::u16string_view name)
{
    switch (FileKindOfName(name).value_or(FileKind::CheatFile)) {
    case FileKind::TextList:
        return Direction::TxtToBin;
    case FileKind::BinaryList:
        return Direction::BinToTxt;
    case FileKind::CheatFile:
        break;
    }
    return std::nullopt;
}

std::u16string MakeOutputPath(std::u16string_view sourcePath, Direction direction)
{
    // For example, "list.bin" converted to text gives "list.txt". A path of fewer than three
    // characters keeps nothing and becomes just "txt" or "bin".
    std::u16string path(sourcePath.substr(0, sourcePath.size() < 3 ? 0 : sourcePath.size() - 3));
    path += direction == Direction::BinToTxt ? u"txt" : u"bin";
    return path;
}

}  // namespace quv
