// Collects the trace lines of the named modules while it lives, so a test
// can check that a failure said what it should.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hmx_trace.h"

class TraceCapture {
public:
    explicit TraceCapture(const char *filter)
    {
        lines().clear();
        HMX_TraceSetCB(collect, 0);
        testing::internal::CaptureStdout(); // the filter announcement
        HMX_TraceSet(filter);
        testing::internal::GetCapturedStdout();
    }
    ~TraceCapture()
    {
        testing::internal::CaptureStdout();
        HMX_TraceSet("");
        testing::internal::GetCapturedStdout();
        HMX_TraceSetCB(nullptr, 1);
    }
    bool saw(const std::string &text) const
    {
        for (const auto &l : lines())
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    void clear() { lines().clear(); }

private:
    static std::vector<std::string> &lines()
    {
        static std::vector<std::string> l;
        return l;
    }
    static void collect(const char *line) { lines().emplace_back(line); }
};
