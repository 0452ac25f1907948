#pragma once

#include <QWidget>
#include <vector>

namespace tolvin {

class Lamp;

// A column of small amber lamps, one per pause left; a used pause shrinks its
// lamp away.
class PauseLamps : public QWidget {
public:
    explicit PauseLamps(int count, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return m_count; }
    // Lamps still shown (leaving ones included until they have gone).
    int shownLamps() const;

    static constexpr qreal lampSize = 4;
    static constexpr qreal spacing = 4;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    int m_count = 0;
    std::vector<Lamp*> m_lamps;
};

} // namespace tolvin
