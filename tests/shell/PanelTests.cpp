// The status item in panels that Debian packages, each started on a private
// display and bus: the menu through the panel's own clicks, the mark's
// contrast on light and dark panels, and the strip beside a panel without a
// status notifier host.

#include "Platform/Linux/Shell/LinuxStatusItem.h"
#include "Platform/Linux/Shell/QtApplication.h"
#include "Platform/Linux/Shell/StatusStripWindow.h"
#include "Platform/Testing/FixedAppInfo.h"
#include "ProgramFixture.h"
#include "RealPanel.h"
#include "Tolvin/MenuBarMark.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

double luminance(QRgb c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// The WCAG contrast ratio of two colours.
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a screenshot of the panel shows against one taken before the item
// came: the panel's background (its commonest colour), and the item (every
// pixel that changed).
struct PanelShot {
    QImage image;
    QRgb background = 0;
    QRect item;
    double markContrast = 1; // the strongest contrast of any of the item's pixels
};

PanelShot analyse(const QImage& taken, const QImage& baseline) {
    PanelShot shot;
    shot.image = taken.convertToFormat(QImage::Format_RGB32);
    const QImage before = baseline.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            ++counts[before.pixel(x, y) & 0xFFFFFF];
        }
    }
    if (counts.empty() || shot.image.size() != before.size()) {
        return shot;
    }
    shot.background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    for (int y = 0; y < shot.image.height(); ++y) {
        for (int x = 0; x < shot.image.width(); ++x) {
            const QRgb p = shot.image.pixel(x, y);
            const QRgb q = before.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > 6) {
                shot.item |= QRect(x, y, 1, 1);
                shot.markContrast = std::max(shot.markContrast, contrast(p, shot.background));
            }
        }
    }
    return shot;
}

QString screenshotFolder() {
    const QString dir = QString::fromLocal8Bit(std::getenv("TOLVIN_BINARY_DIR")) +
                        QStringLiteral("/tests/shell/screenshots");
    QDir().mkpath(dir);
    return dir;
}

const char* kindName(RealPanel::Kind kind) {
    switch (kind) {
    case RealPanel::Kind::xfce:
        return "xfce4-panel";
    case RealPanel::Kind::lxqt:
        return "lxqt-panel";
    case RealPanel::Kind::trayer:
        return "trayer";
    }
    return "";
}

// One display for the whole program (the private one), one bus per test.
class PanelTest : public ::testing::Test, protected ProgramFixture {
protected:
    PanelTest() : ProgramFixture(QStringLiteral(TOLVIN_PROGRAM)) {}

    void SetUp() override {
        std::string reason;
        if (!usePrivateDisplay(&reason)) {
            GTEST_SKIP() << reason;
        }
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(probe.isConnected());
        // No pointer over the panel: hosts light up the item under it.
        input.moveTo({10, 500});
        // The previous test's panel has let go of its edge.
        ASSERT_TRUE(
            waitUntil([&] { return probe.workArea().value_or(QRect()).top() == 0; }, 10000));
    }

    void TearDown() override {
        panel.reset();
        tolvin.kill();
    }

    void startPanel(RealPanel::Options options) {
        panel = std::make_unique<RealPanel>(options, bus.address());
        QString failure;
        ASSERT_TRUE(panel->start(&failure)) << failure.toStdString();
    }

    // The panel's band along the top edge, right half (where trays sit).
    QRect band() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int height = probe.workArea().value_or(QRect()).top();
        return QRect(screen.width() / 2, 0, screen.width() / 2, std::max(1, height));
    }

    // The band once it has stopped changing (hosts redraw in steps).
    QImage settledBand() { return settled(band()); }

    QImage settled(const QRect& area) {
        QImage last = probe.grab(area);
        waitUntil(
            [&] {
                pauseFor(250);
                QImage next = probe.grab(area);
                const bool same = next == last;
                last = next;
                return same;
            },
            10000);
        return last;
    }

    // Before the item comes: what the panel shows without it.
    void takeBaseline() { baseline = settledBand(); }

    PanelShot panelShot() {
        PanelShot shot = analyse(settledBand(), baseline);
        shot.item.translate(band().topLeft());
        return shot;
    }

    void save(const PanelShot& shot, const QString& name) {
        shot.image.save(screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    void startTolvin() { ASSERT_TRUE(tolvin.start(tree.environment())); }

    // Waits until the panel draws the item; its bounds on the screen.
    QRect waitForItem() {
        QRect item;
        waitUntil(
            [&] {
                item = panelShot().item;
                return !item.isEmpty();
            },
            20000);
        return item;
    }

    std::unique_ptr<RealPanel> panel;
    QImage baseline;
};

// The menu as the panel shows it: right click on the item, then the keys a
// person would press to pick the last item (Quit) or the second (Settings…).
struct MenuCase {
    RealPanel::Kind kind;
    bool quit;
};

void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << kindName(c.kind) << (c.quit ? ", Quit Tolvin" : ", Settings…");
}

class PanelMenuTest : public PanelTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(PanelMenuTest, TheItemsMenuWorksInThePanel) {
    const auto param = GetParam();
    startPanel({param.kind, true, true});
    takeBaseline();
    startTolvin();
    const QRect item = waitForItem();
    ASSERT_FALSE(item.isEmpty()) << "the panel shows no item";
    const auto before = probe.popups().size();
    input.click(item.center(), 3);
    ASSERT_TRUE(waitUntil([&] { return probe.popups().size() > before; }, 10000))
        << "no menu opened";
    // The keys go to the menu once it holds the keyboard.
    ASSERT_TRUE(waitUntil([&] { return probe.keyboardGrabbedElsewhere(); }, 10000))
        << "the menu never took the keyboard";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    probe.grab(QRect(screen.width() - 400, 0, 400, 200))
        .save(screenshotFolder() +
              QStringLiteral("/menu-%1.png").arg(QLatin1String(kindName(param.kind))));
    if (param.quit) {
        input.key(QStringLiteral("Up Return"));
        EXPECT_TRUE(tolvin.process().waitForFinished(15000)) << "Quit Tolvin did not quit";
        EXPECT_EQ(tolvin.process().exitStatus(), QProcess::NormalExit);
    } else {
        input.key(QStringLiteral("Down Down Return"));
        const auto pid = tolvin.pid();
        EXPECT_TRUE(waitUntil(
            [&] {
                for (auto w : probe.clientsOf(pid)) {
                    if (probe.name(w) == QLatin1String("Settings") && probe.isViewable(w)) {
                        return true;
                    }
                }
                return false;
            },
            15000))
            << "Settings… opened no settings window";
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelMenuTest,
                         ::testing::Values(MenuCase{RealPanel::Kind::xfce, true},
                                           MenuCase{RealPanel::Kind::xfce, false},
                                           MenuCase{RealPanel::Kind::lxqt, true},
                                           MenuCase{RealPanel::Kind::lxqt, false}),
                         [](const auto& info) {
                             return std::string(info.param.kind == RealPanel::Kind::xfce ? "xfce"
                                                                                         : "lxqt") +
                                    (info.param.quit ? "Quit" : "Settings");
                         });

// The mark on a light and a dark panel, at full opacity and at the pulse's
// dimmest: by name from our icons (recoloured where the host recolours), or
// as the pixmap in the tone of the desktop's colour scheme.
struct ContrastCase {
    const char* name;
    RealPanel::Kind kind;
    bool dark;
    uint portalScheme; // 0: no portal
    bool icons;        // our symbolic icons installed
};

void PrintTo(const ContrastCase& c, std::ostream* out) {
    *out << c.name;
}

class MarkContrastTest : public PanelTest, public ::testing::WithParamInterface<ContrastCase> {};

TEST_P(MarkContrastTest, TheMarkReadsOnThePanel) {
    const auto param = GetParam();
    auto portalBus = bus.connect(QStringLiteral("portal"));
    FakePortal portal(portalBus, param.portalScheme);
    if (param.portalScheme != 0) {
        ASSERT_TRUE(portal.start());
    }
    startPanel({param.kind, param.dark, true});
    takeBaseline();
    FixedAppInfo appInfo;
    if (param.icons) {
        appInfo.resourceRoot = std::string(std::getenv("TOLVIN_BINARY_DIR")) + "/share/tolvin";
    }
    QtApplication application(appInfo);
    auto appBus = bus.connect(QStringLiteral("app"));
    LinuxStatusItem item(24, 24, appBus, application, nullptr);
    item.installContent(MenuBarMark::templateImage(15), 2, 5);
    ASSERT_FALSE(waitForItem().isEmpty()) << "the panel shows no item";
    // A loaded panel may draw the item once before it has loaded the named icon.
    PanelShot full;
    waitUntil(
        [&] {
            full = panelShot();
            return full.markContrast >= 3.0;
        },
        10000);
    save(full, QStringLiteral("mark-%1").arg(QLatin1String(param.name)));

    item.setAlphaValue(0.3);
    PanelShot dim;
    waitUntil(
        [&] {
            dim = panelShot();
            return dim.markContrast < full.markContrast * 0.9;
        },
        10000);
    dim = panelShot();
    save(dim, QStringLiteral("mark-%1-dim").arg(QLatin1String(param.name)));
    std::printf("%s: background #%06x, mark %.2f:1, pulse at its dimmest %.2f:1\n", param.name,
                full.background, full.markContrast, dim.markContrast);
    // Graphics need 3:1; the pulse's dimmest step still stands out.
    EXPECT_GE(full.markContrast, 3.0);
    EXPECT_GE(dim.markContrast, 1.4);
    EXPECT_LT(dim.markContrast, full.markContrast);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, MarkContrastTest,
    ::testing::Values(
        // xfce4-panel recolours symbolic icons: the tone does not matter there.
        ContrastCase{"xfce-light", RealPanel::Kind::xfce, false, 0, true},
        ContrastCase{"xfce-dark", RealPanel::Kind::xfce, true, 0, true},
        // lxqt-panel draws icons as they are: the tone follows the colour scheme.
        ContrastCase{"lxqt-light", RealPanel::Kind::lxqt, false, 2, true},
        ContrastCase{"lxqt-dark", RealPanel::Kind::lxqt, true, 1, true},
        // Without our icons the pixmap alone, in the scheme's tone.
        ContrastCase{"xfce-light-pixmap", RealPanel::Kind::xfce, false, 2, false},
        ContrastCase{"xfce-dark-pixmap", RealPanel::Kind::xfce, true, 1, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Without a status notifier host the strip stands in for the item: inside
// the work area, beside the panel already there, following it.
class StripBesidePanelTest : public PanelTest,
                             public ::testing::WithParamInterface<RealPanel::Kind> {};

TEST_P(StripBesidePanelTest, TheStripKeepsClearOfThePanel) {
    FixedAppInfo appInfo;
    QtApplication application(appInfo);
    LinuxStatusItem item(24, 24, QDBusConnection(QStringLiteral("none")), application, nullptr);
    item.installContent(MenuBarMark::templateImage(15), 2, 5);
    item.setLabelHidden(true);
    ASSERT_TRUE(waitUntil([&] { return item.strip() && item.strip()->isVisible(); }));
    auto* strip = item.strip();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(waitUntil([&] { return strip->geometry().top() == screen.top(); }));

    // A panel that comes later pushes the strip below it.
    startPanel({GetParam(), true, false});
    const QRect area = *probe.workArea();
    ASSERT_GT(area.top(), 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            const QRect frame = strip->geometry();
            return frame.top() == area.top() && frame.right() == area.right();
        },
        10000))
        << "strip at " << strip->geometry().x() << "," << strip->geometry().y()
        << ", work area from " << area.x() << "," << area.y();
    settled(QRect(screen.width() - 200, 0, 200, area.top() + 30))
        .save(screenshotFolder() +
              QStringLiteral("/strip-beside-%1.png").arg(QLatin1String(kindName(GetParam()))));

    // The panel leaves: the strip goes back to the corner.
    panel->stop();
    EXPECT_TRUE(waitUntil([&] { return strip->geometry().top() == screen.top(); }, 10000));
}

INSTANTIATE_TEST_SUITE_P(Panels, StripBesidePanelTest,
                         ::testing::Values(RealPanel::Kind::xfce, RealPanel::Kind::trayer),
                         [](const auto& info) {
                             return std::string(info.param == RealPanel::Kind::xfce
                                                    ? "xfceWithoutTray"
                                                    : "trayer");
                         });

} // namespace
