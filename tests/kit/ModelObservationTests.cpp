#include "Platform/Testing/MemoryDefaults.h"
#include "Tolvin/Views/Theme/ModelObservation.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using namespace tolvin;

namespace {

// Announces before it changes, as the model's setters do.
class Counter : public ObservableObject {
public:
    void set(int value) {
        announceWillChange();
        m_value = value;
    }
    int value() const { return m_value; }

private:
    int m_value = 0;
};

// The event loop's next turn: delivers what was queued so far.
void nextTurn() {
    QCoreApplication::processEvents();
}

TEST(ModelObservationTest, TheUpdateRunsOnTheNextTurnAndSeesTheChange) {
    Counter model;
    QObject receiver;
    std::vector<int> seen;
    observe(model, &receiver, [&] { seen.push_back(model.value()); });
    model.set(7);
    EXPECT_TRUE(seen.empty()) << "never from inside the announcement";
    nextTurn();
    EXPECT_EQ(seen, std::vector<int>{7});
    nextTurn();
    EXPECT_EQ(seen, std::vector<int>{7}) << "one announcement, one update";
}

TEST(ModelObservationTest, AnnouncementsOfOneTurnAreOneUpdate) {
    Counter model;
    QObject receiver;
    std::vector<int> seen;
    observe(model, &receiver, [&] { seen.push_back(model.value()); });
    model.set(1);
    model.set(2);
    model.set(3);
    nextTurn();
    EXPECT_EQ(seen, std::vector<int>{3});
    model.set(4);
    nextTurn();
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

TEST(ModelObservationTest, AnUpdateThatChangesTheModelRunsAgainOnTheTurnAfter) {
    Counter model;
    QObject receiver;
    int updates = 0;
    observe(model, &receiver, [&] {
        ++updates;
        if (model.value() < 2) {
            model.set(model.value() + 1);
        }
    });
    model.set(1);
    nextTurn();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(model.value(), 2);
    nextTurn();
    EXPECT_EQ(updates, 2);
    nextTurn();
    EXPECT_EQ(updates, 2);
}

TEST(ModelObservationTest, NothingRunsOnceTheReceiverIsGone) {
    Counter model;
    int updates = 0;
    {
        auto receiver = std::make_unique<QObject>();
        observe(model, receiver.get(), [&] { ++updates; });
        model.set(1); // an update is queued
    }
    nextTurn();
    model.set(2);
    nextTurn();
    EXPECT_EQ(updates, 0);
}

TEST(ModelObservationTest, TheSubscriptionEndsWithTheReceiverAndTheModelMayGoFirst) {
    Signal<int> signal;
    auto receiver = std::make_unique<QObject>();
    int updates = 0;
    observe(signal, receiver.get(), [&] { ++updates; });
    EXPECT_EQ(signal.subscriberCount(), 1u);
    signal.notify(5);
    nextTurn();
    EXPECT_EQ(updates, 1);
    receiver.reset();
    EXPECT_EQ(signal.subscriberCount(), 0u);

    QObject outliving;
    {
        Counter shortLived;
        observe(shortLived, &outliving, [&] { ++updates; });
    }
    nextTurn();
    EXPECT_EQ(updates, 1);
}

TEST(ModelObservationTest, AStoredSettingUpdatesOnlyForItsOwnKey) {
    tolvin::testing::MemoryDefaults defaults;
    QObject receiver;
    int updates = 0;
    observe(defaults, "showsMenuBarCountdown", &receiver, [&] { ++updates; });
    defaults.set("keySoundsEnabled", false);
    nextTurn();
    EXPECT_EQ(updates, 0);
    defaults.set("showsMenuBarCountdown", false);
    EXPECT_EQ(updates, 0);
    nextTurn();
    EXPECT_EQ(updates, 1);
    defaults.remove("showsMenuBarCountdown");
    nextTurn();
    EXPECT_EQ(updates, 2);
}

} // namespace
