#include "ListGenerator.h"

#include "Random.h"

#include <array>
#include <ostream>
#include <sstream>
#include <string_view>

namespace quv::bench {
namespace {

// Characters a title or name may hold, as code page 932 bytes: letters,
// digits, a little punctuation and half-width kana (0xA6..0xDF, less "･").
std::string NameBytes()
{
    std::string bytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !-+:.()";
    for (int byte = 0xA6; byte <= 0xDF; ++byte) {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

class Generator {
public:
    Generator(Console console, std::uint64_t seed)
        : random_(seed), maxCodes_(console == Console::Playstation ? 20 : 15)
    {
    }

    void Game(std::string& out)
    {
        out += "#---------------------------------------\r\n\"";
        Text(out, random_.Between(1, 24));
        out += "\"\r\n\r\n";
        if (random_.Between(0, 1) == 0) {
            out += "\"Master Code\"\r\n";
            Codes(out);
        }
        const int groups = random_.Between(1, 12);
        for (int group = 0; group < groups; ++group) {
            out += '"';
            Text(out, random_.Between(1, 24));
            out += random_.Between(0, 3) == 0 ? "\".off\r\n" : "\"\r\n";
            Codes(out);
        }
        out += ".end\r\n\r\n";
    }

private:
    void Text(std::string& out, int length)
    {
        static const std::string bytes = NameBytes();
        for (int i = 0; i < length; ++i) {
            out += bytes[static_cast<std::size_t>(random_.Between(0, static_cast<int>(bytes.size()) - 1))];
        }
    }

    void Codes(std::string& out)
    {
        const int count = random_.Between(1, maxCodes_);
        for (int i = 0; i < count; ++i) {
            const std::uint64_t bits = random_.Next();
            AppendHex(out, bits >> 16, 8);
            out += ' ';
            AppendHex(out, bits, 4);
            out += "\r\n";
        }
        out += "\r\n";
    }

    Random random_;
    int maxCodes_;
};

}  // namespace

std::uint64_t WriteTextList(std::ostream& out, Console console, std::uint64_t approximateBytes, std::uint64_t seed)
{
    Generator generator(console, seed);
    std::string chunk = console == Console::Playstation ? "#--- Playstation generated.bin 2000/01/01(Sat) 00:00:00 ---\r\n#\r\n"
                                                        : "#--- Saturn generated.bin 2000/01/01(Sat) 00:00:00 ---\r\n#\r\n";
    std::uint64_t written = 0;
    while (written + chunk.size() < approximateBytes) {
        generator.Game(chunk);
        if (chunk.size() >= 1 << 16) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            written += chunk.size();
            chunk.clear();
        }
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    return written + chunk.size();
}

std::string MakeTextList(Console console, std::uint64_t approximateBytes, std::uint64_t seed)
{
    std::ostringstream out;
    WriteTextList(out, console, approximateBytes, seed);
    return out.str();
}

}  // namespace quv::bench
