#pragma once

#include "Tolvin/Views/Theme/KeyframeAnimator.h"

#include <QWidget>

namespace tolvin {

// "+5 min" floating up from the add key, replayed from the start on each
// change of its trigger. Takes no input.
class ExtendFloater : public QWidget {
public:
    explicit ExtendFloater(QWidget* parent = nullptr);

    void setTrigger(int trigger);
    int trigger() const { return m_trigger; }

    static KeyframeTrack yTrack();
    static KeyframeTrack opacityTrack();
    static KeyframeTrack scaleTrack();

    qreal y() const { return m_y.value(); }
    qreal opacity() const { return m_opacity.value(); }
    qreal scale() const { return m_scale.value(); }
    bool isPlaying() const { return m_y.isPlaying() || m_opacity.isPlaying(); }

    // Points above the text's resting place that the rise draws into.
    static constexpr int rise = 46;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_trigger = 0;
    KeyframeAnimator m_y{0};
    KeyframeAnimator m_opacity{0};
    KeyframeAnimator m_scale{0.8};
};

} // namespace tolvin
