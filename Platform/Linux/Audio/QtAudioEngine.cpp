#include "QtAudioEngine.h"

#include "AudioSinkWorker.h"
#include "PulseServerWatcher.h"
#include "QtAudioPlayerNode.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tolvin {

namespace {

constexpr const char* kGraphException = "AudioGraphException";

QAudioFormat outputFormat(const QAudioDevice& device) {
    QAudioFormat format = device.preferredFormat();
    if (format.sampleRate() <= 0) {
        format.setSampleRate(48000);
    }
    format.setChannelCount(std::clamp(format.channelCount(), 1, 2));
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format)) {
        format.setSampleFormat(QAudioFormat::Int16);
    }
    return format;
}

// Qt Multimedia's sound-server backend reports a missing server on the default
// category; the engine says it once in our own log instead.
QtMessageHandler g_nextHandler = nullptr;

void dropBackendNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("PulseAudioService:"))) {
        return;
    }
    if (g_nextHandler) {
        g_nextHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

void quietBackendNoise() {
    static const bool installed = [] {
        g_nextHandler = qInstallMessageHandler(&dropBackendNoise);
        return true;
    }();
    (void)installed;
}

} // namespace

QtAudioEngine::QtAudioEngine(Log* log) : m_mixer(std::make_shared<AudioMixer>()), m_log(log) {
    quietBackendNoise();
    m_devices = new QMediaDevices(&m_context);
    QObject::connect(m_devices, &QMediaDevices::audioOutputsChanged, &m_context,
                     [this] { outputsChanged(); });
    m_watcher = std::make_unique<PulseServerWatcher>(
        &m_context, [this] { outputsChanged(); },
        [this] {
            if (m_log) {
                m_log->error(kLogCategory,
                             "No sound server (PulseAudio) answers: interface sounds are off.");
            }
        });
    m_defaultOutput = currentDefaultOutput();

    m_thread = new QThread;
    m_thread->setObjectName("tolvin-audio");
    m_worker = new AudioSinkWorker(m_mixer);
    m_worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    QObject::connect(m_worker, &AudioSinkWorker::failed, &m_context, [this](quint64 generation) {
        if (generation == m_generation) {
            m_running = false;
        }
    });
    m_thread->start(QThread::TimeCriticalPriority);
}

void QtAudioEngine::endProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

QtAudioEngine::~QtAudioEngine() {
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->close(); }, Qt::QueuedConnection);
    m_thread->quit();
    if (m_thread->wait(QDeadlineTimer(2000))) {
        delete m_thread;
    }
    // Else the server holds the audio thread at exit; leave it rather than hang.
}

AudioPlayerNodePtr QtAudioEngine::makePlayerNode() {
    return std::make_shared<QtAudioPlayerNode>(m_mixer, m_mixer->makeVoice());
}

AudioMixer::VoicePtr QtAudioEngine::ownVoice(const AudioPlayerNodePtr& node) const {
    const auto* ours = dynamic_cast<const QtAudioPlayerNode*>(node.get());
    if (!ours || ours->mixer() != m_mixer) {
        throw AudioException(kGraphException, "the player node belongs to another engine");
    }
    return ours->voice();
}

void QtAudioEngine::attach(const AudioPlayerNodePtr& node) {
    const auto voice = ownVoice(node);
    if (m_mixer->isAttached(voice)) {
        throw AudioException(kGraphException, "the player node is already attached");
    }
    m_mixer->attach(voice);
}

void QtAudioEngine::detach(const AudioPlayerNodePtr& node) {
    m_mixer->detach(ownVoice(node));
}

void QtAudioEngine::connectToMainMixer(const AudioPlayerNodePtr& node, const AudioFormat& format) {
    const auto voice = ownVoice(node);
    if (!m_mixer->isAttached(voice)) {
        throw AudioException(kGraphException, "the player node is not attached to the engine");
    }
    if (!format.isValid() || format.channelCount > 2 || format.sampleRate < 1000 ||
        format.sampleRate > 768000) {
        throw AudioException(kGraphException, "the format is not supported by the mixer");
    }
    m_mixer->connect(voice, format);
}

void QtAudioEngine::prepare() {
    if (!m_thread->isRunning()) {
        throw AudioException("AudioDeviceException", "the audio thread is not running");
    }
}

bool QtAudioEngine::start(std::string* error) {
    if (m_running) {
        return true;
    }
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (const auto sink = m_watcher->defaultSink()) {
        const auto outputs = QMediaDevices::audioOutputs();
        const auto it = std::find_if(outputs.begin(), outputs.end(), [&](const QAudioDevice& d) {
            return d.id() == QByteArray::fromStdString(*sink);
        });
        if (it != outputs.end()) {
            device = *it;
        }
    }
    if (device.isNull()) {
        if (error) {
            *error = "no audio output device";
        }
        return false;
    }
    m_defaultOutput = device.id();
    const QAudioFormat format = outputFormat(device);
    m_mixer->setOutputFormat(format.sampleRate(),
                             static_cast<std::uint32_t>(format.channelCount()));
    const quint64 generation = ++m_generation;
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, device, format, generation] {
            worker->open(device, format, kBufferMilliseconds, generation);
        },
        Qt::QueuedConnection);
    m_running = true;
    return true;
}

void QtAudioEngine::stop() {
    if (!m_running) {
        return;
    }
    m_running = false;
    ++m_generation;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->close(); }, Qt::QueuedConnection);
}

bool QtAudioEngine::isRunning() const {
    return m_running;
}

void QtAudioEngine::setMainMixerOutputVolume(float volume) {
    m_mixer->setVolume(volume);
}

float QtAudioEngine::mainMixerOutputVolume() const {
    return m_mixer->volume();
}

Subscription QtAudioEngine::observeConfigurationChange(std::function<void()> handler) {
    return m_configurationChanged.subscribe(std::move(handler));
}

QByteArray QtAudioEngine::currentDefaultOutput() const {
    if (const auto sink = m_watcher->defaultSink()) {
        return QByteArray::fromStdString(*sink);
    }
    return QMediaDevices::defaultAudioOutput().id();
}

void QtAudioEngine::outputsChanged() {
    const QByteArray current = currentDefaultOutput();
    if (current == m_defaultOutput) {
        return;
    }
    m_defaultOutput = current;
    stop();
    m_configurationChanged.notify();
}

} // namespace tolvin
