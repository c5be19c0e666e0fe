#pragma once

#include "codelist/ConversionHost.h"

namespace quv {

// A host for work whose diagnostics nobody needs: measuring, or folding a
// user's words the way a title is folded. It never stops.
class QuietHost final : public ConversionHost {
public:
    bool PollStop() override { return false; }
    void Report(const Diagnostic&) override {}
};

}  // namespace quv
