#pragma once

#include "AudioMixer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <memory>
#include <vector>

class QAudioSink;
class QIODevice;
class QTimer;

namespace tolvin {

// Lives on the audio thread: opens the sink there (connecting a stream waits on
// the sound server) and keeps its short buffer topped up from the mixer. The
// sink is fed in push mode from our own timer: its pull mode reads only when the
// buffer has room for several periods, which costs far more latency.
//
// A stopped sink is kept until the next one has opened, not deleted at once:
// Qt 6.4's sink drains its stream on an underrun with itself as the callback's
// data, and a drain answered after the stop still calls into it on the sound
// server's thread. Opening the next stream waits for the server's answers, the
// old stream's removal among them, which cancels that drain. The last stopped
// sink is left to the process's end for the same reason.
class AudioSinkWorker : public QObject {
    Q_OBJECT
public:
    explicit AudioSinkWorker(std::shared_ptr<AudioMixer> mixer);
    ~AudioSinkWorker() override;

    // Audio thread only.
    void open(const QAudioDevice& device, const QAudioFormat& format, int bufferMilliseconds,
              quint64 generation);
    void close();

signals:
    // The sink opened for a start failed or stopped with an error.
    void failed(quint64 generation);

private:
    void feed();

    std::shared_ptr<AudioMixer> m_mixer;
    QAudioSink* m_sink = nullptr;
    QAudioSink* m_stopped = nullptr;
    QIODevice* m_output = nullptr;
    QTimer* m_timer = nullptr;
    QAudioFormat m_format;
    std::vector<float> m_mixed;
    QByteArray m_bytes;
    quint64 m_generation = 0;
};

} // namespace tolvin
