#include "support/WindowFixture.h"

#include "app/MainWindow.h"
#include "support/Records.h"

namespace sonmetra::test {

WindowFixture::WindowFixture()
{
    resetRecords();
    window = std::make_unique<TfrmMain>(clock);
    link = window->link;
}

WindowFixture::~WindowFixture()
{
    closeLink();
    window.reset();
}

} // namespace sonmetra::test
