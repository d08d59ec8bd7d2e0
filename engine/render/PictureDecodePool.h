#pragma once
// A few worker threads that decode picture files for the texture cache, so a
// scene's pictures decode while the game thread builds it, and side by side.
// The game thread reads the file and its header (the size is known at once);
// only the decode runs here. Each decode leaves its result in a
// PendingPicture that the texture takes, waiting, when its pixels are needed.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"

namespace engine {

// The picture of one decode, on its way. Shared by the pool and the texture:
// whichever lets go last frees it, so neither outlives what it uses.
class PendingPicture {
public:
    enum class Outcome { Decoded, Failed, Dropped };

    PendingPicture(std::string name, std::vector<std::uint8_t> bytes, ImageDecoder* decoder = nullptr)
        : name_(std::move(name)), bytes_(std::move(bytes)), decoder_(decoder) {}

    // The picture once (empty unless Decoded). A decode no worker has begun
    // runs here, on the caller's thread (a held pool never keeps it waiting);
    // otherwise it waits for the worker, at most the pool's longest wait
    // (then Failed, with a log line).
    Outcome take(Image& image);
    // Nobody will take the picture: a decode that has not started is skipped.
    void abandon();

private:
    friend class PictureDecodePool;
    // The bytes to decode, for the first to ask (a worker or the taker);
    // false when abandoned, already claimed or finished.
    bool claim(std::vector<std::uint8_t>& bytes);
    void finish(Outcome outcome, Image image);
    // Not to be decoded here: unless its taker claimed it (and finishes it), it counts as dropped.
    void dropUnlessTaken();
    // Decodes claimed bytes and finishes (one log line when they do not decode).
    void decodeAndFinish(ImageDecoder& decoder, const std::vector<std::uint8_t>& bytes);

    std::mutex mutex_;
    std::condition_variable done_;
    std::string name_;
    std::vector<std::uint8_t> bytes_;
    ImageDecoder* decoder_;
    Image image_;
    bool finished_ = false;
    bool abandoned_ = false;
    bool claimed_ = false;
    Outcome outcome_ = Outcome::Dropped;
    std::chrono::milliseconds longestWait_{std::chrono::seconds(5)};
};

class PictureDecodePool {
public:
    PictureDecodePool() = default;
    ~PictureDecodePool() { stop(); }
    PictureDecodePool(const PictureDecodePool&) = delete;
    PictureDecodePool& operator=(const PictureDecodePool&) = delete;

    // Queues the decode of a file's bytes with `decoder`, which must stay
    // installed until stop(). `name` (the path) goes into the log line of a failure.
    std::shared_ptr<PendingPicture> decode(ImageDecoder& decoder, std::string name, std::vector<std::uint8_t> bytes);
    // Starts the threads now, unless they run (the first decode starts them
    // otherwise). A thread cannot be made while another thread loads a shared
    // library, so a host starts the pool before it loads any in the background.
    void start();
    // While held, queued decodes wait (a scene change holds the pool while it
    // builds the new scene, until the old scene's pictures are freed, so the
    // two never take memory together). Holds nest; stop() ends them.
    void hold();
    void release();
    // Drops the queued decodes (their pictures come back Dropped), waits for
    // the running ones and ends the threads. The next decode starts them again.
    void stop();

    // min(hardware threads - 1, 3), at least 1: the game thread keeps a core.
    static int threadCount();
    // How long a taker waits for a worker's decode before it gives up on the
    // picture (5 s: far past any sound decode; tests make it short).
    void setLongestWait(std::chrono::milliseconds wait) { longestWait_ = wait; }

private:
    struct Job {
        ImageDecoder* decoder = nullptr;
        std::shared_ptr<PendingPicture> picture;
    };
    void work();
    void startLocked();  // mutex_ held

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    int holds_ = 0;
    std::chrono::milliseconds longestWait_{std::chrono::seconds(5)};
};

}  // namespace engine
