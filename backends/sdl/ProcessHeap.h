#pragma once
// Sets the C library's allocator so that the process's resident set follows
// its live memory from one visit of a scene to the next.
//
// Large blocks (decoded pictures, SDL's software textures and stretched
// copies: a few hundred kilobytes to several megabytes each) stay in
// mappings of their own, given back to the system when freed. glibc's malloc
// maps a block of 128 kB or more apart, but once such a block is freed it
// raises that bound to the freed block's size, so from the second visit of a
// scene on its pictures land in the heap among small blocks; the holes they
// leave when the scene goes are split by the next scene's blocks, and the
// resident peak at a scene change creeps up for a few rounds before it
// settles, though the live memory stays the same. A fixed bound stops that.
//
// One arena for every thread: the worker threads (sound decoding, the save's
// checkpoints, the network) allocate little and seldom, but glibc gives each
// a heap of its own by the timing of its first block, so which pages they
// touch (and the resident peak) differs by some tens of kilobytes from run
// to run and round to round. Sharing the game thread's heap costs them a
// lock they rarely wait for.
//
// Other C libraries are left as they are.
namespace engine {

// Idempotent; call before the first pictures are loaded.
void settleProcessHeap();

}  // namespace engine
