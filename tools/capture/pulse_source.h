#pragma once
// The sound the computer plays, from the PulseAudio client library: the monitor of the default output
// ("@DEFAULT_MONITOR@"), which PulseAudio and PipeWire's pulse server both offer. Mono 32-bit float at
// 48 kHz; the library's own thread delivers the samples.
#include "tools/capture/sound_source.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

class CPulseSource final : public ISoundSource {
public:
    static constexpr int kRate = 48000;

    // fragment: samples the server is asked to deliver at once (the frame maker's hop).
    explicit CPulseSource(size_t fragment) : m_fragment(fragment) {}
    ~CPulseSource() override { Stop(); }
    int SampleRate() const override { return kRate; }
    // False with "no sound server ..." when none answers, or another reason.
    bool Start(Feed feed, std::string& error) override;
    void Stop() override;

private:
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnRead(pa_stream* stream, size_t bytes, void* self);
    // A failure once recording runs ends the source.
    void OnStateChange(bool good, const char* failure);
    // Waits (mainloop locked) until the context or the stream is ready; false when it failed.
    bool WaitReady(bool stream);

    size_t m_fragment;
    Feed m_feed;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    bool m_running = false;  // the stream was ready once: a later failure is the server going away
};
