#pragma once

#include "platform/Application.h"

#include <exception>
#include <utility>

namespace vrk {

// Runs a command and shows whatever it throws by the default error report, so
// that no exception unwinds through the GUI library's own frames.
template <class Body> void Guarded(Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        ReportException(std::current_exception());
    }
}

} // namespace vrk
