#pragma once

#include <memory>

// Main-thread cancellation: the owner keeps the source, each task a token it re-checks after
// every wait. No atomics needed: both sides live on the main thread.
class CancellationToken
{
public:
    CancellationToken() : m_flag(std::make_shared<bool>(false)) {}
    bool isCancelled() const { return *m_flag; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<bool> flag) : m_flag(std::move(flag)) {}
    std::shared_ptr<bool> m_flag;
};

class CancellationSource
{
public:
    CancellationSource() : m_flag(std::make_shared<bool>(false)) {}
    CancellationToken token() const { return CancellationToken(m_flag); }
    void cancel() { *m_flag = true; }
    bool isCancelled() const { return *m_flag; }

private:
    std::shared_ptr<bool> m_flag;
};
