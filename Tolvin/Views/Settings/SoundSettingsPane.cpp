#include "SoundSettingsPane.h"

#include "Platform/Defaults.h"
#include "Platform/Platform.h"
#include "SettingsControls.h"
#include "Tolvin/Models/AppSettings.h"
#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/ModelObservation.h"
#include "Tolvin/Views/Theme/SymbolView.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tolvin {

namespace {

using Sound = InterfaceSound::Sound;

const QString kMissing = QStringLiteral("No sound added yet.");

SymbolView* speaker(const QString& name, QWidget* parent) {
    auto* view =
        new SymbolView(name, 10, QFont::Normal, Instrument::Palette::labelQuaternary(), parent);
    view->setFixedSize(view->sizeHint());
    view->setAccessibleName(QString());
    return view;
}

} // namespace

SoundSettingsPane::SoundSettingsPane(QWidget* parent) : QWidget(parent) {
    Defaults& defaults = *Platform::current().defaults;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(new SettingsPaneTitle(QStringLiteral("Sound & feel"), this));
    column->addWidget(new SettingsGroup(std::nullopt, {volumeRow()}, this));

    m_keySounds = new SettingsToggle(
        new SettingsRowLabel(QStringLiteral("Key sounds"),
                             QStringLiteral("A click as each key goes down and comes back up, "
                                            "and a tone when you switch modes.")),
        defaultsBool(defaults, AppSettings::kKeySoundsEnabled), QStringLiteral("Key sounds"));
    column->addWidget(new SettingsGroup(QStringLiteral("Keys"), {m_keySounds}, this));

    m_chime =
        soundRow(QStringLiteral("Chime when a session ends"),
                 QStringLiteral("Plays when a session runs its full length."), Sound::sessionEnd,
                 AppSettings::kSessionEndChimeEnabled, &m_chimeLabel, &m_chimePlay);
    m_chimeDetail = QStringLiteral("Plays when a session runs its full length.");
    m_blockSound = soundRow(QStringLiteral("Sound when an app is blocked"),
                            QStringLiteral("Plays as the block alert comes up."), Sound::blocked,
                            AppSettings::kBlockSoundEnabled, &m_blockLabel, &m_blockPlay);
    m_blockDetail = QStringLiteral("Plays as the block alert comes up.");
    column->addWidget(new SettingsGroup(QStringLiteral("Sessions"), {m_chime, m_blockSound}, this));

    m_haptics = new SettingsToggle(
        new SettingsRowLabel(
            QStringLiteral("Trackpad haptics"),
            QStringLiteral(
                "A tap you can feel as keys press and latch. Force Touch trackpads only.")),
        defaultsBool(defaults, AppSettings::kHapticsEnabled), QStringLiteral("Trackpad haptics"));
    column->addWidget(new SettingsGroup(QStringLiteral("Feel"), {m_haptics}, this));

    for (const char* key : {AppSettings::kSoundVolume, AppSettings::kKeySoundsEnabled,
                            AppSettings::kSessionEndChimeEnabled, AppSettings::kBlockSoundEnabled,
                            AppSettings::kHapticsEnabled}) {
        observe(defaults, key, this, [this] { refresh(); });
    }
    refreshAvailability();
}

QWidget* SoundSettingsPane::volumeRow() {
    Defaults& defaults = *Platform::current().defaults;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* label = new SettingsRowLabel(QStringLiteral("Volume"), std::nullopt, row);
    label->setFixedWidth(90);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    layout->addWidget(speaker(QStringLiteral("speaker.fill"), row), 0, Qt::AlignVCenter);
    m_volume = new InstrumentSlider(
        defaultsDouble(defaults, AppSettings::kSoundVolume), QStringLiteral("Volume"),
        [this] { previewVolume(); }, QSizeF(18, 18), 8, row);
    layout->addWidget(m_volume, 1, Qt::AlignVCenter);
    layout->addWidget(speaker(QStringLiteral("speaker.wave.3.fill"), row), 0, Qt::AlignVCenter);
    return row;
}

SettingsToggle* SoundSettingsPane::soundRow(const QString& title, const QString& detail,
                                            Sound sound, const char* key, SettingsRowLabel** label,
                                            InlineKey** play) {
    Defaults& defaults = *Platform::current().defaults;
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    *label = new SettingsRowLabel(title, detail, content);
    layout->addWidget(*label, 1);
    auto* key_ = new InlineKey(QStringLiteral("Play"), content);
    QFont font = key_->font();
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Play"));
    const qreal symbol = Symbols::boxSide(7);
    key_->setLabelPainter(
        [font, symbol, textWidth](QPainter& painter, const QRectF& rect, const QColor& colour) {
            const qreal total = symbol + 5 + textWidth;
            const qreal left = rect.center().x() - total / 2;
            Symbols::paint(painter, QStringLiteral("play.fill"),
                           QPointF(left + symbol / 2, rect.center().y()), 7, QFont::Normal, colour);
            painter.setFont(font);
            painter.setPen(colour);
            painter.drawText(QRectF(left + symbol + 5, rect.top(), textWidth + 1, rect.height()),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             QStringLiteral("Play"));
        },
        symbol + 5 + textWidth);
    // The preview is the sound; the key adds no click of its own.
    Environment::setKeyClicks(key_, false);
    key_->setAccessibleName(QStringLiteral("Play ") + title.toLower());
    connect(key_, &QAbstractButton::clicked, this, [sound] { InterfaceSound::play(sound, true); });
    layout->addWidget(key_, 0, Qt::AlignVCenter);
    *play = key_;
    return new SettingsToggle(content, defaultsBool(defaults, key), title);
}

bool SoundSettingsPane::isAvailable(Sound sound) {
    return InterfaceSound::canPlay(sound);
}

void SoundSettingsPane::refreshAvailability() {
    const bool chime = isAvailable(Sound::sessionEnd);
    m_chimeLabel->setDetail(chime ? m_chimeDetail : kMissing);
    m_chimePlay->setEnabled(chime);
    const bool block = isAvailable(Sound::blocked);
    m_blockLabel->setDetail(block ? m_blockDetail : kMissing);
    m_blockPlay->setEnabled(block);
}

void SoundSettingsPane::refresh() {
    m_volume->refresh();
    for (SettingsToggle* toggle : {m_keySounds, m_chime, m_blockSound, m_haptics}) {
        toggle->refresh();
    }
    refreshAvailability();
}

void SoundSettingsPane::previewVolume() {
    // At the new volume, whatever the key-sound switch says.
    InterfaceSound::play(Sound::keyDown, true);
    if (RunLoop* runLoop = Platform::current().runLoop) {
        // Each drag's key-up comes, also when the next drag ends first.
        std::erase_if(m_keyUpPreviews, [](const TimerHandle& timer) { return !timer->isValid(); });
        m_keyUpPreviews.push_back(
            runLoop->after(0.08, [] { InterfaceSound::play(Sound::keyUp, true); }));
    }
}

} // namespace tolvin
