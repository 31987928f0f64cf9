#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QUnhandledException>

#include <exception>
#include <type_traits>
#include <utility>

namespace Cortelle {

// Runs a blocking call on the thread pool while the calling thread keeps handling its events:
// the window repaints, its timers tick and it takes clicks until the call has returned. What the
// call returns or throws comes back to the caller. The handlers that run meanwhile may start
// nothing that ends the objects the call uses.
template <typename Call> auto AwayFromWindow(Call&& call) -> std::invoke_result_t<Call&>
{
    using Result = std::invoke_result_t<Call&>;
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(std::forward<Call>(call)));
    if (!watcher.isFinished())
        loop.exec();
    try {
        // An application told to quit ends every nested loop at once; the call is waited for
        // regardless. The wait throws what the call threw.
        QFuture<Result> future = watcher.future();
        future.waitForFinished();
        if constexpr (!std::is_void_v<Result>)
            return future.takeResult();
    } catch (const QUnhandledException& wrapped) {
        if (wrapped.exception())
            std::rethrow_exception(wrapped.exception());
        throw;
    }
}

} // namespace Cortelle
