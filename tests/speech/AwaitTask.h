#pragma once

// Runs the event loop until a task finishes and returns its value (QCoro::waitFor needs a
// default-constructible result, which Expected is not).
#include <QCoroTask>
#include <QEventLoop>
#include <QFuture>

#include <optional>

template<typename T> T awaitTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    QEventLoop loop;
    auto runner = [&]() -> QCoro::Task<> {
        result.emplace(co_await std::move(task));
        loop.quit();
    };
    auto running = runner();
    if (!result)
        loop.exec();
    return std::move(*result);
}

// The engine's own futures resolve on its thread: waiting here holds nothing up.
template<typename T> T awaitTask(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}
