// A theme library that says the application is themed and lacks every other export.
#if defined(_WIN32)
#define STUB_EXPORT extern "C" __declspec(dllexport)
#else
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

STUB_EXPORT int IsAppThemed() { return 1; }
