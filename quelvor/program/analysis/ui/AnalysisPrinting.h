#pragma once
// Print jobs of the analysis windows on the run's one printer, started as
// every print command starts one (startPrintJob: the printer list's choice,
// the PDF file asked once per job): the busy pointer shows while the pages
// are drawn; a job that the printer refuses is abandoned and told in a
// message, and the window goes on. The relay target page, which both the
// vector print and the relay target window print, lives here so that it
// needs no window.

#include "quelvor/session/ui/WindowContext.h"

#include "common/ui/PrinterSurface.h"

#include <QPageLayout>
#include <QPageSize>

#include <functional>
#include <optional>

namespace quelvor::program::analysis::ui {

// One document on the job's printer, its first page a portrait page of
// firstPage when given (the printer's margins), else as the printer is set
// for the job: draw fills it (false: stop, the printer refused a page), then
// it ends. The printer's page layout is the same afterwards as before,
// whatever pages the job set. Gives whether the document went to the
// printer; nothing is drawn and nothing more told when the job does not
// start (the PDF file question cancelled).
bool runPrintJob(const quelvor::session::ui::WindowContext& context,
                 const std::function<bool(common::ui::PrinterSurface&)>& draw,
                 const std::optional<QPageSize>& firstPage = std::nullopt);

// The relay target page's own page: 8.5 x 11 inches, portrait.
QPageSize relayTargetPageSize();

// The relay target page of record FileIndex (0 or 1). With ContinueJob on a
// new portrait page of the paper of the job the caller has open (the
// caller ends it); without, on the first page of the job, which the caller
// has laid out with relayTargetPageSize. Qt lets a PDF or CUPS printer turn
// the page to come; where it refuses, the new page keeps the job's layout
// and the page's scale maps onto it. False when the printer refused the new
// page.
bool PrintRelayTargetData(const quelvor::session::ui::WindowContext& context,
                          common::ui::PrinterSurface& job, int FileIndex, bool ContinueJob);

} // namespace quelvor::program::analysis::ui
