#include "glib_fd_watch.h"

#include <QAbstractEventDispatcher>
#include <QVarLengthArray>
#include <glib-unix.h>
#include <glib.h>

struct GlibFdWatch::Source {
    GSource base;
    // Cleared when the watch ends, as glib may still hold the source for a moment.
    GlibFdWatch* watch;
};

namespace {

gboolean dispatchSource(GSource* source, GSourceFunc, gpointer)
{
    GlibFdWatch* watch = reinterpret_cast<GlibFdWatch::Source*>(source)->watch;
    if (watch)
        watch->dispatch();
    return G_SOURCE_CONTINUE;
}

// Neither prepare nor check: glib finds the source ready when one of its descriptors is.
const GSourceFuncs sourceFuncs = {nullptr, nullptr, dispatchSource, nullptr, nullptr, nullptr};

constexpr GIOCondition readable = GIOCondition(G_IO_IN | G_IO_ERR | G_IO_HUP);

} // namespace

std::unique_ptr<GlibFdWatch> GlibFdWatch::create()
{
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib"))
        return nullptr;
    // glib only reads the functions, though its interface does not say so.
    auto* source = reinterpret_cast<Source*>(
        g_source_new(const_cast<GSourceFuncs*>(&sourceFuncs), sizeof(Source)));
    source->watch = nullptr;
    // The priority of Qt's own socket notifiers.
    g_source_set_priority(&source->base, G_PRIORITY_DEFAULT);
    g_source_set_can_recurse(&source->base, TRUE);
    // Qt's dispatcher runs the thread's default context, which is the global default one on
    // the main thread.
    GMainContext* context = g_main_context_ref_thread_default();
    g_source_attach(&source->base, context);
    g_main_context_unref(context);
    std::unique_ptr<GlibFdWatch> watch(new GlibFdWatch(source));
    source->watch = watch.get();
    return watch;
}

GlibFdWatch::GlibFdWatch(Source* source)
    : m_source(source)
{
}

GlibFdWatch::~GlibFdWatch()
{
    m_source->watch = nullptr;
    g_source_destroy(&m_source->base);
    g_source_unref(&m_source->base);
}

void GlibFdWatch::add(int fd, std::function<void()> onReadable)
{
    remove(fd);
    void* tag = g_source_add_unix_fd(&m_source->base, fd, readable);
    m_watched.emplace(
        fd, Watched{tag, std::make_shared<const std::function<void()>>(std::move(onReadable))});
}

void GlibFdWatch::remove(int fd) noexcept
{
    const auto found = m_watched.find(fd);
    if (found == m_watched.end())
        return;
    g_source_remove_unix_fd(&m_source->base, found->second.tag);
    m_watched.erase(found);
}

void GlibFdWatch::dispatch()
{
    // The handlers may add and remove descriptors, or end the watch: the ready ones are
    // listed first, and each is looked up again before its handler runs.
    QVarLengthArray<int, 8> ready;
    for (const auto& [fd, watched] : m_watched) {
        if (g_source_query_unix_fd(&m_source->base, watched.tag) & readable)
            ready.append(fd);
    }
    Source* const source = m_source;
    for (const int fd : ready) {
        const auto found = m_watched.find(fd);
        if (found == m_watched.end())
            continue;
        const std::shared_ptr<const std::function<void()>> onReadable = found->second.onReadable;
        (*onReadable)();
        if (!source->watch)
            return;
    }
}
