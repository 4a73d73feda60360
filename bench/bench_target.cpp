// bench_target: the program the launchers start during a benchmark. It records nothing: the bench
// reads its creation time from outside. It stays a second so that the bench, which learns of it
// through a job object, can still open it after the launcher has let go of its handle.
#include <windows.h>

namespace {

constexpr DWORD LifetimeMs = 1000;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Sleep(LifetimeMs);
    return 0;
}
