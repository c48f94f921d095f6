#pragma once

#include <QString>

// The control bar's time texts: "mm:ss", or "hh:mm:ss" for a recording of
// an hour or more, so that both labels of one recording have one form and
// an hour is never dropped.
namespace PlayTimeText {

constexpr double kHourMs = 3600.0 * 1000.0;

// t in ms (negative or not a number reads as 0); totalMs, or t itself past
// an hour, decides the form.
QString format(double t, double totalMs);

}  // namespace PlayTimeText
