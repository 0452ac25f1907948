#include "AboutBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace tolvin {

AboutBox::AboutBox(const QString& version, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Tolvin"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(6);
    auto* name = new QLabel(QStringLiteral("Tolvin"), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignHCenter);
    auto* versionLabel = new QLabel(QStringLiteral("Version %1").arg(version), this);
    versionLabel->setTextFormat(Qt::PlainText);
    versionLabel->setAlignment(Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(name);
    layout->addWidget(versionLabel);
    layout->addSpacing(10);
    layout->addWidget(buttons);
    // The box takes its content's size, at least the title's width.
    const QMargins margins = layout->contentsMargins();
    layout->addStrut(titleWidth() - margins.left() - margins.right());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int AboutBox::titleWidth() const {
    // Window managers draw titles in about the application's font, often bold.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(windowTitle()) + kTitleBarAllowance;
}

} // namespace tolvin
