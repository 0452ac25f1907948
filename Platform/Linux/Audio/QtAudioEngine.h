#pragma once

#include "AudioMixer.h"
#include "Platform/Audio.h"
#include "Platform/Log.h"

#include <QByteArray>
#include <QObject>
#include <memory>

class QMediaDevices;
class QThread;

namespace tolvin {

class AudioSinkWorker;
class PulseServerWatcher;

// The audio engine on the desktop's sound server: our mixer feeding a Qt
// Multimedia sink in pull mode, opened on an audio thread of its own so that the
// interface thread never waits on the server. A change of the default output is
// the engine's configuration change. Without a sound server it says so once in
// `log` and keeps Qt Multimedia's own complaints ("PulseAudioService: ...") off
// the terminal. Interface thread only (but the mixing).
class QtAudioEngine : public AudioEngine {
public:
    // Output buffer length: short, for prompt key clicks.
    static constexpr int kBufferMilliseconds = 20;
    static constexpr const char* kLogCategory = "QtAudioEngine";

    explicit QtAudioEngine(Log* log = nullptr);

    // Ends the process with `status` once everything of ours is torn down,
    // skipping the libraries' exit-time destructors: Qt Multimedia's
    // PulseAudio engine (Qt 6.4) disconnects from the server there without
    // stopping its own thread, which then crashes on the server's last events
    // (those our own closed stream causes among them). Flushes the standard
    // streams first.
    [[noreturn]] static void endProcess(int status);
    ~QtAudioEngine() override;
    QtAudioEngine(const QtAudioEngine&) = delete;
    QtAudioEngine& operator=(const QtAudioEngine&) = delete;

    AudioPlayerNodePtr makePlayerNode() override;
    void attach(const AudioPlayerNodePtr& node) override;
    void detach(const AudioPlayerNodePtr& node) override;
    void connectToMainMixer(const AudioPlayerNodePtr& node, const AudioFormat& format) override;
    void prepare() override;
    bool start(std::string* error) override;
    void stop() override;
    bool isRunning() const override;
    void setMainMixerOutputVolume(float volume) override;
    float mainMixerOutputVolume() const override;
    Subscription observeConfigurationChange(std::function<void()> handler) override;

    const std::shared_ptr<AudioMixer>& mixer() const { return m_mixer; }

private:
    AudioMixer::VoicePtr ownVoice(const AudioPlayerNodePtr& node) const;
    QByteArray currentDefaultOutput() const;
    void outputsChanged();

    std::shared_ptr<AudioMixer> m_mixer;
    Log* m_log;
    QObject m_context;
    QMediaDevices* m_devices = nullptr;
    std::unique_ptr<PulseServerWatcher> m_watcher;
    QThread* m_thread = nullptr;
    AudioSinkWorker* m_worker = nullptr;
    QByteArray m_defaultOutput;
    bool m_running = false;
    quint64 m_generation = 0;
    Signal<> m_configurationChanged;
};

} // namespace tolvin
