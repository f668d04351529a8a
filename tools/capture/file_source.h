#pragma once
// A WAV file as the sound: played in real time (frames come at the pace they would from the sound
// server) or, with fast, as quickly as px300 takes them.
#include "platform/worker_thread.h"
#include "tools/capture/sound_source.h"
#include "tools/capture/wav_file.h"

class CFileSource final : public ISoundSource {
public:
    // chunk: samples per delivery (the frame maker's hop).
    CFileSource(WavSound sound, size_t chunk, bool fast)
        : m_sound(std::move(sound)), m_chunk(chunk > 0 ? chunk : 1), m_fast(fast) {}
    ~CFileSource() override { Stop(); }
    int SampleRate() const override { return m_sound.sampleRate; }
    bool Start(Feed feed, std::string& error) override;
    void Stop() override { m_thread.Stop(1000); }

private:
    void Run(const ThreadParam& param);

    WavSound m_sound;
    size_t m_chunk;
    bool m_fast;
    Feed m_feed;
    CWorkerThread m_thread{L"capture file"};
};
