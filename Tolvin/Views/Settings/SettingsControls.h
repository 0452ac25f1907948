#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/PaintEffects.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tolvin {

class Defaults;

// A value a control shows and changes, read at each use.
template <typename T> struct ValueBinding {
    std::function<T()> get;
    std::function<void(T)> set;
};
using BoolBinding = ValueBinding<bool>;
using DoubleBinding = ValueBinding<double>;

// Bindings to a key of the defaults database: every read and write goes to it.
BoolBinding defaultsBool(Defaults& defaults, const char* key);
DoubleBinding defaultsDouble(Defaults& defaults, const char* key);

// The sunken slot of a switch that is off and of the slider's groove.
const Bevel& switchSlotBevel();

// The bevelled knob of the switch and the slider, always 18 points wide.
struct Knob {
    static constexpr qreal width = 18;
    // With its drop shadow, black at 0.45, blurred 1 point, 1 point down.
    static void paint(QPainter& painter, const QRectF& frame, const Bevel& bevel, qreal radius,
                      const PaintEffects& effects = {});
};

// The switch's drawing: the latched or dark slot with the knob at one end;
// `position` runs from 0 (off, knob at the leading end) to 1 (on).
struct SwitchTrack {
    static constexpr qreal width = 42;
    static constexpr qreal height = 24;
    static constexpr qreal radius = 7;
    static constexpr qreal inset = 3;
    static void paint(QPainter& painter, const QRectF& frame, qreal position, qreal brightness);
};

// The key-like switch at the right end of a settings row. A click plays the
// switch-on or switch-off haptic, then asks for the other value (toggled); its
// look follows the value it is given (setOn), springing between the ends.
// Presents itself as a standard checkable toggle.
class InstrumentSwitch : public QAbstractButton {
public:
    explicit InstrumentSwitch(QWidget* parent = nullptr);

    void setOn(bool on, bool animated = true);
    bool isOn() const { return m_on; }
    // 0 off … 1 on, as drawn now.
    qreal position() const { return m_position.value(); }
    qreal pressBrightness() const { return isDown() ? -0.05 : 0; }

    QSize sizeHint() const override { return {int(SwitchTrack::width), int(SwitchTrack::height)}; }

    // Called with the wanted value after the haptic; the owner stores it.
    std::function<void(bool)> onToggle;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void nextCheckState() override;

private:
    void syncPressed();

    bool m_on = false;
    bool m_pressed = false;
    AnimatedValue m_position;
};

// A toggle row: its label taking the free width on the left, the switch on the
// right, 12 apart, bound to a value.
class SettingsToggle : public QWidget {
public:
    SettingsToggle(QWidget* label, BoolBinding binding, const QString& accessibleName,
                   QWidget* parent = nullptr);

    // Reads the bound value again (after it changed elsewhere).
    void refresh();
    InstrumentSwitch* control() const { return m_switch; }
    QWidget* label() const { return m_label; }

private:
    QWidget* m_label;
    InstrumentSwitch* m_switch;
    BoolBinding m_binding;
};

// The volume slider: a bevelled groove with an amber fill to the knob. While
// the pointer drags, the knob follows it; the bound value is written once, at
// the end of the drag, and then onEditingEnded runs. Presents itself as a
// standard slider from 0 to 1 whose adjustments write the value directly.
class InstrumentSlider : public QWidget {
public:
    InstrumentSlider(DoubleBinding value, const QString& label,
                     std::function<void()> onEditingEnded, QSizeF knobSize, qreal grooveHeight,
                     QWidget* parent = nullptr);

    // The value drawn: the drag's while one is under way, else the bound one.
    double fraction() const;
    std::optional<double> dragValue() const { return m_dragValue; }
    qreal travel() const;
    qreal knobOffset() const { return travel() * fraction(); }
    qreal fillWidth() const;
    // The amber fill's frame in the slider.
    QRectF fillRect() const;
    // Reads the bound value again.
    void refresh() { update(); }
    // For assistive technology: writes the bound value, no editing-ended.
    void setValueDirectly(double value);
    double boundValue() const;
    const QString& label() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void dragTo(qreal x);

    DoubleBinding m_value;
    QString m_label;
    std::function<void()> m_onEditingEnded;
    std::optional<double> m_dragValue;
    bool m_dragging = false;
    QSizeF m_knobSize;
    qreal m_grooveHeight;
};

// The small key for secondary actions ("Add", "Play"): the label travels 1
// point down and the rims thin while it is pressed; 40 % opacity and inert
// while disabled. A painter of the caller's may draw the label.
class InlineKey : public QAbstractButton {
public:
    using LabelPainter = std::function<void(QPainter&, const QRectF&, const QColor&)>;
    explicit InlineKey(const QString& text, QWidget* parent = nullptr);

    void setLabelPainter(LabelPainter painter, qreal labelWidth);
    bool isKeyDown() const { return m_down; }
    qreal press() const { return m_press.value(); }
    qreal drawnOpacity() const { return isEnabled() ? 1.0 : 0.4; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncDown();

    LabelPainter m_labelPainter;
    qreal m_labelWidth = 0;
    bool m_down = false;
    AnimatedValue m_press;
};

// A label in a font and a colour, with the given tracking.
QLabel* settingsText(const QString& text, qreal size, QFont::Weight weight, qreal tracking,
                     const QColor& color, QWidget* parent = nullptr);

// The pane's title, 20 points, medium.
class SettingsPaneTitle : public QLabel {
public:
    explicit SettingsPaneTitle(const QString& text, QWidget* parent = nullptr);
};

// A row's title over its optional detail, which wraps.
class SettingsRowLabel : public QWidget {
public:
    explicit SettingsRowLabel(const QString& title, std::optional<QString> detail = std::nullopt,
                              QWidget* parent = nullptr);

    void setDetail(std::optional<QString> detail);
    QString title() const;
    // The detail shown, or nothing.
    std::optional<QString> detail() const;

private:
    QLabel* m_title;
    QLabel* m_detail;
};

// A card of rows with a rule between each two, under an optional section label.
class SettingsGroup : public QWidget {
public:
    explicit SettingsGroup(std::optional<QString> title, std::vector<QWidget*> rows,
                           QWidget* parent = nullptr);

    int rowCount() const { return int(m_rows.size()); }
    int ruleCount() const { return int(m_rules.size()); }
    QWidget* row(int index) const { return m_rows.at(std::size_t(index)); }
    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* card() const { return m_card; }
    const std::vector<QWidget*>& rules() const { return m_rules; }

private:
    QLabel* m_titleLabel = nullptr;
    QWidget* m_card;
    std::vector<QWidget*> m_rows;
    std::vector<QWidget*> m_rules;
};

// Two 1-point lines across the pane, rule over hairline.
class SettingsDivider : public QWidget {
public:
    explicit SettingsDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tolvin
