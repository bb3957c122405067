#pragma once
// Whether an analysis window's activation (common::ui::isActivation) has
// work to redo: a window that recomputed on every activation showed the same
// message again each time it was activated from a window that changed
// nothing it reads. It redoes its work only when what it reads has changed:
// a record was committed, or the window's own key (its bars, fault point,
// file names) differs from the one it last computed with.

#include "quelvor/session/QuelvorSession.h"

#include <optional>
#include <string>
#include <utility>

namespace quelvor::session {

class ActivationWatch
{
public:
    explicit ActivationWatch(QuelvorSession& session)
        : listening_(session.recordCommitted.listen([this] { key_.reset(); }))
    {
    }

    // True the first time, after forget(), after a record was committed and
    // whenever `key` differs from the one last seen.
    bool changed(const std::string& key) const { return !key_ || *key_ != key; }
    // The work was done with what `key` describes (taken after the work,
    // which may itself move the bars).
    void seen(std::string key) { key_ = std::move(key); }
    // The next activation redoes the work (the window was hidden, or its
    // computation did not complete).
    void forget() { key_.reset(); }

private:
    ChangeNotice::Listening listening_;
    std::optional<std::string> key_;
};

} // namespace quelvor::session
