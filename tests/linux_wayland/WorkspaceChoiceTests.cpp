#include "Platform/Linux/Wayland/WorkspaceChoice.h"

#include <gtest/gtest.h>

using namespace tolvin;

namespace {

// Answers as told, and counts what was asked.
struct ScriptedProbe : SessionProbe {
    bool wayland = false, kwin = false, answers = false, installed = false;
    mutable int asked = 0;
    bool isWaylandSession() const override { return ++asked, wayland; }
    bool kwinOnBus() const override { return ++asked, kwin; }
    bool shellExtensionAnswers() const override { return ++asked, answers; }
    bool shellExtensionInstalled() const override { return ++asked, installed; }
};

struct Case {
    const char* name;
    bool wayland, kwin, answers, installed;
    WorkspaceRealisation expected;
    bool logs;
    int asked;
};

class WorkspaceChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(WorkspaceChoiceTest, ChoosesTheRealisationAndAsksNoMoreThanNeeded) {
    const Case& c = GetParam();
    ScriptedProbe probe;
    probe.wayland = c.wayland;
    probe.kwin = c.kwin;
    probe.answers = c.answers;
    probe.installed = c.installed;
    const auto choice = WorkspaceChoice::choose(probe);
    EXPECT_EQ(choice.realisation, c.expected);
    EXPECT_EQ(!choice.logLine.empty(), c.logs) << choice.logLine;
    EXPECT_EQ(probe.asked, c.asked);
    if (c.logs) {
        EXPECT_NE(choice.logLine.find("gnome-extensions enable tolvin@tolvin.org"),
                  std::string::npos);
    }
}

using R = WorkspaceRealisation;
INSTANTIATE_TEST_SUITE_P(
    Sessions, WorkspaceChoiceTest,
    ::testing::Values(
        // An X11 session never asks the bus, even with KWin on it (Plasma on X11).
        Case{"X11", false, true, true, true, R::X11, false, 1},
        Case{"Plasma", true, true, true, true, R::KWin, false, 2},
        Case{"GnomeWithExtension", true, false, true, true, R::GnomeShell, false, 3},
        Case{"GnomeExtensionDisabled", true, false, false, true, R::X11ClientsOnly, true, 4},
        Case{"OtherCompositor", true, false, false, false, R::X11ClientsOnly, false, 4}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
