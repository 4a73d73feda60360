#include "vcl/ComApartment.h"

#include <objbase.h>

// Without OLE1 DDE, the shell cannot end up waiting on a DDE conversation with the program it
// opens a document in.
TComApartment::TComApartment()
    : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
{
}

// Every successful CoInitializeEx, S_FALSE included, takes one CoUninitialize.
TComApartment::~TComApartment()
{
    if (joined_) {
        CoUninitialize();
    }
}
