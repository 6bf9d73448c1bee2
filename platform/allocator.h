#pragma once

namespace tombola {

// Qt's PDF writer compresses every page through two buffers of 10 MB that
// it allocates and frees again (input and output chunks), whatever the
// page's size; the C library would map each of them afresh and hand it back
// to the system, a page fault for every 4 KB used, some 20% of the time of a
// long run into a file. Where the C library can be told, freed memory of
// that size is kept for the next page instead: the pages of the buffers
// that are used stay mapped, the rest is never touched, so the memory in use
// stays as it was. Called before a print run's first page; later calls do
// nothing.
void keepPrintBuffers();

} // namespace tombola
