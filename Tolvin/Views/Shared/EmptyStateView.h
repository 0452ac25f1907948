#pragma once

#include <QWidget>

class QLabel;

namespace tolvin {

class SymbolView;

// What a list screen shows with nothing in it: a large faint symbol, a title
// and a short explanation, centred, 80 points below the top.
class EmptyStateView : public QWidget {
public:
    EmptyStateView(const QString& icon, const QString& title, const QString& message,
                   QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    SymbolView* symbol() const { return m_symbol; }

private:
    SymbolView* m_symbol;
    QLabel* m_title;
    QLabel* m_message;
};

} // namespace tolvin
