/*
 * Decodes pictures on worker threads, while letting the taker do the work itself. A job enters the
 * queue under the pool's lock; a worker pops it and claims its bytes. The taker tries the same
 * claim first, and claimed_, under the picture's own lock, decides which of the two decodes. The
 * result comes back through finish(), which wakes a waiting taker.
 */
#include "engine/render/PictureDecodePool.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

PendingPicture::Outcome PendingPicture::take(Image& image) {
    // The decode runs before mutex_ is locked below, because claim() and finish() lock it
    // themselves and it is not recursive. Afterwards finished_ is already true, so the wait
    // returns at once.
    if (std::vector<std::uint8_t> bytes; decoder_ && claim(bytes)) decodeAndFinish(*decoder_, bytes);
    std::unique_lock lock(mutex_);
    if (!done_.wait_for(lock, longestWait_, [this] { return finished_; })) {
        // A decode that never ends (a library stuck on damaged bytes) costs
        // this wait once; the picture draws as nothing.
        log("picture not decoded within %lld ms: %s; drawn as nothing", static_cast<long long>(longestWait_.count()),
            name_.c_str());
        return Outcome::Failed;
    }
    image = std::move(image_);
    // Resets the moved-from image to a known empty one: a second take() gets no pixels but the
    // same outcome.
    image_ = {};
    return outcome_;
}

void PendingPicture::abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
}

bool PendingPicture::claim(std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    if (abandoned_ || claimed_ || finished_) return false;
    claimed_ = true;
    bytes = std::move(bytes_);
    return true;
}

void PendingPicture::decodeAndFinish(ImageDecoder& decoder, const std::vector<std::uint8_t>& bytes) {
    Image image = decoder.decode(bytes);
    if (!image.hasPixels()) {
        log("picture not decodable: %s (%zu bytes)", name_.c_str(), bytes.size());
        finish(Outcome::Failed, {});
        return;
    }
    finish(Outcome::Decoded, std::move(image));
}

void PendingPicture::dropUnlessTaken() {
    bool drop;
    {
        std::lock_guard lock(mutex_);
        drop = !claimed_;  // abandoned; a claimed one is finished by its taker
    }
    if (drop) finish(Outcome::Dropped, {});
}

void PendingPicture::finish(Outcome outcome, Image image) {
    {
        std::lock_guard lock(mutex_);
        outcome_ = outcome;
        image_ = std::move(image);
        bytes_ = {};
        finished_ = true;
    }
    done_.notify_all();
}

int PictureDecodePool::threadCount() {
    int hardware = int(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0 when the count is unknown: 0 - 1 = -1 is raised to 1,
    // while 8 gives 7, cut to 3.
    return std::clamp(hardware - 1, 1, 3);
}

std::shared_ptr<PendingPicture> PictureDecodePool::decode(ImageDecoder& decoder, std::string name,
                                                          std::vector<std::uint8_t> bytes) {
    auto picture = std::make_shared<PendingPicture>(std::move(name), std::move(bytes), &decoder);
    {
        std::lock_guard lock(mutex_);
        // Set before the job is queued, while no other thread can see the picture.
        picture->longestWait_ = longestWait_;
        queue_.push_back({&decoder, picture});
        startLocked();
    }
    wake_.notify_one();
    return picture;
}

void PictureDecodePool::hold() {
    std::lock_guard lock(mutex_);
    ++holds_;
}

void PictureDecodePool::release() {
    {
        std::lock_guard lock(mutex_);
        if (holds_ > 0) --holds_;
    }
    wake_.notify_all();
}

void PictureDecodePool::start() {
    std::lock_guard lock(mutex_);
    startLocked();
}

void PictureDecodePool::startLocked() {
    if (!threads_.empty()) return;
    stopping_ = false;
    for (int i = threadCount(); i > 0; --i) threads_.emplace_back([this] { work(); });
}

void PictureDecodePool::stop() {
    std::deque<Job> dropped;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        holds_ = 0;
        // Queue and threads move to locals so that the lock is free during the joins: a worker
        // needs it to leave its wait and see stopping_.
        dropped.swap(queue_);
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& job : dropped) job.picture->dropUnlessTaken();
    for (auto& thread : threads) thread.join();
}

void PictureDecodePool::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || (holds_ == 0 && !queue_.empty()); });
            if (stopping_) return;  // stop() finishes what is still queued
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        PendingPicture& picture = *job.picture;
        std::vector<std::uint8_t> bytes;
        if (!picture.claim(bytes)) {
            // The claim fails when the picture was abandoned, which finishes it here as Dropped,
            // or when its taker came first, which leaves the finishing to the taker.
            picture.dropUnlessTaken();
            continue;
        }
        picture.decodeAndFinish(*job.decoder, bytes);
    }
}

}  // namespace engine
