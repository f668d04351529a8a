/* An audio library that lacks one entry point (PropertyControl): the loader must refuse it. */
#include <stdint.h>

int32_t ConfLibInit(void) { return 0; }
int32_t CreateDeviceList(void) { return 0; }
int32_t GetDeviceCount(int32_t flow, uint32_t* count) { (void)flow; *count = 1; return 0; }
int32_t GetDeviceById(int32_t flow, uint32_t index, void* record) { (void)flow; (void)index; (void)record; return 0; }
