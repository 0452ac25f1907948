#pragma once

#include "Platform/RunLoop.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <QWidget>
#include <vector>

namespace tolvin {

class InlineKey;
class InstrumentSlider;
class SettingsRowLabel;
class SettingsToggle;

// The "Sound & feel" pane: the interface sounds' volume with a key-click
// preview after each drag, the switches for key sounds, the session-end chime,
// the block sound and haptics, and a "Play" key for the chime and the block
// sound. Every value lives in the defaults database.
class SoundSettingsPane : public QWidget {
public:
    explicit SoundSettingsPane(QWidget* parent = nullptr);

    InstrumentSlider* volumeSlider() const { return m_volume; }
    SettingsToggle* keySoundsToggle() const { return m_keySounds; }
    SettingsToggle* chimeToggle() const { return m_chime; }
    SettingsToggle* blockSoundToggle() const { return m_blockSound; }
    SettingsToggle* hapticsToggle() const { return m_haptics; }
    InlineKey* chimePlayKey() const { return m_chimePlay; }
    InlineKey* blockPlayKey() const { return m_blockPlay; }
    SettingsRowLabel* chimeLabel() const { return m_chimeLabel; }
    SettingsRowLabel* blockLabel() const { return m_blockLabel; }

    // Whether a sound can be heard: the Play key and the detail follow it.
    static bool isAvailable(InterfaceSound::Sound sound);
    // Decides the sounds' availability again.
    void refreshAvailability();

private:
    QWidget* volumeRow();
    SettingsToggle* soundRow(const QString& title, const QString& detail,
                             InterfaceSound::Sound sound, const char* key, SettingsRowLabel** label,
                             InlineKey** play);
    void previewVolume();
    void refresh();

    InstrumentSlider* m_volume = nullptr;
    SettingsToggle* m_keySounds = nullptr;
    SettingsToggle* m_chime = nullptr;
    SettingsToggle* m_blockSound = nullptr;
    SettingsToggle* m_haptics = nullptr;
    InlineKey* m_chimePlay = nullptr;
    InlineKey* m_blockPlay = nullptr;
    SettingsRowLabel* m_chimeLabel = nullptr;
    SettingsRowLabel* m_blockLabel = nullptr;
    QString m_chimeDetail;
    QString m_blockDetail;
    std::vector<TimerHandle> m_keyUpPreviews;
};

} // namespace tolvin
