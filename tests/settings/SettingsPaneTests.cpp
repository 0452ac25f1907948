#include "Platform/Linux/Desktop/XdgLoginItems.h"
#include "SettingsFixture.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Services/Updater.h"
#include "Tolvin/SettingsWindow.h"
#include "Tolvin/Views/Settings/GeneralSettingsPane.h"
#include "Tolvin/Views/Settings/SettingsControls.h"
#include "Tolvin/Views/Settings/SettingsView.h"
#include "Tolvin/Views/Settings/SoundSettingsPane.h"
#include "Tolvin/Views/Theme/KeyButton.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <fstream>

using namespace tolvin;
using namespace tolvin::testing;
using Sound = InterfaceSound::Sound;

namespace {

// ---- Window and sidebar

TEST_F(SettingsTest, TheStoredPaneKeyChoosesThePaneSoundWhenAbsentOrUnknown) {
    struct Case {
        std::optional<std::string> stored;
        SettingsPane expected;
    };
    const Case cases[] = {{std::nullopt, SettingsPane::sound}, {"blocking", SettingsPane::blocking},
                          {"general", SettingsPane::general},  {"sound", SettingsPane::sound},
                          {"Blocking", SettingsPane::sound},   {"advanced", SettingsPane::sound}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        if (c.stored) {
            tp.defaults.set(SettingsView::kPaneKey, *c.stored);
        } else {
            tp.defaults.remove(SettingsView::kPaneKey);
        }
        SettingsView view;
        EXPECT_EQ(view.shownPane(), c.expected);
        EXPECT_TRUE(view.sidebar()->item(c.expected)->isSelected());
    }
}

TEST_F(SettingsTest, TheSidebarListsThreePanesInOrderAndTheContentKeepsItsSize) {
    SettingsView view;
    std::vector<QString> titles;
    for (SettingsPane pane : SettingsPaneInfo::allCases) {
        titles.push_back(view.sidebar()->item(pane)->text());
    }
    EXPECT_EQ(titles,
              (std::vector<QString>{QStringLiteral("Blocking"), QStringLiteral("Sound & feel"),
                                    QStringLiteral("General")}));
    view.show();
    nextTurn();
    EXPECT_EQ(view.size(), QSize(720, 560));
    EXPECT_EQ(view.sidebar()->width(), 176);
    EXPECT_EQ(view.sidebar()->height(), 560);
    EXPECT_EQ(view.scrollArea()->geometry(), QRect(176, 28, 544, 532));
    EXPECT_EQ(view.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The general pane's content is taller than the area at its smallest? Either
    // way it scrolls without a bar.
    EXPECT_FALSE(view.scrollArea()->verticalScrollBar()->isVisible());
}

TEST_F(SettingsTest, ClickingTheShownPaneDoesNothingAndAnotherGivesTheModeSwitchThenThePane) {
    SettingsView view;
    view.show();
    nextTurn();
    const auto readsSelected = [&](SettingsPane pane) {
        QAccessibleInterface* item =
            QAccessible::queryAccessibleInterface(view.sidebar()->item(pane));
        EXPECT_EQ(item->role(), QAccessible::Button);
        EXPECT_FALSE(item->state().checkable);
        return bool(item->state().selected);
    };
    click(view.sidebar()->item(SettingsPane::sound));
    EXPECT_TRUE(haptic.performed.empty());
    EXPECT_EQ(played(Sound::modeSwitch), 0);
    EXPECT_EQ(tp.defaults.writeCount(SettingsView::kPaneKey), 0);
    // The click leaves the shown item selected for assistive technology too.
    EXPECT_TRUE(readsSelected(SettingsPane::sound));
    EXPECT_FALSE(readsSelected(SettingsPane::general));

    click(view.sidebar()->item(SettingsPane::general));
    EXPECT_EQ(haptics(HapticPattern::LevelChange), 1);
    EXPECT_EQ(played(Sound::modeSwitch), 1);
    EXPECT_EQ(tp.defaults.stringForKey(SettingsView::kPaneKey), "general");
    EXPECT_EQ(view.shownPane(), SettingsPane::general);
    EXPECT_NE(dynamic_cast<GeneralSettingsPane*>(view.paneContent()), nullptr);
    EXPECT_TRUE(readsSelected(SettingsPane::general));
    EXPECT_FALSE(readsSelected(SettingsPane::sound));

    // With both settings off: no haptic, no click, the pane all the same.
    tp.defaults.set(AppSettings::kHapticsEnabled, false);
    tp.defaults.set(AppSettings::kKeySoundsEnabled, false);
    click(view.sidebar()->item(SettingsPane::blocking));
    EXPECT_EQ(haptics(HapticPattern::LevelChange), 1);
    EXPECT_EQ(played(Sound::modeSwitch), 1);
    EXPECT_EQ(view.shownPane(), SettingsPane::blocking);

    SettingsView reopened;
    EXPECT_EQ(reopened.shownPane(), SettingsPane::blocking);
}

TEST_F(SettingsTest, TheWindowHoldsTheSoundEngineExactlyWhileOnScreen) {
    SettingsWindow window;
    window.present();
    nextTurn();
    EXPECT_TRUE(window.holdsSoundEngine());
    EXPECT_TRUE(engine.isRunning());
    // Minimised and restored as the window manager reports it: one release, one hold.
    window.setWindowState(Qt::WindowMinimized);
    nextTurn();
    EXPECT_FALSE(window.holdsSoundEngine());
    window.setWindowState(Qt::WindowMinimized);
    nextTurn();
    EXPECT_FALSE(window.holdsSoundEngine());
    window.setWindowState(Qt::WindowNoState);
    nextTurn();
    EXPECT_TRUE(window.holdsSoundEngine());
    const int starts = engine.startCount;
    window.present();
    nextTurn();
    EXPECT_EQ(engine.startCount, starts);

    // Ctrl+W closes; the view goes with the window, a new one comes with the next opening.
    SettingsView* first = window.view();
    key(&window, Qt::Key_W, Qt::ControlModifier);
    nextTurn();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.holdsSoundEngine());
    EXPECT_EQ(window.view(), nullptr);
    tp.runLoop.advance(5);
    EXPECT_FALSE(engine.isRunning());
    window.present();
    EXPECT_NE(window.view(), nullptr);
    EXPECT_NE(window.view(), first);
    // Escape does nothing special.
    key(window.view(), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    window.close();
}

// ---- General pane

class GeneralPaneTest : public SettingsTest {
protected:
    std::unique_ptr<GeneralSettingsPane> makePane() {
        auto pane = std::make_unique<GeneralSettingsPane>();
        pane->resize(480, 500);
        pane->show();
        nextTurn();
        return pane;
    }
};

TEST_F(GeneralPaneTest, TheLoginSwitchShowsTheSystemsStatus) {
    struct Case {
        LoginItemStatus status;
        bool on;
        std::optional<QString> detail;
        bool openLoginItems;
    };
    const Case cases[] = {
        {LoginItemStatus::Enabled, true, std::nullopt, false},
        {LoginItemStatus::RequiresApproval, true,
         QStringLiteral("Waiting for you to allow Tolvin in System Settings."), true},
        {LoginItemStatus::NotRegistered, false, std::nullopt, false},
        {LoginItemStatus::NotFound, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        loginItems.current = c.status;
        auto pane = makePane();
        EXPECT_EQ(pane->loginToggle()->control()->isOn(), c.on);
        EXPECT_EQ(pane->loginLabel()->detail(), c.detail);
        EXPECT_EQ(pane->openLoginItemsKey()->isVisible(), c.openLoginItems);
        if (c.openLoginItems) {
            click(pane->openLoginItemsKey());
            EXPECT_EQ(loginItems.openSettingsCalls, 1);
        }
    }
}

TEST_F(GeneralPaneTest, BecomingActiveReadsTheStatusAgainAndKeepsAShownError) {
    auto pane = makePane();
    // Approved elsewhere while the application was in the background.
    loginItems.current = LoginItemStatus::Enabled;
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(pane->loginToggle()->control()->isOn());
    EXPECT_EQ(pane->loginLabel()->detail(), std::nullopt);

    loginItems.unregisterError = "read-only";
    click(pane->loginToggle()->control());
    ASSERT_TRUE(pane->loginError());
    loginItems.current = LoginItemStatus::NotRegistered;
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(pane->loginToggle()->control()->isOn());
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(pane->loginToggle()->control()->isOn());
    EXPECT_EQ(pane->loginLabel()->detail(), QStringLiteral("Couldn't change this: read-only"));
}

TEST_F(GeneralPaneTest, AFailedChangeShowsTheReasonAndTheStateReadBackUntilASuccess) {
    auto pane = makePane();
    loginItems.registerError = "The folder /home/u/.config/autostart can't be written.";
    click(pane->loginToggle()->control());
    EXPECT_FALSE(pane->loginToggle()->control()->isOn());
    EXPECT_EQ(pane->loginLabel()->detail(),
              QStringLiteral("Couldn't change this: The folder /home/u/.config/autostart can't "
                             "be written."));
    // An error wins over the waiting text.
    loginItems.current = LoginItemStatus::RequiresApproval;
    pane->readLoginStatus();
    EXPECT_TRUE(pane->loginLabel()->detail()->startsWith(QStringLiteral("Couldn't change this: ")));
    loginItems.current = LoginItemStatus::NotRegistered;
    loginItems.registerError.reset();
    pane->readLoginStatus();
    click(pane->loginToggle()->control());
    EXPECT_TRUE(pane->loginToggle()->control()->isOn());
    EXPECT_EQ(pane->loginLabel()->detail(), std::nullopt);
    EXPECT_EQ(loginItems.current, LoginItemStatus::Enabled);
    click(pane->loginToggle()->control());
    EXPECT_EQ(loginItems.current, LoginItemStatus::NotRegistered);
}

TEST_F(GeneralPaneTest, ResetAsksFirstAndCancellingChangesNothing) {
    tp.defaults.set(AppSettings::kShowsMenuBarCountdown, false);
    auto& store = CategoryStore::shared();
    const auto mine = store.addCategory().id;
    auto pane = makePane();
    EXPECT_FALSE(pane->countdownToggle()->control()->isOn());

    click(pane->resetKey());
    ASSERT_TRUE(pane->isConfirmingReset());
    EXPECT_EQ(pane->confirmation()->title(), QStringLiteral("Reset all settings?"));
    EXPECT_EQ(pane->confirmation()->message(),
              QStringLiteral("Every setting goes back to how Tolvin started. Built-in categories "
                             "get their apps and sites back, and categories you made are "
                             "deleted. Your presets and history stay."));
    EXPECT_EQ(pane->confirmation()->actionKey()->text(), QStringLiteral("Reset Settings"));
    // Tab keeps to the dialog's two keys; nothing under the veil takes focus.
    QWidget* focused = pane->focusWidget();
    for (int i = 0; i < 4; ++i) {
        key(focused ? focused : pane->confirmation(), i % 2 ? Qt::Key_Backtab : Qt::Key_Tab);
        focused = pane->focusWidget();
        EXPECT_TRUE(focused == pane->confirmation()->cancelKey() ||
                    focused == pane->confirmation()->actionKey());
    }
    key(focused, Qt::Key_Tab);
    key(pane->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(pane->focusWidget(), focused);
    click(pane->confirmation()->cancelKey());
    nextTurn();
    EXPECT_FALSE(pane->isConfirmingReset());
    EXPECT_FALSE(tp.defaults.boolForKey(AppSettings::kShowsMenuBarCountdown));
    EXPECT_TRUE(store.category(mine));

    loginItems.current = LoginItemStatus::Enabled;
    pane->readLoginStatus();
    loginItems.unregisterError = "read-only";
    click(pane->loginToggle()->control());
    ASSERT_TRUE(pane->loginError());
    loginItems.unregisterError.reset();
    click(pane->resetKey());
    click(pane->confirmation()->actionKey());
    nextTurn();
    EXPECT_FALSE(pane->isConfirmingReset());
    EXPECT_TRUE(pane->countdownToggle()->control()->isOn());
    EXPECT_FALSE(pane->loginError());
    EXPECT_FALSE(pane->loginToggle()->control()->isOn());
    EXPECT_FALSE(store.category(mine));
    EXPECT_EQ(store.categories(), BlockCategory::builtIns());
}

TEST_F(GeneralPaneTest, TheVersionLineIsTheStoredShortVersionAndGoesWithoutIt) {
    tp.appInfo.info[kShortVersionInfoKey] = "2.4 (beta)";
    {
        auto pane = makePane();
        ASSERT_NE(pane->versionLabel(), nullptr);
        EXPECT_EQ(pane->versionLabel()->text(), QStringLiteral("Version 2.4 (beta)"));
        // Mark, name and version are one element for assistive technology.
        QAccessibleInterface* row =
            QAccessible::queryAccessibleInterface(pane->versionLabel()->parentWidget());
        EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Tolvin, Version 2.4 (beta)"));
        EXPECT_EQ(row->childCount(), 0);
    }
    tp.appInfo.info.erase(kShortVersionInfoKey);
    auto pane = makePane();
    EXPECT_EQ(pane->versionLabel(), nullptr);
}

TEST_F(GeneralPaneTest, UpdateRowsExistOnlyWithAFeedAndCheckFollowsTheUpdater) {
    {
        auto pane = makePane();
        ASSERT_NE(pane->updatesToggle(), nullptr);
        ASSERT_NE(pane->checkForUpdatesKey(), nullptr);
        EXPECT_FALSE(pane->checkForUpdatesKey()->isEnabled());
        updates.setCanCheckForUpdates(true);
        nextTurn();
        EXPECT_TRUE(pane->checkForUpdatesKey()->isEnabled());
        click(pane->checkForUpdatesKey());
        EXPECT_EQ(updates.state->checkForUpdatesCalls, 1);
        click(pane->updatesToggle()->control());
        EXPECT_TRUE(updates.state->automaticallyChecksForUpdates);
    }
    tp.appInfo.info.erase(kUpdateFeedInfoKey);
    Updater::resetSharedForTesting();
    auto pane = makePane();
    EXPECT_EQ(pane->updatesToggle(), nullptr);
    EXPECT_EQ(pane->checkForUpdatesKey(), nullptr);
}

// ---- Sound pane

class SoundPaneTest : public SettingsTest {
protected:
    std::unique_ptr<SoundSettingsPane> makePane() {
        InterfaceSound::holdEngine();
        auto pane = std::make_unique<SoundSettingsPane>();
        pane->resize(480, 500);
        pane->show();
        nextTurn();
        return pane;
    }
    ~SoundPaneTest() override { InterfaceSound::releaseEngine(); }
};

TEST_F(SoundPaneTest, AFirstLaunchShowsTheDefaults) {
    auto pane = makePane();
    EXPECT_DOUBLE_EQ(pane->volumeSlider()->fraction(), 0.8);
    EXPECT_TRUE(pane->keySoundsToggle()->control()->isOn());
    EXPECT_TRUE(pane->chimeToggle()->control()->isOn());
    EXPECT_FALSE(pane->blockSoundToggle()->control()->isOn());
    EXPECT_TRUE(pane->hapticsToggle()->control()->isOn());
    EXPECT_EQ(pane->chimeLabel()->detail(),
              QStringLiteral("Plays when a session runs its full length."));
    EXPECT_TRUE(pane->chimePlayKey()->isEnabled());
    EXPECT_EQ(pane->blockPlayKey()->accessibleName(),
              QStringLiteral("Play sound when an app is blocked"));
}

TEST_F(SoundPaneTest, TheVolumeIsStoredAtReleaseAndPreviewedWithBothClicksEvenWithKeySoundsOff) {
    tp.defaults.set(AppSettings::kKeySoundsEnabled, false);
    auto pane = makePane();
    InstrumentSlider* slider = pane->volumeSlider();
    const qreal y = slider->height() / 2.0;
    const auto xFor = [&](double f) { return 9 + slider->travel() * f; };
    press(slider, {xFor(0.8), y});
    move(slider, {xFor(0.5), y});
    move(slider, {xFor(0.3), y});
    EXPECT_DOUBLE_EQ(tp.defaults.doubleForKey(AppSettings::kSoundVolume), 0.8);
    EXPECT_EQ(clicks(), 0);
    release(slider, {xFor(0.3), y});
    EXPECT_NEAR(tp.defaults.doubleForKey(AppSettings::kSoundVolume), 0.3, 1e-9);
    EXPECT_EQ(tp.defaults.writeCount(AppSettings::kSoundVolume), 1);
    EXPECT_EQ(played(Sound::keyDown), 1);
    EXPECT_EQ(played(Sound::keyUp), 0);
    tp.runLoop.advance(0.079);
    EXPECT_EQ(played(Sound::keyUp), 0);
    tp.runLoop.advance(0.002);
    EXPECT_EQ(played(Sound::keyUp), 1);
    EXPECT_NEAR(engine.mainMixerOutputVolume(), 0.3, 1e-6);

    // Two quick clicks on the groove: each ends a drag and gets its own key-up.
    for (double f : {0.4, 0.6}) {
        press(slider, {xFor(f), y});
        release(slider, {xFor(f), y});
        tp.runLoop.advance(0.03);
    }
    EXPECT_EQ(played(Sound::keyDown), 3);
    tp.runLoop.advance(0.1);
    EXPECT_EQ(played(Sound::keyUp), 3);
}

TEST_F(SoundPaneTest, PlayPreviewsTheChimeWithItsSwitchOffAndMakesNoClick) {
    tp.defaults.set(AppSettings::kSessionEndChimeEnabled, false);
    auto pane = makePane();
    click(pane->chimePlayKey());
    EXPECT_EQ(played(Sound::sessionEnd), 1);
    EXPECT_EQ(clicks(), 0);
    // Its key-down haptic stays.
    EXPECT_EQ(haptics(HapticPattern::Generic), 1);
}

TEST_F(SoundPaneTest, TurningHapticsOffGivesTheSwitchHapticOnceAndOnGivesNone) {
    auto pane = makePane();
    click(pane->hapticsToggle()->control());
    EXPECT_FALSE(tp.defaults.boolForKey(AppSettings::kHapticsEnabled));
    EXPECT_EQ(haptics(HapticPattern::Alignment), 1);
    click(pane->hapticsToggle()->control());
    EXPECT_TRUE(tp.defaults.boolForKey(AppSettings::kHapticsEnabled));
    EXPECT_EQ(haptics(HapticPattern::Alignment), 1);
}

// A sound is offered only when it can be heard.
TEST_F(SoundPaneTest, MissingSoundsAndAnEngineThatCannotStartOfferNoPlay) {
    struct Case {
        const char* name;
        const char* missingFile;
        bool chime;
        bool block;
    };
    const Case cases[] = {
        {"no sound server", nullptr, false, false},
        {"block file missing", "blocked", true, false},
        {"key-down file missing", "key-down", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.missingFile) {
            removeSound(c.missingFile);
        } else {
            engine.startFails = true;
        }
        auto pane = makePane();
        EXPECT_EQ(pane->chimePlayKey()->isEnabled(), c.chime);
        EXPECT_EQ(pane->blockPlayKey()->isEnabled(), c.block);
        EXPECT_EQ(pane->chimeLabel()->detail() == QStringLiteral("No sound added yet."), !c.chime);
        EXPECT_EQ(pane->blockLabel()->detail() == QStringLiteral("No sound added yet."), !c.block);
        EXPECT_EQ(pane->blockLabel()->title(), QStringLiteral("Sound when an app is blocked"));
        if (!c.block) {
            EXPECT_DOUBLE_EQ(pane->blockPlayKey()->drawnOpacity(), 0.4);
        }
        // The switch still stores its setting.
        click(pane->blockSoundToggle()->control());
        EXPECT_TRUE(tp.defaults.boolForKey(AppSettings::kBlockSoundEnabled));
        tp.defaults.remove(AppSettings::kBlockSoundEnabled);
        InterfaceSound::releaseEngine();
        pane.reset();
        engine.startFails = false;
    }
}

} // namespace

// The real autostart entry where the folder cannot be made: the pane shows the
// reason and the switch the state read back.
TEST_F(GeneralPaneTest, AnAutostartFolderThatCannotBeMadeShowsTheReason) {
    const auto config = root / "config";
    std::filesystem::create_directories(config);
    std::ofstream(config / "autostart") << "a file where the folder should be";
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    {
        XdgLoginItems items(tp.appInfo, "/usr/bin/tolvin");
        tp.platform.loginItems = &items;
        auto pane = makePane();
        click(pane->loginToggle()->control());
        EXPECT_FALSE(pane->loginToggle()->control()->isOn());
        const auto detail = pane->loginLabel()->detail();
        ASSERT_TRUE(detail);
        EXPECT_TRUE(detail->startsWith(QStringLiteral("Couldn't change this: The folder ") +
                                       QString::fromStdString((config / "autostart").string())))
            << detail->toStdString();
        // Once the folder can be made, the next change succeeds and the detail goes.
        std::filesystem::remove(config / "autostart");
        click(pane->loginToggle()->control());
        EXPECT_TRUE(pane->loginToggle()->control()->isOn());
        EXPECT_FALSE(pane->loginLabel()->detail());
        EXPECT_TRUE(std::filesystem::exists(items.entryPath()));
        tp.platform.loginItems = &loginItems;
    }
    if (before.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", before);
    }
}
