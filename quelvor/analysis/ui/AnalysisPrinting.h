#pragma once
// Print jobs of the analysis windows on the run's one printer: the busy
// pointer is the caller's; a job that cannot start or that the printer
// refuses is abandoned and told in a message, and the window goes on. The
// relay target page, which both the vector print and the relay target
// window print, lives here so that it needs no window.

#include "quelvor/session/ui/WindowContext.h"

#include "common/ui/PrinterSurface.h"

#include <QPageLayout>

#include <functional>
#include <optional>

namespace quelvor::analysis::ui {

// One document on context.printer.printer(), its first page laid out as firstPage
// when given, else as the printer is set: draw fills it (false: stop, the
// printer refused a page), then it ends. The printer's page layout is the
// same afterwards as before, whatever pages the job set. Gives whether the
// document went to the printer.
bool runPrintJob(const quelvor::session::ui::WindowContext& context,
                 const std::function<bool(common::ui::PrinterSurface&)>& draw,
                 const std::optional<QPageLayout>& firstPage = std::nullopt);

// The relay target page's own page: 8.5 x 11 inches, portrait, with the
// margins of the printer's layout `current`.
QPageLayout relayTargetPageLayout(const QPageLayout& current);

// The relay target page of record FileIndex (0 or 1). With ContinueJob on a
// new letter portrait page of the job that job has open (the caller ends
// it); without, on the first page of the job, which the caller has laid out
// with relayTargetPageLayout. Qt lets a PDF or CUPS printer change the
// layout of the page to come; where it refuses, the new page keeps the
// job's layout and the page's scale maps onto it. False when the printer
// refused the new page.
bool PrintRelayTargetData(const quelvor::session::ui::WindowContext& context,
                          common::ui::PrinterSurface& job, int FileIndex, bool ContinueJob);

} // namespace quelvor::analysis::ui
