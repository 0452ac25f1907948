#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"
#include "Tolvin/Views/Theme/NumericTextTransition.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace tolvin {

// The round instrument of the running screen: bezel, track and an amber arc
// that fills clockwise from twelve o'clock, with the time left and a caption
// in its centre. It is handed plain numbers at each re-evaluation.
class TimerDial : public QWidget {
public:
    struct Values {
        std::int64_t remainingSeconds = 0;
        double progress = 0;
        double duration = 0;
        bool isPaused = false;
        std::int64_t pauseRemainingSeconds = 0;
    };

    explicit TimerDial(qreal size = 200, qreal radius = 93, qreal arcWidth = 14,
                       QWidget* parent = nullptr);

    // `pauseChange` is how a change of `isPaused` blends the texts' colours
    // and captions; without it they switch at once.
    void setValues(const Values& values, std::optional<Animation> pauseChange = std::nullopt);
    const Values& values() const { return m_values; }

    // "25 minutes", "1 hour", "2 hours", or the compact form of a length
    // that is not a whole number of hours.
    static QString durationPhrase(double duration);
    QString timeText() const;
    QString caption() const;
    // The time text's point size once shrunk to fit its 150-point frame.
    qreal timeFontSize() const;

    // The drawn state.
    bool hasAppeared() const { return m_appeared; }
    qreal arcProgress() const { return std::max(0.0, m_arc.value()); }
    qreal lengthFade() const;
    qreal pauseDim() const;
    bool isBreathing() const { return m_breathing; }
    const NumericTextTransition& timeRoll() const { return m_timeRoll; }
    // How far the texts have blended into the current pause state (0 to 1).
    qreal pauseBlend() const { return std::clamp<qreal>(m_pauseBlend.value(), 0, 1); }

    static constexpr Spring appearSpring{1.1, 0.8};
    static constexpr double appearDelay = 0.45;
    static constexpr Spring progressSpring{0.9, 0.85};
    static constexpr Spring digitSpring{0.3, 0.85};

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateBreathing();
    void paintDial(QPainter& painter);
    void paintArc(QPainter& painter);
    void paintTexts(QPainter& painter);

    qreal m_size, m_radius, m_arcWidth;
    Values m_values;
    bool m_appeared = false;
    bool m_breathing = false;
    bool m_visible = false;
    double m_appearAt = 0;
    AnimatedValue m_arc;
    AnimatedValue m_breath;
    NumericTextTransition m_timeRoll;
    AnimatedValue m_pauseBlend{1};
    QString m_captionBefore;
    // The last frame and what it showed: an unchanged dial is one image draw.
    QImage m_frame;
    QString m_frameKey;
};

} // namespace tolvin
