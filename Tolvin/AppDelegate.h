#pragma once

#include "Platform/Application.h"
#include "Platform/LifetimeGuard.h"
#include "Platform/Observable.h"
#include "Platform/Popover.h"
#include "Platform/RunLoop.h"
#include "Platform/StatusItem.h"
#include "Tolvin/Models/FocusManager.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace tolvin {

class ModelObservation;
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
    double widthTarget();

    Platform& m_platform;

    StatusItem* statusBarItem = nullptr;
    std::unique_ptr<Popover> popover;
    TimerHandle menuBarTimer;
    ModelObservation* countdownSettingObservation = nullptr;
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
    // Holds the model observations: they end with the delegate.
    QObject m_observer;
    // Last: timer blocks, tasks and the item's callbacks do nothing once the
    // delegate is going.
    LifetimeGuard m_lifetime;
};

} // namespace tolvin
