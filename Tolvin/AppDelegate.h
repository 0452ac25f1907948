#pragma once

#include "Platform/Application.h"
#include "Platform/Observable.h"
#include "Platform/Popover.h"
#include "Platform/RunLoop.h"
#include "Platform/StatusItem.h"
#include "Tolvin/Models/FocusManager.h"

#include <functional>
#include <memory>
#include <optional>

namespace tolvin {

struct Platform;
class StatusItem;

// The running application's spine: owns the session manager, puts the mark
// into the panel's status area with its countdown, and hosts the popover.
class AppDelegate : public ApplicationDelegate, public PopoverDelegate {
public:
    explicit AppDelegate(Platform& platform);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    void applicationDidFinishLaunching() override;
    void startMenuBarTimer();
    void updateMenuBar();
    void resetMenuBarToIcon();
    void collapseToIcon();
    void installMenuBarContent(StatusBarButton& button);
    void animateMenuBarLength(double target, std::function<void()> completion);
    void startPulseTimerIfNeeded();
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    void popoverDidShow() override;
    void popoverDidClose() override;
    void togglePopover();

    // The process's one session manager.
    FocusManager focusManager;

private:
    std::weak_ptr<int> weakSelf() const { return m_lifetime; }
    double widthTarget();

    Platform& m_platform;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);

    StatusItem* statusBarItem = nullptr;
    std::unique_ptr<Popover> popover;
    TimerHandle menuBarTimer;
    Subscription countdownSettingObservation;
    TimerHandle pulseTimer;
    double pulsePhase = 0;
    StatusImage castleImage;
    const double iconOnlyLength;
    static constexpr double contentInset = 2;
    static constexpr double countdownGap = 5;
    static constexpr double widthAnimationDuration = 0.45;
    TimerHandle widthAnimation;
    std::optional<double> m_widthTarget;
    static constexpr double pulseInterval = 0.05;
    static constexpr double pulseMinAlpha = 0.3;
    static constexpr double pulseAlphaRange = 0.7;
    static constexpr double pulseCycleDuration = 3.0;
    Subscription m_windowMoveObservation;
};

} // namespace tolvin
