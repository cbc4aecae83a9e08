#pragma once
// The heap's handling of large blocks around a start. glibc gives large blocks their own pages
// (main sets the threshold), so pictures and buffers a scene fills and drops never stay resident
// inside the heap; but a start makes and drops hundreds of them, and every fresh mapping costs its
// page faults and every unmapping a flush of the other cores: a third of a start went to the
// kernel. So during a start large blocks come from the heap and are reused there, and after it the
// heap hands back what is free and large blocks get their own pages again.

namespace crux::app {

// For the whole run, from main: glibc raises its threshold for giving large blocks their own pages
// each time one is freed, so the pictures and buffers a scene's building fills and drops would end
// up inside the heap, whose pages stay resident after they are freed; a fixed threshold hands them
// back at once.
void UseRunHeap();
// Before the window is made.
void BeginStartHeap();
// Once the first frames are drawn; again is harmless.
void EndStartHeap();

}  // namespace crux::app
