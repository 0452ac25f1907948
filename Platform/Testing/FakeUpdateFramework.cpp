#include "FakeUpdateFramework.h"

namespace tolvin::testing {

namespace {
class FakeUpdateController : public UpdateController {
public:
    explicit FakeUpdateController(std::shared_ptr<FakeUpdateFramework::State> state)
        : m_state(std::move(state)) {}
    bool canCheckForUpdates() const override { return m_state->canCheckForUpdates; }
    Subscription observeCanCheckForUpdates(std::function<void(bool)> handler,
                                           bool initial) override {
        if (initial) {
            handler(m_state->canCheckForUpdates);
        }
        return m_state->canCheckChanged.subscribe(std::move(handler));
    }
    bool automaticallyChecksForUpdates() const override {
        return m_state->automaticallyChecksForUpdates;
    }
    void setAutomaticallyChecksForUpdates(bool enabled) override {
        ++m_state->setAutomaticCalls;
        m_state->automaticallyChecksForUpdates = enabled;
    }
    void checkForUpdates() override { ++m_state->checkForUpdatesCalls; }

private:
    std::shared_ptr<FakeUpdateFramework::State> m_state;
};
} // namespace

std::unique_ptr<UpdateController> FakeUpdateFramework::startController(const std::string& feed) {
    startedFeeds.push_back(feed);
    return std::make_unique<FakeUpdateController>(state);
}

void FakeUpdateFramework::setCanCheckForUpdates(bool value) {
    state->canCheckForUpdates = value;
    state->canCheckChanged.notify(value);
}

} // namespace tolvin::testing
