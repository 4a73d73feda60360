// std::terminate ends Zemko with abort(), as it would anyway: libstdc++'s default handler first
// writes the pending exception's demangled type to stderr, which a GUI program does not have,
// and linking it brings the whole demangler and the MinGW printf into the executable (about
// 75 KB of the 32-bit build). Defining the handler here keeps libstdc++'s own out of the link.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler()
{
    std::abort();
}

}  // namespace __gnu_cxx
