#pragma once

#include "Journal.h"
#include "Platform/StatusItem.h"

#include <functional>
#include <string>
#include <vector>

namespace tolvin::testing {

// A status item and its button that remember every value written to them.
class RecordingStatusItem : public StatusItem, public StatusBarButton {
public:
    explicit RecordingStatusItem(double length, bool hasButton = true, Journal* journal = nullptr)
        : m_length(length), m_hasButton(hasButton), m_journal(journal) {}

    double length() const override { return m_length; }
    void setLength(double length) override {
        m_length = length;
        lengthWrites.push_back(length);
    }
    StatusBarButton* button() override { return m_hasButton ? this : nullptr; }

    void installContent(const StatusImage& mark, double contentInset, double gap) override {
        note("installContent");
        image = mark;
        inset = contentInset;
        labelGap = gap;
    }
    void setLabelText(const std::string& text) override { m_labelText = text; }
    std::string labelText() const override { return m_labelText; }
    void setLabelHidden(bool hidden) override { m_labelHidden = hidden; }
    bool isLabelHidden() const override { return m_labelHidden; }
    // Digits of equal width.
    double labelIntrinsicWidth() const override {
        return characterWidth * static_cast<double>(m_labelText.size());
    }
    void setAlphaValue(double alpha) override {
        m_alpha = alpha;
        alphaWrites.push_back(alpha);
    }
    double alphaValue() const override { return m_alpha; }
    void setAccessibilityLabel(const std::string& label) override { m_accessibilityLabel = label; }
    std::string accessibilityLabel() const override { return m_accessibilityLabel; }
    void setAction(std::function<void()> action) override {
        note("setAction");
        m_action = std::move(action);
    }
    Rect markBounds() const override { return {0, 0, image.width, image.height}; }
    Rect convertToScreen(const Rect& rect) const override {
        return {rect.x + origin.x, rect.y + origin.y, rect.width, rect.height};
    }
    Subscription observeWindowMove(std::function<void()> handler) override {
        note("observeWindowMove");
        return m_moved.subscribe(std::move(handler));
    }

    // What a person does.
    void click() {
        if (m_action) {
            m_action();
        }
    }
    void moveWindow(Point to) {
        origin = to;
        m_moved.notify();
    }

    std::vector<double> lengthWrites;
    std::vector<double> alphaWrites;
    StatusImage image;
    double inset = 0;
    double labelGap = 0;
    double characterWidth = 7;
    Point origin{1800, 0};

private:
    void note(const std::string& what) {
        if (m_journal) {
            m_journal->add("statusItem." + what);
        }
    }

    double m_length;
    bool m_hasButton;
    Journal* m_journal;
    std::string m_labelText;
    bool m_labelHidden = false;
    double m_alpha = 1;
    std::string m_accessibilityLabel;
    std::function<void()> m_action;
    Signal<> m_moved;
};

} // namespace tolvin::testing
