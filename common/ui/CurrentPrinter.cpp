/*
 * Points printer_ at the caller's printer, leaving own_ empty, or at one made and owned here.
 */
#include "common/ui/CurrentPrinter.h"

#include <QPrinter>

namespace common::ui {

CurrentPrinter::CurrentPrinter(QPrinter& printer) : printer_(&printer) {}

CurrentPrinter::CurrentPrinter() : own_(std::make_unique<QPrinter>()), printer_(own_.get()) {}

CurrentPrinter::~CurrentPrinter() = default;

} // namespace common::ui
