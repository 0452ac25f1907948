#pragma once

#include <QDialog>
#include <QString>

namespace tolvin {

// The application's About box: its name and version with an OK key, at
// least as wide as the window manager needs to show the title "About Tolvin"
// whole beside its frame buttons.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    // Room the window manager's title bar takes besides the title: an icon
    // and three buttons with their padding, generously.
    static constexpr int kTitleBarAllowance = 140;

    explicit AboutBox(const QString& version, QWidget* parent = nullptr);
    // The width that shows the whole title.
    int titleWidth() const;
};

} // namespace tolvin
