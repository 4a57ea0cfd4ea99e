#pragma once

#include "notes/StoreError.h"

#include <QObject>
#include <QTimer>

#include <optional>

// Why the store's changes are not on disk, and when to try writing them again: 1 s after a save
// fails, then twice as long after each failed retry, up to every 30 s, until a save works.
class SaveRetry : public QObject
{
    Q_OBJECT

public:
    explicit SaveRetry(QObject *parent = nullptr);

    // The outcome of a save: nothing when it worked, or nothing was left to write.
    void record(std::optional<StoreError> failure);
    std::optional<StoreError> failure() const { return m_failure; }

Q_SIGNALS:
    // Time to save again; attempt counts the retries since the first failure.
    void retryDue(int attempt);
    // failure() appeared, changed its reason or went away.
    void failureChanged();

private:
    QTimer m_timer;
    int m_retries = 0;
    std::optional<StoreError> m_failure;
};
