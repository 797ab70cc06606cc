// Linked into every test program: each test gets a state folder of its own (the
// error log, the order book), and its child programs inherit it, so that no test
// writes into the user's ~/.local/state or sees what another test left there.
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

class OwnStateFolder : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        folder_.emplace();
        qputenv("XDG_STATE_HOME", folder_->path().toLocal8Bit());
    }
    void OnTestEnd(const testing::TestInfo&) override { folder_.reset(); }

    std::optional<QTemporaryDir> folder_;
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new OwnStateFolder);
    return true;
}();

} // namespace
