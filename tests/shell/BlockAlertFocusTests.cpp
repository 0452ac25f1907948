// The block alert on a real X server with a window manager: it takes the
// keyboard from Tolvin's other windows, and Return and Escape typed at it
// dismiss it.

#include "Platform/Linux/Shell/QtApplication.h"
#include "ShellFixture.h"
#include "Tolvin/Services/BlockAlert/BlockAlertPanel.h"
#include "Tolvin/Services/BlockAlert/BlockAlertPresenter.h"
#include "Tolvin/SettingsWindow.h"
#include "X11Probe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

// Generous: the machine may be busy with other tests.
constexpr int kDeadlineMs = 15000;
constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kEscape = 0xff1b;

// Types keys at whichever window has the X input focus, as the server routes
// a keyboard's keys.
class X11Keyboard {
public:
    X11Keyboard() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~X11Keyboard() { xcb_disconnect(m_c); }

    xcb_window_t focus() {
        auto* reply = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
        const xcb_window_t window = reply ? reply->focus : XCB_NONE;
        free(reply);
        return window;
    }

    void type(xcb_keysym_t keysym) {
        const xcb_keycode_t code = keycode(keysym);
        const xcb_window_t target = focus();
        for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = code;
            event.time = XCB_CURRENT_TIME;
            event.root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
            event.event = target;
            event.child = XCB_NONE;
            event.same_screen = 1;
            xcb_send_event(m_c, 1, target,
                           type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
                                                 : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&event));
        }
        xcb_flush(m_c);
    }

    // A window of another client, mapped and made active as a user's click
    // would; returns when the window manager has focused it.
    xcb_window_t openOtherApplication(QRect frame = {100, 100, 500, 400}) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        const xcb_window_t window = xcb_generate_id(m_c);
        const std::uint32_t white = screen->white_pixel;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, screen->root, std::int16_t(frame.x()),
                          std::int16_t(frame.y()), std::uint16_t(frame.width()),
                          std::uint16_t(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, &white);
        xcb_map_window(m_c, window);
        xcb_flush(m_c);
        return window;
    }

    void activate(xcb_window_t window) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        const char name[] = "_NET_ACTIVE_WINDOW";
        auto* reply =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, sizeof name - 1, name), nullptr);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = reply ? reply->atom : XCB_NONE;
        event.data.data32[0] = 2; // a pager: the user's own choice
        event.data.data32[1] = XCB_CURRENT_TIME;
        free(reply);
        xcb_send_event(m_c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_c);
    }

    // Iconifies a window as Tolvin hides a blocked application's.
    void iconify(xcb_window_t window) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        const char name[] = "WM_CHANGE_STATE";
        auto* reply =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, sizeof name - 1, name), nullptr);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = reply ? reply->atom : XCB_NONE;
        event.data.data32[0] = 3; // IconicState
        free(reply);
        xcb_send_event(m_c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_c);
    }

    void close(xcb_window_t window) {
        xcb_destroy_window(m_c, window);
        xcb_flush(m_c);
    }

private:
    xcb_keycode_t keycode(xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, std::uint8_t(count)), nullptr);
        xcb_keycode_t found = 0;
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            for (int i = 0; i < count && !found; ++i) {
                for (int j = 0; j < reply->keysyms_per_keycode; ++j) {
                    if (syms[i * reply->keysyms_per_keycode + j] == keysym) {
                        found = xcb_keycode_t(setup->min_keycode + i);
                        break;
                    }
                }
            }
            free(reply);
        }
        return found;
    }

    xcb_connection_t* m_c;
};

// The display of this process's own, chosen before the application connects
// (the shell fixture makes it) and before the keyboard's connection.
struct OnPrivateDisplay {
    OnPrivateDisplay() { displayed = usePrivateDisplay(&failure); }
    bool displayed;
    std::string failure;
};

class BlockAlertFocusTest : public OnPrivateDisplay, public ShellTest {
protected:
    void SetUp() override {
        if (!displayed) {
            GTEST_SKIP() << failure;
        }
        qtApplication = std::make_unique<QtApplication>(tp.appInfo);
        tp.platform.application = qtApplication.get();
        settings = std::make_unique<SettingsWindow>();
        settings->present();
        // Clicked, as a user would: the window manager gives it the keyboard.
        ASSERT_TRUE(waitUntil(
            [&] {
                if (keyboard.focus() != settings->winId()) {
                    keyboard.activate(settings->winId());
                }
                return QApplication::activeWindow() == settings.get() &&
                       keyboard.focus() == settings->winId();
            },
            kDeadlineMs))
            << "the settings window is active";
    }
    void TearDown() override {
        presenter.dismiss();
        settings.reset();
        qtApplication.reset();
    }

    BlockAlertPresenter& presenter = BlockAlertPresenter::shared();
    std::unique_ptr<QtApplication> qtApplication;
    std::unique_ptr<SettingsWindow> settings;
    X11Keyboard keyboard;
};

TEST_F(BlockAlertFocusTest, TheAlertTakesTheKeyboardFromTheSettingsWindow) {
    const struct {
        const char* name;
        bool otherApplicationActive;
        bool hidden; // the blocked application's window is iconified as the alert shows
        xcb_keysym_t key;
    } rows[] = {
        {"settings active, Return", false, false, kReturn},
        {"settings active, Escape", false, false, kEscape},
        {"another application active, Return", true, false, kReturn},
        {"the blocked application hidden, Escape", true, true, kEscape},
        {"the blocked application hidden, Return", true, true, kReturn},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        xcb_window_t other = XCB_NONE;
        if (row.otherApplicationActive) {
            other = keyboard.openOtherApplication();
            ASSERT_TRUE(waitUntil(
                [&] {
                    keyboard.activate(other);
                    return keyboard.focus() == other;
                },
                kDeadlineMs));
        }
        if (row.hidden) {
            keyboard.iconify(other);
        }
        presenter.presentBlocked("Slack", BlockTarget::App);
        BlockAlertPanel* panel = presenter.panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(waitUntil(
            [&] {
                return QApplication::activeWindow() == panel && keyboard.focus() == panel->winId();
            },
            kDeadlineMs))
            << "the alert is the active window and has the X focus";
        // Settled: nothing gives the settings window the keyboard back.
        waitUntil([] { return false; }, 300);
        EXPECT_EQ(QApplication::activeWindow(), panel);

        keyboard.type(row.key);
        EXPECT_TRUE(waitUntil([&] { return presenter.panel() == nullptr; }, kDeadlineMs))
            << "the key typed at the alert dismisses it";
        EXPECT_TRUE(settings->isVisible());
        presenter.dismiss();
        if (other != XCB_NONE) {
            keyboard.close(other);
        }
        // The keyboard goes back to the settings window before the next row.
        ASSERT_TRUE(waitUntil(
            [&] {
                if (keyboard.focus() != settings->winId()) {
                    keyboard.activate(settings->winId());
                }
                return QApplication::activeWindow() == settings.get() &&
                       keyboard.focus() == settings->winId();
            },
            kDeadlineMs));
    }
}

TEST_F(BlockAlertFocusTest, ItsCornersShowTheWindowBehindWithoutACompositor) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const xcb_window_t behind = keyboard.openOtherApplication(screen);
    ASSERT_TRUE(waitUntil(
        [&] {
            keyboard.activate(behind);
            return keyboard.focus() == behind;
        },
        kDeadlineMs));
    presenter.presentBlocked("Slack", BlockTarget::App);
    BlockAlertPanel* panel = presenter.panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == panel; }, kDeadlineMs));
    X11Probe probe;
    QImage shot;
    ASSERT_TRUE(waitUntil(
        [&] {
            shot = probe.grab(panel->geometry());
            return !shot.isNull() && shot.pixelColor(shot.width() / 2, 8).lightness() < 30;
        },
        kDeadlineMs))
        << "the alert's panel is drawn on the screen";
    ASSERT_EQ(shot.size(), panel->size() * shot.devicePixelRatio());
    const int w = shot.width() - 1, h = shot.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)}) {
        EXPECT_EQ(shot.pixelColor(corner), QColor(Qt::white))
            << "corner " << corner.x() << "," << corner.y() << " shows the white window";
    }
    presenter.dismiss();
    keyboard.close(behind);
}

} // namespace
