#pragma once

#include "Platform/StatusItem.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace tolvin {

// The template image's shape at a pixel size, in one colour at an opacity.
QImage renderStatusImage(const StatusImage& image, QSize pixels, const QColor& colour,
                         double alpha);

// The same shape fitted (proportions kept) and centred in a square icon.
QImage renderStatusIcon(const StatusImage& image, int side, const QColor& colour, double alpha);

} // namespace tolvin
