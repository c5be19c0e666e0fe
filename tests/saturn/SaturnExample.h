#pragma once
// The list both Saturn converter tests start from: one game TEST with one
// master code and one group HP that is on, with two codes.

#include "TestSupport.h"

#include "codelist/TextCodec.h"
#include "saturn/SaturnList.h"

#include <string>
#include <vector>

namespace quv::test {

inline std::string SaturnHeader()
{
    return std::string(saturn::NewGameHeader.begin(), saturn::NewGameHeader.end());
}

inline std::string SaturnTerminator()
{
    return std::string(14, '\xFF');
}

// A whole list around the bytes of its games.
inline std::string SaturnList(const std::string& games)
{
    return SaturnHeader() + games + SaturnTerminator();
}

inline std::string ExampleGameBytes()
{
    return Bytes({0x54, 0x45, 0x53, 0x54, 0x00, 0x00,              // TEST, title end, pad
                  0x00, 0x01, 0x00, 0x00,                          // master marker, count 1, alignment
                  0x06, 0x0A, 0x1B, 0x2C, 0x00, 0x63,              // 060A1B2C 0063
                  0x48, 0x50, 0x00, 0x02, 0x00, 0x00,              // HP, name end, 2 codes, alignment
                  0x06, 0x02, 0xF0, 0xA4, 0x03, 0xE7, 0x00, 0x00,  // 0602F0A4 03E7
                  0x06, 0x02, 0xF0, 0xA6, 0x00, 0xC8, 0x00, 0x01,  // 0602F0A6 00C8, on
                  0xFE, 0xFE});
}

// The lines the list reads back as, after the header line and "#".
inline std::vector<std::string> ExampleGameLines()
{
    return {"#---------------------------------------", "\"TEST\"", "", "\"Master Code\"", "060A1B2C 0063", "",
            "\"HP\"", "0602F0A4 03E7", "0602F0A6 00C8", "", ".end", ""};
}

// The lines of a written text, in UTF-8; a last line without CR LF is marked.
inline std::vector<std::string> TextLines(const std::string& cp932)
{
    const std::string text = U8(DecodeCp932(cp932));
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find("\r\n", begin);
        if (end == std::string::npos) {
            lines.push_back(text.substr(begin) + "(no CR LF)");
            break;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    return lines;
}

inline const std::string ExampleHeaderLine = "#--- Saturn CODES.BIN 1997/10/16(Thu) 12:34:18 ---";

}  // namespace quv::test
