#include "AppDelegate.h"

#include "Platform/Clock.h"
#include "Platform/Defaults.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Platform/WidgetPopoverContent.h"
#include "Tolvin/Extensions/TimeIntervalFormatting.h"
#include "Tolvin/MenuBarMark.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Services/InterfaceSound.h"
#include "Tolvin/Services/Updater.h"
#include "Tolvin/Views/FocusView.h"
#include "Tolvin/Views/Theme/ModelObservation.h"

#include <cmath>
#include <numbers>

namespace tolvin {

namespace {
constexpr double kMenuBarTickInterval = 1.0;
constexpr double kWidthAnimationInterval = 1.0 / 60.0;
} // namespace

AppDelegate::AppDelegate(Platform& platform)
    : focusManager(platform), m_platform(platform), castleImage(MenuBarMark::templateImage(15)),
      iconOnlyLength(platform.statusBar ? platform.statusBar->thickness() : 24) {}

AppDelegate::~AppDelegate() = default;

double AppDelegate::widthTarget() {
    if (!m_widthTarget) {
        m_widthTarget = iconOnlyLength;
    }
    return *m_widthTarget;
}

void AppDelegate::applicationDidFinishLaunching() {
    m_platform.defaults->registerDefaults(AppSettings::defaults());
    Updater::shared();
    statusBarItem = &m_platform.statusBar->statusItem(iconOnlyLength);
    if (auto* button = statusBarItem->button()) {
        button->setAction(m_lifetime.guarded([this] { togglePopover(); }));
        installMenuBarContent(*button);
        m_windowMoveObservation = button->observeWindowMove(m_lifetime.guarded([this] {
            if (!popover || !popover->isShown()) {
                return;
            }
            if (auto* b = statusBarItem->button()) {
                popover->setPositioningRect(b->markBounds());
            }
        }));
    }

    popover = m_platform.popovers->makePopover();
    popover->setContentSize({400, 578});
    popover->setBehavior(PopoverBehavior::transient);
    popover->setAppearance(Appearance::darkAqua);
    popover->setDelegate(this);
    popover->setContentViewController(std::make_unique<WidgetPopoverContent>(
        std::make_unique<FocusView>(focusManager, CategoryStore::shared())));

    m_platform.application->setActivationPolicy(ActivationPolicy::regular);
    updateMenuBar();
    startMenuBarTimer();
    countdownSettingObservation = observe(*m_platform.defaults, AppSettings::kShowsMenuBarCountdown,
                                          &m_observer, [this] { updateMenuBar(); });
}

void AppDelegate::startMenuBarTimer() {
    menuBarTimer =
        m_platform.runLoop->scheduleRepeating(kMenuBarTickInterval, m_lifetime.guarded([this] {
            m_platform.runLoop->post(m_lifetime.guarded([this] { updateMenuBar(); }));
        }));
}

void AppDelegate::updateMenuBar() {
    if (!statusBarItem || !statusBarItem->button()) {
        return;
    }
    StatusBarButton& button = *statusBarItem->button();
    const auto& session = focusManager.currentSession();
    const double remaining = session ? session->remainingTime(m_platform.clock->now()) : 0;
    if (!session || !session->isActive || !(remaining > 0)) {
        resetMenuBarToIcon();
        return;
    }
    const auto seconds = static_cast<std::int64_t>(std::max(0.0, std::ceil(remaining)));
    const std::string text = formattedClock(seconds, false);
    button.setAccessibilityLabel("Tolvin, " + text + " remaining");

    if (!m_platform.defaults->boolForKey(AppSettings::kShowsMenuBarCountdown)) {
        collapseToIcon();
    } else {
        button.setLabelText(text);
        button.setLabelHidden(false);
        const double length = std::ceil(button.labelIntrinsicWidth() +
                                        (castleImage.width + contentInset + countdownGap)) +
                              contentInset;
        animateMenuBarLength(length, nullptr);
    }

    if (session->isPaused) {
        startPulseTimerIfNeeded();
    } else {
        if (pulseTimer) {
            pulseTimer->invalidate();
        }
        pulseTimer = nullptr;
        pulsePhase = 0;
        button.setAlphaValue(1);
    }
}

void AppDelegate::resetMenuBarToIcon() {
    if (!statusBarItem || !statusBarItem->button()) {
        return;
    }
    StatusBarButton& button = *statusBarItem->button();
    button.setAlphaValue(1);
    button.setAccessibilityLabel("Tolvin");
    if (pulseTimer) {
        pulseTimer->invalidate();
    }
    pulseTimer = nullptr;
    pulsePhase = 0;
    collapseToIcon();
}

void AppDelegate::collapseToIcon() {
    animateMenuBarLength(iconOnlyLength, m_lifetime.guarded([this] {
        if (statusBarItem && statusBarItem->button()) {
            statusBarItem->button()->setLabelHidden(true);
        }
    }));
}

void AppDelegate::installMenuBarContent(StatusBarButton& button) {
    button.installContent(castleImage, contentInset, countdownGap);
    button.setLabelHidden(true);
}

void AppDelegate::animateMenuBarLength(double target, std::function<void()> completion) {
    if (!statusBarItem) {
        return;
    }
    if (target == widthTarget()) {
        return;
    }
    m_widthTarget = target;
    if (widthAnimation) {
        widthAnimation->invalidate();
    }
    const double start = statusBarItem->length();
    const double startTime = m_platform.clock->media();
    widthAnimation = m_platform.runLoop->scheduleRepeating(
        kWidthAnimationInterval, m_lifetime.guarded([this, start, startTime, target, completion] {
            const double p =
                std::min((m_platform.clock->media() - startTime) / widthAnimationDuration, 1.0);
            const double eased = 1 - std::pow(1 - p, 3);
            const double value = std::round(start + (target - start) * eased);
            if (statusBarItem->length() != value) {
                statusBarItem->setLength(value);
            }
            if (p >= 1) {
                widthAnimation->invalidate();
                widthAnimation = nullptr;
                if (completion) {
                    completion();
                }
            }
        }));
}

void AppDelegate::startPulseTimerIfNeeded() {
    if (pulseTimer) {
        return;
    }
    pulseTimer = m_platform.runLoop->scheduleRepeating(pulseInterval, m_lifetime.guarded([this] {
        m_platform.runLoop->post(m_lifetime.guarded([this] {
            if (!statusBarItem || !statusBarItem->button()) {
                return;
            }
            pulsePhase += 2 * std::numbers::pi * pulseInterval / pulseCycleDuration;
            statusBarItem->button()->setAlphaValue(
                (std::sin(pulsePhase) * 0.5 + 0.5) * pulseAlphaRange + pulseMinAlpha);
        }));
    }));
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    if (popover && !popover->isShown()) {
        togglePopover();
    }
    return false;
}

void AppDelegate::popoverDidShow() {
    InterfaceSound::holdEngine();
}

void AppDelegate::popoverDidClose() {
    InterfaceSound::releaseEngine();
}

void AppDelegate::togglePopover() {
    if (!popover) {
        return;
    }
    if (popover->isShown()) {
        popover->performClose();
    } else if (statusBarItem && statusBarItem->button()) {
        const StatusBarButton& button = *statusBarItem->button();
        popover->show(button.markBounds(), button, RectEdge::minY);
        m_platform.application->activate(true);
    }
}

} // namespace tolvin
