#include "consoles/Consoles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quv::test {
namespace {

TEST(Consoles, TellAListsConsoleFromItsFirstBytes)
{
    const auto header = [](Machine machine) {
        const auto bytes = TraitsOf(machine).NewGameHeader;
        return std::string(bytes.begin(), bytes.end());
    };
    const struct {
        std::string Head;
        Direction Way;
        std::optional<Machine> Console;
    } cases[] = {
        {header(Machine::Playstation) + "TEST", Direction::BinToTxt, Machine::Playstation},
        {header(Machine::Saturn), Direction::BinToTxt, Machine::Saturn},
        {header(Machine::Saturn).substr(0, 20), Direction::BinToTxt, std::nullopt},
        {"#--- Playstation CODES.BIN 1997/10/16(Thu) 12:34:18 ---\r\n", Direction::TxtToBin, Machine::Playstation},
        {"\xEF\xBB\xBF#--- Saturn LIST ---\r\n", Direction::TxtToBin, Machine::Saturn},
        // A header line typed by hand whose trailing spaces an editor took away.
        {"#--- Saturn\r\n\"A\"\r\n", Direction::TxtToBin, Machine::Saturn},
        {"#--- Playstation\n", Direction::TxtToBin, Machine::Playstation},
        {"#--- Saturn", Direction::TxtToBin, Machine::Saturn},
        {"#--- Saturnus\r\n", Direction::TxtToBin, std::nullopt},
        // The word in any letter case: people write the console's own spelling.
        {"#--- playstation x\r\n", Direction::TxtToBin, Machine::Playstation},
        {"#--- PlayStation MYLIST ---\r\n", Direction::TxtToBin, Machine::Playstation},
        {"#--- PLAYSTATION\r\n", Direction::TxtToBin, Machine::Playstation},
        {"#--- SATURN LIST\r\n", Direction::TxtToBin, Machine::Saturn},
        {"#--- sAtUrN", Direction::TxtToBin, Machine::Saturn},
        {"#--- PlayStations\r\n", Direction::TxtToBin, std::nullopt},
        {"\"TEST\"\r\n", Direction::TxtToBin, std::nullopt},
        {header(Machine::Playstation), Direction::TxtToBin, std::nullopt},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(DetectMachine(row.Head, row.Way), row.Console) << row.Head;
    }
}

TEST(Consoles, NamesOnTheCommandLine)
{
    EXPECT_EQ(ParseMachineName("PlayStation"), Machine::Playstation);
    EXPECT_EQ(ParseMachineName("ps"), Machine::Playstation);
    EXPECT_EQ(ParseMachineName("SS"), Machine::Saturn);
    EXPECT_EQ(ParseMachineName("saturn"), Machine::Saturn);
    EXPECT_EQ(ParseMachineName("psx"), std::nullopt);
}

}  // namespace
}  // namespace quv::test
