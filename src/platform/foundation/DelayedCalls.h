#pragma once

#include <QString>

#include <functional>

class QObject;

// Delayed calls that their owner can take back before they run, on the Clock like every timer.
namespace Dispatch {
// Calls `block` once, `seconds` after now, unless `owner` is gone or the call was cancelled by
// then. `operation` names the call, so that one kind of call can be cancelled while others of the
// same owner stay pending.
void perform(QObject* owner, const QString& operation, double seconds, std::function<void()> block);
// Cancels every pending perform() call of `owner`.
void cancelPrevious(QObject* owner);
// Cancels the pending perform() calls of `owner` named `operation`.
void cancelPrevious(QObject* owner, const QString& operation);
// How many perform() calls of `owner` (of any operation when `operation` is empty) are pending.
int pendingCount(QObject* owner, const QString& operation = {});
} // namespace Dispatch
