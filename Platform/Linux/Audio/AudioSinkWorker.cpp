#include "AudioSinkWorker.h"

#include <QAudioSink>
#include <QTimer>
#include <cmath>
#include <cstring>

namespace tolvin {

namespace {
// How often the buffer is topped up: a fraction of its length.
constexpr int kFeedIntervalMilliseconds = 4;
} // namespace

AudioSinkWorker::AudioSinkWorker(std::shared_ptr<AudioMixer> mixer) : m_mixer(std::move(mixer)) {}

AudioSinkWorker::~AudioSinkWorker() {
    close();
    // The server may still answer a drain of m_stopped's stream: it stays.
}

void AudioSinkWorker::open(const QAudioDevice& device, const QAudioFormat& format,
                           int bufferMilliseconds, quint64 generation) {
    close();
    m_generation = generation;
    m_format = format;
    m_sink = new QAudioSink(device, format, this);
    m_sink->setBufferSize(format.bytesForDuration(qint64{bufferMilliseconds} * 1000));
    connect(m_sink, &QAudioSink::stateChanged, this, [this, sink = m_sink](QAudio::State state) {
        if (sink == m_sink && state == QAudio::StoppedState && sink->error() != QAudio::NoError) {
            emit failed(m_generation);
        }
    });
    m_output = m_sink->start();
    if (!m_output || m_sink->error() != QAudio::NoError) {
        emit failed(m_generation);
        return;
    }
    // The new stream is ready: the server has dealt with the old one's removal.
    delete m_stopped;
    m_stopped = nullptr;
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &AudioSinkWorker::feed);
    }
    feed();
    m_timer->start(kFeedIntervalMilliseconds);
}

void AudioSinkWorker::feed() {
    if (!m_sink || !m_output) {
        return;
    }
    const int frameBytes = m_format.bytesPerFrame();
    const auto frames = static_cast<std::size_t>(m_sink->bytesFree() / frameBytes);
    if (frames == 0) {
        return;
    }
    const auto samples = frames * static_cast<std::size_t>(m_format.channelCount());
    m_mixed.resize(samples);
    m_mixer->render(m_mixed.data(), frames);
    m_bytes.resize(static_cast<qsizetype>(frames) * frameBytes);
    if (m_format.sampleFormat() == QAudioFormat::Float) {
        std::memcpy(m_bytes.data(), m_mixed.data(), samples * sizeof(float));
    } else {
        for (std::size_t i = 0; i < samples; ++i) {
            const auto value = static_cast<qint16>(std::lrint(m_mixed[i] * 32767.0f));
            std::memcpy(m_bytes.data() + i * sizeof value, &value, sizeof value);
        }
    }
    m_output->write(m_bytes);
}

void AudioSinkWorker::close() {
    if (m_timer) {
        m_timer->stop();
    }
    const bool streamed = m_output != nullptr;
    m_output = nullptr;
    if (m_sink) {
        auto* sink = m_sink;
        m_sink = nullptr;
        sink->stop();
        if (!streamed) {
            delete sink; // never had a stream the server could call back for
            return;
        }
        // Kept until the next sink opens (see the class comment); the one kept
        // before went when this one opened.
        sink->disconnect(this);
        sink->setParent(nullptr);
        m_stopped = sink;
    }
}

} // namespace tolvin
