#pragma once

#include <functional>

class ErrorSink;

// Every handler run by a user event or a timer tick goes through here. A platform error
// ends the handler at the failing step (what was done before stays done) and is reported to
// the error sink (the windows' error box, the service's log), unless it only continues a
// failure already shown; nothing is thrown through Qt.
class EventBoundary {
public:
    explicit EventBoundary(ErrorSink& errors);

    void run(const std::function<void()>& handler) noexcept;

    // A handler for connect(): runs f through the boundary.
    template <class F> auto wrap(F f)
    {
        return [this, f = std::move(f)] { run(f); };
    }

private:
    ErrorSink& m_errors;
};
