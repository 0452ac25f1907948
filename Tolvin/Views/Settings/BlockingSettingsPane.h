#pragma once
#include <QWidget>
namespace tolvin {
class FocusManager;
class BlockingSettingsPane : public QWidget {
public:
    explicit BlockingSettingsPane(FocusManager* focusManager, QWidget* parent = nullptr);
};
} // namespace tolvin
