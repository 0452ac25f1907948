#include "SettingsControls.h"

#include "Platform/Defaults.h"
#include "Tolvin/Views/Theme/BevelSurface.h"
#include "Tolvin/Views/Theme/Feedback.h"
#include "Tolvin/Views/Theme/Glow.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyPressFeedback.h"
#include "Tolvin/Views/Theme/SectionLabel.h"
#include "Tolvin/Views/Theme/Shapes.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tolvin {

namespace {

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

// The slider as assistive technology sees it: a standard slider over the
// same value, 0 to 1.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(InstrumentSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider, slider->label()) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return slider()->label();
        }
        if (t == QAccessible::Value) {
            return QString::number(int(std::lround(slider()->boundValue() * 100))) + "%";
        }
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return slider()->boundValue(); }
    void setCurrentValue(const QVariant& value) override {
        slider()->setValueDirectly(value.toDouble());
    }
    QVariant maximumValue() const override { return 1.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.05; }

private:
    InstrumentSlider* slider() const { return static_cast<InstrumentSlider*>(widget()); }
};

QAccessibleInterface* settingsAccessibleFactory(const QString&, QObject* object) {
    if (auto* slider = dynamic_cast<InstrumentSlider*>(object)) {
        return new SliderAccessible(slider);
    }
    return nullptr;
}

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&settingsAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

BoolBinding defaultsBool(Defaults& defaults, const char* key) {
    return {[&defaults, key] { return defaults.boolForKey(key); },
            [&defaults, key](bool value) { defaults.set(key, value); }};
}

DoubleBinding defaultsDouble(Defaults& defaults, const char* key) {
    return {[&defaults, key] { return defaults.doubleForKey(key); },
            [&defaults, key](double value) { defaults.set(key, value); }};
}

const Bevel& switchSlotBevel() {
    static const Bevel bevel{
        {rgb(7, 7, 8), rgb(13, 13, 14)}, {}, QColor(Qt::black), 2, rgb(44, 44, 47), 1};
    return bevel;
}

// ---- Knob and track

void Knob::paint(QPainter& painter, const QRectF& frame, const Bevel& bevel, qreal radius,
                 const PaintEffects& effects) {
    QColor shadow(0, 0, 0);
    shadow.setAlphaF(0.45f);
    Glow::draw(painter, Shapes::continuousRoundedRect(frame, radius),
               QStringLiteral("squircle %1").arg(radius), effects.apply(shadow), 1, {0, 1});
    BevelSurface::paint(painter, frame, bevel, radius, effects);
}

void SwitchTrack::paint(QPainter& painter, const QRectF& frame, qreal position, qreal brightness) {
    const qreal on = std::clamp(position, 0.0, 1.0);
    BevelSurface::paint(painter, frame, switchSlotBevel(), radius, {brightness, 1, 1 - on});
    BevelSurface::paint(painter, frame, Bevel::latched(), radius, {brightness, 1, on});
    // The knob: 3 from either end, half a point below the middle.
    const qreal travel = frame.width() - 2 * inset - Knob::width;
    const QRectF knob(frame.left() + inset + travel * position, frame.top() + inset + 0.5,
                      Knob::width, frame.height() - (inset + 0.5) - (inset - 0.5));
    const qreal knobRadius = radius - inset;
    // The pressed brightness is the whole switch's, knob included.
    Knob::paint(painter, knob, Bevel::modeIndicator(), knobRadius, {brightness, 1, 1});
    if (on > 0) {
        BevelSurface::paint(painter, knob, Bevel::primary(), knobRadius, {brightness, 1, on});
    }
}

// ---- InstrumentSwitch

InstrumentSwitch::InstrumentSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(int(SwitchTrack::width), int(SwitchTrack::height));
    m_position.onChange([this] { update(); });
}

void InstrumentSwitch::setOn(bool on, bool animated) {
    setChecked(on);
    if (on == m_on) {
        return;
    }
    m_on = on;
    if (animated) {
        m_position.animateTo(on ? 1 : 0, Animation::springing(Instrument::Motion::latch));
    } else {
        m_position.set(on ? 1 : 0);
    }
    update();
}

void InstrumentSwitch::nextCheckState() {
    // The value is the owner's: the click plays the haptic and asks for the
    // other value; the look follows when it is stored.
    const bool wanted = !m_on;
    Feedback::play(m_on ? Feedback::Event::switchOff : Feedback::Event::switchOn);
    setChecked(m_on);
    if (onToggle) {
        onToggle(wanted);
    }
}

void InstrumentSwitch::syncPressed() {
    const bool pressed = isDown();
    if (pressed == m_pressed) {
        return;
    }
    m_pressed = pressed;
    update();
    KeyPressFeedback::changed(this, pressed, true);
}

void InstrumentSwitch::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    syncPressed();
}

void InstrumentSwitch::mouseReleaseEvent(QMouseEvent* event) {
    const QPointer<InstrumentSwitch> self(this);
    // The key comes up (its click) before the switch's haptic.
    if (isDown() && event->button() == Qt::LeftButton) {
        setDown(false);
        syncPressed();
        if (hitButton(event->position().toPoint())) {
            click();
        }
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
    if (self) {
        syncPressed();
    }
}

void InstrumentSwitch::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    syncPressed();
}

void InstrumentSwitch::keyPressEvent(QKeyEvent* event) {
    QAbstractButton::keyPressEvent(event);
    syncPressed();
}

void InstrumentSwitch::keyReleaseEvent(QKeyEvent* event) {
    const QPointer<InstrumentSwitch> self(this);
    QAbstractButton::keyReleaseEvent(event);
    if (self) {
        syncPressed();
    }
}

void InstrumentSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SwitchTrack::paint(painter, QRectF(rect()), m_position.value(), pressBrightness());
}

// ---- SettingsToggle

SettingsToggle::SettingsToggle(QWidget* label, BoolBinding binding, const QString& accessibleName,
                               QWidget* parent)
    : QWidget(parent), m_label(label), m_binding(std::move(binding)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    label->setParent(this);
    row->addWidget(label, 1);
    m_switch = new InstrumentSwitch(this);
    m_switch->setAccessibleName(accessibleName);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    m_switch->onToggle = [this](bool wanted) {
        m_binding.set(wanted);
        refresh();
    };
    // The first look is the resting one, not a slide.
    m_switch->setOn(m_binding.get(), false);
}

void SettingsToggle::refresh() {
    m_switch->setOn(m_binding.get());
}

// ---- InstrumentSlider

InstrumentSlider::InstrumentSlider(DoubleBinding value, const QString& label,
                                   std::function<void()> onEditingEnded, QSizeF knobSize,
                                   qreal grooveHeight, QWidget* parent)
    : QWidget(parent), m_value(std::move(value)), m_label(label),
      m_onEditingEnded(std::move(onEditingEnded)), m_knobSize(knobSize),
      m_grooveHeight(grooveHeight) {
    installAccessibleFactory();
    setFixedHeight(int(knobSize.height() + 2));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
}

double InstrumentSlider::boundValue() const {
    const double v = m_value.get ? m_value.get() : 0;
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

double InstrumentSlider::fraction() const {
    return m_dragValue ? *m_dragValue : boundValue();
}

qreal InstrumentSlider::travel() const {
    return std::max(qreal(width()) - m_knobSize.width(), qreal(1));
}

qreal InstrumentSlider::fillWidth() const {
    return std::max(knobOffset() + m_knobSize.width() / 2 - 2, qreal(0));
}

QRectF InstrumentSlider::fillRect() const {
    // From just inside the groove's left end to the knob's centre; centred on
    // the groove with its 1-point top padding, so half a point low.
    const qreal midY = height() / 2.0;
    return {2, midY - (m_grooveHeight - 3) / 2 + 1, fillWidth(), m_grooveHeight - 4};
}

void InstrumentSlider::setValueDirectly(double value) {
    if (m_value.set) {
        m_value.set(std::clamp(value, 0.0, 1.0));
    }
    update();
}

QSize InstrumentSlider::sizeHint() const {
    return {int(m_knobSize.width() * 4), int(m_knobSize.height() + 2)};
}

void InstrumentSlider::dragTo(qreal x) {
    m_dragValue = std::clamp((x - m_knobSize.width() * 0.5) / travel(), 0.0, 1.0);
    update();
}

void InstrumentSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    dragTo(event->position().x());
}

void InstrumentSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        dragTo(event->position().x());
    }
}

void InstrumentSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    const auto value = std::exchange(m_dragValue, std::nullopt);
    if (value && m_value.set) {
        m_value.set(*value);
    }
    update();
    if (m_onEditingEnded) {
        m_onEditingEnded();
    }
}

void InstrumentSlider::keyPressEvent(QKeyEvent* event) {
    // Keyboard steps act like the standard slider: direct writes.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down) {
        setValueDirectly(boundValue() - 0.05);
    } else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up) {
        setValueDirectly(boundValue() + 0.05);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void InstrumentSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal midY = height() / 2.0;
    const QRectF groove(0, midY - m_grooveHeight / 2, width(), m_grooveHeight);
    BevelSurface::paint(painter, groove, switchSlotBevel(), m_grooveHeight / 2);
    const QRectF bar = fillRect();
    if (bar.width() > 0) {
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        QColor faint = Instrument::Palette::amber();
        faint.setAlphaF(0.55f);
        gradient.setColorAt(0, faint);
        gradient.setColorAt(1, Instrument::Palette::amber());
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        const qreal r = bar.height() / 2;
        painter.drawPath(Shapes::continuousRoundedRect(bar, r));
    }
    const QRectF knob(knobOffset(), midY - m_knobSize.height() / 2, m_knobSize.width(),
                      m_knobSize.height());
    Knob::paint(painter, knob, Bevel::modeIndicator(), 5);
}

// ---- InlineKey

InlineKey::InlineKey(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    QFont f = Instrument::font(11, QFont::Medium);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.22);
    setFont(f);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_press.onChange([this] { update(); });
}

void InlineKey::setLabelPainter(LabelPainter painter, qreal labelWidth) {
    m_labelPainter = std::move(painter);
    m_labelWidth = labelWidth;
    updateGeometry();
    update();
}

QSize InlineKey::sizeHint() const {
    const QFontMetricsF fm(font());
    const qreal w = m_labelPainter ? m_labelWidth : fm.horizontalAdvance(text());
    return {int(std::ceil(w + 18)), int(std::ceil(fm.height() + 10))};
}

void InlineKey::syncDown() {
    // A disabled key never looks or feels pressed.
    const bool down = isDown() && isEnabled();
    if (down == m_down) {
        return;
    }
    m_down = down;
    m_press.animateTo(down ? 1 : 0, Animation::springing(down ? Instrument::Motion::keyDown
                                                              : Instrument::Motion::keyUp));
    KeyPressFeedback::changed(this, down, true);
}

void InlineKey::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    syncDown();
}

void InlineKey::mouseReleaseEvent(QMouseEvent* event) {
    const QPointer<InlineKey> self(this);
    if (isDown() && event->button() == Qt::LeftButton) {
        // Up (and its click) before the action.
        setDown(false);
        syncDown();
        if (hitButton(event->position().toPoint())) {
            click();
        }
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
    if (self) {
        syncDown();
    }
}

void InlineKey::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    syncDown();
}

void InlineKey::keyPressEvent(QKeyEvent* event) {
    QAbstractButton::keyPressEvent(event);
    syncDown();
}

void InlineKey::keyReleaseEvent(QKeyEvent* event) {
    const QPointer<InlineKey> self(this);
    QAbstractButton::keyReleaseEvent(event);
    if (self) {
        syncDown();
    }
}

void InlineKey::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        syncDown();
        update();
    }
}

void InlineKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(drawnOpacity());
    const qreal p = m_press.value();
    BevelSurface::paint(painter, QRectF(rect()), Bevel::key().thinned(p), 6);
    const QRectF content = QRectF(rect()).adjusted(9, 5, -9, -5).translated(0, p);
    const QColor colour = Instrument::Palette::labelSecondary();
    if (m_labelPainter) {
        m_labelPainter(painter, content, colour);
        return;
    }
    painter.setFont(font());
    painter.setPen(colour);
    painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, text());
}

// ---- Layout pieces

QLabel* settingsText(const QString& text, qreal size, QFont::Weight weight, qreal tracking,
                     const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = Instrument::font(size, weight);
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    // Inside a button a label would take the button's text role.
    label->setForegroundRole(QPalette::WindowText);
    label->setTextFormat(Qt::PlainText);
    return label;
}

SettingsPaneTitle::SettingsPaneTitle(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = Instrument::font(20, QFont::Medium);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    setFont(f);
    setTextFormat(Qt::PlainText);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Instrument::Palette::label());
    setPalette(p);
}

SettingsRowLabel::SettingsRowLabel(const QString& title, std::optional<QString> detail,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_title = settingsText(title, 13, QFont::Medium, 0.26, Instrument::Palette::label(), this);
    m_detail =
        settingsText(QString(), 11, QFont::Normal, 0, Instrument::Palette::labelTertiary(), this);
    m_detail->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_detail);
    setDetail(std::move(detail));
}

void SettingsRowLabel::setDetail(std::optional<QString> detail) {
    m_detail->setText(detail.value_or(QString()));
    m_detail->setVisible(detail.has_value());
}

QString SettingsRowLabel::title() const {
    return m_title->text();
}

std::optional<QString> SettingsRowLabel::detail() const {
    if (m_detail->isHidden()) {
        return std::nullopt;
    }
    return m_detail->text();
}

namespace {

class GroupCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        BevelSurface::paint(painter, QRectF(rect()), Bevel::card(), 8);
    }
};

class RuleLine : public QWidget {
public:
    explicit RuleLine(QWidget* parent) : QWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Instrument::Palette::rule());
    }
};

} // namespace

SettingsGroup::SettingsGroup(std::optional<QString> title, std::vector<QWidget*> rows,
                             QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (title) {
        m_titleLabel = new SectionLabel(*title, this);
        column->addWidget(m_titleLabel);
    }
    m_card = new GroupCard(this);
    auto* card = new QVBoxLayout(m_card);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* holder = new QWidget(m_card);
        auto* pad = new QVBoxLayout(holder);
        pad->setContentsMargins(14, 11, 14, 11);
        pad->addWidget(rows[i]);
        card->addWidget(holder);
        m_rows.push_back(rows[i]);
        if (i + 1 < rows.size()) {
            auto* rule = new RuleLine(m_card);
            card->addWidget(rule);
            m_rules.push_back(rule);
        }
    }
    column->addWidget(m_card);
}

SettingsDivider::SettingsDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 1), Instrument::Palette::rule());
    QColor hairline = Instrument::Palette::hairline();
    hairline.setAlphaF(hairline.alphaF() * 0.7f);
    painter.fillRect(QRectF(0, 1, width(), 1), hairline);
}

} // namespace tolvin
