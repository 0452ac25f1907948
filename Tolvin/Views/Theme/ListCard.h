#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tolvin {

// A raised card holding a leading-aligned column of content, 11 apart,
// padded 15 all round.
class ListCard : public QWidget {
public:
    explicit ListCard(QWidget* parent = nullptr);

    // Widgets that expand horizontally take the full width; others keep
    // their own and sit at the leading edge.
    void addContent(QWidget* widget);
    QVBoxLayout* contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
};

} // namespace tolvin
