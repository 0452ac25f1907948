#pragma once

#include <QLabel>

namespace tolvin {

// The small tertiary heading over a group: size 10 with a fixed tracking of 0.4.
class SectionLabel : public QLabel {
public:
    explicit SectionLabel(const QString& text, QWidget* parent = nullptr);
};

} // namespace tolvin
