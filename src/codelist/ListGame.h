#pragma once
// A game of a code list in characters, as a text list names its parts: a
// title, master codes and groups. The lists, the cheat files and the build
// all hand games on in this form.

#include "codelist/LineFields.h"

#include <string>
#include <vector>

namespace quv {

struct ListGroup {
    std::u16string Name;
    bool Off = false;
    std::vector<Code> Codes;
    friend bool operator==(const ListGroup&, const ListGroup&) = default;
};

struct ListGame {
    std::u16string Title;
    std::vector<Code> MasterCodes;
    std::vector<ListGroup> Groups;
    friend bool operator==(const ListGame&, const ListGame&) = default;
};

}  // namespace quv
