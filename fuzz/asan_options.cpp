// AddressSanitizer defaults for every fuzzer.
//
// The system's jsoncpp and libstdc++ are built without frame pointers, so the fast unwinder follows
// a random chain once an allocation is made from inside them, and nearly every allocation stack it
// records is new. ASan keeps each new stack in its stack depot for the life of the process, so the
// configuration fuzzers' memory grew without bound. An allocation keeps only the frame that made it
// (replay a finding with ASAN_OPTIONS=malloc_context_size=30 for whole stacks; the stack of the
// fault itself is always whole). The quarantine that catches use after free holds 64 MB instead of
// 256, still far more than one input allocates; filling the default one alone took the descriptor
// fuzzer to 480 MB.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=1:quarantine_size_mb=64";
}
