#pragma once

#include "support/SimulatorRig.h"

#include <memory>

namespace sonmetra {
class TfrmMain;
}

namespace sonmetra::test {

// The whole main window, with its link, against the simulator; the records start at zero.
class WindowFixture : public SimulatorRig
{
public:
    WindowFixture();
    ~WindowFixture() override;

    std::unique_ptr<TfrmMain> window;
};

} // namespace sonmetra::test
