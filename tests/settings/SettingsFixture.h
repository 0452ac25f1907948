#pragma once

#include "Platform/Testing/FakeApplicationFolders.h"
#include "Platform/Testing/FakeAudioEngine.h"
#include "Platform/Testing/FakeAudioFileReader.h"
#include "Platform/Testing/FakeUpdateFramework.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/LoginItemsStateMachine.h"
#include "Platform/Testing/RecordingHaptics.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace tolvin::testing {

// The doubles a settings test needs: settings registered, the five sounds
// (told apart by their lengths) on the render-to-memory engine, haptics and
// login item recorders, the update framework with a feed, and a fresh
// category store and updater.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest();
    ~SettingsTest() override;

    // Sounds scheduled so far, by kind.
    int played(InterfaceSound::Sound sound) const;
    int clicks() const;
    int haptics(HapticPattern pattern) const;
    // The event loop's next turn (observers take up changes) and the animations settled.
    static void nextTurn();
    void settle(double seconds = 3);
    // Removes a sound file (it is looked up again after a reset of the sounds).
    void removeSound(const char* name);

    // Mouse input as the window system delivers it.
    static void press(QWidget* widget, QPointF at);
    static void move(QWidget* widget, QPointF at);
    static void release(QWidget* widget, QPointF at);
    static void click(QWidget* widget);
    static void typeText(QWidget* widget, const QString& text);
    static void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    static QImage render(QWidget& widget, qreal dpr = 2);

    // The descendants of a type (also of types without their own meta-object).
    template <typename T> static std::vector<T*> descendants(const QObject* root) {
        std::vector<T*> found;
        for (QObject* child : root->findChildren<QObject*>()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    template <typename T> static T* descendant(const QObject* root) {
        const auto all = descendants<T>(root);
        return all.empty() ? nullptr : all.front();
    }

    TestPlatform tp;
    RecordingHaptics haptic;
    FakeAudioEngine engine;
    FakeAudioFileReader files;
    LoginItemsStateMachine loginItems;
    FakeUpdateFramework updates;
    FakeWorkspace workspace;
    FakeApplicationFolders folders;
    std::filesystem::path root;
};

} // namespace tolvin::testing
