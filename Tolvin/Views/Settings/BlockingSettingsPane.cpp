#include "BlockingSettingsPane.h"

#include "SettingsControls.h"

#include <QVBoxLayout>
namespace tolvin {
BlockingSettingsPane::BlockingSettingsPane(FocusManager*, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(new SettingsPaneTitle(QStringLiteral("Blocking"), this));
}
} // namespace tolvin
