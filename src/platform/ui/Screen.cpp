/*
 * Keeps the logical screen size and scale in two file-scope values; each static getter reads them
 * and the setters overwrite them, unchecked and without telling any reader.
 */
#include "platform/ui/Screen.h"

namespace {
QSizeF g_size(Screen::defaultWidth, Screen::defaultHeight);
double g_scale = 2.0;
} // namespace

double Screen::width() { return g_size.width(); }
double Screen::height() { return g_size.height(); }
QSizeF Screen::size() { return g_size; }
QRectF Screen::bounds() { return QRectF(QPointF(0, 0), g_size); }
void Screen::setSize(double width, double height) { g_size = QSizeF(width, height); }
double Screen::scale() { return g_scale; }
void Screen::setScale(double scale) { g_scale = scale; }
