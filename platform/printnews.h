// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the print service tells of a run's pages after the run: plain C++,
// so that the print run's header needs no Qt header for it.

#include <vector>

namespace tombola {

// What became of a page after the print service had taken it, as the
// service reports it.
enum class PageVerdict {
    Printed, // the printer printed it
    CanceledAtPrinter,
    AbortedAtPrinter, // a fault of the printer ended it: perhaps part of it came out
    Unknown, // the service says nothing final (the job is gone from its list)
    StillWaiting, // no job of the run changed for the whole deadline
    CanceledByProgram, // a page given up while sent that reached the service later
};

struct PageNews
{
    int page = 0; // 1 for the run's first
    PageVerdict verdict = PageVerdict::Unknown;

    friend bool operator==(const PageNews &, const PageNews &) = default;
};

// What a printer hears of a run's pages after the run has ended, in
// batches; finished on the last one, after which nothing more comes. The
// batch in which the deadline of no change passed says so: its pages still
// waiting come as StillWaiting, and only a page given up while sent may
// follow.
struct RunNews
{
    std::vector<PageNews> pages;
    bool finished = false;
    bool deadlinePassed = false;
};

// Follows one run's jobs for as long as it lives.
class RunWatch
{
public:
    virtual ~RunWatch() = default;
};

} // namespace tombola
