#include "tools/capture/file_source.h"

#include <algorithm>
#include <chrono>

bool CFileSource::Start(Feed feed, std::string& error) {
    if (m_sound.samples.empty()) {
        error = "the file holds no samples";
        return false;
    }
    m_feed = std::move(feed);
    return m_thread.Start([this](const ThreadParam& param) { Run(param); }, this);
}

void CFileSource::Run(const ThreadParam& param) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::span<const float> all(m_sound.samples);
    for (size_t at = 0; at < all.size(); at += m_chunk) {
        if (!m_fast) {
            // A chunk is delivered once the time it takes to play has passed, as the server would.
            const auto due = start + std::chrono::microseconds((at + m_chunk) * 1000000 / m_sound.sampleRate);
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
            if (left > 0 && param.stopEvent->Wait(static_cast<int>(left))) {
                return;
            }
        }
        if (param.stopEvent->IsSet()) {
            return;
        }
        m_feed(all.subspan(at, std::min(m_chunk, all.size() - at)));
    }
    End("");
}
