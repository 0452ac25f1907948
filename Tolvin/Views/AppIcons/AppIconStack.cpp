#include "AppIconStack.h"

#include "AppIconView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>
#include <map>
#include <utility>

namespace tolvin {

namespace {

// The shadow under an icon of side `side`, falling one point to the right
// onto the next icon; the same under every icon, so it is drawn once for
// each side and device scale and then copied.
const QImage& shadowImage(qreal side, qreal dpr) {
    static std::map<std::pair<qreal, qreal>, QImage> made;
    QImage& image = made[{side, dpr}];
    if (image.isNull()) {
        const QSize size(int(std::ceil((side + 2) * dpr)), int(std::ceil(side * dpr)));
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor shadow(0, 0, 0);
        shadow.setAlphaF(0.6f * 0.35f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(QRectF(0, 0, side, side).translated(1, 0).adjusted(0.5, 1, 0.5, -1),
                                side * 0.22, side * 0.22);
    }
    return image;
}

} // namespace

AppIconStack::AppIconStack(std::vector<std::string> appNames, qreal iconSize, QWidget* parent)
    : QWidget(parent), m_names(std::move(appNames)), m_iconSize(iconSize) {
    setFixedSize(sizeHint());
}

void AppIconStack::setAppNames(std::vector<std::string> appNames) {
    m_names = std::move(appNames);
    setFixedSize(sizeHint());
    if (isVisible()) {
        lookUp();
    }
    update();
}

qreal AppIconStack::iconLeft(std::size_t index) const {
    return qreal(index) * (m_iconSize - 0.27 * m_iconSize);
}

QSize AppIconStack::sizeHint() const {
    if (m_names.empty()) {
        return {0, int(std::ceil(m_iconSize))};
    }
    return {int(std::ceil(iconLeft(m_names.size() - 1) + m_iconSize)), int(std::ceil(m_iconSize))};
}

void AppIconStack::lookUp() {
    m_icons.assign(m_names.size(), {});
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        m_icons[i].setIcon(AppIconView::findAppIcon(m_names[i]));
    }
}

void AppIconStack::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    lookUp();
    update();
}

QString AppIconStack::nameAt(QPointF point) const {
    // The first icon lies on top, so it wins where icons overlap.
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const QRectF box(iconLeft(i), 0, m_iconSize, m_iconSize);
        if (box.contains(point)) {
            return QString::fromStdString(m_names[i]);
        }
    }
    return {};
}

bool AppIconStack::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString name = nameAt(help->pos());
        if (name.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), name, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void AppIconStack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dpr = AppIconPixmap::deviceRatio(painter);
    // Last first, so each earlier icon lies on the one after it.
    for (std::size_t k = m_names.size(); k-- > 0;) {
        const QRectF box(iconLeft(k), 0, m_iconSize, m_iconSize);
        painter.drawImage(AppIconPixmap::alignedToDevice(painter, box.topLeft()),
                          shadowImage(m_iconSize, dpr));
        if (k < m_icons.size()) {
            m_icons[k].paint(painter, box);
        } else {
            AppIconPixmap().paint(painter, box);
        }
    }
}

} // namespace tolvin
