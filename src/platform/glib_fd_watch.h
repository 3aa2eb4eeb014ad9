#pragma once

#include <functional>
#include <map>
#include <memory>

// Watches file descriptors for input from the glib main context that Qt's event dispatcher of
// this thread runs, as one glib source of its own. A descriptor that turns readable costs one
// call, where a QSocketNotifier costs an event sent through the application's notify and
// event filters and a signal; for a timer ticking 100 times a second that is most of the
// work of an idle program. Like a socket notifier it is served in every event loop of the
// thread (modal ones and a native GTK dialog's too), also while one of its own calls runs.
// There is none where Qt does not run on glib (QT_NO_GLIB=1): create() then gives nothing.
class GlibFdWatch {
public:
    static std::unique_ptr<GlibFdWatch> create();
    ~GlibFdWatch();
    GlibFdWatch(const GlibFdWatch&) = delete;
    GlibFdWatch& operator=(const GlibFdWatch&) = delete;

    // Calls onReadable from the event loop whenever fd has input (or an error or hang-up)
    // until remove(fd); the descriptor must stay open that long.
    void add(int fd, std::function<void()> onReadable);
    void remove(int fd) noexcept;

    // One round of the source: calls the handler of each descriptor found ready.
    void dispatch();

    struct Source;

private:
    explicit GlibFdWatch(Source* source);

    struct Watched {
        void* tag;
        // Shared, so that a handler that removes its own descriptor runs to its end.
        std::shared_ptr<const std::function<void()>> onReadable;
    };

    Source* m_source;
    std::map<int, Watched> m_watched;
};
