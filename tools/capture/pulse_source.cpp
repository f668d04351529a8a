#include "tools/capture/pulse_source.h"

#include <pulse/pulseaudio.h>

namespace {
// Holds the mainloop's lock for a scope.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

std::string ServerError(pa_context* context) {
    return "no sound server (" + std::string(pa_strerror(pa_context_errno(context))) + ")";
}
}  // namespace

bool CPulseSource::Start(Feed feed, std::string& error) {
    m_feed = std::move(feed);
    m_loop = pa_threaded_mainloop_new();
    m_context = m_loop ? pa_context_new(pa_threaded_mainloop_get_api(m_loop), "px300-capture") : nullptr;
    if (m_context == nullptr) {
        error = "cannot set up the PulseAudio client";
        return false;
    }
    pa_context_set_state_callback(m_context, &CPulseSource::OnContextState, this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_loop) < 0) {
        error = ServerError(m_context);
        return false;
    }
    LoopLock lock(m_loop);
    if (!WaitReady(false)) {
        error = ServerError(m_context);
        return false;
    }
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, 1};
    m_stream = pa_stream_new(m_context, "sound for the keyboard lights", &spec, nullptr);
    if (m_stream == nullptr) {
        error = "cannot make a record stream: " + std::string(pa_strerror(pa_context_errno(m_context)));
        return false;
    }
    pa_stream_set_state_callback(m_stream, &CPulseSource::OnStreamState, this);
    pa_stream_set_read_callback(m_stream, &CPulseSource::OnRead, this);
    // Small fragments keep the sound's way to the lights short.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(m_fragment * sizeof(float));
    if (pa_stream_connect_record(m_stream, "@DEFAULT_MONITOR@", &attr, PA_STREAM_ADJUST_LATENCY) < 0 ||
        !WaitReady(true)) {
        error = "cannot record the default output's monitor: " + std::string(pa_strerror(pa_context_errno(m_context)));
        return false;
    }
    m_running = true;
    return true;
}

bool CPulseSource::WaitReady(bool stream) {
    for (;;) {
        if (stream) {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            if (state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state)) {
                return state == PA_STREAM_READY;
            }
        } else {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
                return state == PA_CONTEXT_READY;
            }
        }
        // The state callbacks signal every change; a connection attempt ends in ready or failed.
        pa_threaded_mainloop_wait(m_loop);
    }
}

void CPulseSource::Stop() {
    if (m_loop == nullptr) {
        return;
    }
    {
        LoopLock lock(m_loop);
        m_running = false;
        if (m_stream != nullptr) {
            pa_stream_set_read_callback(m_stream, nullptr, nullptr);
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context != nullptr) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
        }
    }
    pa_threaded_mainloop_stop(m_loop);
    if (m_context != nullptr) {
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

void CPulseSource::OnContextState(pa_context* context, void* self) {
    static_cast<CPulseSource*>(self)->OnStateChange(PA_CONTEXT_IS_GOOD(pa_context_get_state(context)),
                                                    "the sound server went away");
}

void CPulseSource::OnStreamState(pa_stream* stream, void* self) {
    static_cast<CPulseSource*>(self)->OnStateChange(PA_STREAM_IS_GOOD(pa_stream_get_state(stream)),
                                                    "the sound server ended the recording");
}

void CPulseSource::OnStateChange(bool good, const char* failure) {
    if (m_running && !good) {
        m_running = false;
        End(failure);
    }
    pa_threaded_mainloop_signal(m_loop, 0);  // Start may wait for the change
}

void CPulseSource::OnRead(pa_stream* stream, size_t, void* self) {
    auto* source = static_cast<CPulseSource*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        if (data != nullptr) {  // null: a hole in the recording, nothing to hear
            source->m_feed(std::span(static_cast<const float*>(data), bytes / sizeof(float)));
        }
        pa_stream_drop(stream);
    }
}
