#include "event_boundary.h"

#include "error_sink.h"
#include "platform_error.h"

EventBoundary::EventBoundary(ErrorSink& errors)
    : m_errors(errors)
{
}

void EventBoundary::run(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const PlatformError& e) {
        if (e.shown())
            m_errors.report(e.message());
    } catch (const std::exception& e) {
        // Not one of ours (out of memory, say): still better reported than thrown into Qt.
        m_errors.report(QString::fromLocal8Bit(e.what()));
    }
}
